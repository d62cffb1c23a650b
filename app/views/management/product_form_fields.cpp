/*
 * Builds the widgets that the product forms are assembled from: fields, captions, drop-down lists,
 * pills and cards. The parent passed in owns what is returned and is also the widget the theme
 * colours are looked up on. Those colours are written into a style sheet as plain text when the
 * widget is made, so a theme change later does not reach it until the style is set again. Two
 * helpers add behaviour to an existing field: one redirects the Enter key, the other opens the
 * on-screen keyboard.
 */
#include "views/management/product_form_fields.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/eliding_label.h"

using namespace CartViews;

namespace ProductFormFields {

// Picks the lighter shade on a dark background and the deeper one on a light background, so that
// the accent stands out in both.
QColor tealOf(const QWidget* context)
{
    return AppTheme::isDarkContext(context) ? QColor(0x2D, 0xD4, 0xBF) : QColor(0x0D, 0x94, 0x88);
}

QColor violetOf(const QWidget* context)
{
    return AppTheme::isDarkContext(context) ? QColor(0xA7, 0x8B, 0xFA) : QColor(0x7C, 0x3A, 0xED);
}

QLineEdit* lineEdit(const QString& objectName, const QString& placeholder, bool numeric, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setMinimumHeight(44);
    field->setProperty("numericField", numeric);
    if (numeric)
        field->setFont(figuresFont(field->font(), 15));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px; padding: 0 10px; color: %3; }"
                                        "QLineEdit:focus { border: 2px solid %4; }")
                             .arg(colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::borderOf(parent)),
                                  colourText(AppTheme::textOf(parent)), colourText(AppTheme::accentBlueOf(parent))));
    return field;
}

namespace {

// Keeps Return and the keypad's Enter from a code field and moves the focus on instead; other
// events pass through untouched.
class ScannerEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The cast holds because the filter is installed on a QLineEdit only.
        auto* field = static_cast<QWidget*>(watched);
        // Qt's focus chain is a ring, so coming back to the field means that nothing else can take
        // the focus.
        for (QWidget* next = field->nextInFocusChain(); next && next != field; next = next->nextInFocusChain()) {
            // This tests one bit of the policy: Qt::StrongFocus contains TabFocus and qualifies,
            // Qt::ClickFocus does not.
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // The key is consumed even when no next widget was found; otherwise it would reach the
        // dialog and press its default button.
        return true;
    }
};

} // namespace

void scannerEnterMovesOn(QLineEdit* field)
{
    // The filter is a child of the field and is deleted with it.
    field->installEventFilter(new ScannerEnterFilter(field));
}

void attachOnTap(DialogKeyboard* keyboard, QLineEdit* field, const QString& hint, bool numeric)
{
    if (!keyboard)
        return;
    // The hint is fixed here: a placeholder changed after this call is not picked up by the tap.
    const QString shown = field->placeholderText().isEmpty() ? hint : field->placeholderText();
    keyboard->onTap(field, [keyboard, field, shown, numeric] { keyboard->attach(field, shown, numeric, {}, true); });
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new ElidingLabel(text, parent);
    // With the horizontal size hint ignored, a long caption is cut to the column instead of
    // widening the form.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 700; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

QWidget* labelled(const QString& captionText, QWidget* field, QWidget* parent, QLabel** captionOut)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* label = caption(captionText, box);
    column->addWidget(label);
    // The box takes the field over from its former parent, so deleting the box deletes the field
    // too.
    field->setParent(box);
    column->addWidget(field);
    if (captionOut)
        *captionOut = label;
    return box;
}

QComboBox* comboBox(const QString& objectName, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setMinimumHeight(44);
    // The width hint comes from the eight characters set below, not from the longest entry, so a
    // long list text cannot stretch the row.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

QPushButton* touchPill(const QColor& colour, const QString& icon, const QString& label, std::function<void()> action, QWidget* parent)
{
    auto* pill = new QPushButton(iconBeforeWords(icon, label), parent);
    useIconFallback(pill);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press the
    // pill.
    pill->setAutoDefault(false);
    pill->setMinimumHeight(40);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; "
                                       "padding: 0 12px; font-weight: 800; }"
                                       "QPushButton:focus { border: 2px solid %1; }")
                            .arg(colourText(colour), colourText(withAlpha(colour, 0.12)), colourText(withAlpha(colour, 0.35))));
    // The sound comes first because the action may open a modal dialog and return much later. An
    // empty action is allowed.
    QObject::connect(pill, &QPushButton::clicked, pill, [pill, action = std::move(action)] {
        playClick(pill);
        if (action)
            action();
    });
    return pill;
}

QFrame* card(const QString& objectName, QWidget* parent, const QColor& border)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    setCardBorder(frame, border.isValid() ? border : AppTheme::borderOf(parent));
    return frame;
}

void setCardBorder(QFrame* frame, const QColor& border)
{
    // The selector is the object name, so it must be set before this call; it also keeps the
    // border off child widgets. The whole sheet is replaced, hence the background is given again.
    frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(frame->objectName(), colourText(AppTheme::cardOf(frame)), colourText(border)));
}

} // namespace ProductFormFields
