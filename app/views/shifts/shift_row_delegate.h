#pragma once

#include <QStyledItemDelegate>

class ShiftRowsModel;

// Paints a ShiftListRow: marker badge, title and detail on the left, amount and note on the
// right, a thin rule under it (and an orange frame when the row asks for one).
class ShiftRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ShiftRowDelegate(const ShiftRowsModel& model, bool chevron, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ShiftRowsModel& _model;
    bool _chevron = false;
};
