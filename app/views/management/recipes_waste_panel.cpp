/*
 * Builds a panel that shows a loading bar until its first read, then two tabs fed from one shared
 * set of data. The context's dataChanged signal leads to reload, which fills a new data set, swaps
 * it in, reveals the tabs and emits dataReloaded. A tab that has written calls afterWrite, which
 * reads again here and then has the context load. _loading goes false at the first reload, and
 * nothing here sets it back.
 */
#include "views/management/recipes_waste_panel.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "views/management/management_context.h"
#include "views/management/recipes_waste_figures.h"
#include "views/management/recipes_waste_recipes_tab.h"
#include "views/management/recipes_waste_waste_tab.h"
#include "views/sales_screen/glyph_icon.h"

BomRecipeAndWastePanel::BomRecipeAndWastePanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("bom_recipe_and_waste_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _stack = new QStackedWidget(this);
    auto* loading = new QWidget(_stack);
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar(loading);
    spinner->setObjectName(QStringLiteral("recipesWasteLoading"));
    // An equal minimum and maximum of 0 puts the bar in its indeterminate, moving state.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 6);
    loadingColumn->addStretch();
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    // The first page added to the stack becomes the current one, so the bar shows until reload
    // switches to the tabs.
    _stack->addWidget(loading);

    _tabs = new QTabWidget(_stack);
    _tabs->setObjectName(QStringLiteral("recipesWasteTabs"));
    _tabs->setDocumentMode(true);
    _tabs->tabBar()->setElideMode(Qt::ElideRight);
    _tabs->tabBar()->setExpanding(false);
    // The tabs receive this panel while it is still being built: during their constructors data()
    // is empty, isLoading() is true and the pointer to the tab being made is still null.
    _recipesTab = new RecipesWasteRecipesTab(*this, _tabs);
    _recipesTab->setObjectName(QStringLiteral("tab_bom_recipes"));
    _wasteTab = new RecipesWasteWasteTab(*this, _tabs);
    _wasteTab->setObjectName(QStringLiteral("tab_waste_logs"));
    // The titles are left empty because updateTabTitles writes them with their counts.
    _tabs->addTab(_recipesTab, glyphIcon(QStringLiteral("menu_book"), AppTheme::accentBlueOf(this), 20), QString());
    _tabs->addTab(_wasteTab, glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(this), 20), QString());
    _stack->addWidget(_tabs);
    column->addWidget(_stack);

    connect(&_context, &ManagementContext::dataChanged, this, &BomRecipeAndWastePanel::reload);
    // The end of a load is enough to leave the loading page, even without a dataChanged. After the
    // first reload this does nothing, so later loads are not read twice.
    connect(&_context, &ManagementContext::loadFinished, this, [this] {
        if (_loading)
            reload();
    });
    updateTabTitles();
    // With no load under way there may be no signal to wait for, so the data is read at once.
    if (!_context.isLoadInFlight() && !_context.isLoading())
        reload();
}

BomRecipeAndWastePanel::~BomRecipeAndWastePanel() = default;

void BomRecipeAndWastePanel::setCurrentTab(int index)
{
    // -1 selects tab 0 and 5 selects tab 1; the upper bound has to follow if a tab is added.
    _tabs->setCurrentIndex(std::clamp(index, 0, 1));
}

PosDatabase& BomRecipeAndWastePanel::database() const
{
    // The database held for the window is preferred; the shared instance is the fallback when no
    // holders are found.
    if (RootHolders* holders = RootHolders::of(_context.window() ? _context.window() : this))
        return holders->database();
    return PosDatabase::instance();
}

QWidget* BomRecipeAndWastePanel::dialogParent() const
{
    return _context.window() ? _context.window() : window();
}

void BomRecipeAndWastePanel::reload()
{
    // Work happens on a copy, so _data changes in a single assignment and is not left half updated
    // by an exception.
    RecipesWasteData next = _data;
    next.products = _context.data().products;
    next.productsById = RecipesWaste::byId(next.products);
    try {
        ProductionStore& store = database().production();
        next.recipes = store.getAllRecipes();
        next.wasteLogs = store.getWasteLogs();
    } catch (const std::exception& error) {
        // The previous lists stay on screen; the next change of the window's data tries again.
        qWarning() << "[BomRecipeAndWastePanel] load failed:" << error.what();
        // Both lists are put back, since the recipes may have been read before the waste logs
        // threw. The products stay the new ones.
        next.recipes = _data.recipes;
        next.wasteLogs = _data.wasteLogs;
    }
    // Data, flag and titles are settled before the signal, so a listener that reads data() gets
    // the new lists. References into the old lists must not be kept across this assignment.
    _data = next;
    _loading = false;
    _stack->setCurrentWidget(_tabs);
    updateTabTitles();
    emit dataReloaded();
}

void BomRecipeAndWastePanel::afterWrite()
{
    // The local read comes first so the tabs show the write without waiting for the context. A
    // dataChanged from that load then runs reload once more.
    reload();
    _context.loadData(true);
}

void BomRecipeAndWastePanel::updateTabTitles()
{
    // The indexes follow the order of the addTab calls. In the second title the doubled ampersand
    // displays as a single one, since a lone one would mark a shortcut key.
    _tabs->setTabText(0, QStringLiteral("Fiches Techniques (BOM) (") + QString::number(_data.recipes.size()) + QStringLiteral(")"));
    _tabs->setTabText(1, QStringLiteral("Pertes && Casse (") + QString::number(_data.wasteLogs.size()) + QStringLiteral(")"));
}
