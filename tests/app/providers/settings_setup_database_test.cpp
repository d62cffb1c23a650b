/*
 * Checks, on a database file in the fixture's folder, how SettingsProvider and PosDatabase lean on
 * each other. The provider gets the database through Services and numbers fiscal tickets from it,
 * while the database reads till settings through the DatabaseSettings pointer set on it. Each
 * provider here loads its settings before use and is destroyed before the database it was given.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "settings_fixture.h"

namespace {

// Read from the clock at each call, because the expected references carry the current year.
QString year()
{
    return QString::number(QDate::currentDate().year());
}

} // namespace

// The ticket references come from the database file: a restart of the store and of the
// database keeps counting on.
TEST_F(SettingsFixture, FiscalTicketRefsNeverRepeatAcrossARestart)
{
    const QString path = dir.filePath(QStringLiteral("refs.db"));
    auto database = std::make_unique<PosDatabase>(path);
    SettingsProvider::Services s = services();
    s.database = database.get();
    {
        SettingsProvider settings(s);
        ASSERT_TRUE(settings.loadSettings().success);
        EXPECT_EQ(settings.nextMonotonicFiscalTicketRef(), QStringLiteral("TK-%1-000001").arg(year()));
        EXPECT_EQ(settings.nextMonotonicFiscalTicketRef(QStringLiteral("TK"), QStringLiteral("C02")),
                  QStringLiteral("TK-C02-%1-000001").arg(year()));
        // C02 took a 000001 of its own in between, so the count without a code goes from 1 to 2
        // and not to 3.
        EXPECT_EQ(settings.nextMonotonicFiscalTicketRef(), QStringLiteral("TK-%1-000002").arg(year()));
    }
    database = std::make_unique<PosDatabase>(path);
    // The Services copy still points at the database object the line above destroyed, so it must
    // be set again before the next provider is built.
    s.database = database.get();
    SettingsProvider settings(s);
    ASSERT_TRUE(settings.loadSettings().success);
    EXPECT_EQ(settings.nextMonotonicFiscalTicketRef(), QStringLiteral("TK-%1-000003").arg(year()));
    // The prefix is part of what is counted: TK-C02 already stands at 1, yet FA-C02 begins at
    // 000001.
    EXPECT_EQ(settings.nextMonotonicFiscalTicketRef(QStringLiteral("FA"), QStringLiteral("C02")),
              QStringLiteral("FA-C02-%1-000001").arg(year()));
}

TEST_F(SettingsFixture, DatabaseReadsTheCurrentSettings)
{
    PosDatabase database(dir.filePath(QStringLiteral("link.db")));
    SettingsProvider::Services s = services();
    s.database = &database;
    {
        auto settings = std::make_unique<SettingsProvider>(s);
        ASSERT_TRUE(settings->loadSettings().success);
        database.setSettings(&settings->databaseSettings());
        DatabaseSettings& link = *database.settings();
        EXPECT_EQ(link.warehouseId(), 1); // the default warehouse while no ERP warehouse is chosen

        QSignalSpy changed(settings.get(), &SettingsProvider::changed);
        // A write from the database's side goes through the provider: one changed signal, and the
        // provider, the link and the store all give 7.
        link.saveDolibarrWarehouseId(7);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(settings->dolibarrWarehouseId(), 7);
        EXPECT_EQ(link.warehouseId(), 7);
        EXPECT_EQ(store.get(QStringLiteral("pos_dolibarr_warehouse_id")).toLongLong(), 7);

        SettingsUpdate update;
        update.preventNegativeInventory = true;
        update.businessDayCutoffHour = 3;
        update.stationName = QStringLiteral("Caisse 2");
        update.deviceRole = DeviceRole::secondaryPos;
        update.multiLaneSyncViaMaster = true;
        save(*settings, update);
        // The link was taken before the save, so these reads show live values and not a snapshot.
        EXPECT_TRUE(link.preventNegativeInventory());
        EXPECT_EQ(link.businessDayCutoffHour(), 3);
        EXPECT_EQ(link.stationName(), QStringLiteral("Caisse 2"));
        EXPECT_TRUE(link.syncsThroughMaster());
    }
    // A store that goes away takes its link back, so the database never reads a dead object.
    EXPECT_EQ(database.settings(), nullptr);
}
