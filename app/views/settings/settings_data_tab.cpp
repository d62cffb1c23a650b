/*
 * Stacks the five data sections in one column, handing each the same dialog so that they all edit
 * one draft. The tab itself only sets order and spacing; the sections, its children, are deleted
 * with it.
 */
#include "views/settings/settings_data_tab.h"

#include <QVBoxLayout>

#include "views/settings/settings_data_erp_section.h"
#include "views/settings/settings_data_files_section.h"
#include "views/settings/settings_data_local_section.h"
#include "views/settings/settings_data_standby_section.h"
#include "views/settings/settings_dialog.h"

SettingsDataTab::SettingsDataTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsDataTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(16);
    column->addWidget(new SettingsDataErpSection(dialog, this));
    column->addWidget(new SettingsDataFilesSection(dialog, this));
    column->addWidget(buildHotStandbyFailoverSection(dialog, this));
    column->addWidget(buildLocalCatalogueSection(dialog, this));
    column->addWidget(buildFactoryResetSection(dialog, this));
    // Takes the spare height of a tall window, so the sections stay packed at the top.
    column->addStretch(1);
}

SettingsDataTab::~SettingsDataTab() = default;
