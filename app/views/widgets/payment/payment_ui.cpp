/*
 * Gives the payment panes one look: a palette with a colour for each tender, and helpers that
 * create or style fields, buttons, boxes and labels. Nothing is stored here. The styling functions
 * turn colours into text with css() and replace the widget's whole style sheet, so they can be
 * called again whenever a state such as active or filled changes. Theme colours are fixed into
 * that sheet at the call, so a new theme shows after the next one.
 */
#include "views/widgets/payment/payment_ui.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "config/app_theme.h"
#include "utils/material_icons.h"

namespace PaymentPalette {

QColor success() { return QColor(0x15, 0x80, 0x3D); }
QColor failure() { return QColor(0xDC, 0x26, 0x26); }
QColor amber() { return QColor(0xD9, 0x77, 0x06); }
QColor cardBlue() { return QColor(0x25, 0x63, 0xEB); }
QColor teal() { return QColor(0x0D, 0x94, 0x88); }
QColor indigo() { return QColor(0x4F, 0x46, 0xE5); }
QColor checkBlue() { return QColor(0x03, 0x69, 0xA1); }
QColor transferTeal() { return QColor(0x0F, 0x76, 0x6E); }
QColor violet() { return QColor(0x7C, 0x3A, 0xED); }

// Cash and vouchers share the green. The switch has no default, which lets compiler warnings point
// at a tender added later; the return after it covers a value outside the cases.
QColor methodColour(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::cash:
    case PaymentMethodType::voucher:
        return success();
    case PaymentMethodType::card:
        return cardBlue();
    case PaymentMethodType::mealVoucher:
        return teal();
    case PaymentMethodType::split:
        return indigo();
    case PaymentMethodType::credit:
        return amber();
    case PaymentMethodType::check:
        return checkBlue();
    case PaymentMethodType::transfer:
        return transferTeal();
    case PaymentMethodType::mobilePay:
        return violet();
    }
    return success();
}

} // namespace PaymentPalette

namespace PaymentUi {

// Writes the alpha first, as in "#ff0d9488" for the opaque teal. Qt style sheets read eight digits
// in that order, whereas web CSS expects alpha last, so these strings suit Qt only.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QString money(double amount)
{
    return AppTheme::formatCurrency(amount);
}

// Returns text to be drawn with iconFont(); in an ordinary text font the character would not show
// as the icon.
QString icon(const QString& name)
{
    return MaterialIcons::named(name).text();
}

QFont iconFont(int pixelSize)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixelSize);
    return font;
}

// Creates the field without its frame and colours, which styleAmountField() adds and changes as
// the focus moves between amounts. The parent owns it.
QLineEdit* amountField(QWidget* parent, const QString& objectName)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    // Blocks typing by the user but not setText(), so code can still write the amount.
    field->setReadOnly(true);
    field->setMinimumHeight(54);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = field->font();
    font.setPixelSize(24);
    font.setBold(true);
    // A hint guides the choice of a substitute when the font's family is not available; it does
    // not replace a family that is.
    font.setStyleHint(QFont::Monospace);
    field->setFont(font);
    // Touch entry only: no system keyboard, but a visible cursor.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    return field;
}

// Theme colours are read from the application palette: a widget's own palette follows the
// style sheet set on it, so a button once filled would read as a dark theme afterwards.
void styleAmountField(QLineEdit* field, const QColor& frame, bool active)
{
    // The frame is 3 px in the given colour when active, else 1 px in the theme's border colour.
    // The width needs its own arg() call because the call with several values takes strings; each
    // call fills the lowest markers left, so their order must match the numbering.
    field->setStyleSheet(QStringLiteral("QLineEdit { border: %1px solid %2; border-radius: 10px; padding: 4px 10px; background: %3; color: %4; }")
                             .arg(active ? 3 : 1)
                             .arg(css(active ? frame : AppTheme::borderOf(nullptr)), css(AppTheme::cardOf(nullptr)), css(AppTheme::textOf(nullptr))));
}

// Filled means white text on the colour, with a 2 px edge slightly darker than it; otherwise the
// button takes the card colour and a 1 px theme border, and the colour passed in is not used.
void styleButton(QAbstractButton* button, const QColor& colour, bool filled, int minHeight)
{
    button->setMinimumHeight(minHeight);
    button->setCursor(Qt::PointingHandCursor);
    const QColor text = filled ? QColor(Qt::white) : AppTheme::textOf(nullptr);
    const QColor background = filled ? colour : AppTheme::cardOf(nullptr);
    // The disabled look starts from the current background at half opacity, so a chosen button
    // still reads as chosen when it is locked.
    QColor disabled = background;
    disabled.setAlphaF(0.5);
    button->setStyleSheet(QStringLiteral("QAbstractButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px; "
                                         "padding: 4px 10px; font-weight: 700; }"
                                         "QAbstractButton:focus { border: 3px solid %5; }"
                                         "QAbstractButton:disabled { background: %6; color: %7; }")
                              .arg(css(background), css(text))
                              .arg(filled ? 2 : 1)
                              .arg(css(filled ? colour.darker(115) : AppTheme::borderOf(nullptr)), css(AppTheme::accentBlueOf(nullptr)),
                                   css(disabled), css(AppTheme::textMutedOf(nullptr))));
}

// The box must have its object name before the call. The selector uses it to keep the frame and
// tint off the children: QLabel derives from QFrame, so a plain "QFrame" rule would draw a border
// around each label inside.
void styleBox(QFrame* box, const QColor& colour, int frameWidth)
{
    QColor tint = colour;
    // The fill is the frame's own colour at a tenth of its opacity, so one argument sets both.
    tint.setAlphaF(0.10);
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 10px; }")
                           .arg(box->objectName(), css(tint))
                           .arg(frameWidth)
                           .arg(css(colour)));
}

// Wrapping is on by default, for sentences in narrow panes; callers that need a single line, such
// as the rows of the totals box, turn it off afterwards.
QLabel* label(const QString& text, QWidget* parent, int pixelSize, bool bold)
{
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    l->setWordWrap(true);
    return l;
}

} // namespace PaymentUi
