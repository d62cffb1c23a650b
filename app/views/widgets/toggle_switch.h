#pragma once

#include <QCheckBox>

// An on/off switch: a rounded track with a round thumb that sits left when off and right when
// on (mirrored in right-to-left). It is a check box underneath, so keys, signals and
// accessibility are a check box's; only the drawing differs, because a style sheet can colour
// an indicator but cannot draw the thumb that tells a cashier it is a switch at all.
class ToggleSwitch : public QCheckBox {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};
