#include "core/services/kavri_locale_controller.h"

#include <optional>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QWidget>

#include "core/platform/preference_store.h"

namespace {

const QString kLocaleKey = QStringLiteral("pos_app_locale");

QLocale frenchLocale()
{
    return QLocale(QLocale::French, QLocale::France);
}

QLocale arabicLocale()
{
    return QLocale(QLocale::Arabic, QLocale::Morocco);
}

// The application font before Arabic was first applied, so that French gets it back.
std::optional<QFont>& originalFont()
{
    static std::optional<QFont> font;
    return font;
}

} // namespace

KavriLocaleController& KavriLocaleController::instance()
{
    static KavriLocaleController controller(PreferenceStore::instance());
    return controller;
}

KavriLocaleController::KavriLocaleController(PreferenceStore& preferences, QObject* parent)
    : QObject(parent)
    , _preferences(preferences)
    , _locale(frenchLocale())
{
}

PreferenceStore& KavriLocaleController::preferences() const
{
    return _preferences;
}

bool KavriLocaleController::isArabic() const
{
    return _locale.language() == QLocale::Arabic;
}

QString KavriLocaleController::localeCode() const
{
    return isArabic() ? QStringLiteral("ar_MA") : QStringLiteral("fr_FR");
}

QLocale KavriLocaleController::parseLocaleCode(const QString& code)
{
    const QString normalised = code.trimmed().toLower();
    if (normalised == QLatin1String("ar") || normalised.startsWith(QLatin1String("ar_"))
        || normalised.startsWith(QLatin1String("ar-")))
        return arabicLocale();
    return frenchLocale();
}

void KavriLocaleController::load()
{
    // A missing key, another kind of value or an unreachable store all read as no text.
    const QString stored = preferences().getString(kLocaleKey).value_or(QString());
    setLocale(parseLocaleCode(stored), !_isLoaded);
}

void KavriLocaleController::setLocaleCode(const QString& code)
{
    setLocale(parseLocaleCode(code), false);
    // A failed write keeps the language in memory; the next change stores it again.
    preferences().setString(kLocaleKey, localeCode());
}

void KavriLocaleController::toggleLanguage()
{
    setLocaleCode(isArabic() ? QStringLiteral("fr_FR") : QStringLiteral("ar_MA"));
}

void KavriLocaleController::setLocale(const QLocale& locale, bool notifyEvenIfSame)
{
    const bool changedLanguage = locale.language() != _locale.language();
    _locale = locale;
    _isLoaded = true;
    applyToApplication(isArabic());
    if (changedLanguage || notifyEvenIfSame)
        emit changed();
}

QString KavriLocaleController::arabicFontFamily()
{
    return QStringLiteral("Noto Sans Arabic");
}

void KavriLocaleController::applyToApplication(bool arabic)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    if (!originalFont())
        originalFont() = QGuiApplication::font();
    QFont font = *originalFont();
    if (arabic) {
        // Arabic words in the Arabic face. Most of the screens' words stay French, so the usual
        // face comes first where it holds no Arabic letters of its own: the first face gives
        // every line its height, and the Arabic face's is some 60 % taller, which cut the
        // two-line captions of fixed-size buttons. A usual face that does hold Arabic letters
        // would draw them itself, so the Arabic face then comes first.
        QStringList families = font.families();
        if (families.isEmpty())
            families << font.family();
        families.removeAll(arabicFontFamily());
        const QString usual = QFontInfo(font).family();
        if (QFontDatabase::writingSystems(usual).contains(QFontDatabase::Arabic)) {
            families.prepend(arabicFontFamily());
        } else {
            families.removeAll(usual);
            families.prepend(arabicFontFamily());
            families.prepend(usual);
        }
        font.setFamilies(families);
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setFont(font);
        return;
    }
    QApplication::setFont(font);
    // QApplication only tells existing widgets once its event loop runs; the language can be
    // chosen before that (start-up), so they are told here in every case.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        QEvent event(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}
