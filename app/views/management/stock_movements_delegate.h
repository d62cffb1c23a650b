#pragma once

#include <QStyledItemDelegate>

class StockMovementsModel;

// Paints one movement of the stock journal as a card: the type badge, the label and its
// reference over the date, reason and cashier; at the end the signed amount, the stock before
// and after, and the unit cost. Holds no data: rows come from the StockMovementsModel.
class StockMovementsDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 84;

    StockMovementsDelegate(const StockMovementsModel& model, const QWidget* theme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const StockMovementsModel& _model;
    const QWidget* _theme;
};
