// The tools menu of the retail bar: its entries by right and layout, and their actions.

#include "views/sales_screen/retail_top_bar.h"

#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/scale_service.h"
#include "core/hardware/tpe_service.h"
#include "core/services/sound_service.h"
#include "core/services/window_service.h"
#include "providers/auth_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "providers/sync_status_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen.h"
#include "views/sales_screen/sales_screen_panes.h"
#include "views/widgets/literal_ampersands.h"

// True as soon as one source needs a look, and false without holders. toolsButton takes the colour
// of its dot from this, and toolsEntries the badge and colour of its sync row, so both change
// together when a condition is added here.
bool RetailTopBar::hasOperationalAttention() const
{
    RootHolders* h = _screen->holders();
    if (!h)
        return false;
    const SyncProvider& sync = h->sync();
    // Queued items count even when sync isn't configured, unlike the two sync tests that follow.
    if (sync.pendingCount() >= 1)
        return true;
    if (sync.isConfigured() && !sync.isOnline())
        return true;
    // Items the ERP refused for good are never sent again: someone has to look at them.
    if (sync.isConfigured() && sync.failedCount() >= 1)
        return true;
    const TpeService& terminal = TpeService::instance();
    // Reachability matters only outside manual mode; a terminal in manual mode never raises
    // attention.
    if (terminal.getTpeMode() != TpeMode::manual && !terminal.isReachable())
        return true;
    return h->settings().scaleEnabled() && !ScaleService::instance().isConnected();
}

// The list is made afresh at each call from rights, settings and current states, so labels that
// switch between show and hide fit the moment the menu opens. Each value must have a matching
// branch in runTool, or choosing the row does nothing beyond the click sound.
QList<ToolsMenuEntry> RetailTopBar::toolsEntries() const
{
    QList<ToolsMenuEntry> entries;
    RootHolders* h = _screen->holders();
    AuthProvider* auth = AuthProvider::of(_screen);
    if (!h)
        return entries;
    // auth can be null. Every right is then false and only the rows open to all operators remain.
    const bool admin = auth && auth->canAccessAdminTools();
    const bool settingsRight = auth && auth->canAccessSettings();
    const bool drawer = auth && auth->hasPermission(QStringLiteral("openDrawerNoSale"));
    const bool refund = auth && auth->hasPermission(QStringLiteral("refundOrder"));
    const bool orders = admin || (auth && auth->hasPermission(QStringLiteral("accessManagement")));
    const bool visual = h->settings().posLayoutMode() == u"visual";
    // A default entry has an empty value, which openToolsMenu turns into a separator.
    const ToolsMenuEntry divider;
    const QColor blue = AppTheme::accentBlueOf(_screen);
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    const QColor orange = AppTheme::accentOrangeOf(_screen);
    const QColor teal = AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo);
    // The value and icon name go through fromLatin1, so they must stay plain ASCII keys, while
    // labels with accents arrive as QString. A colour left out stays invalid, and the menu then
    // falls back to the muted text colour.
    auto entry = [](const char* value, const QString& label, const char* icon, const QString& badge = QString(), bool bold = false,
                    const QColor& colour = QColor()) {
        return ToolsMenuEntry{QString::fromLatin1(value), label, QString::fromLatin1(icon), badge, bold, colour};
    };
    entries << entry("reprint_last", QStringLiteral("Réimprimer dernier ticket"), "print", QStringLiteral("F5"), true, blue)
            << entry("repeat_last", QStringLiteral("Répéter dernière commande"), "replay", QString(), true, green)
            << entry("article_divers", QStringLiteral("Article Divers"), "bolt", QString(), false, orange)
            << entry("price_check", QStringLiteral("Vérifier Prix / Stock"), "manage_search", QString(), false, teal);
    if (orders)
        entries << entry("purchase_orders", QStringLiteral("Bons de Commande"), "local_shipping");
    entries << divider;
    if (drawer)
        entries << entry("drawer", QStringLiteral("Ouvrir Tiroir-Caisse"), "point_of_sale", QString(), true);
    if (refund)
        entries << entry("refund", QStringLiteral("Retours & Avoirs"), "assignment_return", QString(), true);
    // Added only when at least one of the two rows above exists; otherwise two separators would
    // follow each other.
    if (drawer || refund)
        entries << divider;
    // The label and icon show the mode the click leads to, not the current one: in the visual
    // layout the row offers the list.
    if (admin)
        entries << entry("layout", visual ? QStringLiteral("Mode Liste (Standard)") : QStringLiteral("Mode Grille (Visuel)"),
                         visual ? "view_list" : "grid_view", QString(), false, blue);
    if (visual) {
        const bool shown = _screen->showSideNumpad();
        entries << entry("numpad", shown ? QStringLiteral("Masquer pavé numérique") : QStringLiteral("Pavé numérique"), "dialpad", QString(), false,
                         shown ? blue : QColor());
    }
    const VirtualKeyboardProvider* keyboard = SalesScreenPanes::keyboardOf(_screen);
    const bool keyboardShown = keyboard && keyboard->isVisible();
    entries << entry("keyboard", keyboardShown ? QStringLiteral("Masquer clavier tactile") : QStringLiteral("Clavier tactile"), "keyboard", QString(),
                     false, keyboardShown ? blue : QColor())
            << divider;
    if (admin) {
        // The count wins over the word: 3 pending items give "3 en attente", none pending with an
        // unreachable terminal gives "Attention", and neither gives "OK". Pending items also make
        // attention true, so a count is drawn in orange.
        const int pending = h->sync().pendingCount();
        const bool attention = hasOperationalAttention();
        entries << entry("sync_hw", QStringLiteral("Synchronisation / État Matériel"), "sync",
                         pending >= 1 ? QString::number(pending) + QStringLiteral(" en attente")
                         : attention  ? QStringLiteral("Attention")
                                      : QStringLiteral("OK"),
                         false, attention ? orange : green)
                << entry("shortcuts", QStringLiteral("Raccourcis clavier"), "keyboard_command_key");
    }
    const bool dark = h->settings().isDarkMode();
    entries << entry("theme", dark ? QStringLiteral("Mode Clair") : QStringLiteral("Mode Sombre"), dark ? "light_mode" : "dark_mode");
    if (admin) {
        const bool full = WindowService::instance().isFullScreen();
        entries << entry("fullscreen", full ? QStringLiteral("Quitter plein écran") : QStringLiteral("Plein écran"), full ? "fullscreen_exit" : "fullscreen",
                         QString(), false, full ? green : QColor());
    }
    entries << divider << entry("switch_user", QStringLiteral("Changer d'opérateur"), "switch_account");
    if (settingsRight)
        entries << entry("settings", QStringLiteral("Paramètres"), "settings");
    return entries;
}

// Runs the action behind one entry value. The rights and holders are fetched again here because
// the call comes after the menu was built. When the extra test in a branch fails, no later branch
// matches the same value and the choice ends without effect.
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
    else if (value == u"numpad") {
        // From 980 pixels the side numpad is toggled in place. Below that the numpad opens as a
        // sheet and the stored side numpad state isn't touched.
        if (s->width() >= 980)
            s->setShowSideNumpad(!s->showSideNumpad());
        else
            s->_openMobileNumpadSheet();
    }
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
    else if (value == u"keyboard") {
        if (VirtualKeyboardProvider* keyboard = SalesScreenPanes::keyboardOf(s))
            keyboard->toggleVisibility();
        else
            s->reportUnavailable("on-screen keyboard");
    }
}

void RetailTopBar::openToolsMenu(QWidget* anchor)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("retailToolsMenu"));
    // Rows a finger can hit.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 4px 28px 4px 36px; } QMenu::icon { padding-left: 10px; }"));
    // popup returns without waiting for a choice, so the menu can't live on the stack; this
    // attribute frees it once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QFont font = menu->font();
    for (const ToolsMenuEntry& entry : toolsEntries()) {
        if (entry.value.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // QMenu reads a single ampersand as a shortcut mark, which would spoil a label such as
        // "Retours & Avoirs", hence literalAmpersands. The badge follows in brackets, so "F5" is
        // shown as "[F5]".
        QAction* action = menu->addAction(glyphIcon(entry.iconName, entry.iconColor.isValid() ? entry.iconColor : AppTheme::textMutedOf(this), 20),
                                          literalAmpersands(entry.label) + (entry.badge.isEmpty() ? QString() : QStringLiteral("   [") + entry.badge + QStringLiteral("]")));
        action->setData(entry.value);
        // Each row starts from the same base font, so bold on one row doesn't carry over to the
        // next.
        QFont actionFont = font;
        actionFont.setBold(entry.bold);
        action->setFont(actionFont);
        const QString value = entry.value;
        connect(action, &QAction::triggered, this, [this, value] {
            QPointer<RetailTopBar> self(this);
            // The tool starts from the event loop after the triggered handler has returned,
            // because many tools open dialogs and shouldn't run inside the menu's own handler. The
            // value is a copy, since the entry ends with its loop step, and the QPointer covers a
            // bar destroyed in the meantime.
            QTimer::singleShot(0, _screen, [self, value] {
                if (self)
                    self->runTool(value);
            });
        });
    }
    // The point is the anchor's lower left corner in screen coordinates, so the menu drops down
    // from the button.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}


