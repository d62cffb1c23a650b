#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints one warehouse card (name, details, "ID #" chip, "ACTIF CAISSE" on the active one)
// with its buttons: edit, and on every other card "Activer" and delete; tells which one a tap
// hit.
class WarehouseManagementDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { edit, activate, remove, none };

    explicit WarehouseManagementDelegate(QObject* parent = nullptr);

    QList<Action> actionsOf(bool active) const;
    QList<QRect> actionRects(const QRect& rowRect, bool active) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(int row, WarehouseManagementDelegate::Action action);

private:
    Action actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const;

    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;
};
