#pragma once

#include <functional>

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include "models/table_enums.h"

class QToolButton;

// What the table form, the batch form and the editor's cards share beyond the form look: the
// drawn shape icons and the editor's guarded writes.
namespace TableFormLook {

// Ronde, Carrée, Rectangulaire, Banquette.
QString shapeLabel(TableShape shape);
// An outlined circle, a square, a landscape rectangle or a sofa, drawn in `colour`.
QIcon shapeIcon(TableShape shape, const QColor& colour, int pixelSize);
// Runs a write of the editor; a storage failure is logged, sounded and said in red on
// `context`'s window instead of escaping the event loop. True when the write went through.
bool guardedWrite(QWidget* context, const std::function<void()>& write);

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
