#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints one group card of the options manager (name, edit and delete buttons, scope on two
// lines at most, the requirement, bounds and option-count badges; tinted violet when it is the
// selected group) and tells what a tap hit: a button, or the card itself.
class OptionsManagerGroupDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { select, edit, remove };

    explicit OptionsManagerGroupDelegate(QObject* parent = nullptr);

    // The edit and delete buttons of the card in `rowRect` (laid out left to right).
    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(int row, OptionsManagerGroupDelegate::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;
};
