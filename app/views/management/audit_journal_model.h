#pragma once

#include <QAbstractListModel>
#include <QList>

#include "app/models/audit_log_entry.h"

// The journal entries the viewer shows, newest first, one row each. The journal can hold far
// more entries than one read brings: the rows grow a page at a time, the view asking for the
// next page (moreWanted) when it scrolls near the end. UI thread only.
class AuditJournalModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // A fresh first page; `hasMore` tells whether the journal may hold older matching entries.
    void setEntries(const QList<AuditLogEntry>& entries, bool hasMore);
    // The next page, after the rows held.
    void appendEntries(const QList<AuditLogEntry>& entries, bool hasMore);
    const QList<AuditLogEntry>& entries() const { return _entries; }
    const AuditLogEntry& entry(int row) const { return _entries.at(row); }
    bool hasMore() const { return _hasMore; }
    // While a page is being read no other is asked for.
    void setFetching(bool fetching) { _fetching = fetching; }
    bool isFetching() const { return _fetching; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void moreWanted();

private:
    QList<AuditLogEntry> _entries;
    bool _hasMore = false;
    bool _fetching = false;
};
