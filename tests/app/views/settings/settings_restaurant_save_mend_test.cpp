/*
 * Checks that a save whose station printers are refused by the store shows an interruption notice
 * naming them and leaves the settings window open.
 */
#include "settings_restaurant_fixture.h"

#include "refusing_preferences.h"

TEST_F(SettingsRestaurantTabTest, ARefusedStationPrinterWriteIsNotReportedAsSaved)
{
    openRestaurant();
    // A locked file refusing the write that comes after the others.
    const RefusingPreferences refusing(QStringLiteral("pos_station_printers_json"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Enregistrement interrompu : les imprimantes des postes de cuisine n'ont pas été enregistrées."));
    EXPECT_TRUE(dialog->isVisible());
}
