/*
 * Hosts the repair orders and the deposits as two sub-tabs under a pair of counting pills, and
 * serves both tabs as their source of data. Products and customers come from the context, orders
 * and deposits from the panel's own loader. A finished load of the context starts the loader, and
 * the loader's result leads to a redraw and then to `refreshed`. `redraw` is the one place that
 * brings pills, waiting page and tabs in line with the current state, so a change of state has to
 * end there.
 */
#include "views/management/garage_workshop_panel.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "views/management/bakery_look.h"
#include "views/management/garage_consignes_tab.h"
#include "views/management/garage_look.h"
#include "views/management/garage_orders_tab.h"
#include "views/management/garage_workshop_loader.h"
#include "views/management/management_context.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

GarageWorkshopPanel::GarageWorkshopPanel(ManagementContext& context, int initialTab, QWidget* parent)
    : QWidget(parent)
    , _context(context)
    , _subTab(std::clamp(initialTab, 0, 1))
{
    setObjectName(QStringLiteral("garage_workshop_panel"));
    // The loader receives a function and not a database, so the lookup in `database` happens when
    // the function is called and not during construction.
    _loader = new GarageWorkshopLoader([this]() -> PosDatabase& { return database(); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("garage_tabs_card"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(QStringLiteral("#garage_tabs_card { background: %1; border: 1px solid %2; border-radius: 14px; }")
                              .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->setSpacing(6);
    _tabOrders = GarageLook::subTabPill(QStringLiteral("garage_tab_or"), header);
    _tabConsignes = GarageLook::subTabPill(QStringLiteral("garage_tab_consignes"), header);
    bar->addWidget(_tabOrders, 1);
    bar->addWidget(_tabConsignes, 1);
    auto* band = new QHBoxLayout();
    band->setContentsMargins(12, 10, 12, 8);
    band->addWidget(header);
    column->addLayout(band);
    column->addWidget(BakeryLook::divider(this));

    // Two stacks, one inside the other: the outer one switches between waiting (0) and content
    // (1), the inner one between the tabs.
    _frame = new QStackedWidget(this);
    auto* waiting = new QWidget(_frame);
    auto* waitingColumn = new QVBoxLayout(waiting);
    auto* spinner = new QProgressBar(waiting);
    spinner->setObjectName(QStringLiteral("garage_loading"));
    // An equal minimum and maximum of 0 turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(220);
    waitingColumn->addStretch();
    waitingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    waitingColumn->addStretch();
    _frame->addWidget(waiting);
    _tabs = new QStackedWidget(_frame);
    _ordersTab = new GarageOrdersTab(*this, _tabs);
    _consignesTab = new GarageConsignesTab(*this, _tabs);
    // The order of insertion gives the tab numbers used by `showSubTab`: orders are 0, deposits 1.
    _tabs->addWidget(_ordersTab);
    _tabs->addWidget(_consignesTab);
    _frame->addWidget(_tabs);
    column->addWidget(_frame, 1);

    connect(_tabOrders, &QPushButton::clicked, this, [this] { showSubTab(0); });
    connect(_tabConsignes, &QPushButton::clicked, this, [this] { showSubTab(1); });
    connect(&_context, &ManagementContext::dataChanged, this, &GarageWorkshopPanel::redraw);
    // Every load of the window (a stock event anywhere, a write of this panel) is followed by a
    // read of this panel's own lists; reads asked for meanwhile fold into one more.
    connect(&_context, &ManagementContext::loadFinished, _loader, &GarageWorkshopLoader::reload);
    connect(_loader, &GarageWorkshopLoader::loaded, this, [this] {
        // The redraw comes before the signal, so that whoever listens to `refreshed` finds the
        // pills and tabs already showing the new lists.
        redraw();
        emit refreshed();
    });
    // Comes after the pills, both stacks, the tabs and the loader are built, because it ends in
    // `redraw`, which uses them all. The first read is asked for after that.
    showSubTab(_subTab);
    _loader->reload();
}

GarageWorkshopPanel::~GarageWorkshopPanel() = default;

// Looks for the holders from this panel first, then from the context's window, and falls back on
// the process-wide instance when neither has any.
PosDatabase& GarageWorkshopPanel::database() const
{
    if (RootHolders* holders = RootHolders::of(this))
        return holders->database();
    if (RootHolders* holders = _context.window() ? RootHolders::of(_context.window()) : nullptr)
        return holders->database();
    return PosDatabase::instance();
}

// Looks for the provider in the same order as `database`. No provider, no user logged in and a
// name made of spaces all end in the fallback name.
QString GarageWorkshopPanel::operatorName() const
{
    const AuthProvider* auth = AuthProvider::of(this);
    if (!auth && _context.window())
        auth = AuthProvider::of(_context.window());
    const QString name = auth && auth->currentUser() ? auth->currentUser()->name.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Atelier") : name;
}

// Dialogs go over the context's window when there is one, else over the window this panel sits in.
QWidget* GarageWorkshopPanel::dialogParent() const
{
    return _context.window() ? _context.window() : window();
}

// The lists belong to the loader and are replaced by a later read; code that needs an order beyond
// that should keep a copy of it.
const QList<RepairOrder>& GarageWorkshopPanel::orders() const
{
    return _loader->lists().orders;
}

const QHash<QString, RepairOrder>& GarageWorkshopPanel::ordersById() const
{
    return _loader->lists().ordersById;
}

const QList<ConsigneDeposit>& GarageWorkshopPanel::consignes() const
{
    return _loader->lists().consignes;
}

const QList<Product>& GarageWorkshopPanel::products() const
{
    return _context.data().products;
}

const QList<Customer>& GarageWorkshopPanel::customers() const
{
    return _context.data().customers;
}

bool GarageWorkshopPanel::isLoading() const
{
    return _loader->isLoading();
}

// Does not call the loader itself: the end of the context's load triggers it through the
// connection made in the constructor.
void GarageWorkshopPanel::reloadAll()
{
    _context.loadData(true);
}

void GarageWorkshopPanel::reloadOwn()
{
    _loader->reload();
}

// A value other than 1 shows the orders. The redraw is needed as well as the page change, because
// the pills carry the selected look.
void GarageWorkshopPanel::showSubTab(int tab)
{
    _subTab = tab == 1 ? 1 : 0;
    _tabs->setCurrentIndex(_subTab);
    redraw();
}

void GarageWorkshopPanel::redraw()
{
    // The page is chosen here and nowhere else, so it stays as it is until the next redraw, even
    // if the loader's state changes in between.
    _frame->setCurrentIndex(isLoading() ? 0 : 1);
    int held = 0;
    // Counts the deposits still held, each adding 1: three deposits of which one is no longer held
    // show 2 on the pill. The orders' pill shows the whole list instead.
    for (const ConsigneDeposit& deposit : consignes())
        held += deposit.isHeld();
    GarageLook::styleSubTabPill(_tabOrders, AppTheme::accentBlueOf(this), QStringLiteral("build_circle"), QStringLiteral("Ordres de Réparation (OR)"),
                                int(orders().size()), _subTab == 0, this);
    GarageLook::styleSubTabPill(_tabConsignes, AppTheme::accentOrangeOf(this), QStringLiteral("sync"), QStringLiteral("Suivi Consignes"), held,
                                _subTab == 1, this);
    _ordersTab->redraw();
    _consignesTab->redraw();
}
