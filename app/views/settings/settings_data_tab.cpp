#include "views/settings/settings_data_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsDataTab::SettingsDataTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsDataTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsDataTab::~SettingsDataTab() = default;
