#pragma once

#include <QWidget>

// A row of PIN dots: `count` dots, the first `filled` of them filled.
class PinDots : public QWidget {
    Q_OBJECT

public:
    explicit PinDots(QColor fill, QWidget* parent = nullptr);

    void setState(int count, int filled);
    int count() const { return _count; }
    int filled() const { return _filled; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _fill;
    int _count = 4;
    int _filled = 0;
};
