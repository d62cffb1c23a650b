#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "views/management/analytics_products_state.h"

class AnalyticsTableView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

// Every article sold in the period with its quantity, unit price, cost, turnover and margin;
// filtered by text, sorted by turnover, quantity or margin either way, closed by a total line.
// The filter and the sort live in the tab's state and survive a rebuild.
class AnalyticsProductsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTableMinimumWidth = 716;

    AnalyticsProductsView(const QVariantMap& stats, AnalyticsProductsState& state, QWidget* parent = nullptr);

    // The entries of product_stats that the state keeps, in its order.
    static QList<QVariantMap> keptRows(const QVariantMap& stats, const AnalyticsProductsState& state);
    // 3, or 2.50 when there is a fraction.
    static QString quantityText(double quantity);

    AnalyticsTableView* table() const { return _table; }
    QLineEdit* filterField() const { return _filter; }
    QComboBox* sortChoice() const { return _sort; }
    QPushButton* directionButton() const { return _direction; }

private:
    void buildToolbar();
    void refresh();

    QVariantMap _stats;
    AnalyticsProductsState& _state;
    QLineEdit* _filter = nullptr;
    QComboBox* _sort = nullptr;
    QPushButton* _direction = nullptr;
    QScrollArea* _tableScroll = nullptr;
    AnalyticsTableView* _table = nullptr;
};
