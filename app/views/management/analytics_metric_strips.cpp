/*
 * Builds the same cells twice in the constructor, as one row and as two stacked halves, and lets
 * resizeEvent show whichever suits the width, so a resize only switches visibility.
 */
#include "views/management/analytics_metric_strips.h"

#include <QResizeEvent>
#include <QVBoxLayout>

AnalyticsMetricStrips::AnalyticsMetricStrips(const QList<ManagementBlocks::MetricCell>& cells, const QString& name, QWidget* parent, int narrowBelow)
    : QWidget(parent)
    , _narrowBelow(narrowBelow)
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _row = ManagementBlocks::buildMetricStrip(cells, this);
    column->addWidget(_row);
    _split = new QWidget(this);
    auto* halves = new QVBoxLayout(_split);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(10);
    // An odd count puts the extra cell in the upper row: 5 cells give 3 and 2.
    const qsizetype half = (cells.size() + 1) / 2;
    halves->addWidget(ManagementBlocks::buildMetricStrip(cells.mid(0, half), _split));
    halves->addWidget(ManagementBlocks::buildMetricStrip(cells.mid(half), _split));
    column->addWidget(_split);
    _split->hide();
}

bool AnalyticsMetricStrips::isSplit() const
{
    // isHidden reads the widget's own flag, so the answer holds before the window is shown, when
    // isVisible would be false.
    return !_split->isHidden();
}

void AnalyticsMetricStrips::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = event->size().width() < _narrowBelow;
    _row->setVisible(!narrow);
    _split->setVisible(narrow);
}
