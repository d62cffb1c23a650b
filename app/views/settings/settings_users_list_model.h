#pragma once

#include <QAbstractListModel>
#include <QList>

#include "app/models/pos_user.h"

// The operators of the users sub-tab, in stored order, and which one is being edited.
class SettingsUsersListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        UserIdRole = Qt::UserRole + 1,
        BadgeRole,
        ActiveRole,
        SelectedRole,
        RoleKindRole, // 0 administrator, 1 manager, 2 cashier
    };

    explicit SettingsUsersListModel(QObject* parent = nullptr);

    void setUsers(const QList<PosUser>& users);
    // Repaints the rows whose highlight changes; none while creating (-1).
    void setSelectedId(qint64 id);
    PosUser userAt(int row) const { return _users.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<PosUser> _users;
    qint64 _selectedId = -1;
};
