/*
 * Sizes and paints the label paper for the widget's current width. setState() keeps a copy of the
 * state and asks for both a new layout and a repaint, since an option can alter the paper's size
 * as well as its look. The height calculation, drawnScale() and paintEvent() all go through
 * fitScale(), so they start from one fit factor.
 */
#include "views/management/barcode_label_preview.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/barcode_label_layout.h"
#include "views/management/barcode_label_painter.h"

namespace {

constexpr int kMargin = 20;

} // namespace

BarcodeLabelPreview::BarcodeLabelPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barcodeLabelPaper"));
    // The paper is drawn as it comes out of the printer, whatever the interface's direction.
    setLayoutDirection(Qt::LeftToRight);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(160, 160);
}

void BarcodeLabelPreview::setState(const BarcodeLabelState& state, const QString& shopName)
{
    _state = state;
    _shopName = shopName;
    updateGeometry();
    update();
}

// At zoom 1 and width 400 the room is 400 - 2 * 20 = 360, so a paper 720 wide fits at 0.5 and one
// 300 wide stays at 1.0. A paper without width gives 1.0 instead of a division by zero.
double BarcodeLabelPreview::fitScale(int width) const
{
    const QSizeF natural = BarcodeLabelLayout::paper(_state).size;
    const double room = std::max(width - 2 * kMargin, 160) * std::max(_state.previewZoom, 1.0);
    return natural.width() <= 0 ? 1.0 : std::min(1.0, room / natural.width());
}

double BarcodeLabelPreview::drawnScale() const
{
    return fitScale(width()) * _state.previewZoom;
}

QSize BarcodeLabelPreview::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

int BarcodeLabelPreview::heightForWidth(int width) const
{
    const QSizeF natural = BarcodeLabelLayout::paper(_state).size;
    return int(std::ceil(natural.height() * fitScale(width))) + 2 * kMargin;
}

void BarcodeLabelPreview::paintEvent(QPaintEvent*)
{
    if (!_state.selectedProduct)
        return;
    QPainter painter(this);
    painter.setLayoutDirection(Qt::LeftToRight);
    const QSizeF natural = BarcodeLabelLayout::paper(_state).size;
    const double fit = fitScale(width());
    // Painter transforms apply to the drawing in reverse order: the paper's centre moves to the
    // origin, is scaled there, then lands on its place in the widget.
    painter.translate(width() / 2.0, kMargin + natural.height() * fit / 2);
    painter.scale(fit * _state.previewZoom, fit * _state.previewZoom);
    painter.translate(-natural.width() / 2, -natural.height() / 2);
    BarcodeLabelPainter::paintPaper(painter, _state, *_state.selectedProduct, _shopName, AppTheme::panelRecessedOf(this));
}
