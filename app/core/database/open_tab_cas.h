#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "models/cart_item.h"

// A line as the version a writer saves against held it: what the merge of a conflicting save
// tells the writer's own removals and lowerings by.
struct OpenTabBaseLine {
    double quantity = 0;
    double sent = 0;
};
using OpenTabBase = QHash<QString, OpenTabBaseLine>;

// A waiter tablet's save of a table's check, made against the version it last saw.
struct OpenTabCasRequest {
    std::optional<qint64> expectedVersion;
    qint64 guestCount = 0;
    QList<CartItem> items;
    // Ids the writer gave lines it had none for: they name no stored line, and a merge matches
    // those lines as lines without an id (by what they are).
    QSet<QString> newLineIds;
    QString notes;
    QString tabId;
    QString tableId;
    QString tableName;
    QString title;
    QString waiterName;
};

// What the compare-and-swap save stored: `conflict` is true when the stored check had moved on
// and its lines were merged into the given ones.
struct OpenTabCasResult {
    bool conflict = false;
    QList<CartItem> mergedItems;
    qint64 newVersion = 1;
};
