#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "models/repair_order.h"

class GarageOrderDelegate;
class GarageOrderModel;
class GarageWorkshopPanel;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// The repair orders of the workshop panel: the figures of the whole list, the creation
// button, the search and the status filter, one card per order, newest first, and the steps of
// an order: forward from open to in progress to ready, the editor, and the hand-over to the
// till. The lists are the panel's; the filter and the search live as long as the panel.
class GarageOrdersTab : public QWidget {
    Q_OBJECT

public:
    explicit GarageOrdersTab(GarageWorkshopPanel& panel, QWidget* parent);

    QString filter() const { return _filter; }
    void setFilter(const QString& value);
    QString searchQuery() const;
    QLineEdit* searchField() const { return _search; }
    bool isEmptyShown() const;
    bool isBusy() const { return _busy; }

    GarageOrderModel* model() const { return _model; }
    GarageOrderDelegate* delegate() const { return _delegate; }
    QListView* list() const { return _list; }

    void redraw();
    // A status button of a card: the order as stored must still be at the step before.
    void advanceStatus(const QString& orderId, const QString& status);
    void openEditor(const std::optional<RepairOrder>& existingOrder = std::nullopt);
    // A card's "Modifier": the editor over the order as stored now.
    void edit(const QString& orderId);
    void checkout(const QString& orderId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshChips();
    void arrange(int width);
    std::optional<RepairOrder> orderOf(const QString& orderId) const;
    std::optional<RepairOrder> storedOrder(const QString& orderId);
    void refuseStale();
    // The order as stored now; none when it is not listed, its read failed (the error shown)
    // or it is gone (the list reloaded).
    std::optional<RepairOrder> freshOrder(const QString& orderId);

    GarageWorkshopPanel& _panel;
    QString _filter = QStringLiteral("all");
    bool _busy = false;
    int _mode = -1;
    QBoxLayout* _column = nullptr;
    QGridLayout* _summary = nullptr;
    QList<QWidget*> _pills;
    QPushButton* _create = nullptr;
    QLabel* _kpiOpen = nullptr;
    QLabel* _kpiInProgress = nullptr;
    QLabel* _kpiReady = nullptr;
    QLabel* _kpiValue = nullptr;
    QBoxLayout* _filterRow = nullptr;
    QLineEdit* _search = nullptr;
    QList<QPushButton*> _chips;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    GarageOrderModel* _model = nullptr;
    GarageOrderDelegate* _delegate = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyHint = nullptr;
    QPushButton* _emptyCreate = nullptr;
};
