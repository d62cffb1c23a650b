#include "views/settings/settings_scale_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsScaleTab::SettingsScaleTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsScaleTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsScaleTab::~SettingsScaleTab() = default;
