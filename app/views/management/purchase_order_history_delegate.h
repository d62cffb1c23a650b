#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

#include "app/models/purchase_order.h"

// Paints one order card of the purchase-order history (status badge, reference, supplier,
// dates, totals, the first lines) with its action buttons, and tells which one a tap hit.
class PurchaseOrderHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { exportCsv, exportPdf, remove, receive, none };

    explicit PurchaseOrderHistoryDelegate(QObject* parent = nullptr);

    void setThemeContext(QWidget* context) { _themeContext = context; }
    void setPdfExport(bool offered) { _pdf = offered; }
    // While a reception runs, every receive button is drawn and treated as disabled.
    void setReceiving(bool receiving) { _receiving = receiving; }

    // The buttons an order offers, in their order, and where they stand in a row.
    QList<Action> actionsOf(const PurchaseOrder& order) const;
    QList<QRect> actionRects(const QRect& rowRect, const QList<Action>& actions, const QFont& font) const;
    static QString textOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, PurchaseOrderHistoryDelegate::Action action);

private:
    PurchaseOrder orderOf(const QModelIndex& index) const;

    QPointer<QWidget> _themeContext;
    bool _pdf = false;
    bool _receiving = false;
};
