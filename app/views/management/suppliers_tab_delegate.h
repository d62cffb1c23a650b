#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints one supplier card of the suppliers tab (name, "#" id, code, one line of details) with
// its two touch buttons, edit and delete, and tells which one a tap hit.
class SuppliersTabDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { edit, remove, none };

    explicit SuppliersTabDelegate(QObject* parent = nullptr);

    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(int row, SuppliersTabDelegate::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;
    Action actionAt(const QStyleOptionViewItem& option, QPoint pos) const;
};
