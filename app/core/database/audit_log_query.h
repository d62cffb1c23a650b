#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One page of the audit journal, newest first: the filters the journal viewer applies and the
// place the page starts. An empty filter or "all" does not filter.
struct AuditLogQuery {
    std::optional<QString> action;
    std::optional<QDateTime> since;
    // Compared ignoring case.
    std::optional<QString> userName;
    // Found, ignoring ASCII case, in the details, user name, entity id and type, supervisor,
    // station or action code; or the action is one of `searchActions` (codes whose label
    // holds the text, which the journal's labels decide, not the database).
    QString search;
    QStringList searchActions;
    // The page starts after this entry (the last of the page before): by `created_at`, then
    // `id`, both descending, so that entries of the same instant are neither lost nor repeated.
    std::optional<QString> afterCreatedAt;
    std::optional<QString> afterId;
    int limit = 500;
};
