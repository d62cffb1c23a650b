#pragma once

#include "core/services/station_settings_enums.h"
#include "views/settings/settings_rebuilt_tab.h"

class QVBoxLayout;
class QuillonSettingsDialog;

// Tab 11 "Restaurant & Bornes": the station's trade and network role, the floor plan, the
// waiters' access to tables and payment on their tablets, the payment workflow, the service
// options, the leisure tables, the kitchen display, the kitchen stations' printers, the kiosk,
// hot standby and the delivery webhooks. Everything edits the window's working copy, except
// the buttons that open other screens, create the billiard room or test a printer, which act
// at once; the tab is built again from the working copy after each change that shows or hides
// a block.
class SettingsRestaurantTab : public SettingsRebuiltTab {
    Q_OBJECT

public:
    SettingsRestaurantTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsRestaurantTab() override;

private:
    QWidget* buildBody() override;
    void buildModes(QVBoxLayout* column, QWidget* body);
    void buildRoles(QVBoxLayout* column, QWidget* body);
    void buildSatellites(QVBoxLayout* column, QWidget* body);
    void buildLan(QVBoxLayout* column, QWidget* body);
    // settings_restaurant_tables.cpp
    void buildFloor(QVBoxLayout* column, QWidget* body);
    void buildAccess(QVBoxLayout* column, QWidget* body);
    void buildWaiterPay(QVBoxLayout* column, QWidget* body);
    void buildWorkflow(QVBoxLayout* column, QWidget* body);
    // settings_restaurant_service.cpp
    void buildService(QVBoxLayout* column, QWidget* body);
    void buildBilliard(QVBoxLayout* column, QWidget* body);
    void buildKds(QVBoxLayout* column, QWidget* body);
    void buildKiosk(QVBoxLayout* column, QWidget* body);
    void buildWebhooks(QVBoxLayout* column, QWidget* body);
    void createBilliardZone();

    void chooseMode(PosOperatingMode mode);
    void openStudio();

    QuillonSettingsDialog& _dialog;
};
