/*
 * Draws the shape icons, runs writes that may fail, and lays out the row of shape tiles. A tile
 * click goes through setShape(), which updates the checks and icons, and then emits shapeChosen().
 * setShape() itself emits nothing, so an owner can push its own state back from the signal's
 * handler without a loop. Tiles and shapes are matched by position, so _tiles has to keep the
 * order of kShapes.
 */
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/widgets/form_look.h"

#include <algorithm>
#include <exception>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include "config/app_theme.h"
#include "utils/log.h"
#include "views/restaurant/table_transfer_merge_list.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr TableShape kShapes[] = {TableShape::round, TableShape::square, TableShape::rectangle, TableShape::booth};

// The icon font has no square, landscape or sofa pictogram: the four shapes are drawn, which
// also keeps them alike in weight.
void paintShape(QPainter& painter, TableShape shape, const QColor& colour, double side)
{
    // A 26 pixel icon gets a stroke of about 2.2; below a side of 18 the minimum of 1.5 takes
    // over.
    const double stroke = std::max(1.5, side / 12);
    QPen pen(colour, stroke);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double m = side * 0.14;
    switch (shape) {
    case TableShape::round:
        painter.drawEllipse(QRectF(m, m, side - 2 * m, side - 2 * m));
        break;
    case TableShape::square:
        // The square is filled with the pen's colour; the other shapes stay outlines.
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(m * 1.3, m * 1.3, side - 2.6 * m, side - 2.6 * m), side * 0.06, side * 0.06);
        break;
    case TableShape::rectangle:
        painter.drawRoundedRect(QRectF(m * 0.7, side * 0.28, side - 1.4 * m, side * 0.44), side * 0.05, side * 0.05);
        break;
    case TableShape::booth: {
        // A back, two arms and the seat.
        QPainterPath sofa;
        const double left = m * 0.7;
        const double right = side - m * 0.7;
        sofa.addRoundedRect(QRectF(left + side * 0.12, side * 0.26, right - left - side * 0.24, side * 0.30), side * 0.05, side * 0.05);
        sofa.addRoundedRect(QRectF(left, side * 0.42, side * 0.16, side * 0.34), side * 0.05, side * 0.05);
        sofa.addRoundedRect(QRectF(right - side * 0.16, side * 0.42, side * 0.16, side * 0.34), side * 0.05, side * 0.05);
        painter.drawPath(sofa);
        painter.drawLine(QPointF(left + side * 0.16, side * 0.64), QPointF(right - side * 0.16, side * 0.64));
        // The legs start where the arms end, 0.42 + 0.34 = 0.76 of the side, and stand at the
        // middle of each arm's 0.16 width.
        painter.drawLine(QPointF(left + side * 0.08, side * 0.76), QPointF(left + side * 0.08, side * 0.84));
        painter.drawLine(QPointF(right - side * 0.08, side * 0.76), QPointF(right - side * 0.08, side * 0.84));
        break;
    }
    }
}

} // namespace

namespace TableFormLook {

QString shapeLabel(TableShape shape)
{
    return TableTransferCandidateModel::shapeLabel(shape);
}

QIcon shapeIcon(TableShape shape, const QColor& colour, int pixelSize)
{
    QIcon icon;
    for (const double ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
        // A size of 26 makes pixmaps of 26 and 52 pixels. With the ratio set before painting, both
        // are drawn in the same 26 unit coordinates and the second is just sharper.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap starts with undefined content, so it is cleared first.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintShape(painter, shape, colour, pixelSize);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool guardedWrite(QWidget* context, const std::function<void()>& write)
{
    // Exceptions not derived from std::exception pass through. An empty write throws
    // std::bad_function_call, which is caught as a failure. The context is used again after a
    // failure, so it must still exist when write throws.
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        kWarning("FloorPlanEditorDialog") << "write failed:" << error.what();
        playError(context);
        OrderPanelStyle::showTintedNotice(context, QStringLiteral("Enregistrement impossible : ") + QString::fromUtf8(error.what()),
                                          QColor::fromRgba(OrderPanelStyle::red), 4000);
        return false;
    }
}

} // namespace TableFormLook

TableShapePicker::TableShapePicker(TableShape shape, QWidget* parent)
    : QWidget(parent)
    , _shape(shape)
{
    setObjectName(QStringLiteral("tableShapePicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor blue = AppTheme::accentBlueOf(this);
    for (const TableShape each : kShapes) {
        auto* tile = new QToolButton(this);
        tile->setObjectName(QStringLiteral("shapeTile_") + enumName(each));
        tile->setText(TableFormLook::shapeLabel(each));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setCheckable(true);
        tile->setIconSize(QSize(26, 26));
        tile->setMinimumHeight(68);
        tile->setMinimumWidth(0);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tile->setCursor(Qt::PointingHandCursor);
        FormLook::styleTile(tile, blue);
        connect(tile, &QToolButton::clicked, this, [this, each] {
            playClick(this);
            // The state changes before the signal, so a handler that asks shape() gets the new
            // one.
            setShape(each);
            emit shapeChosen(each);
        });
        row->addWidget(tile, 1);
        _tiles << tile;
    }
    // Has to follow the loop: it also gives the tiles their first icons.
    setShape(shape);
}

void TableShapePicker::setShape(TableShape shape)
{
    _shape = shape;
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    for (int i = 0; i < _tiles.size(); ++i) {
        const bool chosen = kShapes[i] == shape;
        // A click toggles a checkable tile by itself; setting the check here keeps the chosen one
        // on when it is pressed again.
        _tiles.at(i)->setChecked(chosen);
        // The colour is painted into the pixmap, so a change of choice needs new icons.
        _tiles.at(i)->setIcon(TableFormLook::shapeIcon(kShapes[i], chosen ? blue : muted, 26));
    }
}

QToolButton* TableShapePicker::tile(TableShape shape) const
{
    for (int i = 0; i < _tiles.size(); ++i)
        if (kShapes[i] == shape)
            return _tiles.at(i);
    return nullptr;
}
