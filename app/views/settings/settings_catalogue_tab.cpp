#include "views/settings/settings_catalogue_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsCatalogueTab::SettingsCatalogueTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsCatalogueTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsCatalogueTab::~SettingsCatalogueTab() = default;
