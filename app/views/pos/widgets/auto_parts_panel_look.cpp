/*
 * Builds the lookup's buttons, tags and fields and styles its cards, so that they share sizes,
 * fonts and theme colours. Each builder returns a widget owned by the parent it was given, with
 * its look fixed by a style sheet at creation. Colours come from the caller or from the parent's
 * theme; field() also attaches the Escape filter defined below.
 */
#include "views/pos/widgets/auto_parts_panel_look.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

namespace AutoPartsPanelLook {

namespace {

class EscapeClears : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press, so the first Escape clears the text and only the next
    // one travels on. Other events, and Escape in an empty field, take the default path.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && !edit->text().isEmpty()) {
                edit->clear();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString buttonText(const QString& text)
{
    return literalAmpersands(text);
}

// Measures the current text in bold, the wider form, so that a chip doesn't change width when its
// weight changes. A text 80 pixels wide in bold gives a minimum of 116. Call it after the text is
// set, because the width isn't computed again.
void keepWholeText(QPushButton* chip)
{
    QFont bold = chip->font();
    bold.setBold(true);
    chip->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(chip->text()) + 36);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString monospaceFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// Without an icon, or when the icon yields no glyph, the button carries the words alone. Outline
// uses the accent for both ink and border over the parent's card colour.
QPushButton* button(const QString& text, const QString& icon, const QColor& accent, Fill fill, int height, QWidget* parent)
{
    const QString glyph = icon.isEmpty() ? QString() : CartViews::iconText(icon);
    auto* b = new QPushButton(glyph.isEmpty() ? buttonText(text) : CartViews::glyphBeforeWords(glyph, buttonText(text), QStringLiteral("  ")), parent);
    CartViews::useIconFallback(b);
    // White is unreadable on the dark theme's light green: the ink follows the fill.
    if (fill == Fill::Solid)
        CartViews::styleButton(b, accent, QColor::fromRgba(KavriColorUtils::contrastInkOn(accent.rgba())), height, std::nullopt, true);
    else
        CartViews::styleButton(b, AppTheme::cardOf(parent), accent, height, accent, true);
    return b;
}

QLabel* chip(const QString& text, const QColor& foreground, const QColor& background, QWidget* parent, bool monospace)
{
    auto* label = new QLabel(text, parent);
    CartViews::useIconFallback(label);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 3px 8px; font-weight: 700; %3 }")
                             .arg(CartViews::colourText(foreground), CartViews::colourText(background),
                                  monospace ? QStringLiteral("font-family: '%1';").arg(monospaceFamily()) : QString()));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

QLineEdit* field(const QString& objectName, const QString& hint, QWidget* parent, bool monospace)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setMinimumHeight(46);
    edit->setClearButtonEnabled(true);
    // The placeholders are filled by number, not by position: %5, the optional monospace rule,
    // stands in the text before %4, the focus colour.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 10px;"
                                       " font-size: 15px; %5 }"
                                       "QLineEdit:focus { border: 2px solid %4; }")
                            .arg(CartViews::colourText(AppTheme::panelRecessedOf(parent)), CartViews::colourText(AppTheme::textOf(parent)),
                                 CartViews::colourText(AppTheme::borderStrongOf(parent)),
                                 CartViews::colourText(AppTheme::accentBlueOf(parent)),
                                 monospace ? QStringLiteral("font-family: '%1'; font-weight: 700;").arg(monospaceFamily()) : QString()));
    clearOnEscape(edit);
    return edit;
}

void clearOnEscape(QLineEdit* field)
{
    // The filter is a child of the field, which therefore frees it.
    field->installEventFilter(new EscapeClears(field));
}

void styleCard(QWidget* widget, const QColor& border, int borderWidth, const QColor& background)
{
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the border off child widgets. The object name is read now, so it must
    // be set before this call.
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                              .arg(widget->objectName(), CartViews::colourText(background), QString::number(borderWidth),
                                   CartViews::colourText(border)));
}

} // namespace AutoPartsPanelLook
