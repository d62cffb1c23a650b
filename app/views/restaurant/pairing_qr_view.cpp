#include "views/restaurant/pairing_qr_view.h"

#include <QPainter>

#include <cmath>

#include "views/restaurant/mesh_screen_colors.h"

PairingQrView::PairingQrView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hubPairingQr"));
    setFixedSize(108, 108);
}

void PairingQrView::setMatrix(const PairingQrEncoder::Matrix& matrix)
{
    _matrix = matrix;
    update();
}

void PairingQrView::paintMatrix(QPainter& painter, const QSizeF& size, const PairingQrEncoder::Matrix& matrix)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(QPointF(0, 0), size), MeshScreenColors::color(MeshScreenColors::kQrLight));
    if (!matrix.isEmpty()) {
        const qsizetype n = matrix.size();
        double m = std::min(size.width(), size.height()) / double(n + 4);
        // Modules of uneven widths (2 and 3 pixels side by side) defeat readers; where two device
        // pixels or more fit, every module takes the same whole number and the spare room goes to
        // the quiet zone on the right and below.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const double whole = std::floor(m * ratio) / ratio;
        if (whole * ratio >= 2)
            m = whole;
        const QColor dark = MeshScreenColors::color(MeshScreenColors::kQrDark);
        for (qsizetype r = 0; r < n; ++r)
            for (qsizetype c = 0; c < matrix.at(r).size(); ++c)
                if (matrix.at(r).at(c))
                    painter.fillRect(QRectF((c + 2) * m, (r + 2) * m, m, m), dark);
    }
    painter.restore();
}

void PairingQrView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintMatrix(painter, QSizeF(size()), _matrix);
}
