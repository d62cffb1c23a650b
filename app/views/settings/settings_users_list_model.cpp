/*
 * Feeds the operators to the view and the delegate and marks the one being edited. Replacing the
 * users resets the model but keeps the selected id, so the caller sets both; rows past the end and
 * unknown roles give an empty value.
 */
#include "views/settings/settings_users_list_model.h"

SettingsUsersListModel::SettingsUsersListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void SettingsUsersListModel::setUsers(const QList<PosUser>& users)
{
    beginResetModel();
    _users = users;
    endResetModel();
}

void SettingsUsersListModel::setSelectedId(qint64 id)
{
    if (id == _selectedId)
        return;
    // The old id is kept so that its row loses the highlight: moving from id 3 to 7 signals both
    // rows.
    const qint64 previous = _selectedId;
    _selectedId = id;
    for (int row = 0; row < _users.size(); ++row) {
        if (_users[row].id == previous || _users[row].id == id)
            emit dataChanged(index(row), index(row), { SelectedRole });
    }
}

int SettingsUsersListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_users.size());
}

QVariant SettingsUsersListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _users.size())
        return {};
    const PosUser& u = _users[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return u.name;
    case UserIdRole:
        return u.id;
    case BadgeRole:
        return u.roleBadge();
    case ActiveRole:
        return u.isActive;
    case SelectedRole:
        return _selectedId >= 0 && u.id == _selectedId;
    case RoleKindRole:
        // Administrator is tested first, so it wins if both tests hold.
        return u.isAdmin() ? 0 : u.isManager() ? 1 : 2;
    default:
        return {};
    }
}
