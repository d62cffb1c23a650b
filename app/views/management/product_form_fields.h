#pragma once

#include <functional>

#include <QColor>
#include <QString>

class DialogKeyboard;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small pieces every row of the product forms is built from: a caption over a field, a
// touch pill, a card, and the two tile colours the theme has no name for.
namespace ProductFormFields {

// The tracking tiles' accents (IMEI and open section: teal; variants: violet).
QColor tealOf(const QWidget* context);
QColor violetOf(const QWidget* context);

// A filled one-line field, at least 44 high; numeric fields show tabular figures.
QLineEdit* lineEdit(const QString& objectName, const QString& placeholder, bool numeric, QWidget* parent);
// A code field: the Enter a scanner sends after the code moves to the next field instead of
// saving the whole form.
void scannerEnterMovesOn(QLineEdit* field);
// Gives the field the dialog's on-screen keyboard on tap (nothing without a keyboard service):
// the placeholder as hint, else the caption.
void attachOnTap(DialogKeyboard* keyboard, QLineEdit* field, const QString& hint, bool numeric);
// A caption (cut with an ellipsis) above `field`.
QWidget* labelled(const QString& caption, QWidget* field, QWidget* parent, QLabel** captionOut = nullptr);
QLabel* caption(const QString& text, QWidget* parent);
// A drop-down list of the forms' look, at least 44 high.
QComboBox* comboBox(const QString& objectName, QWidget* parent);
// A rounded chip at least 40 high: icon and bold label in `colour` on a light tint of it.
QPushButton* touchPill(const QColor& colour, const QString& icon, const QString& label, std::function<void()> action,
                       QWidget* parent);
// A bordered, rounded card; `objectName` keys its style sheet.
QFrame* card(const QString& objectName, QWidget* parent, const QColor& border = QColor());
void setCardBorder(QFrame* card, const QColor& border);

} // namespace ProductFormFields
