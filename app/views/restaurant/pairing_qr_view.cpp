#include "views/restaurant/pairing_qr_view.h"

#include <QPainter>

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
        const double m = std::min(size.width(), size.height()) / double(n + 4);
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
