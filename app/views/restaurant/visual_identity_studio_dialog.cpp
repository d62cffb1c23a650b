#include "views/restaurant/visual_identity_studio_dialog.h"

#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/root_holders.h"
#include "views/restaurant/studio/studio_brand_tab.h"
#include "views/restaurant/studio/studio_catalog_tab.h"
#include "views/restaurant/studio/studio_preview_panel.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/studio/studio_tv_tab.h"
#include "views/restaurant/studio/studio_welcome_tab.h"

VisualIdentityStudioDialog::VisualIdentityStudioDialog(int initialTabIndex, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VisualIdentityStudioDialog"));
    RootHolders& holders = RootHolders::require(parent);
    _state = new VisualIdentityStudioState(holders.settings(), holders.database(), initialTabIndex, this);
    auto* column = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(new StudioBrandTab(*_state, tabs), QStringLiteral("Identité & Thème"));
    tabs->addTab(new StudioWelcomeTab(*_state, tabs), QStringLiteral("Écran d'Accueil Borne"));
    tabs->addTab(new StudioCatalogTab(*_state, tabs), QStringLiteral("Catalogue & Badges"));
    tabs->addTab(new StudioTvTab(*_state, tabs), QStringLiteral("Écran TV Appel"));
    tabs->setCurrentIndex(_state->initialTabIndex());
    column->addWidget(tabs);
    column->addWidget(new StudioPreviewPanel(*_state, this));
    _state->loadCatalogAndModifiers();
}

VisualIdentityStudioDialog::~VisualIdentityStudioDialog() = default;

void VisualIdentityStudioDialog::show(QWidget* context, int initialTabIndex)
{
    QPointer<VisualIdentityStudioDialog> studio = new VisualIdentityStudioDialog(initialTabIndex, context ? context->window() : nullptr);
    studio->exec();
    delete studio.data();
}
