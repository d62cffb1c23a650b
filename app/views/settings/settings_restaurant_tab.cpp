#include "views/settings/settings_restaurant_tab.h"

#include "views/settings/settings_dialog.h"

SettingsRestaurantTab::SettingsRestaurantTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
}
