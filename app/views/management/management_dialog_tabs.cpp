/*
 * Lists the tabs of the navigation and builds the content of each on demand. A tab index ties the
 * two together: showTab passes it to buildTab and puts the widget it gets into _tabStack. Most
 * panels just receive the shared context; the workshop and bakery panels are also connected to the
 * till's cart, and handing over an order closes the window.
 */
#include "views/management/management_dialog.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>

#include "config/root_holders.h"
#include "providers/cart_provider.h"

#include "views/management/articles_stock_tab.h"
#include "views/management/audit_journal_viewer.h"
#include "views/management/bakery_production_panel.h"
#include "views/management/categories_tab.h"
#include "views/management/combos_happy_hour_panel.h"
#include "views/management/customers_tab.h"
#include "views/management/garage_workshop_panel.h"
#include "views/management/lots_expiry_panel.h"
#include "views/management/management_context.h"
#include "views/management/multi_register_panel.h"
#include "views/management/multi_site_panel.h"
#include "views/management/recipes_waste_panel.h"
#include "views/management/reports_tab.h"
#include "views/management/returns_tab.h"
#include "views/management/sales_documents_tab.h"
#include "views/management/sessions_tab.h"
#include "views/management/stock_movements_tab.h"
#include "views/management/suppliers_tab.h"

namespace {

// The journal's filters and two-line rows need room: in a small content area it keeps a box
// of its own and the area scrolls over it.
class AuditJournalBox : public QScrollArea {
public:
    explicit AuditJournalBox(QWidget* parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(new AuditJournalViewer(this));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // For a scroll area this is the size of the viewport. At 640 x 700 the width is under 660,
        // so the journal is held at 660 wide and the area scrolls across the missing 20 pixels,
        // while its height still follows the viewport.
        const QSize area = event->size();
        const bool small = area.width() < 660 || area.height() < 520;
        widget()->setMinimumSize(small ? QSize(660, 560) : QSize());
        // Called after the minimum is set, so that the base class places the journal and its
        // scroll bars by the new value.
        QScrollArea::resizeEvent(event);
    }
};

} // namespace

// The first number is the tab's identity, used by selectTab, showTab, buildTab and refreshCounts;
// the place in the list only sets the order shown, so index 7 can stand third. The last field is 0
// where refreshCounts supplies a number and nullopt where it does not. A new tab needs an entry
// here and a case in buildTab, plus one in refreshCounts if it is to show a count.
QList<ManagementTabEntry> ManagementDialog::tabEntries()
{
    // The order of the navigation.
    return {
        {0, QStringLiteral("Documents de vente"), QStringLiteral("Documents"), QStringLiteral("receipt_long"), 0},
        {1, QStringLiteral("Articles & stocks"), QStringLiteral("Produits"), QStringLiteral("inventory_2"), 0},
        {7, QStringLiteral("Catégories & rayons"), QStringLiteral("Catégories"), QStringLiteral("folder"), 0},
        {2, QStringLiteral("Clients & tiers"), QStringLiteral("Clients"), QStringLiteral("group"), 0},
        {6, QStringLiteral("Fournisseurs"), QStringLiteral("Fournisseurs"), QStringLiteral("local_shipping"), 0},
        {8, QStringLiteral("Retours & SAV"), QStringLiteral("Retours & SAV"), QStringLiteral("assignment_return"), 0},
        {3, QStringLiteral("Sessions & clôtures Z"), QStringLiteral("Clôtures"), QStringLiteral("history"), 0},
        {4, QStringLiteral("Rapports & marges"), QStringLiteral("Analyses"), QStringLiteral("summarize"), 0},
        {5, QStringLiteral("Mouvements de stock"), QStringLiteral("Mouvements"), QStringLiteral("swap_vert"), 0},
        {9, QStringLiteral("Journal d'Audit"), QStringLiteral("Journal d'Audit"), QStringLiteral("verified_user"), std::nullopt},
        {10, QStringLiteral("Menus & Happy Hour"), QStringLiteral("Menus & Happy Hour"), QStringLiteral("lunch_dining"), std::nullopt},
        {11, QStringLiteral("Recettes & Pertes"), QStringLiteral("Recettes & Pertes"), QStringLiteral("menu_book"), std::nullopt},
        {12, QStringLiteral("Lots & DLC"), QStringLiteral("Lots & DLC"), QStringLiteral("event_busy"), std::nullopt},
        {13, QStringLiteral("Atelier & Consignes"), QStringLiteral("Atelier & Consignes"), QStringLiteral("car_repair"), std::nullopt},
        {14, QStringLiteral("Boulangerie & Gâteaux"), QStringLiteral("Boulangerie & Gâteaux"), QStringLiteral("bakery_dining"), std::nullopt},
        {15, QStringLiteral("Multi-Sites & BI"), QStringLiteral("Multi-Sites & BI"), QStringLiteral("storefront"), std::nullopt},
        {16, QStringLiteral("Multi-Caisses & Z Global"), QStringLiteral("Multi-Caisses & Z Global"), QStringLiteral("point_of_sale"), std::nullopt},
    };
}

// _tabStack is the parent of each tab and so owns it. The caller stores the result, so a second
// call for the same index would make a second widget.
QWidget* ManagementDialog::buildTab(int tabIndex)
{
    // Built the first time they are shown; each reads the window's lists from then on.
    QWidget* tab = nullptr;
    switch (tabIndex) {
    case 0: tab = new SalesDocumentsTab(*_context, _tabStack); break;
    case 1: tab = new ArticlesStockTab(*_context, _tabStack); break;
    case 2: tab = new CustomersTab(*_context, _tabStack); break;
    case 3: tab = new SessionsTab(*_context, _tabStack); break;
    case 4: tab = new ReportsTab(*_context, _tabStack); break;
    case 5: tab = new StockMovementsTab(*_context, _tabStack); break;
    case 6: tab = new SuppliersTab(*_context, _tabStack); break;
    case 7: tab = new CategoriesTab(*_context, _tabStack); break;
    case 8: tab = new ReturnsTab(*_context, _tabStack); break;
    // Gets no context, unlike the other tabs: the journal does not depend on the lists the window
    // loads.
    case 9: tab = new AuditJournalBox(_tabStack); break;
    case 10: tab = new CombosAndHappyHourPanel(*_context, _tabStack); break;
    case 11: tab = new BomRecipeAndWastePanel(*_context, _tabStack); break;
    case 12: tab = new LotsAndExpiryPanel(*_context, _tabStack); break;
    case 13: {
        // Kept in a typed pointer until the signals are connected, as QWidget does not have them.
        auto* garage = new GarageWorkshopPanel(*_context, 0, _tabStack);
        // Sends a repair order to the till: into the cart first, then accept() closes the window
        // by way of done(). Without a cart nothing is loaded and the window stays open, so the
        // order is still in front of the user.
        connect(garage, &GarageWorkshopPanel::checkoutOrder, this, [this](const RepairOrder& order) {
            RootHolders* holders = RootHolders::of(this);
            if (!holders || !holders->hasCart())
                return;
            holders->cart().loadRepairOrderIntoCart(order);
            accept();
        });
        // Saving an order leaves the window open. The cart gets the order as it is now and as it
        // was before, to bring an order already loaded there up to date; without a cart there is
        // nothing to update.
        connect(garage, &GarageWorkshopPanel::orderSaved, this, [this](const RepairOrder& order, const RepairOrder& before) {
            if (RootHolders* holders = RootHolders::of(this); holders && holders->hasCart())
                holders->cart().refreshLinkedRepairOrder(order, before);
        });
        tab = garage;
        break;
    }
    case 14: {
        auto* bakery = new BakeryProductionPanel(*_context, _tabStack);
        // Same path as the repair order: the balance of the cake order goes into the cart, then
        // the window closes. With no cart it stays open.
        connect(bakery, &BakeryProductionPanel::orderForTill, this, [this](const CakeOrder& order) {
            RootHolders* holders = RootHolders::of(this);
            if (!holders || !holders->hasCart())
                return;
            holders->cart().loadCakeOrderBalanceIntoCart(order);
            accept();
        });
        tab = bakery;
        break;
    }
    case 15: tab = new MultiSiteBiPanel(*_context, _tabStack); break;
    case 16: tab = new MultiRegisterSupervisionPanel(*_context, _tabStack); break;
    // Null tells showTab to show the empty page and to store nothing under this index.
    default: return nullptr;
    }
    return tab;
}
