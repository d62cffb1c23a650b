/*
 * Keeps the groups and the selected id, and answers the delegate's roles from them. New lists go
 * through replaceRows(), while the selection is held apart from the rows, so changing it touches
 * no group data. Texts such as scope and bounds are computed on request by OptionsManagerRules
 * rather than stored.
 */
#include "views/management/options_manager_group_model.h"

#include "views/management/options_manager_rules.h"

namespace {

// Decides whether a card's content is unchanged. Options are compared one by one in order, so A, B
// against B, A counts as a change. The size test comes first and keeps at(i) within both lists.
bool sameGroup(const ModifierGroup& a, const ModifierGroup& b)
{
    if (a.toMap() != b.toMap() || a.modifiers.size() != b.modifiers.size())
        return false;
    for (qsizetype i = 0; i < a.modifiers.size(); ++i)
        if (a.modifiers.at(i).toMap() != b.modifiers.at(i).toMap())
            return false;
    return true;
}

} // namespace

OptionsManagerGroupModel::OptionsManagerGroupModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

void OptionsManagerGroupModel::setGroups(const QList<ModifierGroup>& groups)
{
    // The first test says two rows are the same group, the second that its content is the same
    // too.
    replaceRows(
        _rows, groups, [](const ModifierGroup& a, const ModifierGroup& b) { return a.id == b.id; }, sameGroup);
}

void OptionsManagerGroupModel::setSelectedId(const std::optional<QString>& id)
{
    if (_selected == id)
        return;
    const std::optional<QString> before = _selected;
    // Assigned before the signals, because a view may read SelectedRole as soon as it is told of
    // the change.
    _selected = id;
    repaintRowOf(before);
    repaintRowOf(id);
}

void OptionsManagerGroupModel::repaintRowOf(const std::optional<QString>& id)
{
    if (!id)
        return;
    // The id may have no row, for instance when the formerly selected group was deleted; nothing
    // is then repainted.
    if (const int row = rowOf(*id); row >= 0)
        emit dataChanged(index(row), index(row), {SelectedRole});
}

int OptionsManagerGroupModel::rowOf(const QString& id) const
{
    for (qsizetype i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).id == id)
            return int(i);
    return -1;
}

int OptionsManagerGroupModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant OptionsManagerGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const ModifierGroup& group = _rows.at(index.row());
    switch (role) {
    case IdRole:
        return group.id;
    case Qt::DisplayRole:
    case NameRole:
        return group.name;
    case ScopeRole:
        return OptionsManagerRules::describeScope(group, _products);
    case RequiredRole:
        return group.is_required;
    case BoundsRole:
        return OptionsManagerRules::boundsText(group);
    case CountRole:
        return OptionsManagerRules::optionCountText(group);
    case SelectedRole:
        return _selected && *_selected == group.id;
    default:
        return {};
    }
}
