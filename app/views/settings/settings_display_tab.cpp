#include "views/settings/settings_display_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsDisplayTab::SettingsDisplayTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsDisplayTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsDisplayTab::~SettingsDisplayTab() = default;
