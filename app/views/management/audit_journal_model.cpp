/*
 * Holds the loaded journal rows for the list view and asks for more through a signal: the view
 * calls canFetchMore and fetchMore, moreWanted goes out, and setEntries or appendEntries ends the
 * wait by clearing _fetching.
 */
#include "views/management/audit_journal_model.h"

void AuditJournalModel::setEntries(const QList<AuditLogEntry>& entries, bool hasMore)
{
    beginResetModel();
    _entries = entries;
    _hasMore = hasMore;
    _fetching = false;
    endResetModel();
}

void AuditJournalModel::appendEntries(const QList<AuditLogEntry>& entries, bool hasMore)
{
    _hasMore = hasMore;
    _fetching = false;
    // The flags are updated before this return, so an empty last page still ends the fetch.
    if (entries.isEmpty())
        return;
    // Both bounds are inclusive: 50 rows held and 20 new ones give 50 to 69.
    beginInsertRows(QModelIndex(), int(_entries.size()), int(_entries.size() + entries.size() - 1));
    _entries += entries;
    endInsertRows();
}

int AuditJournalModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant AuditJournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _entries.size())
        return {};
    const AuditLogEntry& e = _entries.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return e.details;
    return {};
}

bool AuditJournalModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && _hasMore && !_fetching;
}

void AuditJournalModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Set before the signal, as a directly connected slot runs inside the emit.
    _fetching = true;
    emit moreWanted();
}
