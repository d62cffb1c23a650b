#include "views/management/management_dialog.h"

#include <QStackedWidget>

#include "views/management/articles_stock_tab.h"
#include "views/management/customers_tab.h"
#include "views/management/management_context.h"
#include "views/management/sales_documents_tab.h"
#include "views/management/suppliers_tab.h"

QList<ManagementTabEntry> ManagementDialog::tabEntries()
{
    // The order of the navigation; the other tabs of the back office are not on this station.
    return {
        {0, QStringLiteral("Documents de vente"), QStringLiteral("Documents"), QStringLiteral("receipt_long"), 0},
        {1, QStringLiteral("Articles & stocks"), QStringLiteral("Produits"), QStringLiteral("inventory_2"), 0},
        {2, QStringLiteral("Clients & tiers"), QStringLiteral("Clients"), QStringLiteral("group"), 0},
        {6, QStringLiteral("Fournisseurs"), QStringLiteral("Fournisseurs"), QStringLiteral("local_shipping"), 0},
    };
}

QWidget* ManagementDialog::buildTab(int tabIndex)
{
    // Built the first time they are shown; each reads the window's lists from then on.
    QWidget* tab = nullptr;
    switch (tabIndex) {
    case 0: tab = new SalesDocumentsTab(*_context, _tabStack); break;
    case 1: tab = new ArticlesStockTab(*_context, _tabStack); break;
    case 2: tab = new CustomersTab(*_context, _tabStack); break;
    case 6: tab = new SuppliersTab(*_context, _tabStack); break;
    default: return nullptr;
    }
    return tab;
}
