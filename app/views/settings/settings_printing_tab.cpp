#include "views/settings/settings_printing_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsPrintingTab::SettingsPrintingTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsPrintingTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsPrintingTab::~SettingsPrintingTab() = default;
