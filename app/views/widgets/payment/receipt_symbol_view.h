#pragma once

#include <QWidget>

#include "core/utils/qr_code_encoder.h"

// The ticket reference as a Code 128 barcode or a QR code, drawn by our own encoders.
class ReceiptSymbolView : public QWidget {
    Q_OBJECT

public:
    ReceiptSymbolView(const QString& reference, bool qr, QWidget* parent = nullptr);

    bool isQr() const { return _qr; }
    QString encodedText() const { return _text; }
    // The symbol alone, white around, `scale` pixels per drawn unit (for checking by a reader).
    QImage render(int scale = 1) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _qr = false;
    QString _text;
    QrCodeEncoder::Matrix _matrix;
};
