#pragma once

#include <QWidget>

#include "views/restaurant/pairing_qr_encoder.h"

// Draws a pairing QR matrix: white everywhere, the dark modules square and unsmoothed, with a
// quiet zone of two modules, anchored at the top-left corner (spare room of a canvas that is
// not square lies to the right or below).
class PairingQrView : public QWidget {
    Q_OBJECT

public:
    explicit PairingQrView(QWidget* parent = nullptr);

    void setMatrix(const PairingQrEncoder::Matrix& matrix);
    PairingQrEncoder::Matrix matrix() const { return _matrix; }

    static void paintMatrix(QPainter& painter, const QSizeF& size, const PairingQrEncoder::Matrix& matrix);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PairingQrEncoder::Matrix _matrix;
};
