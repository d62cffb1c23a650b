/*
 * Checks that journal entries are written with their defaults, get distinct ids and can be lost
 * without disturbing the caller, and that action codes turn into labels. Entries go through the
 * database object's recording call and are read back from its audit store. The station name comes
 * from a settings object that may or may not be attached, so one test records entries both before
 * and after attaching it. The label test needs no database.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "core/database/audit_store.h"
#include "core/services/audit_service.h"

namespace {

// Supplies a fixed station name that differs from the default one; the warehouse members are there
// to satisfy the interface.
class Station : public DatabaseSettings {
public:
    QString stationName() const override { return QStringLiteral("Caisse 2 - Terrasse"); }
    qint64 warehouseId() const override { return 1; }
    void saveDolibarrWarehouseId(qint64) override {}
};

struct Journal {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("kavri_audit.db")));
    // A station declared after the journal in a test is destroyed before it. Detaching the
    // settings here keeps the database from closing with a pointer to an object already gone.
    ~Journal() { db->setSettings(nullptr); }
};

} // namespace

TEST(AuditJournal, WritesTheEntryWithTrimmedNameDefaultsAndStation)
{
    Journal t;
    // A name made of spaces counts as missing and becomes Système. With no options given, the role
    // falls back to cashier, and amount and entity type stay unset instead of becoming zero or
    // empty.
    t.db->recordAudit(QStringLiteral("drawer_open"), QStringLiteral("Tiroir ouvert"), QStringLiteral("   "));
    t.db->recordAudit(QStringLiteral("refund"), QStringLiteral("Retour client"), QStringLiteral("  Sara "),
        { .amount = 12.5, .authorizedBy = QStringLiteral("Karim"), .entityId = QStringLiteral("TK-2026-000012"),
            .entityType = QStringLiteral("sale"), .userRole = QStringLiteral("manager") });
    Station station;
    // From here on entries take the attached station's name; the two recorded above keep the
    // default one.
    t.db->setSettings(&station);
    t.db->recordAudit(QStringLiteral("discount"), QString(), QStringLiteral("Sara"));

    const QList<AuditLogEntry> entries = t.db->audit().getAuditLogs();
    ASSERT_EQ(entries.size(), 3);
    // Picks entries by action and not by position, so the test does not depend on the order in
    // which the journal returns them.
    for (const AuditLogEntry& e : entries) {
        if (e.action == QLatin1String("drawer_open")) {
            EXPECT_EQ(e.user_name, QStringLiteral("Système"));
            EXPECT_EQ(e.user_role, QStringLiteral("cashier"));
            EXPECT_EQ(e.station_name.value_or(QString()), QStringLiteral("POS 1 - Comptoir"));
            EXPECT_FALSE(e.amount.has_value());
            EXPECT_FALSE(e.entity_type.has_value());
        } else if (e.action == QLatin1String("refund")) {
            EXPECT_EQ(e.user_name, QStringLiteral("Sara"));
            EXPECT_EQ(e.user_role, QStringLiteral("manager"));
            EXPECT_DOUBLE_EQ(e.amount.value_or(0), 12.5);
            EXPECT_EQ(e.authorized_by.value_or(QString()), QStringLiteral("Karim"));
            EXPECT_EQ(e.entity_id.value_or(QString()), QStringLiteral("TK-2026-000012"));
            EXPECT_EQ(e.entity_type.value_or(QString()), QStringLiteral("sale"));
        } else {
            EXPECT_EQ(e.station_name.value_or(QString()), QStringLiteral("Caisse 2 - Terrasse"));
        }
        EXPECT_TRUE(e.created_at.isValid());
    }
}

TEST(AuditJournal, EntriesOfTheSameMomentKeepDistinctIds)
{
    Journal t;
    // Twenty writes in quick succession can fall within the same clock tick, so an id made from
    // the time alone would collide.
    for (int i = 0; i < 20; ++i)
        t.db->recordAudit(QStringLiteral("void_item"), QStringLiteral("Ligne %1").arg(i), QStringLiteral("Sara"));
    const QList<AuditLogEntry> entries = t.db->audit().getAuditLogs();
    ASSERT_EQ(entries.size(), 20);
    QSet<QString> ids;
    for (const AuditLogEntry& e : entries)
        ids.insert(e.id);
    // A set drops duplicates, so a size below 20 would reveal a repeated id.
    EXPECT_EQ(ids.size(), 20);
}

TEST(AuditJournal, AnUnreachableDatabaseLosesTheEntryQuietly)
{
    QTemporaryDir dir;
    // An ordinary file sits where the path below needs a directory, so the database cannot be
    // opened or created there on any platform.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PosDatabase unreachable(dir.filePath(QStringLiteral("blocker/kavri.db")));
    // The journal is secondary to the action it records: a failed write must not reach the caller
    // as an exception.
    EXPECT_NO_THROW(unreachable.recordAudit(QStringLiteral("pin_lockout"), QStringLiteral("Blocage"), QStringLiteral("Terminal")));
}

TEST(AuditService, LabelsOnlyTheListedCodesInTheirExactCase)
{
    // Codes are matched exactly. One in another case, one that is not listed and an empty one come
    // back unchanged, so the journal view still has the raw code to show.
    const std::pair<const char*, const char*> cases[] = {
        { "drawer_open", "Ouverture Tiroir (Sans Vente)" },
        { "pin_lockout", "Blocage PIN Échoué" },
        { "pin_recovery", "Récupération PIN Admin" },
        { "item_86", "Rupture Cuisine (86)" },
        { "voucher_issue", "Émission Bon d'Avoir" },
        { "po_receive", "Réception Bon de Commande" },
        { "PIN_LOCKOUT", "PIN_LOCKOUT" },
        { "void_order", "void_order" },
        { "", "" },
    };
    for (const auto& [code, label] : cases)
        EXPECT_EQ(AuditService::labelForAction(QString::fromUtf8(code)), QString::fromUtf8(label)) << code;
}
