#pragma once

#include <functional>

#include <QColor>
#include <QIcon>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include "models/table_enums.h"
#include "views/widgets/dialog_keyboard.h"

class PosDialogShell;
class QLineEdit;
class QAbstractButton;
class QPushButton;
class QToolButton;

// What the table form, the batch form and the editor's cards share: the drawn shape icons,
// the choice chips and the four shape tiles.
namespace TableFormLook {

// Ronde, Carrée, Rectangulaire, Banquette.
QString shapeLabel(TableShape shape);
// An outlined circle, a square, a landscape rectangle or a sofa, drawn in `colour`.
QIcon shapeIcon(TableShape shape, const QColor& colour, int pixelSize);
// A checkable chip at least 44 high; checked, it is filled with `accent`.
QPushButton* choiceChip(const QString& text, const QColor& accent, QWidget* parent);
// A section heading of the forms ("Forme de la Table :").
QWidget* heading(const QString& text, QWidget* parent);
// An equal-width tile, checked tinted with `accent` and a thicker border.
void styleTile(QAbstractButton* tile, const QColor& accent);
// Runs a write of the editor; a storage failure is logged, sounded and said in red on
// `context`'s window instead of escaping the event loop. True when the write went through.
bool guardedWrite(QWidget* context, const std::function<void()>& write);
// A form's height after it is shown and each time its keyboard comes or goes: as high as its
// content asks (the whole cap when `fill`), within the cap its window gives, centred over that
// window (a window's first size otherwise stops at two thirds of the screen).
void fitFormHeight(PosDialogShell* form, bool fill = false);
// The on-screen keyboard of a form's text field: a tap brings it up on `field` with `hint`
// (its "Valider" runs `submit` while the form is open, when given), the form takes back its
// height each time it comes or goes, and it lets go of the field once the form has closed.
DialogKeyboard* attachFieldKeyboard(PosDialogShell* form, QLineEdit* field, const QString& hint, DialogKeyboard::Sizing sizing,
                                    std::function<void()> submit, bool fill = false);

} // namespace TableFormLook

// The scrolling body of a form: it asks for its content's height, so that the form is as high
// as its content until its cap, and scrolls beyond.
class TableFormScroll : public QScrollArea {
public:
    explicit TableFormScroll(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

namespace TableFormLook {

} // namespace TableFormLook

// The four shape tiles, round, square, rectangle, booth, in equal widths: each an icon over its
// label, the chosen one tinted blue with a thicker border. A tap plays the click sound and
// reports the shape; the picker keeps what it is told to show.
class TableShapePicker : public QWidget {
    Q_OBJECT

public:
    explicit TableShapePicker(TableShape shape, QWidget* parent = nullptr);

    TableShape shape() const { return _shape; }
    void setShape(TableShape shape);
    // The tile of `shape` (objectName "shapeTile_" and the shape's name).
    QToolButton* tile(TableShape shape) const;

signals:
    void shapeChosen(TableShape shape);

private:
    TableShape _shape;
    QList<QToolButton*> _tiles;
};
