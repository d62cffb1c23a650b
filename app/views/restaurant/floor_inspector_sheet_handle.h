#pragma once

#include <QList>
#include <QWidget>

// The band heading the inspector's bottom sheet, with its 38 × 4 bar: a downward drag on it
// that ends faster than `closeVelocity` asks for the sheet to close. The speed is read from the
// timestamps of the last pointer moves, so that a drag slowed to a stop before the release
// does not close the sheet.
class FloorInspectorSheetHandle : public QWidget {
    Q_OBJECT

public:
    static constexpr double closeVelocity = 250; // logical pixels per second

    explicit FloorInspectorSheetHandle(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(120, 22); }
    // The downward speed of the drag that ended last, in pixels per second.
    double lastVelocity() const { return _lastVelocity; }

signals:
    void swipedDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Sample {
        double y = 0;
        quint64 at = 0;
    };
    void record(double y, quint64 at);

    QList<Sample> _samples;
    bool _dragging = false;
    double _lastVelocity = 0;
};
