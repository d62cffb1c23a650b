#pragma once

#include <QStyledItemDelegate>

// Paints one operator of the users sub-tab: a tile (initial, name, role badge, active dot,
// chevron) in the side column, or a compact chip (initial, name, dot) in the narrow strip.
// The role's colour: administrator red, manager blue, cashier green.
class SettingsUsersListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    SettingsUsersListDelegate(bool compact, QWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool _compact;
    QWidget* _view;
};
