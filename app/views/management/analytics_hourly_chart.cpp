/*
 * Draws ticket counts per hour as a bar chart. The constructor copies the counts out of the map
 * and finds the largest, so painting works from an array and a scale that stay fixed afterwards.
 * paintEvent takes its values from countAt and barHeight and divides the current width into equal
 * slots, so the bars follow a resize.
 */
#include "views/management/analytics_hourly_chart.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/map_values.h"
#include "views/widgets/cart_panel_support.h"

AnalyticsHourlyChart::AnalyticsHourlyChart(const QVariantMap& ticketsPerHour, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsHourlyChart"));
    setFixedHeight(196);
    for (int hour = kFirstHour; hour <= kLastHour; ++hour) {
        // The keys are hours without a leading zero, "8" and not "08". Hours outside the range are
        // not read and so do not affect the scale.
        const std::optional<double> count = MapValues::number(ticketsPerHour.value(QString::number(hour)));
        const qint64 whole = count && std::isfinite(*count) && *count > 0 ? qint64(*count) : 0;
        _counts[hour - kFirstHour] = whole;
        // The scale starts at 1, so a day without tickets does not divide by zero in barHeight.
        _scale = std::max(_scale, whole);
    }
}

qint64 AnalyticsHourlyChart::countAt(int hour) const
{
    return hour >= kFirstHour && hour <= kLastHour ? _counts[hour - kFirstHour] : 0;
}

double AnalyticsHourlyChart::barHeight(int hour) const
{
    // With a busiest hour of 20, a count of 5 gives 30 points, while a count of 1 is raised from 6
    // to 7.2, the height of an empty hour.
    return kBarRoom * std::clamp(double(countAt(hour)) / double(_scale), 0.06, 1.0);
}

void AnalyticsHourlyChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int bars = kLastHour - kFirstHour + 1;
    const double slot = double(width()) / bars;
    const int hourRow = 18;
    // At a height of 196 the baseline is at 174, so the tallest bar starts at 54 and its count
    // still fits above it.
    const double baseline = height() - hourRow - 4;
    QFont countFont = CartViews::figuresFont(font(), 11, true);
    QFont hourFont = CartViews::figuresFont(font(), 10, false);
    const QColor busy = AppTheme::accentBlueOf(this);
    // The recessed colour vanishes on a light card; the chip colour keeps the stubs visible.
    const QColor idle = AppTheme::chipBgOf(this);
    const QColor green = AppTheme::primaryGreenOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    for (int i = 0; i < bars; ++i) {
        const int hour = kFirstHour + i;
        const double barWidth = std::max(4.0, std::min(slot * 0.62, 28.0));
        const double x = i * slot + (slot - barWidth) / 2;
        const double h = barHeight(hour);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x, baseline - h, barWidth, h), 3, 3);
        p.fillPath(bar, countAt(hour) > 0 ? busy : idle);
        if (countAt(hour) > 0) {
            p.setFont(countFont);
            p.setPen(green);
            p.drawText(QRectF(i * slot, baseline - h - 16, slot, 14), Qt::AlignCenter, QString::number(countAt(hour)));
        }
        p.setFont(hourFont);
        p.setPen(muted);
        p.drawText(QRectF(i * slot, baseline + 4, slot, hourRow), Qt::AlignCenter, QString::number(hour) + QStringLiteral("h"));
    }
}
