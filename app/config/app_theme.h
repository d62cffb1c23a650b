#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QPalette>
#include <QRgb>
#include <QString>

#include "utils/kavri_typography.h"
#include "utils/material_icons.h"

class QWidget;

// One installable theme: the palette and the style sheet that together give the widgets
// their look (cards, dialogs, bars, text fields, buttons).
struct AppThemeData {
    bool dark = false;
    QPalette palette;
    QString styleSheet;
};

// The application's theme helpers. Static only: no instance, no state beyond the
// application-wide dark flag and the currency-symbol source.
class AppTheme {
public:
    AppTheme() = delete;

    // Palette accessors. The context is the widget that will draw the colour: its palette
    // tells whether the theme in use is dark (a dark window colour); a null context reads the
    // application palette. The dark flag below is not consulted.
    static bool isDarkContext(const QWidget* context);
    static QColor backgroundOf(const QWidget* context);
    static QColor surfaceOf(const QWidget* context);
    static QColor cardOf(const QWidget* context);
    static QColor panelRecessedOf(const QWidget* context);
    static QColor tableHeaderOf(const QWidget* context);
    static QColor chipBgOf(const QWidget* context);
    static QColor borderOf(const QWidget* context);
    static QColor borderSubtleOf(const QWidget* context);
    static QColor borderStrongOf(const QWidget* context);
    static QColor textOf(const QWidget* context);
    static QColor textMutedOf(const QWidget* context);
    static QColor textSubtleOf(const QWidget* context);
    static QColor primaryGreenOf(const QWidget* context);
    static QColor accentBlueOf(const QWidget* context);
    static QColor accentOrangeOf(const QWidget* context);
    static QColor accentRedOf(const QWidget* context);
    // The fixed colours of the floating message bars, by outcome; the same in both themes.
    enum class Outcome { success, refusal, warning, scaleInfo };
    static QColor outcomeColor(Outcome outcome);

    static AppThemeData darkTheme();
    static AppThemeData lightTheme();
    // Installs a theme on the running application (palette and style sheet).
    static void install(const AppThemeData& theme);

    // Mirror of the dark-skin setting, kept by the settings store; the accessors and the
    // themes do not read it.
    static bool isDarkModeFlag();
    static void setDarkModeFlag(bool dark);

    // The one money text of the interface: "1 234,50 DH". Digits grouped by three with a plain
    // space (U+0020), decimal comma, rounded through Rounding (exact ties away from zero), "-"
    // in front when the amount is below zero (also when the rounded text is all zeros).
    // Without a symbol the current currency symbol source gives it. Non-finite amounts give
    // "—" followed by the symbol.
    static QString formatCurrency(double amount, const std::optional<QString>& currencySymbol = std::nullopt);

    // Where formatCurrency takes its default symbol. The settings store installs its own
    // getter; until then the "pos_currency" preference is read through the preference store.
    // An empty function puts the preference reader back.
    static void setCurrencySymbolSource(std::function<QString()> source);
    // The screen symbol of a currency setting: "EUR"/"€" -> "€", "USD"/"$" -> "$", otherwise
    // the trimmed setting, "DH" when empty.
    static QString currencySymbolForSetting(const QString& setting);

    // A text style with equal-width digits ("tnum" on); unset values stay at the style's defaults.
    static KavriTextStyle tabularFigures(std::optional<QRgb> color = std::nullopt,
                                         std::optional<double> fontSize = std::nullopt,
                                         std::optional<int> fontWeight = std::nullopt,
                                         std::optional<double> letterSpacing = std::nullopt);

    // The general category icon: device, auto-parts, food and shop words, in that order; empty,
    // "tous", "tout" and "all" give the grid icon, no match the stock-box icon. The culinary
    // icons of the application fall back on it.
    static IconGlyph categoryIconFor(const QString& categoryName);
};
