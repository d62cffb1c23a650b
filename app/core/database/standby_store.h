#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/database/hot_standby_import_result.h"

class PosDatabase;
class SqliteConnection;

// The hot-standby bundle: the tables a standby station needs to take over, signed for the
// store network.
class StandbyStore {
public:
    StandbyStore(const StandbyStore&) = delete;
    StandbyStore& operator=(const StandbyStore&) = delete;

    // Fourteen tables with their SHA-256 digest and an HMAC-SHA256 signature under the store
    // network's secret, both over the canonical JSON of the bundle without those two keys.
    // A table that cannot be read fails the whole export (HotStandbyBundleException naming it).
    QVariantMap exportHotStandbyBundle(const QByteArray& networkSecret);
    // Verifies digest, signature and schema version before anything is written (throws
    // HotStandbyBundleException), then replaces the tables in one transaction.
    HotStandbyImportResult importHotStandbyBundle(const QVariantMap& bundle, const QByteArray& networkSecret);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    friend struct StandbyBundleTestAccess;
    explicit StandbyStore(PosDatabase& db);
    PosDatabase& _db;

    static QString _computeHotStandbySha256(const QVariantMap& object);
    static QVariant _canonicalizeHotStandbyJson(const QVariant& value);
    QList<QVariantMap> _queryTableRows(SqliteConnection& handle, const QString& table, const QString& where = QString(),
        const QVariantList& whereArgs = {});
    int _replaceTableRowsInTxn(SqliteConnection& handle, const QString& table, const QVariantList& rows);
    bool _insertKnownColumns(SqliteConnection& handle, const QString& table, const QSet<QString>& columns, const QVariantMap& row);
    void _verifyHotStandbyBundle(const QVariantMap& bundle, const QByteArray& networkSecret);
};
