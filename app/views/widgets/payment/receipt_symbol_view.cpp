/*
 * Draws a payment reference as a QR code or a Code 128 barcode in a widget of fixed size. The
 * constructor encodes the reference and derives the size from the result; paintEvent() and
 * render() then draw the same content in the same coordinates, so a change to the margins belongs
 * in both.
 */
#include "views/widgets/payment/receipt_symbol_view.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "core/hardware/printer_service.h"
#include "core/utils/code128_encoder.h"

ReceiptSymbolView::ReceiptSymbolView(const QString& reference, bool qr, QWidget* parent)
    : QWidget(parent)
    , _qr(qr)
{
    setObjectName(QStringLiteral("receiptSymbol"));
    if (qr) {
        _text = reference;
        _matrix = QrCodeEncoder::encode(reference);
        const int n = int(_matrix.size());
        // Larger codes get smaller modules: n = 25 gives (25 + 4) * 4 = 116 pixels, n = 29 gives
        // (29 + 4) * 3 = 99.
        const int side = (n + 4) * (n <= 25 ? 4 : 3);
        setFixedSize(side, side);
    } else {
        // Folded to printable single-byte characters; punctuation of the reference stays.
        _text = PrinterService::sanitizeForPrinter(reference, QStringLiteral("0000"));
        // 150 modules give 202 pixels; 200 would give 270 and are held at 260.
        const int width = std::clamp(int(Code128Encoder::computeModuleCount(_text) * 1.35), 180, 260);
        setFixedSize(width + 8, 44 + 8);
    }
}

QImage ReceiptSymbolView::render(int scale) const
{
    QImage image(size() * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    if (_qr) {
        QrCodeEncoder::paint(painter, QSizeF(width(), height()), _matrix);
    } else {
        painter.translate(4, 4);
        Code128Encoder::paint(painter, QSizeF(width() - 8, height() - 8), _text);
    }
    return image;
}

void ReceiptSymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (_qr) {
        QrCodeEncoder::paint(painter, QSizeF(width(), height()), _matrix);
    } else {
        painter.translate(4, 4);
        Code128Encoder::paint(painter, QSizeF(width() - 8, height() - 8), _text);
    }
}
