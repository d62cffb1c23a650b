/*
 * Builds the dark and light themes and answers which colour a widget should draw with. Each theme
 * comes from one colour table, which feeds both a QPalette and a style sheet, and install() puts
 * the two on the application. The colour accessors do not look at those tables: they judge from
 * the window colour around the widget whether the ground is dark, then choose between two literals
 * of their own. A colour changed in a table therefore has to be changed in the matching accessor
 * as well.
 */
#include "config/app_theme.h"
#include "views/widgets/touch_target_floor.h"

#include <QApplication>
#include <QWidget>

namespace {

// Reads as dark until setDarkModeFlag() is first called. It is a plain variable without a lock,
// and install() does not update it.
bool darkModeFlag = true;

// Keeps the alpha byte of the chosen value, which borderSubtleOf() needs for its translucent
// white; fromRgb() would make it opaque.
QColor pick(const QWidget* context, QRgb dark, QRgb light)
{
    return QColor::fromRgba(AppTheme::isDarkContext(context) ? dark : light);
}

// Values are 0xAARRGGBB. The leading FF matters wherever fromRgba() reads them: without it the
// colour would be fully transparent.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// Used for the selection highlight and the success bar. The style sheet's filled buttons and the
// light primaryGreenOf() spell out the same value, so they have to be changed along with it.
constexpr QRgb kGreen = 0xFF15803D;

// The tables below are filled by position and all fields share one type, so a field moved or
// inserted here shifts the colours without a compile error.
struct ThemeColours {
    QRgb background, surface, card, recessed, text, muted, subtle, border, borderStrong, accent,
        error, fieldFill;
};

const ThemeColours kDark = {0xFF0B0F17, 0xFF141C27, 0xFF1B2533, 0xFF0E141D, 0xFFF8FAFC, 0xFF94A3B8, 0xFF8E9EB3,
                            0xFF263345, 0xFF36475E, 0xFF7AA7FF, 0xFFF87171, 0xFF0E141D};
const ThemeColours kLight = {0xFFF1F5F9, kWhite,     kWhite,     0xFFF8FAFC, 0xFF0F172A, 0xFF475569, 0xFF526071,
                             0xFFE2E8F0, 0xFFCBD5E1, 0xFF1D4ED8, 0xFFDC2626, 0xFFF8FAFC};

// Drops the alpha and gives the form style sheets read: 0xFF1B2533 becomes "#1b2533".
QString hex(QRgb colour)
{
    return QColor::fromRgb(colour).name(QColor::HexRgb);
}

QPalette paletteOf(const ThemeColours& c)
{
    QPalette palette;
    // Active and inactive windows get the same colours, so a window does not change its look when
    // it loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor::fromRgba(c.background));
        palette.setColor(group, QPalette::WindowText, QColor::fromRgba(c.text));
        palette.setColor(group, QPalette::Base, QColor::fromRgba(c.fieldFill));
        palette.setColor(group, QPalette::AlternateBase, QColor::fromRgba(c.card));
        palette.setColor(group, QPalette::Text, QColor::fromRgba(c.text));
        palette.setColor(group, QPalette::PlaceholderText, QColor::fromRgba(c.subtle));
        palette.setColor(group, QPalette::Button, QColor::fromRgba(c.surface));
        palette.setColor(group, QPalette::ButtonText, QColor::fromRgba(c.text));
        palette.setColor(group, QPalette::BrightText, QColor::fromRgba(c.error));
        palette.setColor(group, QPalette::Highlight, QColor::fromRgba(kGreen));
        palette.setColor(group, QPalette::HighlightedText, QColor::fromRgba(kWhite));
        palette.setColor(group, QPalette::Link, QColor::fromRgba(c.accent));
        palette.setColor(group, QPalette::ToolTipBase, QColor::fromRgba(c.surface));
        palette.setColor(group, QPalette::ToolTipText, QColor::fromRgba(c.text));
        // The roles that styles use for bevels hold border shades, with Light equal to Dark and
        // Midlight equal to Mid, so lit and shaded edges come out alike.
        palette.setColor(group, QPalette::Light, QColor::fromRgba(c.borderStrong));
        palette.setColor(group, QPalette::Midlight, QColor::fromRgba(c.border));
        palette.setColor(group, QPalette::Mid, QColor::fromRgba(c.border));
        palette.setColor(group, QPalette::Dark, QColor::fromRgba(c.borderStrong));
        palette.setColor(group, QPalette::Shadow, QColor::fromRgba(kBlack));
    }
    // Disabled text takes the muted shade and disabled fields the recessed one. Roles not set here
    // keep what the default-constructed palette holds for this group.
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor::fromRgba(c.background));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(c.muted));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(c.muted));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(c.muted));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor::fromRgba(c.recessed));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgba(c.surface));
    return palette;
}

// Cards are frames named "card"; dialogs, bars and buttons are styled by class. Buttons of all
// kinds keep a 44 x 44 touch target.
QString styleSheetOf(const ThemeColours& c, bool dark)
{
    // %1 to %9 follow the order of the arg() call below. Where two rules have equal weight the
    // later one wins: QDialog first gets the window background with QMainWindow, then its own rule
    // replaces it with the surface colour. Frame shapes 4 and 5 are QFrame's horizontal and
    // vertical lines, which are drawn in the text colour, hence "color" there.
    QString sheet = QStringLiteral(
        "QWidget { color: %1; }\n"
        "QMainWindow, QDialog { background: %2; }\n"
        "QDialog { background: %3; border-radius: 14px; }\n"
        "QFrame#card { background: %4; border: 1px solid %5; border-radius: 10px; }\n"
        "QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %5; }\n"
        "QTabBar { border-bottom: 1px solid %5; }\n"
        "QTabBar QToolButton { background: %4; border: 1px solid %5; }\n"
        "QToolBar, QMenuBar { background: %6; color: %1; border: none; }\n"
        "QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox {"
        " background: %7; border: 1px solid %8; border-radius: 10px; padding: 6px 10px; color: %1; }\n"
        "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus {"
        " border: 1.5px solid %9; }\n"
        // A drop-down of its own: the style's would draw a square button over the rounded end.
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 22px; border: none; }\n"
        "QComboBox::down-arrow { image: url(:/theme/chevron_down.svg); width: 12px; height: 12px; }\n"
        "QPushButton, QToolButton { border-radius: 10px; }\n"
        // Said outright: under a right-to-left application a button with an icon otherwise
        // pushes its text to the far edge, away from the icon.
        "QPushButton { background: transparent; border: 1px solid %8; font-size: 13.5px; font-weight: 600;"
        " text-align: center; }\n"
        "QPushButton[flat=\"true\"] { border: none; }\n"
        // A button's size is worked out with the font of its states at rest: a font given to
        // :default would only be drawn (a dialog makes its focused button default), and the
        // larger bold text would be cut. The filled look's own type rides on the property.
        "QPushButton:default, QPushButton[filled=\"true\"] { background: #15803D; color: white; border: none; }\n"
        "QPushButton[filled=\"true\"] { font-size: 14px; font-weight: bold; letter-spacing: 0.15px; padding: 0 16px; }\n"
        "QToolTip { background: %3; color: %1; border: 1px solid %5; border-radius: 10px; }\n");
    // One call with all the values replaces the markers in a single pass, so inserted text is not
    // searched for markers again. The sixth value, the ground of the bars, is the only one that
    // depends on the dark flag: the recessed shade in the dark theme, white in the light one.
    sheet = sheet.arg(hex(c.text), hex(c.background), hex(c.surface), hex(c.card), hex(c.border),
                      hex(dark ? 0xFF0E141D : kWhite), hex(c.fieldFill), hex(c.borderStrong), hex(c.accent));
    return sheet;
}

// The flag has to agree with the table passed in; nothing here derives one from the other.
AppThemeData themeOf(const ThemeColours& colours, bool dark)
{
    AppThemeData theme;
    theme.dark = dark;
    theme.palette = paletteOf(colours);
    theme.styleSheet = styleSheetOf(colours, dark);
    return theme;
}

} // namespace

// Lightness runs from 0 to 255 and is the mean of the largest and smallest channel. The dark
// window colour 0B0F17 gives (23 + 11) / 2 = 17, the light F1F5F9 gives (249 + 241) / 2 = 245, so
// both lie far from the limit of 128.
bool AppTheme::isDarkContext(const QWidget* context)
{
    // A widget the style sheet draws see-through (the theme's buttons) has a transparent
    // window colour, black to the eye of lightness(): the ground it stands on decides.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        const QColor window = w->palette().color(QPalette::Window);
        if (window.alpha() > 0)
            return window.lightness() < 128;
    }
    // Reached with a null context, or when the widget and all its parents have a transparent
    // window colour.
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor AppTheme::backgroundOf(const QWidget* c) { return pick(c, 0xFF0B0F17, 0xFFF1F5F9); }
QColor AppTheme::surfaceOf(const QWidget* c) { return pick(c, 0xFF141C27, kWhite); }
QColor AppTheme::cardOf(const QWidget* c) { return pick(c, 0xFF1B2533, kWhite); }
QColor AppTheme::panelRecessedOf(const QWidget* c) { return pick(c, 0xFF0E141D, 0xFFF8FAFC); }
QColor AppTheme::tableHeaderOf(const QWidget* c) { return pick(c, 0xFF0E141D, 0xFFF1F5F9); }
QColor AppTheme::chipBgOf(const QWidget* c) { return pick(c, 0xFF1F2B3B, 0xFFE2E8F0); }
QColor AppTheme::borderOf(const QWidget* c) { return pick(c, 0xFF263345, 0xFFE2E8F0); }
// In the dark theme this is white at 26/255, about 10 % opacity, so the line seen depends on what
// lies beneath it.
QColor AppTheme::borderSubtleOf(const QWidget* c) { return pick(c, qRgba(255, 255, 255, 26), 0xFFF1F5F9); }
QColor AppTheme::borderStrongOf(const QWidget* c) { return pick(c, 0xFF36475E, 0xFFCBD5E1); }
QColor AppTheme::textOf(const QWidget* c) { return pick(c, 0xFFF8FAFC, 0xFF0F172A); }
QColor AppTheme::textMutedOf(const QWidget* c) { return pick(c, 0xFF94A3B8, 0xFF475569); }
QColor AppTheme::textSubtleOf(const QWidget* c) { return pick(c, 0xFF8E9EB3, 0xFF526071); }
QColor AppTheme::primaryGreenOf(const QWidget* c) { return pick(c, 0xFF4ADE80, 0xFF15803D); }
QColor AppTheme::accentBlueOf(const QWidget* c) { return pick(c, 0xFF7AA7FF, 0xFF1D4ED8); }
QColor AppTheme::accentOrangeOf(const QWidget* c) { return pick(c, 0xFFFBBF24, 0xFFB45309); }
QColor AppTheme::accentRedOf(const QWidget* c) { return pick(c, 0xFFF87171, 0xFFDC2626); }

QColor AppTheme::outcomeColor(Outcome outcome)
{
    switch (outcome) {
    case Outcome::success:
        return QColor::fromRgb(kGreen);
    case Outcome::refusal:
        return QColor::fromRgb(0xFFDC2626);
    case Outcome::warning:
        return QColor::fromRgb(0xFFD97706);
    case Outcome::scaleInfo:
        return QColor::fromRgb(0xFF0D9488);
    }
    // The switch handles all four outcomes; this return serves only a value cast from outside the
    // enum.
    return QColor::fromRgb(kGreen);
}

AppThemeData AppTheme::darkTheme()
{
    return themeOf(kDark, true);
}

AppThemeData AppTheme::lightTheme()
{
    return themeOf(kLight, false);
}

// Once the palette is set, accessors that read the application palette answer for the new theme;
// theme.dark is not used here.
void AppTheme::install(const AppThemeData& theme)
{
    QApplication::setPalette(theme.palette);
    // Null when there is no application object or it is not a QApplication; the style sheet step
    // is then skipped.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The buttons' 44 x 44 floor is kept apart from the style sheet (see TouchTargetFloor).
        TouchTargetFloor::installOnce();
        app->setStyleSheet(theme.styleSheet);
    }
}

bool AppTheme::isDarkModeFlag()
{
    return darkModeFlag;
}

void AppTheme::setDarkModeFlag(bool dark)
{
    darkModeFlag = dark;
}

KavriTextStyle AppTheme::tabularFigures(std::optional<QRgb> color, std::optional<double> fontSize,
                                        std::optional<int> fontWeight, std::optional<double> letterSpacing)
{
    KavriTextStyle style;
    if (color)
        style.color = *color;
    if (fontSize)
        style.fontSize = *fontSize;
    // Passed on even when empty, because the style's weight can itself be unset; the other values
    // are assigned only when given, so the style's defaults stay.
    style.fontWeight = fontWeight;
    if (letterSpacing)
        style.letterSpacing = *letterSpacing;
    style.fontFeatures = {{QStringLiteral("tnum"), 1}};
    return style;
}
