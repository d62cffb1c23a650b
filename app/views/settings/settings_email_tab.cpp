#include "views/settings/settings_email_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_dialog.h"

SettingsEmailTab::SettingsEmailTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsEmailTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
}

SettingsEmailTab::~SettingsEmailTab() = default;
