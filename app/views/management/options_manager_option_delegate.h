#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints one option row of the options manager (a green "add" icon for a paid supplement, a
// blue check for an included choice; the name with its "Par défaut" and "Qté max" badges; the
// price; edit and delete buttons) and tells which button a tap hit.
class OptionsManagerOptionDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { edit, remove };

    explicit OptionsManagerOptionDelegate(QObject* parent = nullptr);

    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(int row, OptionsManagerOptionDelegate::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;
};
