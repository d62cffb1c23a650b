#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "views/management/management_blocks.h"

// A strip of figures that reads on any width: the cells in one row on a wide view, two rows of
// half as many cells under `narrowBelow`, so that no title or subtitle is cut to a few letters.
class AnalyticsMetricStrips : public QWidget {
    Q_OBJECT

public:
    AnalyticsMetricStrips(const QList<ManagementBlocks::MetricCell>& cells, const QString& name, QWidget* parent, int narrowBelow = 760);

    bool isSplit() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _row = nullptr;
    QWidget* _split = nullptr;
    int _narrowBelow;
};
