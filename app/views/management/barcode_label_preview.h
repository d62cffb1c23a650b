#pragma once

#include <QWidget>

#include "views/management/barcode_label_state.h"

// The paper of the label preview, drawn from a copy of the screen's state: scaled down (never
// up) to its width times the zoom when above 1, then scaled by the zoom about its centre. It
// asks for the height it draws, so the scroll area around it scrolls a tall roll.
class BarcodeLabelPreview : public QWidget {
    Q_OBJECT

public:
    explicit BarcodeLabelPreview(QWidget* parent = nullptr);

    void setState(const BarcodeLabelState& state, const QString& shopName);
    // The scale the paper is drawn at, the zoom included.
    double drawnScale() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fitScale(int width) const;

    BarcodeLabelState _state;
    QString _shopName;
};
