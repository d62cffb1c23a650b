#include "views/settings/settings_backups_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsBackupsTab::SettingsBackupsTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsBackupsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsBackupsTab::~SettingsBackupsTab() = default;
