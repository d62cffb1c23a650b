/*
 * Builds the sales screen's top bar from the state of the cart, tables, shift, settings, sync
 * link, print queue and scale. Its widgets are not updated in place: change signals go through
 * scheduleRebuild(), and rebuild() deletes the children and lays out either a narrow column or one
 * wide row. A resize rebuilds when classOf() gives another number. Clicks are handed to the
 * screen, the providers or the registered openers. Menu picks travel as string values from
 * screensMenuValues() through openScreensMenu() to runScreensEntry().
 */
#include "views/sales_screen/hospitality_top_bar.h"

#include <algorithm>

#include <QHash>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/scale_service.h"
#include "core/services/update_service.h"
#include "core/services/sound_service.h"
#include "core/services/window_service.h"
#include "providers/sync_status_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "views/restaurant/table_access_gate.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/material_icons.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/kitchen_queue_pill.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/sales_screen/sales_screen.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/update_dialog.h"

namespace {

// The #AARRGGBB form keeps the alpha that tinted() sets, which the plain #RRGGBB form would drop.
// An opaque colour tinted to 0.15 comes out with the alpha byte 26.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QColor tinted(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Counts how many of the five widths are reached, giving 0 to 5: 1000 passes 820 and 940 and
// yields 2. resizeEvent() compares this number, so a resize that crosses none of them rebuilds
// nothing.
int classOf(int w)
{
    int cls = 0;
    for (int threshold : {820, 940, 1080, 1180, 1360})
        if (w >= threshold)
            ++cls;
    return cls;
}

} // namespace

// Subscribes to the sources whose changes alter the bar, then builds it once directly. The bar is
// the context of these connections, so they end with it.
HospitalityTopBar::HospitalityTopBar(SalesScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
{
    setObjectName(QStringLiteral("hospitalityTopBar"));
    // A plain QWidget subclass does not paint the background of its stylesheet without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Without holders there are no providers to follow, and rebuild() leaves the bar empty too.
    if (RootHolders* h = screen->holders()) {
        connect(&h->cart(), &CartProvider::changed, this, &HospitalityTopBar::scheduleRebuild);
        connect(&h->restaurant(), &RestaurantProvider::changed, this, &HospitalityTopBar::scheduleRebuild);
        connect(&h->updates(), &UpdateService::changed, this, &HospitalityTopBar::scheduleRebuild);
    }
    connect(&PrintQueueService::instance(), &PrintQueueService::failedCountChanged, this, &HospitalityTopBar::scheduleRebuild);
    // The weight is part of the scale button's text on a wide bar, so a new reading has to redraw
    // it.
    connect(&ScaleService::instance(), &ScaleService::lastWeightKgChanged, this, &HospitalityTopBar::scheduleRebuild);
    rebuild();
}

void HospitalityTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Buttons change between compact and full forms only at set widths, so dragging the window
    // edge does not recreate the widgets at each step.
    if (classOf(width()) != _builtWidthClass)
        rebuild();
}

void HospitalityTopBar::selectFloorPlan()
{
    _screen->setShowFloorPlan(true);
}

// Shows the menu for the right check. With a table selected but a counter check active, the
// table's check is opened first; with a table's check already active, only access is verified;
// otherwise the view just changes. A refused access leaves both check and view as they were.
void HospitalityTopBar::selectCarte()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    CartProvider& cart = h->cart();
    RestaurantProvider& restaurant = h->restaurant();
    if (h->settings().hasFloorPlanWorkspace() && !cart.activeTab().isTableOrder() && restaurant.selectedTable()) {
        // Copied out of the provider, so the table that passes the gate is the same one opened
        // below, even if the selection changes in between.
        const RestaurantTable table = *restaurant.selectedTable();
        // The table stays selected when its operator hands over: whoever now holds the till
        // opens it under the access rule too.
        const QPointer<HospitalityTopBar> self(this);
        // The bar may be destroyed while the gate waits for an answer, so self is tested before
        // any member is used again.
        if (!TableAccessGate::ensure(this, h->settings(), cart, table) || !self)
            return;
        // A guest count below 1 is passed as absent: 0 becomes nullopt, 4 stays 4.
        cart.openOrSwitchToTableTab(table, restaurant.floorNameForId(table.floorId),
                                    table.guestCount >= 1 ? std::optional<qint64>(table.guestCount) : std::nullopt);
    } else if (h->settings().hasFloorPlanWorkspace() && cart.activeTab().isTableOrder() && cart.activeTab().tableId) {
        // A table's check still active from before a hand-over is held to the rule as well.
        if (const std::optional<RestaurantTable> table = restaurant.findTableById(*cart.activeTab().tableId)) {
            const QPointer<HospitalityTopBar> self(this);
            if (!TableAccessGate::ensure(this, h->settings(), cart, *table) || !self)
                return;
        }
    }
    _screen->setShowFloorPlan(false);
}

// Clears the table selection before switching to the counter check. Were it kept, the next press
// on "Carte" would find a selected table beside a counter check and open that table instead.
void HospitalityTopBar::selectTakeaway()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    h->restaurant().selectTable(std::nullopt);
    h->cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    _screen->setShowFloorPlan(false);
}

// Gives the menu's entries in display order, an empty string standing for a separator. A new value
// also needs a label in openScreensMenu() and a branch in runScreensEntry(), or it shows as a
// blank row that does nothing. withSync is false when the bar has its own sync indicator.
QStringList HospitalityTopBar::screensMenuValues(bool withSync)
{
    QStringList values{QStringLiteral("connected_screens"), QStringLiteral("studio")};
    if (withSync)
        values << QStringLiteral("sync_status");
    values << QString() << QStringLiteral("reprint_last") << QStringLiteral("repeat_last") << QStringLiteral("article_divers")
           << QStringLiteral("price_check") << QStringLiteral("purchase_orders") << QString() << QStringLiteral("parked")
           << QStringLiteral("refund") << QStringLiteral("drawer") << QStringLiteral("switch_user") << QString()
           << QStringLiteral("theme") << QStringLiteral("fullscreen") << QStringLiteral("settings");
    return values;
}

// Carries out one menu value. The click sound comes first for all of them; a value without a
// branch then has no further effect.
void HospitalityTopBar::runScreensEntry(const QString& value)
{
    SoundService::instance().playClick();
    SalesScreen* s = _screen;
    RootHolders* h = s->holders();
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    // Asks for the changeSettings permission before opening, and stops if it is refused or the
    // screen went away while asking. An opener that was not registered is reported under the name
    // in what.
    auto gated = [s](const QString& title, const QString& message, const std::function<void(QWidget*)>& opener, const char* what) {
        QPointer<SalesScreen> self(s);
        if (!SupervisorAuthDialog::ensurePermission(s, title, message, QStringLiteral("changeSettings")) || !self)
            return;
        if (opener)
            opener(s);
        else
            s->reportUnavailable(what);
    };
    if (value == u"connected_screens")
        gated(QStringLiteral("ÉCRANS CONNECTÉS (LAN)"),
              QStringLiteral("Autorisation administrateur requise pour gérer les écrans satellites KDS, Bornes, TV et Serveurs."),
              openers.connectedScreens, "connected screens");
    else if (value == u"studio")
        gated(QStringLiteral("STUDIO VISUEL"), QStringLiteral("Autorisation administrateur requise pour modifier l'identité visuelle."),
              openers.visualStudio, "visual studio");
    else if (value == u"sync_status")
        s->_showSyncStatusDialog();
    else if (value == u"reprint_last")
        s->_reprintLastReceipt();
    else if (value == u"repeat_last")
        s->_repeatLastOrder();
    else if (value == u"article_divers")
        s->_openArticleDiversDialog();
    else if (value == u"price_check")
        s->_openPriceStockCheckDialog();
    else if (value == u"purchase_orders")
        s->_openPurchaseOrderDialog();
    else if (value == u"parked")
        s->_showParkedOrdersDialog();
    else if (value == u"refund")
        s->_openRefundDialog();
    else if (value == u"drawer")
        s->_openCashDrawerAction();
    else if (value == u"switch_user")
        s->_showLockScreen(true);
    else if (value == u"theme" && h)
        h->settings().setDarkMode(!h->settings().isDarkMode());
    else if (value == u"fullscreen")
        WindowService::instance().toggleFullScreen();
    else if (value == u"settings")
        s->_openSettingsDialog(11);
}

// Builds the menu anew at each opening, since several labels depend on the sync, theme and full
// screen state of the moment.
void HospitalityTopBar::openScreensMenu(QWidget* anchor, bool withSync)
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("hospitalityScreensMenuPopup"));
    // Rows a finger can hit.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 4px 28px 4px 36px; } QMenu::icon { padding-left: 10px; }"));
    // popup() returns at once, so the menu has to outlive this method and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const SyncProvider& sync = h->sync();
    const bool full = WindowService::instance().isFullScreen();
    // Maps each value to its label and icon name. The sync label has three forms: not configured
    // gives "Mode Autonome & Matériel", configured with nothing waiting gives "Synchronisation &
    // Matériel", and 3 waiting gives "Sync (3 en attente)". Theme and full screen name the state a
    // press leads to, not the present one.
    const QHash<QString, QPair<QString, QString>> labels = {
        {QStringLiteral("connected_screens"), {QStringLiteral("Écrans Connectés (LAN)"), QStringLiteral("devices")}},
        {QStringLiteral("studio"), {QStringLiteral("Studio Visuel Borne & TV"), QStringLiteral("palette")}},
        {QStringLiteral("sync_status"),
         {sync.isConfigured() ? (sync.pendingCount() < 1 ? QStringLiteral("Synchronisation & Matériel")
                                                          : QStringLiteral("Sync (") + QString::number(sync.pendingCount()) + QStringLiteral(" en attente)"))
                              : QStringLiteral("Mode Autonome & Matériel"),
          QStringLiteral("sync")}},
        {QStringLiteral("reprint_last"), {QStringLiteral("Réimprimer dernier ticket (F5)"), QStringLiteral("print")}},
        {QStringLiteral("repeat_last"), {QStringLiteral("Répéter dernière commande"), QStringLiteral("replay")}},
        {QStringLiteral("article_divers"), {QStringLiteral("Article Divers"), QStringLiteral("bolt")}},
        {QStringLiteral("price_check"), {QStringLiteral("Vérifier Prix / Stock"), QStringLiteral("manage_search")}},
        {QStringLiteral("purchase_orders"), {QStringLiteral("Bons de Commande"), QStringLiteral("local_shipping")}},
        {QStringLiteral("parked"), {QStringLiteral("Commandes en attente"), QStringLiteral("pause_circle")}},
        {QStringLiteral("refund"), {QStringLiteral("Retours & Avoirs"), QStringLiteral("assignment_return")}},
        {QStringLiteral("drawer"), {QStringLiteral("Ouvrir Tiroir-Caisse"), QStringLiteral("point_of_sale")}},
        {QStringLiteral("switch_user"), {QStringLiteral("Changer de Serveur"), QStringLiteral("switch_account")}},
        {QStringLiteral("theme"), {h->settings().isDarkMode() ? QStringLiteral("Mode Clair") : QStringLiteral("Mode Sombre"),
                                   h->settings().isDarkMode() ? QStringLiteral("light_mode") : QStringLiteral("dark_mode")}},
        {QStringLiteral("fullscreen"), {full ? QStringLiteral("Quitter plein écran") : QStringLiteral("Plein écran"),
                                        full ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen")}},
        {QStringLiteral("settings"), {QStringLiteral("Paramètres"), QStringLiteral("settings")}},
    };
    for (const QString& value : screensMenuValues(withSync)) {
        if (value.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        const auto [label, iconName] = labels.value(value);
        // Qt reads a single ampersand in a menu text as the mark of a shortcut letter, so labels
        // such as "Retours & Avoirs" are passed through literalAmpersands().
        QAction* action = menu->addAction(glyphIcon(iconName, AppTheme::textMutedOf(this), 20), literalAmpersands(label));
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] {
            QPointer<HospitalityTopBar> self(this);
            // Deferred to the next turn of the event loop, so the menu finishes its own handling
            // before an entry opens a modal dialog. The call is dropped if the screen is destroyed
            // by then, and skipped if the bar is.
            QTimer::singleShot(0, _screen, [self, value] {
                if (self)
                    self->runScreensEntry(value);
            });
        });
    }
    // Opens at the lower left corner of the button that was pressed.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// Change signals go through _redraw instead of calling rebuild() directly: a click in the bar can
// itself cause the change, and rebuild() deletes the button whose handler would still be running.
void HospitalityTopBar::scheduleRebuild()
{
    _redraw.schedule();
}

// Recreates the whole content for the current width and state. Pointers to the bar's children do
// not survive it, so nothing may keep one across a call.
void HospitalityTopBar::rebuild()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    // Before the bar has a width of its own, the screen's width decides the form.
    const int w = width() > 0 ? width() : _screen->width();
    // Recorded before anything is laid out: the fixed height set further down can bring another
    // resize event, which then finds the same class and does not start a second rebuild.
    _builtWidthClass = classOf(w);
    QLayout* old = layout();
    // The widgets belong to the bar and not to its layout, so both must be deleted. Only direct
    // children are listed, since each takes its own children along and a deeper list would delete
    // those twice. The old layout has to go before a new one is created, because a widget accepts
    // no second layout.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete old;
    // The id selector keeps background and border on the bar itself; a bare rule would be
    // inherited by the buttons.
    setStyleSheet(QStringLiteral("#hospitalityTopBar { background: %1; border-bottom: 1px solid %2; }")
                      .arg(css(AppTheme::surfaceOf(this)), css(AppTheme::borderOf(this))));
    const SettingsProvider& settings = h->settings();
    const bool floorPlans = settings.hasFloorPlanWorkspace();
    const bool narrow = w < 820;
    // Common maker of the bar's buttons: sets name, tooltip, icon and style, and has a click play
    // its sound before the action. The icon name is also stored as a property, from which the sync
    // indicator below reads it back to recolour its icon.
    auto button = [this](const QString& icon, const QString& text, const QString& tooltip, const char* name, std::function<void()> action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tooltip);
        b->setProperty("iconName", icon);
        if (!icon.isEmpty())
            b->setIcon(glyphIcon(icon, AppTheme::textMutedOf(this), 20));
        b->setIconSize(QSize(20, 20));
        b->setMinimumHeight(44);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 0 10px; color: %2; background: %3; }")
                             .arg(css(AppTheme::borderOf(this)), css(AppTheme::textOf(this)), css(AppTheme::chipBgOf(this))));
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
            SoundService::instance().playClick();
            action();
        });
        return b;
    };
    const bool hasTable = h->cart().activeTab().isTableOrder();
    const bool plan = _screen->showFloorPlan();
    // A button of the view switch, with the badge appended to its label after two spaces. The
    // selected one has its style replaced as a whole, so border, padding and text colour are all
    // given again.
    auto segment = [&](const QString& icon, const QString& label, bool selected, const char* name, std::function<void()> action,
                       const QString& badge = QString()) {
        QPushButton* b = button(icon, label + (badge.isEmpty() ? QString() : QStringLiteral("  ") + badge), QString(), name, std::move(action));
        b->setProperty("selected", selected);
        if (selected)
            b->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 10px; padding: 0 12px; font-weight: bold;"
                                            " color: %2; background: %3; }")
                                 .arg(css(AppTheme::accentBlueOf(this)), css(AppTheme::textOf(this)), css(tinted(AppTheme::accentBlueOf(this), 0.15))));
        return b;
    };
    auto segments = [&](QHBoxLayout* row, bool small) {
        // With 12 tables of which 3 are occupied the badge reads "3/12"; with no tables there is
        // none.
        const int total = h->restaurant().globalTotalTablesCount();
        const QString badge = total > 0 ? QString::number(h->restaurant().globalOccupiedTablesCount()) + QStringLiteral("/") + QString::number(total)
                                        : QString();
        // One segment at a time is selected: the plan while it is shown, else "Carte" for a
        // table's check, else takeaway. Without floor plans "Carte" stands alone and is always
        // marked.
        if (floorPlans) {
            row->addWidget(segment(QStringLiteral("table_restaurant"), small ? QStringLiteral("Salle") : QStringLiteral("Plan de Salle"), plan,
                                   "segmentFloorPlan", [this] { selectFloorPlan(); }, badge));
            row->addWidget(segment(QStringLiteral("restaurant_menu"), QStringLiteral("Carte"), !plan && hasTable, "segmentCarte", [this] { selectCarte(); }));
            row->addWidget(segment(QStringLiteral("takeout_dining"), small ? QStringLiteral("Emporter") : QStringLiteral("À Emporter"), !plan && !hasTable,
                                   "segmentTakeaway", [this] { selectTakeaway(); }));
        } else {
            row->addWidget(segment(QStringLiteral("restaurant_menu"), QStringLiteral("Carte"), true, "segmentCarte", [this] { selectCarte(); }));
        }
    };
    const ShiftProvider& shift = h->shift();
    const bool open = shift.hasActiveShift();
    const bool alert = open && shift.isCashDropAlertActive();
    // The expected cash is told only to who may read it in the cash session: under blind close
    // the cashier counts without it.
    const AuthProvider* reader = AuthProvider::of(_screen);
    // Without a known user the amount stays hidden, just as it does without the permission.
    const bool figures = !settings.blindCloseEnabled() && reader && reader->hasPermission(QStringLiteral("viewXReport"));
    auto shiftPill = [&](bool compact) {
        // Four cases in order: closed, alert with the expected cash, alert with the threshold
        // alone, and open. activeShift() is dereferenced only under alert, which requires an open
        // shift.
        QString tooltip = !open ? QStringLiteral("Session de caisse fermée (Cliquer pour ouvrir la caisse)")
                          : alert && figures
                              ? QStringLiteral("Alerte délestage : espèces attendues (") + AppTheme::formatCurrency(shift.activeShift()->expectedCash())
                                    + QStringLiteral(") ≥ seuil (") + AppTheme::formatCurrency(settings.cashDropAlertThreshold())
                                    + QStringLiteral("). Cliquer pour effectuer un retrait.")
                          : alert ? QStringLiteral("Alerte délestage : seuil d'alerte configuré atteint (")
                                        + AppTheme::formatCurrency(settings.cashDropAlertThreshold())
                                        + QStringLiteral("). Cliquer pour effectuer un retrait.")
                                  : QStringLiteral("Session de caisse ouverte (Cliquer pour gérer la clôture ou les mouvements)");
        // A closed session takes the warning colour, a cash alert the refusal colour, and an
        // ordinary open session the success colour.
        const QColor colour = !open ? AppTheme::outcomeColor(AppTheme::Outcome::warning)
                              : alert ? AppTheme::outcomeColor(AppTheme::Outcome::refusal) : AppTheme::outcomeColor(AppTheme::Outcome::success);
        // When compact, the dot is the text and the register the icon, so colour alone tells the
        // state. In the full form an alert swaps the dot for a warning icon.
        QPushButton* b = button(compact ? QStringLiteral("point_of_sale") : alert ? QStringLiteral("warning") : QString(),
                                compact ? QStringLiteral("●") : alert ? QStringLiteral("Caisse") : QStringLiteral("● Caisse"), tooltip, "hospitality_caisse_shift_pill", [this] { _screen->_openShiftDialog(); });
        // Appended after the common style: with the same selector the later rule wins for the text
        // colour, while border, padding and ground remain.
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { color: %1; }").arg(css(colour)));
        return b;
    };
    auto brand = new QLabel(settings.effectiveRestaurantBrandName(), this);
    brand->setObjectName(QStringLiteral("hospitalityBrand"));
    // Bold is set before the text is measured, as bold letters run wider and the elision would
    // otherwise come out too long.
    QFont bold = brand->font();
    bold.setBold(true);
    brand->setFont(bold);
    // Room for the name by bar width: 600 gives 380, 260 gives the minimum of 60, and 1000 gives
    // 84.
    const int brandWidth = narrow ? std::max(60, w - 220) : w < 940 ? 66 : w < 1180 ? 84 : w < 1360 ? 156 : 210;
    const QString brandText = settings.effectiveRestaurantBrandName();
    brand->setText(brand->fontMetrics().elidedText(brandText, Qt::ElideRight, brandWidth));
    brand->setToolTip(brandText);
    // On a narrow bar the label's own width is ignored and it fills what the buttons leave. On a
    // wide one it is fixed to the text plus 4 px, up to brandWidth, so a short name takes no more
    // than it needs.
    if (narrow)
        brand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    else
        brand->setFixedWidth(std::min(brandWidth, brand->fontMetrics().horizontalAdvance(brandText) + 4));
    const QString cashier = h->cart().cashierName();
    auto operatorButton = [&](bool iconOnly) {
        return button(QStringLiteral("person"), iconOnly ? QString() : cashier + QStringLiteral("  ⇄"), QStringLiteral("Changer de serveur ou verrouiller la caisse"), "operatorButton", [this] { _screen->_showLockScreen(false); });
    };
    AuthProvider* auth = AuthProvider::of(_screen);
    // Returns null while no print has failed, so callers must test the result before adding it.
    // The tooltip takes its plural from 2: "1 impression", "3 impressions".
    auto failedPrints = [this, &button](bool compact) -> QWidget* {
        const int n = PrintQueueService::instance().failedCountNotifier();
        if (n < 1)
            return nullptr;
        QPushButton* b = button(QStringLiteral("print_disabled"), compact ? QString::number(n) : QStringLiteral("Impressions (") + QString::number(n) + QStringLiteral(")"),
                                QString::number(n) + QStringLiteral(" impression") + (n >= 2 ? QStringLiteral("s") : QString())
                                    + QStringLiteral(" en échec — Cliquer pour réessayer ou consulter la file"),
                                "failed_prints_badge", [this] {
                                    // Looked up at the click and not at the build, so an opener
                                    // registered in the meantime is found.
                                    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
                                    if (openers.printQueue)
                                        openers.printQueue(_screen);
                                    else
                                        _screen->reportUnavailable("print queue");
                                });
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(css(AppTheme::outcomeColor(AppTheme::Outcome::refusal))));
        return b;
    };
    QPushButton* menu = button(QStringLiteral("menu"), QString(), QStringLiteral("Menu Principal Kavri POS"), "drawerButton", [this] { _screen->_openSideDrawer(); });
    menu->setFixedSize(48, 48);
    // With no user known, the admin tools stay out of the bar.
    const bool admin = auth && auth->canAccessAdminTools();
    const SyncProvider& sync = h->sync();
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    const QColor red = AppTheme::outcomeColor(AppTheme::Outcome::refusal);
    const QColor amber = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    // The "Écrans" menu: an icon with the link's status dot when compact, else its name.
    auto screensButton = [&](bool compact, bool withSync) {
        QPushButton* screens = button(QStringLiteral("devices"), compact ? QString() : QStringLiteral("Écrans ▾"),
                                      QStringLiteral("Écrans Restaurant, Actions Caisse & Affichage"), "hospitalityScreensMenu", [] {});
        // The menu opens under the button itself, whose pointer exists only once button() has
        // returned. The first handler is therefore replaced; kept beside the new one, it would
        // play the click twice.
        disconnect(screens, &QPushButton::clicked, nullptr, nullptr);
        connect(screens, &QPushButton::clicked, this, [this, screens, withSync] {
            SoundService::instance().playClick();
            openScreensMenu(screens, withSync);
        });
        QString dot;
        if (compact) {
            screens->setFixedSize(44, 44);
            // Waiting items come before the link's state: 2 pending while offline shows amber, not
            // red. An invalid colour means no dot, as when all is sent and online, or when sync is
            // not configured and nothing waits.
            const QColor dotColour = sync.pendingCount() >= 1 ? amber : sync.isConfigured() && !sync.isOnline() ? red : QColor();
            if (dotColour.isValid()) {
                dot = dotColour == amber ? QStringLiteral("amber") : QStringLiteral("red");
                auto* mark = new QLabel(screens);
                mark->setObjectName(QStringLiteral("hospitalityScreensMenuDot"));
                mark->setFixedSize(10, 10);
                mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(css(dotColour)));
                // Placed by hand against the fixed 44 px button: a 10 px dot starting at 32 ends 2
                // px from the right edge.
                mark->move(44 - 12, 2);
            }
        }
        // Empty when there is no dot, including the full form, which does not draw one.
        screens->setProperty("statusDot", dot);
        return screens;
    };

    // Below 820 the tools stay on a first line in compact form and the view switch moves to a
    // second, added only with floor plans.
    if (narrow) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        auto* first = new QHBoxLayout;
        first->addWidget(menu);
        first->addWidget(brand, 1);
        if (QWidget* badge = failedPrints(true))
            first->addWidget(badge);
        first->addWidget(new KitchenQueuePill(_screen, true, w < 460, this));
        QPushButton* person = operatorButton(true);
        person->setFixedSize(44, 44);
        first->addWidget(person);
        QPushButton* pill = shiftPill(true);
        pill->setFixedHeight(44);
        pill->setMinimumWidth(44); // its status dot stays whole
        first->addWidget(pill);
        // The sync entry is included because this form has no separate sync indicator.
        if (admin)
            first->addWidget(screensButton(true, true));
        column->addLayout(first);
        if (floorPlans) {
            auto* second = new QHBoxLayout;
            segments(second, true);
            column->addLayout(second);
        }
        // The height follows the number of lines: 104 with the view switch, 60 without. The return
        // keeps the wide form below from being built as well.
        setFixedHeight(floorPlans ? 104 : 60);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    setFixedHeight(60);
    row->addWidget(menu);
    row->addWidget(brand);
    row->addWidget(operatorButton(w < 940));
    // This stretch and the one after the segments share the free space, keeping the view switch
    // between the left and right groups.
    row->addStretch();
    segments(row, w < 940);
    row->addStretch();
    if (settings.scaleEnabled()) {
        const std::optional<double> pending = _screen->pendingScaleWeightKg();
        // A weight waiting to be used goes before the scale's last reading, and 0 stands for
        // neither.
        const double weight = pending.value_or(ScaleService::instance().lastWeightKg().value_or(0));
        const bool reading = _screen->isReadingScale();
        // From 1360 a positive weight is written out, such as "Peser · 0.350 kg"; from 1180 the
        // word stands alone; below that the icon does. During a read "…" comes first in the text.
        QString text = reading ? QStringLiteral("…") : QString();
        if (w >= 1180)
            text += w >= 1360 && weight > 0 ? QStringLiteral("Peser · ") + QString::number(weight, 'f', 3) + QStringLiteral(" kg") : QStringLiteral("Peser");
        QPushButton* scale = button(QString(), text,
                                    pending ? QStringLiteral("Poids en attente : ") + QString::number(*pending, 'f', 3) + QStringLiteral(" kg")
                                            : QStringLiteral("Lire le poids sur la balance (") + settings.scaleProtocol() + QStringLiteral(")"),
                                    "scaleButton", [] {});
        // The read makes its own sound when it starts.
        disconnect(scale, &QPushButton::clicked, nullptr, nullptr);
        connect(scale, &QPushButton::clicked, this, [this] { _screen->_handleReadScaleWeight(); });
        // During a read the "…" takes the icon's place and the button is disabled, so a second
        // read cannot be started from here.
        if (!reading)
            scale->setIcon(glyphIcon(QStringLiteral("scale"), pending ? green : AppTheme::textMutedOf(this), 20));
        scale->setEnabled(!reading);
        // A waiting weight turns the border and ground green, so it is noticed even where the bar
        // has no room for the figure.
        if (pending)
            scale->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 0 10px; color: %2; background: %3; }")
                                     .arg(css(green), css(AppTheme::textOf(this)), css(tinted(green, 0.12))));
        row->addWidget(scale);
    }
    if (QWidget* badge = failedPrints(w < 1080))
        row->addWidget(badge);
    row->addWidget(new KitchenQueuePill(_screen, w < 1080, w < 940, this));
    row->addWidget(shiftPill(false));
    if (admin) {
        // From 940 the sync state has its own button; below that it is reached through the menu,
        // which then gets the extra entry.
        if (w >= 940) {
            const bool configured = sync.isConfigured();
            const int pending = sync.pendingCount();
            // The tooltip tests a running sync before the online state, so it reads as in progress
            // even when online. The icon shows only configured, online or offline.
            QPushButton* erp = button(!configured ? QStringLiteral("dns") : sync.isOnline() ? QStringLiteral("cloud_done") : QStringLiteral("cloud_off"),
                                      QString(),
                                      !configured          ? QStringLiteral("Mode Autonome Local")
                                      : sync.isSyncing()   ? QStringLiteral("Synchronisation en cours...")
                                      : sync.isOnline()    ? QStringLiteral("Synchronisé avec Kavri ERP")
                                                           : QStringLiteral("Hors-ligne (Mode Local Actif)"),
                                      "erpIndicator", [this] { _screen->_showSyncStatusDialog(); });
            const QColor colour = !configured ? AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo) : sync.isOnline() ? green : red;
            // Drawn again because button() made it in the muted colour at 20 px; here the colour
            // carries the link's state.
            erp->setIcon(glyphIcon(erp->property("iconName").toString(), colour, 21));
            erp->setIconSize(QSize(21, 21));
            erp->setFixedSize(48, 48);
            if (pending >= 1) {
                auto* badge = new QLabel(QString::number(pending), erp);
                badge->setObjectName(QStringLiteral("erpIndicatorBadge"));
                badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 0 4px; font-size: 10px; font-weight: bold;")
                                         .arg(css(amber)));
                // A label has no fitted width until adjusted, and the right alignment needs it: a
                // badge 18 px wide starts at 30 in the 48 px button.
                badge->adjustSize();
                badge->move(48 - badge->width(), 0);
            }
            row->addWidget(erp);
        }
        if (const std::optional<UpdateInfo> update = h ? h->updates().latestUpdate() : std::nullopt) {
            // Made directly instead of through button(), so it has its own style and a press plays
            // no click sound from here.
            auto* chip = new QPushButton(QStringLiteral("MàJ v") + update->version, this);
            chip->setObjectName(QStringLiteral("updatePill"));
            chip->setToolTip(QStringLiteral("Nouvelle version v") + update->version + QStringLiteral(" prête — cliquez pour mettre à jour et redémarrer"));
            chip->setMinimumHeight(44);
            chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 0 10px; color: %1; background: %2; font-weight: bold; }")
                                    .arg(css(green), css(tinted(green, 0.14))));
            // Copied for the handler, which runs long after the optional of this block is gone.
            const UpdateInfo info = *update;
            connect(chip, &QPushButton::clicked, this, [this, info] { UpdateDialog::show(_screen, info); });
            row->addWidget(chip);
        }
        // At 1000 the button is compact but leaves out the sync entry, since the indicator is
        // already in the row.
        row->addWidget(screensButton(w < 1080, w < 940));
    }
}
