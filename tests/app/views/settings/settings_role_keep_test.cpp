#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "settings_window_fixture.h"
#include "core/network/lan_mesh_service.h"

namespace {

class SettingsRoleKeepTest : public SettingsWindowTest { };

// The window offers the two till roles only. A waiter tablet running the till's screen keeps its
// role through a save of other settings: turned into a main till, it would open a second master
// on the shop's network and keep its orders from the real one.
TEST_F(SettingsRoleKeepTest, ASaveOfOtherSettingsKeepsAWaiterTabletRole)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    save([](SettingsUpdate& u) {
        u.deviceRole = DeviceRole::waiterTablet;
        u.masterServerIp = QStringLiteral("192.168.1.10");
    });
    open(QuillonSettingsDialog::kGeneralTab);
    in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->setText(QStringLiteral("0522 00 11 22"));
    // Checked before the save, which would otherwise open a master on this machine's network.
    ASSERT_EQ(dialog->draft().toUpdate().deviceRole, std::optional<DeviceRole>(DeviceRole::waiterTablet));
    ASSERT_FALSE(dialog->draft().roleOrMasterChanged());
    ASSERT_NO_FATAL_FAILURE(pressSave());
    EXPECT_EQ(settings->companyPhone(), QStringLiteral("0522 00 11 22"));
    EXPECT_EQ(settings->deviceRole(), DeviceRole::waiterTablet);
    EXPECT_EQ(store.getString(QStringLiteral("pos_device_role")), std::optional<QString>(QStringLiteral("waiterTablet")));
    EXPECT_FALSE(holders->mesh().isServerRunning());

    // A till role picked in the window, on either tab, is still the one saved.
    open(QuillonSettingsDialog::kGeneralTab);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("multi_caisse_role_secondary_chip")), Qt::LeftButton);
    EXPECT_EQ(dialog->draft().toUpdate().deviceRole, std::optional<DeviceRole>(DeviceRole::secondaryPos));
    EXPECT_TRUE(dialog->draft().roleOrMasterChanged());
    delete dialog;
    open(QuillonSettingsDialog::kRestaurantTab);
    tap(QStringLiteral("settingsRestaurantRoleMaster"));
    EXPECT_EQ(dialog->draft().toUpdate().deviceRole, std::optional<DeviceRole>(DeviceRole::masterPos));
    EXPECT_TRUE(dialog->draft().roleOrMasterChanged());
}

} // namespace
