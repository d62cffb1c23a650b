#pragma once

#include <QFont>
#include <QLocale>
#include <QObject>
#include <QString>

class PreferenceStore;

// The interface language: French (fr_FR) or Arabic (ar_MA), remembered under the preference
// "pos_app_locale". The controller writes "fr_FR"/"ar_MA"; the settings store writes "fr"/"ar"
// under the same key, and both forms read back.
//
// Whenever the language is set, the application follows it: layout direction right to left
// and Arabic text in Noto Sans Arabic for Arabic, left to right and the original font for
// French. UI thread only.
class KavriLocaleController : public QObject {
    Q_OBJECT
public:
    static KavriLocaleController& instance();

    // Tests may use a controller of their own over a store of their own.
    // The preferences keep the chosen language; they must outlive the controller.
    explicit KavriLocaleController(PreferenceStore& preferences, QObject* parent = nullptr);

    QLocale locale() const { return _locale; }
    bool isLoaded() const { return _isLoaded; }
    bool isArabic() const;
    // "ar_MA" when Arabic, else "fr_FR".
    QString localeCode() const;

    // Reads the stored language; a failure keeps the current one but still marks it loaded.
    void load();
    // Sets and stores the language (stored even when unchanged; notifies only on a change).
    void setLocaleCode(const QString& code);
    void toggleLanguage();

    // The built-in label table; a key missing from it comes back unchanged. Independent of
    // the current language: a document may be printed in Arabic under a French interface.
    static QString t(const QString& key, bool arabic);

    // "ar", "AR ", "ar_MA", "ar-DZ" -> ar_MA; anything else, empty included -> fr_FR.
    static QLocale parseLocaleCode(const QString& code);

    // Layout direction and font family of the running application for a language.
    static void applyToApplication(bool arabic);
    // The family Arabic interface text is drawn in.
    static QString arabicFontFamily();

signals:
    void changed();

private:
    void setLocale(const QLocale& locale, bool notifyEvenIfSame);
    PreferenceStore& preferences() const;

    PreferenceStore& _preferences;
    QLocale _locale;
    bool _isLoaded = false;
};
