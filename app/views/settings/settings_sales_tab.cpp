#include "views/settings/settings_sales_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsSalesTab::SettingsSalesTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsSalesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsSalesTab::~SettingsSalesTab() = default;
