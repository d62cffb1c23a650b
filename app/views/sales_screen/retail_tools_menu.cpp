// The tools menu of the retail bar: its entries by right and layout, and their actions.

#include "views/sales_screen/retail_top_bar.h"

#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/scale_service.h"
#include "core/services/sound_service.h"
#include "core/services/window_service.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/sync_status_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen.h"

bool RetailTopBar::hasOperationalAttention() const
{
    RootHolders* h = _screen->holders();
    if (!h)
        return false;
    const SyncProvider& sync = h->sync();
    if (sync.pendingCount() >= 1)
        return true;
    if (sync.isConfigured() && !sync.isOnline())
        return true;
    return h->settings().scaleEnabled() && !ScaleService::instance().isConnected();
}

QList<ToolsMenuEntry> RetailTopBar::toolsEntries() const
{
    QList<ToolsMenuEntry> entries;
    RootHolders* h = _screen->holders();
    AuthProvider* auth = AuthProvider::of(_screen);
    if (!h)
        return entries;
    const bool admin = auth && auth->canAccessAdminTools();
    const bool settingsRight = auth && auth->canAccessSettings();
    const bool drawer = auth && auth->hasPermission(QStringLiteral("openDrawerNoSale"));
    const bool refund = auth && auth->hasPermission(QStringLiteral("refundOrder"));
    const bool orders = admin || (auth && auth->hasPermission(QStringLiteral("accessManagement")));
    const bool visual = h->settings().posLayoutMode() == u"visual";
    const ToolsMenuEntry divider;
    entries << ToolsMenuEntry{QStringLiteral("reprint_last"), QStringLiteral("Réimprimer dernier ticket"), QStringLiteral("print"), QStringLiteral("F5"), true}
            << ToolsMenuEntry{QStringLiteral("repeat_last"), QStringLiteral("Répéter dernière commande"), QStringLiteral("replay"), QString(), true}
            << ToolsMenuEntry{QStringLiteral("article_divers"), QStringLiteral("Article Divers"), QStringLiteral("bolt"), QString()}
            << ToolsMenuEntry{QStringLiteral("price_check"), QStringLiteral("Vérifier Prix / Stock"), QStringLiteral("manage_search"), QString()};
    if (orders)
        entries << ToolsMenuEntry{QStringLiteral("purchase_orders"), QStringLiteral("Bons de Commande"), QStringLiteral("local_shipping"), QString()};
    entries << divider;
    if (drawer)
        entries << ToolsMenuEntry{QStringLiteral("drawer"), QStringLiteral("Ouvrir Tiroir-Caisse"), QStringLiteral("point_of_sale"), QString(), true};
    if (refund)
        entries << ToolsMenuEntry{QStringLiteral("refund"), QStringLiteral("Retours & Avoirs"), QStringLiteral("assignment_return"), QString(), true};
    if (drawer || refund)
        entries << divider;
    if (admin)
        entries << ToolsMenuEntry{QStringLiteral("layout"), visual ? QStringLiteral("Mode Liste (Standard)") : QStringLiteral("Mode Grille (Visuel)"),
                                  visual ? QStringLiteral("view_list") : QStringLiteral("grid_view"), QString()};
    if (visual)
        entries << ToolsMenuEntry{QStringLiteral("numpad"), _screen->showSideNumpad() ? QStringLiteral("Masquer pavé numérique") : QStringLiteral("Pavé numérique"),
                                  QStringLiteral("dialpad"), QString()};
    entries << ToolsMenuEntry{QStringLiteral("keyboard"), QStringLiteral("Clavier tactile"), QStringLiteral("keyboard"), QString()} << divider;
    if (admin) {
        const int pending = h->sync().pendingCount();
        entries << ToolsMenuEntry{QStringLiteral("sync_hw"), QStringLiteral("Synchronisation / État Matériel"), QStringLiteral("sync"),
                                  pending >= 1 ? QString::number(pending) + QStringLiteral(" en attente")
                                  : hasOperationalAttention() ? QStringLiteral("Attention") : QStringLiteral("OK")}
                << ToolsMenuEntry{QStringLiteral("shortcuts"), QStringLiteral("Raccourcis clavier"), QStringLiteral("keyboard_command_key"), QString()};
    }
    const bool dark = h->settings().isDarkMode();
    entries << ToolsMenuEntry{QStringLiteral("theme"), dark ? QStringLiteral("Mode Clair") : QStringLiteral("Mode Sombre"),
                              dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), QString()};
    if (admin) {
        const bool full = WindowService::instance().isFullScreen();
        entries << ToolsMenuEntry{QStringLiteral("fullscreen"), full ? QStringLiteral("Quitter plein écran") : QStringLiteral("Plein écran"),
                                  full ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"), QString()};
    }
    entries << divider << ToolsMenuEntry{QStringLiteral("switch_user"), QStringLiteral("Changer d'opérateur"), QStringLiteral("switch_account"), QString()};
    if (settingsRight)
        entries << ToolsMenuEntry{QStringLiteral("settings"), QStringLiteral("Paramètres"), QStringLiteral("settings"), QString()};
    return entries;
}

void RetailTopBar::runTool(const QString& value)
{
    SoundService::instance().playClick();
    SalesScreen* s = _screen;
    AuthProvider* auth = AuthProvider::of(s);
    RootHolders* h = s->holders();
    if (value == u"reprint_last")
        s->_reprintLastReceipt();
    else if (value == u"repeat_last")
        s->_repeatLastOrder();
    else if (value == u"article_divers")
        s->_openArticleDiversDialog();
    else if (value == u"price_check")
        s->_openPriceStockCheckDialog();
    else if (value == u"purchase_orders")
        s->_openPurchaseOrderDialog();
    else if (value == u"drawer")
        s->_openCashDrawerAction();
    else if (value == u"refund")
        s->_openRefundDialog();
    else if (value == u"layout" && auth && auth->canAccessAdminTools())
        s->_toggleLayoutMode();
    else if (value == u"numpad")
        s->setShowSideNumpad(!s->showSideNumpad());
    else if (value == u"shortcuts")
        s->_showKeyboardShortcuts();
    else if (value == u"theme" && h)
        h->settings().setDarkMode(!h->settings().isDarkMode());
    else if (value == u"fullscreen" && auth && auth->canAccessAdminTools())
        WindowService::instance().toggleFullScreen();
    else if (value == u"switch_user")
        s->_showLockScreen(true);
    else if (value == u"settings")
        s->_openSettingsDialog();
    else if (value == u"sync_hw")
        s->_showSyncStatusDialog();
    else if (value == u"keyboard")
        s->reportUnavailable("on-screen keyboard");
}

void RetailTopBar::openToolsMenu(QWidget* anchor)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("retailToolsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QFont font = menu->font();
    for (const ToolsMenuEntry& entry : toolsEntries()) {
        if (entry.value.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(glyphIcon(entry.iconName, AppTheme::textMutedOf(this), 20),
                                          QString(entry.label).replace(u'&', QStringLiteral("&&")) + (entry.badge.isEmpty() ? QString() : QStringLiteral("   [") + entry.badge + QStringLiteral("]")));
        action->setData(entry.value);
        QFont actionFont = font;
        actionFont.setBold(entry.bold);
        action->setFont(actionFont);
        const QString value = entry.value;
        connect(action, &QAction::triggered, this, [this, value] {
            QPointer<RetailTopBar> self(this);
            QTimer::singleShot(0, _screen, [self, value] {
                if (self)
                    self->runTool(value);
            });
        });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}


