#pragma once

#include <QVariantMap>
#include <QWidget>

// The tickets of each hour from 8h to 22h as bars on one baseline: the tallest hour fills the
// chart, an empty hour keeps a small stub, and each busy hour carries its count above it.
class AnalyticsHourlyChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstHour = 8;
    static constexpr int kLastHour = 22;
    static constexpr double kBarRoom = 120.0;

    explicit AnalyticsHourlyChart(const QVariantMap& ticketsPerHour, QWidget* parent = nullptr);

    qint64 countAt(int hour) const;
    // The height of the bar of `hour`, in points: its share of the busiest hour, at least 6 %.
    double barHeight(int hour) const;

    QSize sizeHint() const override { return QSize(420, 196); }
    QSize minimumSizeHint() const override { return QSize(240, 196); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 _counts[kLastHour - kFirstHour + 1] = {};
    qint64 _scale = 1;
};
