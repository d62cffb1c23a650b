#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

// A quick operation of the occupied table's card: a 52-high tile, its icon in its colour over
// its label. Disabled, it ignores taps and draws both in the muted text colour, faded.
class FloorCardQuickOp : public QPushButton {
    Q_OBJECT

public:
    FloorCardQuickOp(const QString& name, const QColor& colour, const QString& icon, const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _colour;
    QString _icon;
};
