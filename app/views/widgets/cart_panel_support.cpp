#include "views/widgets/cart_panel_support.h"

#include <cmath>

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "utils/material_icons.h"
#include "utils/rounding.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/notice_placement.h"

namespace CartViews {

namespace {

constexpr char kNoticeName[] = "floatingNotice";

QWidget* noticeHost(QWidget* context)
{
    if (!context)
        return nullptr;
    QWidget* host = context->window();
    // A notice asked by a dialog that is closing belongs to the screen under it.
    if (host && host->isWindow() && !host->isVisible() && host->parentWidget())
        host = host->parentWidget()->window();
    return host;
}

SoundService* soundsOf(const QWidget* context)
{
    RootHolders* h = holders(context);
    return h ? &h->sounds() : nullptr;
}

} // namespace

RootHolders* holders(const QWidget* context)
{
    return RootHolders::of(context);
}

CartProvider* cart(const QWidget* context)
{
    RootHolders* h = holders(context);
    return h ? &h->cart() : nullptr;
}

SettingsProvider* settings(const QWidget* context)
{
    RootHolders* h = holders(context);
    return h ? &h->settings() : nullptr;
}

QString noticeToneName(NoticeTone tone)
{
    switch (tone) {
    case NoticeTone::success:
        return QStringLiteral("success");
    case NoticeTone::error:
        return QStringLiteral("error");
    case NoticeTone::warning:
        return QStringLiteral("warning");
    case NoticeTone::neutral:
        return QStringLiteral("neutral");
    case NoticeTone::info:
        return QStringLiteral("info");
    }
    return QString();
}

void hideNotice(QWidget* context)
{
    QWidget* host = noticeHost(context);
    if (!host)
        return;
    for (QLabel* old : host->findChildren<QLabel*>(QString::fromLatin1(kNoticeName), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
}

void showNotice(QWidget* context, const QString& text, NoticeTone tone, int milliseconds, const std::optional<QColor>& tint)
{
    QWidget* host = noticeHost(context);
    if (!host)
        return;
    hideNotice(host);
    QColor background;
    QColor foreground = Qt::white;
    switch (tone) {
    case NoticeTone::success:
        background = AppTheme::primaryGreenOf(nullptr);
        break;
    case NoticeTone::error:
        background = AppTheme::accentRedOf(nullptr);
        break;
    case NoticeTone::warning:
        background = AppTheme::accentOrangeOf(nullptr);
        break;
    case NoticeTone::info:
        background = AppTheme::accentBlueOf(nullptr);
        break;
    case NoticeTone::neutral:
        background = AppTheme::cardOf(host);
        foreground = AppTheme::textOf(host);
        break;
    }
    if (tint)
        background = *tint;
    auto* notice = new QLabel(text, host);
    notice->setObjectName(QString::fromLatin1(kNoticeName));
    // It floats over the screen's buttons for seconds: a tap there is the button's.
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setProperty("noticeText", text);
    notice->setProperty("noticeTone", noticeToneName(tone));
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 12px 18px;"
                                         " font-weight: 600;")
                              .arg(colourText(background), colourText(foreground), colourText(AppTheme::borderOf(host))));
    NoticePlacement::follow(notice, [notice, host] {
        notice->setMaximumWidth(std::max(240, host->width() - 48));
        notice->adjustSize();
        notice->move(NoticePlacement::bottomCentre(host, notice, 24));
    });
    notice->show();
    notice->raise();
    QTimer::singleShot(milliseconds, notice, &QObject::deleteLater);
}

QString currentNoticeText(const QWidget* window)
{
    if (!window)
        return QString();
    const QList<QLabel*> notices = window->findChildren<QLabel*>(QString::fromLatin1(kNoticeName), Qt::FindDirectChildrenOnly);
    for (auto it = notices.crbegin(); it != notices.crend(); ++it) {
        if (!(*it)->isHidden())
            return (*it)->property("noticeText").toString();
    }
    return QString();
}

bool ask(QWidget* context, const QString& title, const QString& message, const QString& permission)
{
    return SupervisorAuthDialog::ensurePermission(context, title, message, permission).has_value();
}

std::optional<QString> loggedInName(const QWidget* context)
{
    AuthProvider* auth = AuthProvider::of(context);
    if (!auth)
        return std::nullopt;
    const std::optional<PosUser> user = auth->currentUser();
    if (!user || user->name.trimmed().isEmpty())
        return std::nullopt;
    return user->name;
}

QString operatorName(const QWidget* context)
{
    if (const std::optional<QString> name = loggedInName(context))
        return *name;
    if (CartProvider* c = cart(context))
        return c->cashierName();
    return QStringLiteral("Admin");
}

void playClick(const QWidget* context)
{
    if (SoundService* s = soundsOf(context))
        s->playClick();
}

void playDelete(const QWidget* context)
{
    if (SoundService* s = soundsOf(context))
        s->playDelete();
}

void playError(const QWidget* context)
{
    if (SoundService* s = soundsOf(context))
        s->playError();
}

void playBeep(const QWidget* context)
{
    if (SoundService* s = soundsOf(context))
        s->playBeep();
}

void playSuccess(const QWidget* context)
{
    if (SoundService* s = soundsOf(context))
        s->playSuccess();
}

QString lineChangedMeanwhileText()
{
    return QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié.");
}

int lineAfterDialog(QWidget* context, const CartProvider& cart, const CartProvider::LineRef& chosen)
{
    const int index = cart.indexOfLine(chosen);
    if (index < 0 && context)
        showNotice(context, lineChangedMeanwhileText(), NoticeTone::warning);
    return index;
}

bool sameTicketAfterDialog(QWidget* context, const CartProvider& cart, const QString& tabId)
{
    if (cart.activeTab().id == tabId)
        return true;
    if (context)
        showNotice(context, lineChangedMeanwhileText(), NoticeTone::warning);
    return false;
}

QString plainAmount(double value)
{
    const bool whole = std::abs(value - std::round(value)) < 0.0000001;
    return Rounding::fixedText(value, whole ? 0 : 2);
}

QString discountValueText(DiscountType type, double value, const QString& currencySymbol)
{
    if (type == DiscountType::percentage)
        return Rounding::fixedText(value, 0) + u'%';
    return plainAmount(value) + u' ' + currencySymbol;
}

std::optional<double> parseTypedAmount(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QFont iconFont(int pixelSize)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixelSize);
    return font;
}

QFont figuresFont(const QFont& base, int pixelSize, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QString iconText(const QString& name)
{
    return MaterialIcons::named(name).text();
}

QString iconBeforeWords(const QString& name, const QString& words, const QString& gap)
{
    return glyphBeforeWords(iconText(name), words, gap);
}

namespace {

// French words held left to right by invisible marks in a paragraph of either direction: a
// figure first stays first, and a closing "?", ")" or "." stays last (a letter or figure at the
// end needs no closing mark, and the text then still ends with its words).
QString heldLeftToRight(const QString& words)
{
    const QChar ltr(0x200E);
    QString text = ltr + words;
    if (!words.isEmpty() && !words.back().isLetterOrNumber())
        text += ltr;
    return text;
}

} // namespace

QString glyphBeforeWords(const QString& glyph, const QString& words, const QString& gap)
{
    // The glyph is a left-to-right character, like the French words, so alone they would stay
    // in one left-to-right run under Arabic, the icon at the left. A right-to-left mark after it
    // parts them: in a right-to-left paragraph the icon comes first from the right and the words
    // after it; in a left-to-right one nothing moves.
    return glyph + QChar(0x200F) + gap + heldLeftToRight(words);
}

QString iconAfterWords(const QString& words, const QString& name, const QString& gap)
{
    // The other way: the mark parts the words from the icon that follows them.
    return heldLeftToRight(words) + QChar(0x200F) + gap + iconText(name);
}

QLabel* iconLabel(const QString& name, int pixelSize, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(iconText(name), parent);
    label->setFont(iconFont(pixelSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(colour)));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void useIconFallback(QWidget* widget)
{
    // Every family of the widget's font, each as the family actually drawn for it (a generic
    // name such as "Sans Serif" is no family of the font database, and the icon font would then
    // draw the letters too). All of them are kept: under Arabic the font also holds the Arabic
    // face, which has no Latin letters: first and alone with the icon font, it would leave the
    // French words to the icon font.
    QFont f = widget->font();
    const QString icons = MaterialIcons::fontFamily();
    QStringList wanted = f.families();
    if (wanted.isEmpty())
        wanted << f.family();
    QStringList families;
    for (const QString& name : wanted) {
        QFont one = f;
        one.setFamilies({ name });
        const QString drawn = QFontInfo(one).family();
        if (drawn == icons && families.isEmpty())
            return;
        if (drawn != icons && !families.contains(drawn))
            families << drawn;
    }
    families << icons;
    f.setFamilies(families);
    widget->setFont(f);
}

QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

void styleButton(QPushButton* button, const QColor& background, const QColor& foreground, int height,
                 const std::optional<QColor>& border, bool bold)
{
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    const QColor edge = border.value_or(background);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 10px; %4 }"
                       "QPushButton:disabled { background: %5; color: %6; border-color: %5; }"
                       "QPushButton:focus { border: 2px solid %7; }")
            .arg(colourText(background), colourText(foreground), colourText(edge), bold ? QStringLiteral("font-weight: 700;") : QString(),
                 colourText(withAlpha(background, 0.45)), colourText(withAlpha(foreground, 0.55)),
                 colourText(AppTheme::accentBlueOf(button))));
}

} // namespace CartViews
