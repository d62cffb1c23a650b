#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// Stock changes already in the local stock but not yet known to the ERP. A change is counted
// under its reference key (trimmed, lower-cased reference) when it has one, else under its
// product id. Positive: goods came back into stock; negative: goods left.
struct PendingStockDeltas {
    QHash<qint64, double> byId;
    QHash<QString, double> byRef;

    static QString referenceKey(const QString& reference) { return reference.trimmed().toLower(); }

    // Adds one change; a change of 0, or one with neither a reference nor an id of 1 or more,
    // is dropped.
    void add(double delta, qint64 productId, const QString& reference)
    {
        if (delta == 0.0)
            return;
        const QString key = referenceKey(reference);
        if (!key.isEmpty())
            byRef[key] += delta;
        else if (productId >= 1)
            byId[productId] += delta;
    }

    // The whole delta of one product: its reference entry plus its id entry.
    double deltaFor(qint64 productId, const QString& reference) const
    {
        const QString key = referenceKey(reference);
        return (key.isEmpty() ? 0.0 : byRef.value(key, 0.0)) + byId.value(productId, 0.0);
    }
};
