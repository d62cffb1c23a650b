#pragma once

#include "views/management/management_card_delegate.h"

class WasteLogModel;

// Paints one declared loss: the reason's tinted icon, the product and its cost, the reason,
// quantity, date and operator badges, and the note when there is one.
class WasteLogDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    WasteLogDelegate(WasteLogModel* model, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool tapped(const QStyleOptionViewItem&, const QModelIndex&, QPoint) override { return false; }
    QString tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const override { return QString(); }

private:
    WasteLogModel* _model;
};
