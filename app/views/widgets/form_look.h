#pragma once

#include <functional>

#include <QColor>
#include <QScrollArea>
#include <QString>

#include "views/widgets/dialog_keyboard.h"

class PosDialogShell;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The look the touch forms share (the restaurant's table and floor forms, the back office's
// customer and supplier forms): captions, fields, chips, the footer and the height the form
// takes over its window.
namespace FormLook {

// A checkable chip at least 44 high; checked, it is filled with `accent`.
QPushButton* choiceChip(const QString& text, const QColor& accent, QWidget* parent);

// A worded button of a row that scrolls sideways kept as wide as its words: the touch floor's
// 44 px minimum replaces the one a button takes from its text, and a row short of room would
// squeeze "Aujourd'hui" to "urd". Called again when its text, style or checked state change.
void keepWhole(QAbstractButton* button);
// A section heading of the forms ("Forme de la Table :").
QWidget* heading(const QString& text, QWidget* parent);
// The muted caption over a field.
QLabel* caption(const QString& text, QWidget* parent);
// A text field named `name`, at least `height` high, with a clear button.
QLineEdit* textField(const QString& name, const QString& text, int height, QWidget* parent);
// An equal-width tile, checked tinted with `accent` and a thicker border.
void styleTile(QAbstractButton* tile, const QColor& accent);

// The footer of a form: "Annuler" and the action (white `icon`, filled with `colour`), 48 high.
// Spread, they share the row two to three; otherwise they keep their width at its end.
struct Footer {
    QWidget* bar = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* action = nullptr;
};
struct FooterLook {
    QString cancelName;
    QString actionText;
    QString actionName;
    QString actionIcon = QStringLiteral("check");
    QColor actionColour;
    bool spread = false;
};
Footer footer(PosDialogShell* form, const FooterLook& look);

// A form's height after it is shown and each time its keyboard comes or goes: as high as its
// content asks (the whole cap when `fill`), within the cap its window gives, centred over that
// window (a window's first size otherwise stops at two thirds of the screen).
void fitFormHeight(PosDialogShell* form, bool fill = false);
// The form takes the height of its content again once something in it was shown or hidden
// (an error under the fields); nothing while it is hidden.
void refitForm(PosDialogShell* form);
// The on-screen keyboard of a form's text field: a tap brings it up on `field` with `hint`
// (its "Valider" runs `submit` while the form is open, when given), the form takes back its
// height each time it comes or goes, and it lets go of the field once the form has closed.
DialogKeyboard* attachFieldKeyboard(PosDialogShell* form, QLineEdit* field, const QString& hint, DialogKeyboard::Sizing sizing,
                                    std::function<void()> submit, bool fill = false);

} // namespace FormLook

// The scrolling body of a form: it asks for its content's height, so that the form is as high
// as its content until its cap, and scrolls beyond.
class FormScroll : public QScrollArea {
public:
    explicit FormScroll(QWidget* parent = nullptr);
    // At least this high when the dialog has the room, however little the content holds.
    void setPreferredHeight(int height);
    QSize sizeHint() const override;

private:
    int _preferredHeight = 0;
};
