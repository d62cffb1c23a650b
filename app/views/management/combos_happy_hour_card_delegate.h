#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints a combo or rule card: the tile with its icon, the name and its badges, the details
// under them, then the on/off switch and the edit and delete buttons at the trailing end (on a
// row of their own when the list is narrow). A live rule is framed and tiled in green.
class CombosHappyHourCardDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { toggle, edit, remove };

    explicit CombosHappyHourCardDelegate(QObject* parent = nullptr);

    bool isNarrow() const { return _narrow; }
    void setNarrow(bool narrow) { _narrow = narrow; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The switch, edit and delete areas of a row, logical (left to right).
    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

signals:
    void actionTriggered(int row, CombosHappyHourCardDelegate::Action action);

protected:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;

private:
    bool _narrow = false;
};
