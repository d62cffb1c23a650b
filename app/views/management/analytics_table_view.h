#pragma once

#include <vector>

#include <QTableView>

#include "views/management/analytics_table_model.h"

class AnalyticsTableDelegate;
class QScrollArea;

// A report table inside the tab's scrolling area: as high as its rows (the area scrolls, not
// the table), its columns at their widths, the first taking the room left.
class AnalyticsTableView : public QTableView {
    Q_OBJECT

public:
    AnalyticsTableView(std::vector<AnalyticsColumn> columns, int rowHeight, QWidget* parent = nullptr);

    AnalyticsTableModel* tableModel() const { return _model; }
    // Shows these rows (and the total line) and takes their height.
    void setRows(const QList<QVariantMap>& rows, const std::optional<QVariantMap>& total = std::nullopt);
    int fixedColumnsWidth() const;
    // The table at `minimumWidth` at least, in an area of `parent` that scrolls it sideways
    // when narrower; the area takes the table's height.
    QScrollArea* scrolledSideways(int minimumWidth, QWidget* parent);

private:
    void fitHeight();

    AnalyticsTableModel* _model = nullptr;
    AnalyticsTableDelegate* _delegate = nullptr;
    QScrollArea* _scroller = nullptr;
    int _rowHeight;
};
