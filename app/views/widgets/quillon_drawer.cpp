/*
 * Draws a menu panel over a dimmed backdrop on the sales screen and turns each tile press into an
 * action. An opening rebuilds the widgets from the holders, sizes the panel, then shows it above
 * the backdrop; the tile helpers append to the list layout and label list that the rebuild has
 * just reset. A gated tile hides the panel, waits for the event loop, asks for the permission on
 * the screen and passes the authorised user to its target. The theme and language tiles leave the
 * panel open and rebuild it in place. Deferred work guards the screen with a QPointer, since
 * dialogs and printer replies can outlast it.
 */
#include "views/widgets/quillon_drawer.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/printer_service.h"
#include "core/services/kavri_locale_controller.h"
#include "core/services/sound_service.h"
#include "core/services/update_service.h"
#include "core/services/window_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "providers/sync_status_provider.h"
#include "utils/material_icons.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/sales_screen/sales_message_bar.h"
#include "views/sales_screen/sales_screen.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

// Gives "#AARRGGBB", the order in which Qt style sheets read eight digits, so translucency
// survives: black with alpha 110 becomes "#6e000000".
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// Draws an icon as text in the icon font. The label is returned without a parent, so the caller
// has to put it in a layout or parent it, or it leaks.
QLabel* glyph(const QString& name, int size, const QColor& colour)
{
    auto* label = new QLabel(MaterialIcons::named(name).text());
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(size);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(css(colour)));
    return label;
}

// Calling an empty std::function throws, so an unset opener ends in a message on the screen
// instead. The text in what only serves that message.
void useOpener(SalesScreen& screen, const std::function<void(QWidget*)>& opener, const char* what)
{
    if (opener)
        opener(&screen);
    else
        screen.reportUnavailable(what);
}

} // namespace

// The screen must not be null. It owns both the drawer and the backdrop as siblings, so the
// backdrop survives the child deletion in build() and can lie outside the drawer's own rectangle.
// The event filter is put on both: on the backdrop for presses beside the drawer, on the screen
// for size changes.
QuillonDrawer::QuillonDrawer(SalesScreen* screen)
    : QFrame(screen)
    , _screen(screen)
{
    setObjectName(QStringLiteral("quillonDrawer"));
    setAttribute(Qt::WA_StyledBackground);
    _scrim = new QWidget(screen);
    _scrim->setObjectName(QStringLiteral("quillonDrawerScrim"));
    _scrim->setAttribute(Qt::WA_StyledBackground);
    _scrim->setStyleSheet(QStringLiteral("#quillonDrawerScrim { background: rgba(0, 0, 0, 110); }"));
    _scrim->installEventFilter(this);
    _scrim->hide();
    screen->installEventFilter(this);
    hide();
}

// Visibility is the only open state kept. Qt counts the ancestors in it, so this is false while
// the screen itself is hidden.
bool QuillonDrawer::isOpen() const
{
    return isVisible();
}

QStringList QuillonDrawer::entries() const
{
    return _entries;
}

// Also serves as the refresh of a drawer that is already open, so listeners can receive
// openChanged(true) twice in a row without a false between. It deletes the existing tiles through
// build() and must not be called directly from a tile's click handler.
void QuillonDrawer::open()
{
    build();
    place();
    _scrim->show();
    // The backdrop is raised first and the drawer after it; the other way round the dimming would
    // cover the tiles and take their clicks.
    _scrim->raise();
    show();
    raise();
    emit openChanged(true);
}

// Only hides: the tiles and their closures stay alive until the next build(), which is why a
// tile's action may call this while it is still running. A second call returns early and emits
// nothing.
void QuillonDrawer::close()
{
    if (!isVisible())
        return;
    hide();
    _scrim->hide();
    emit openChanged(false);
}

// Takes 85 % of the screen's width, capped at 320: a screen 350 wide gives 297, one 1280 wide
// gives 320. In a right-to-left layout the drawer sits at the right edge, so at 1280 it starts at
// x = 960. The backdrop covers the whole screen, including the part under the drawer.
void QuillonDrawer::place()
{
    const int w = std::min(int(_screen->width() * 0.85), 320);
    setGeometry(isRightToLeft() ? _screen->width() - w : 0, 0, w, _screen->height());
    _scrim->setGeometry(0, 0, _screen->width(), _screen->height());
}

bool QuillonDrawer::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the press, so it closes the drawer without also reaching the screen
    // underneath.
    if (watched == _scrim && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    // The drawer is in no layout of its parent, so it has to follow a resize by hand. The event is
    // then passed on, because the screen needs it too. A hidden drawer can skip this, as open()
    // places it anyway.
    if (watched == _screen && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

// Needs _list, so it may run only after build() has created it. An invalid accent, the default
// argument, selects the theme's subtle text colour. Capitals are for display only:
// "Administration" is shown in upper case but recorded as "# Administration".
void QuillonDrawer::addSection(const QString& title, const QColor& accent)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title.toUpper());
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(css(accent.isValid() ? accent : AppTheme::textSubtleOf(this))));
    row->addWidget(label);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppTheme::borderOf(this))));
    row->addWidget(line, 1);
    _list->addSpacing(8);
    _list->addLayout(row);
    _entries << QStringLiteral("# ") + title;
}

// Appends a button to _list and its plain label to _entries, without the padding spaces or
// ampersand handling of the button text. The object name is a fixed identifier that does not
// change with the label, as when the theme tile switches wording.
void QuillonDrawer::addTile(const QString& icon, const QString& label, const char* name, std::function<void()> action)
{
    auto* tile = new QPushButton(QStringLiteral("  ") + literalAmpersands(label));
    tile->setObjectName(QString::fromLatin1(name));
    tile->setMinimumHeight(54);
    tile->setFlat(true);
    tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 44px; font-size: 14px; color: %1; }")
                            .arg(css(AppTheme::textOf(this))));
    // The icon is a child label laid over the button, not part of its text. At the minimum height
    // of 54 a 22 pixel glyph at y = 16 leaves 16 below it, and it ends at x = 34, clear of the
    // text padding of 44.
    QLabel* mark = glyph(icon, 22, AppTheme::textMutedOf(this));
    mark->setParent(tile);
    mark->move(12, 16);
    // The closure lives in the connection and dies with the tile. An action that rebuilds the
    // drawer therefore has to defer that until this handler has returned.
    connect(tile, &QPushButton::clicked, this, [action = std::move(action)] {
        SoundService::instance().playClick();
        action();
    });
    _list->addWidget(tile);
    _entries << label;
}

// Hides the drawer and runs the action in a later turn of the event loop, so a dialog opens after
// the click handler has unwound. The timer is tied to the screen, not the drawer, and the action
// gets the screen as an argument, so it should not capture the drawer.
void QuillonDrawer::runOnScreen(std::function<void(SalesScreen&)> action)
{
    QPointer<SalesScreen> screen(_screen);
    close();
    // After the drawer has gone, on the screen captured before.
    QTimer::singleShot(0, _screen, [screen, action = std::move(action)] {
        if (screen)
            action(*screen);
    });
}

// The permission is checked when the tile is pressed, separately from the rights that decided
// whether the tile is shown. The target receives the user returned by the check, who need not be
// the one signed in.
void QuillonDrawer::openGated(const QString& title, const QString& message, const QString& permission,
                              std::function<void(SalesScreen&, const PosUser&)> target)
{
    runOnScreen([title, message, permission, target = std::move(target)](SalesScreen& screen) {
        QPointer<SalesScreen> self(&screen);
        const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(&screen, title, message, permission);
        // No user means the authorisation was not given, and nothing further happens. The screen
        // is tested as well because it may have been destroyed while the dialog was up, which
        // would leave the reference dangling.
        if (!who || !self)
            return;
        target(screen, *who);
    });
}

void QuillonDrawer::openCashDrawer()
{
    openGated(QStringLiteral("OUVRIR LE TIROIR-CAISSE"), QStringLiteral("Autorisation requise pour ouvrir le tiroir-caisse sans encaissement."),
              QStringLiteral("openDrawerNoSale"), [](SalesScreen& screen, const PosUser& who) {
                  RootHolders* h = screen.holders();
                  if (!h)
                      return;
                  // Tested after the authorisation, so a till with the cash drawer disabled still
                  // asks for permission before it shows the warning.
                  if (!h->settings().cashDrawerEnabled()) {
                      screen.hideBar();
                      screen.showBar(QStringLiteral("Le tiroir-caisse est désactivé dans les paramètres matériel."),
                                     AppTheme::Outcome::warning, 400, 4000);
                      return;
                  }
                  // The printer answers later, so the reply reaches the screen through a guarded
                  // pointer. If the screen has gone by then, neither sound nor message is
                  // produced.
                  QPointer<SalesScreen> self(&screen);
                  // The journal names the cashier at the drawer, and the supervisor whose PIN allowed it.
                  PrinterService::instance()
                      .openCashDrawer(false, true, h->cart().cashierName(), who.name)
                      .then(qApp, [self](const PrinterResult& result) {
                          if (!self)
                              return;
                          if (result.success)
                              SoundService::instance().playSuccess();
                          else
                              SoundService::instance().playError();
                          self->hideBar();
                          // A missing or blank error text gives the general hint about the
                          // printer. The optional is dereferenced only once its text is known not
                          // to be blank: "timeout" is shown as "Échec ouverture tiroir : timeout".
                          if (result.success)
                              self->showBar(QStringLiteral("Tiroir-caisse ouvert avec succès."), AppTheme::Outcome::success, 400);
                          else
                              self->showBar(result.errorMessage.value_or(QString()).trimmed().isEmpty()
                                                ? QStringLiteral("Impossible d'ouvrir le tiroir-caisse (vérifiez l'imprimante).")
                                                : QStringLiteral("Échec ouverture tiroir : ") + *result.errorMessage,
                                            AppTheme::Outcome::refusal, 400);
                      });
              });
}

// Throws the old content away and builds header, scrolling tile list and footer anew. It resets
// _list and _entries, so both describe the latest build only.
void QuillonDrawer::build()
{
    // The old layout has to go first, since a widget that still has one does not accept another.
    // Only direct children are collected because deleting them takes their descendants along; a
    // recursive list would hold pointers already freed by their parents.
    delete layout();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    _entries.clear();
    RootHolders* h = _screen->holders();
    AuthProvider* auth = AuthProvider::of(_screen);
    // Without holders the drawer stays blank and entries() is empty, though open() still shows it.
    // A missing auth provider is tolerated further down and merely counts as having no rights.
    if (!h)
        return;
    // Some tile closures keep this reference, so the settings object has to outlive the tiles, not
    // just this call.
    SettingsProvider& settings = h->settings();
    // The selector names the drawer's id, so background and border do not spread to the child
    // widgets.
    setStyleSheet(QStringLiteral("#quillonDrawer { background: %1; border-right: 1px solid %2; }")
                      .arg(css(AppTheme::surfaceOf(this)), css(AppTheme::borderOf(this))));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // A station name of blanks only counts as unset and falls back to the fixed label.
    const QString station = settings.stationName().trimmed().isEmpty() ? QStringLiteral("CAISSE #01") : settings.stationName().trimmed();
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    const QString operatorName = user ? user->name : QStringLiteral("Opérateur");
    // The first non-empty name wins: company, then selected warehouse, then the fixed text.
    QString site = settings.companyName();
    if (site.isEmpty())
        site = settings.selectedWarehouseName();
    if (site.isEmpty())
        site = QStringLiteral("Caisse Principale");
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 8, 10);
    auto* names = new QVBoxLayout;
    auto* who = new QLabel(station + QStringLiteral(" · ") + operatorName);
    who->setObjectName(QStringLiteral("drawerHeaderTitle"));
    QFont bold = who->font();
    bold.setBold(true);
    who->setFont(bold);
    names->addWidget(who);
    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(glyph(QStringLiteral("storefront"), 16, AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo)));
    auto* siteLabel = new QLabel(site);
    siteLabel->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo))));
    siteRow->addWidget(siteLabel, 1);
    names->addLayout(siteRow);
    headerRow->addLayout(names, 1);
    auto* closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("drawerClose"));
    closeButton->setToolTip(QStringLiteral("Fermer le menu"));
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(22);
    closeButton->setFont(iconFont);
    closeButton->setText(MaterialIcons::named(QStringLiteral("close")).text());
    closeButton->setMinimumSize(44, 44);
    connect(closeButton, &QToolButton::clicked, this, [this] {
        SoundService::instance().playClick();
        close();
    });
    headerRow->addWidget(closeButton);
    outer->addWidget(header);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    _list = new QVBoxLayout(inner);
    _list->setContentsMargins(8, 0, 8, 8);
    _list->setSpacing(0);

    // Without an auth provider each of these flags is false, which leaves the display section, the
    // profile tile and, outside hospitality mode, the auto parts tile if that mode is on.
    auto has = [auth](const char* right) { return auth && auth->hasPermission(QString::fromLatin1(right)); };
    const bool park = has("parkOrder"), drawer = has("openDrawerNoSale"), cash = has("cashInOut"), stock = has("stockAudit");
    const bool history = auth && auth->canViewShiftHistory();
    const bool management = auth && auth->canAccessManagement();
    const bool settingsRight = auth && auth->canAccessSettings();
    const bool admin = auth && auth->canAccessAdminTools();
    const bool hospitality = settings.isHospitalityMode();
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();

    auto parked = [this] {
        openGated(QStringLiteral("COMMANDES EN ATTENTE"), QStringLiteral("Autorisation requise pour consulter ou reprendre les commandes en attente."),
                  QStringLiteral("parkOrder"), [](SalesScreen& s, const PosUser&) { ParkedOrdersDialog::openFor(&s); });
    };
    // The shift is looked up at the press, not at build time, so a session opened or closed since
    // then is respected. Without one, the operator gets a warning and no permission dialog.
    auto cashInOut = [this, h] {
        if (!h->shift().heldShift()) {
            runOnScreen([](SalesScreen& s) {
                s.hideBar();
                s.showBar(QStringLiteral("Veuillez ouvrir une session de caisse d'abord."), AppTheme::Outcome::warning, 400, 4000);
            });
            return;
        }
        openGated(QStringLiteral("MOUVEMENT D'ESPÈCES"), QStringLiteral("Autorisation requise pour enregistrer une entrée ou sortie d'espèces."),
                  QStringLiteral("cashInOut"), [](SalesScreen& s, const PosUser&) { ShiftDialog::openFor(&s, 1, false); });
    };
    // Asks for closeZReport, while the tile is shown to those who may view the shift history.
    // Somebody who sees the tile can thus still be asked for authorisation.
    auto zReport = [this] {
        openGated(QStringLiteral("FIN DE SERVICE · RAPPORT Z"), QStringLiteral("Autorisation requise pour accéder à la clôture de caisse et au Rapport Z."),
                  QStringLiteral("closeZReport"), [](SalesScreen& s, const PosUser&) { ShiftDialog::openFor(&s, 2, false); });
    };
    auto salesHistory = [this, &openers] {
        auto opener = openers.management;
        openGated(QStringLiteral("HISTORIQUE DES TICKETS"), QStringLiteral("Autorisation requise pour consulter l'historique des tickets."),
                  QStringLiteral("accessManagement"), [opener](SalesScreen& s, const PosUser&) {
                      // The two-argument opener is bound to 0 here to fit useOpener(). It has to
                      // be tested before wrapping: a lambda around an empty function would itself
                      // count as set, and the unavailable message would never appear.
                      useOpener(s, opener ? std::function<void(QWidget*)>([opener](QWidget* c) { opener(c, 0); }) : nullptr, "management");
                  });
    };
    auto manage = [this, &openers] {
        auto opener = openers.management;
        openGated(QStringLiteral("ADMINISTRATION & GESTION"), QStringLiteral("Autorisation requise pour ouvrir la gestion de la carte, des articles et du stock."),
                  QStringLiteral("accessManagement"), [opener](SalesScreen& s, const PosUser&) {
                      useOpener(s, opener ? std::function<void(QWidget*)>([opener](QWidget* c) { opener(c, 1); }) : nullptr, "management");
                  });
    };
    // An operator who may manage users but not change settings goes straight to the settings
    // opener with 8, skipping a gate that asks for the right they lack. Others pass the
    // changeSettings gate and arrive with 1.
    auto settingsAction = [this, auth] {
        const bool usersOnly = auth && !auth->hasPermission(QStringLiteral("changeSettings")) && auth->hasPermission(QStringLiteral("manageUsers"));
        if (usersOnly) {
            runOnScreen([](SalesScreen& s) {
                const SalesScreenOpeners& o = SalesScreenOpeners::current();
                if (o.settings)
                    o.settings(&s, 8);
                else
                    s.reportUnavailable("settings");
            });
            return;
        }
        openGated(QStringLiteral("ACCÈS PARAMÈTRES"), QStringLiteral("Autorisation requise pour modifier les paramètres de la caisse."),
                  QStringLiteral("changeSettings"), [](SalesScreen& s, const PosUser&) {
                      const SalesScreenOpeners& o = SalesScreenOpeners::current();
                      if (o.settings)
                          o.settings(&s, 1);
                      else
                          s.reportUnavailable("settings");
                  });
    };
    // Builds the press handler for openers that take only a widget. The opener is copied when the
    // drawer is built, so one registered later takes effect at the next opening. An unset opener
    // does not hide the tile; pressing it reports what as unavailable.
    auto gatedOpener = [this](const QString& title, const QString& message, const QString& right,
                              std::function<void(QWidget*)> opener, const char* what) {
        return [this, title, message, right, opener, what] {
            openGated(title, message, right, [opener, what](SalesScreen& s, const PosUser&) { useOpener(s, opener, what); });
        };
    };
    auto credit = gatedOpener(QStringLiteral("RÈGLEMENTS CLIENTS"), QStringLiteral("Autorisation requise pour encaisser un règlement client."),
                              QStringLiteral("cashInOut"), openers.creditPayments, "credit payments");
    auto transfer = gatedOpener(QStringLiteral("TRANSFERT INTER-BOUTIQUES"),
                                QStringLiteral("Autorisation requise pour effectuer un transfert ou ajustement de stock."),
                                QStringLiteral("stockAudit"), openers.stockTransfer, "stock transfer");
    auto studio = gatedOpener(QStringLiteral("STUDIO VISUEL BORNE"), QStringLiteral("Autorisation requise pour modifier la configuration visuelle."),
                              QStringLiteral("changeSettings"), openers.visualStudio, "visual studio");
    auto screens = gatedOpener(QStringLiteral("ÉCRANS CONNECTÉS (LAN)"),
                               QStringLiteral("Autorisation administrateur requise pour gérer les écrans KDS, Bornes, TV et Serveurs."),
                               QStringLiteral("changeSettings"), openers.connectedScreens, "connected screens");

    // One candidate tile: shown carries the result of the rights and mode checks, so the tables
    // below can list all candidates in display order.
    struct Tile {
        bool shown;
        QString icon, label;
        const char* name;
        std::function<void()> action;
    };
    // A heading appears only if at least one of its tiles does, so an operator without rights sees
    // no empty sections.
    auto section = [this](const QString& title, const QList<Tile>& tiles, const QColor& accent = QColor()) {
        bool any = false;
        for (const Tile& t : tiles)
            any = any || t.shown;
        if (!any)
            return;
        addSection(title, accent);
        for (const Tile& t : tiles)
            if (t.shown)
                addTile(t.icon, t.label, t.name, t.action);
    };
    // Counts only in hospitality mode. With the stockAudit right and a single warehouse, the
    // transfer tile is hidden there but shown in the other flow.
    const bool severalWarehouses = settings.availableWarehouses().size() > 1;
    if (hospitality) {
        section(QStringLiteral("Service Quotidien"),
                {{park, QStringLiteral("pause_circle"), QStringLiteral("Commandes en attente"), "drawerParked", parked},
                 {drawer, QStringLiteral("point_of_sale"), QStringLiteral("Ouvrir le tiroir-caisse"), "drawerCashDrawer", [this] { openCashDrawer(); }},
                 {cash, QStringLiteral("swap_vert"), QStringLiteral("Entrées / Sorties d'espèces"), "drawerCashInOut", cashInOut},
                 {history, QStringLiteral("receipt_long"), QStringLiteral("Fin de service · Rapport Z"), "drawerZReport", zReport},
                 {management, QStringLiteral("history"), QStringLiteral("Historique des tickets"), "drawerSalesHistory", salesHistory}});
        section(QStringLiteral("Écrans Connectés & Studio"),
                {{admin, QStringLiteral("devices"), QStringLiteral("Écrans Connectés (LAN)"), "drawerConnectedScreens", screens}},
                AppTheme::outcomeColor(AppTheme::Outcome::warning));
        section(QStringLiteral("Administration"),
                {{management, QStringLiteral("dashboard"), QStringLiteral("Carte, Articles & Stock"), "drawerManagement", manage},
                 {settingsRight, QStringLiteral("settings"), QStringLiteral("Paramètres"), "drawerSettings", settingsAction},
                 {cash, QStringLiteral("account_balance_wallet"), QStringLiteral("Règlements clients"), "drawerCredit", credit},
                 {admin, QStringLiteral("palette"), QStringLiteral("Studio Visuel Borne"), "drawerStudio", studio},
                 {stock && severalWarehouses, QStringLiteral("compare_arrows"), QStringLiteral("Transfert Inter-Boutiques"), "drawerTransfer", transfer}});
    } else {
        // Runs without a permission gate; the tile depends on the auto parts mode alone, not on a
        // right.
        auto parts = [this, &openers] {
            auto opener = openers.autoPartsLookup;
            runOnScreen([opener](SalesScreen& s) { useOpener(s, opener, "auto parts lookup"); });
        };
        section(QStringLiteral("Caisse & Ventes"),
                {{park, QStringLiteral("pause_circle"), QStringLiteral("Commandes en attente"), "drawerParked", parked},
                 {drawer, QStringLiteral("point_of_sale"), QStringLiteral("Ouvrir le tiroir-caisse"), "drawerCashDrawer", [this] { openCashDrawer(); }},
                 {cash, QStringLiteral("swap_vert"), QStringLiteral("Entrées / Sorties d'espèces"), "drawerCashInOut", cashInOut},
                 {cash, QStringLiteral("account_balance_wallet"), QStringLiteral("Règlements clients"), "drawerCredit", credit},
                 {history, QStringLiteral("receipt_long"), QStringLiteral("Fin de service · Rapport Z"), "drawerZReport", zReport},
                 {management, QStringLiteral("history"), QStringLiteral("Historique des tickets"), "drawerSalesHistory", salesHistory},
                 {settings.isAutoPartsMode(), QStringLiteral("directions_car"), QStringLiteral("Catalogue Pièces Auto & VIN"), "drawerAutoParts", parts}});
        section(QStringLiteral("Administration"),
                {{management, QStringLiteral("dashboard"), QStringLiteral("Administration & Gestion"), "drawerManagement", manage},
                 {stock, QStringLiteral("compare_arrows"), QStringLiteral("Transfert Inter-Boutiques"), "drawerTransfer", transfer},
                 {settingsRight, QStringLiteral("settings"), QStringLiteral("Paramètres"), "drawerSettings", settingsAction}});
    }

    addSection(QStringLiteral("Affichage & Poste"));
    const bool dark = settings.isDarkMode();
    // Icon and label name the mode a press leads to, not the current one: in dark mode the tile
    // reads "Mode Clair".
    addTile(dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), dark ? QStringLiteral("Mode Clair") : QStringLiteral("Mode Sombre"),
            "drawerTheme", [this, &settings] {
                settings.setDarkMode(!settings.isDarkMode());
                // Reopening deletes the very tile whose click is being handled, so it waits for
                // the next event loop turn. The visibility test keeps a drawer closed in the
                // meantime from popping up again.
                QTimer::singleShot(0, this, [this] {
                    if (isVisible())
                        open();
                });
            });
    const bool arabic = KavriLocaleController::instance().isArabic();
    addTile(QStringLiteral("translate"), (arabic ? QStringLiteral("اللغة") : QStringLiteral("Langue")) + QStringLiteral("   FR | العربية"),
            "drawer_lang_toggle_btn", [this, &settings] {
                // The controller switches first and the setting is then derived from its new
                // state, so the stored locale matches the language in use. The rebuild is deferred
                // for the same reason as with the theme.
                KavriLocaleController::instance().toggleLanguage();
                settings.setAppLocale(KavriLocaleController::instance().isArabic() ? QStringLiteral("ar") : QStringLiteral("fr"));
                QTimer::singleShot(0, this, [this] {
                    if (isVisible())
                        open();
                });
            });
    if (admin) {
        const bool full = WindowService::instance().isFullScreen();
        addTile(full ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"),
                full ? QStringLiteral("Mode fenêtré") : QStringLiteral("Mode plein écran"), "drawerFullScreen", [this] {
                    // The drawer is closed rather than refreshed; the next opening reads the
                    // window state again and picks the matching label.
                    close();
                    WindowService::instance().toggleFullScreen();
                });
    }
    addTile(QStringLiteral("badge"), QStringLiteral("Profil opérateur"), "drawerProfile", [this] { openProfile(); });
    if (admin)
        addTile(QStringLiteral("info"), QStringLiteral("À propos & Statut"), "drawerAbout", [this] { openAbout(); });
    // The stretch takes up spare height, keeping the tiles together at the top when the list is
    // shorter than the view.
    _list->addStretch();
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);

    // The footer lies outside the scroll area, so switching and locking stay in reach however long
    // the tile list is.
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 12);
    auto* change = new QPushButton(hospitality ? QStringLiteral("Changer serveur") : QStringLiteral("Changer caissier"));
    change->setObjectName(QStringLiteral("drawerSwitchUser"));
    auto* lock = new QPushButton(QStringLiteral("Verrouiller"));
    lock->setObjectName(QStringLiteral("drawerLock"));
    for (QPushButton* b : {change, lock}) {
        b->setMinimumHeight(48);
        footerRow->addWidget(b, 1);
    }
    connect(change, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        lockTill(true);
    });
    connect(lock, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        lockTill(false);
    });
    outer->addWidget(footer);
}

// With logout true the session is ended and the lock screen opens without a proposed name; with
// false the till is locked and the name of the cashier at work is proposed. Without an auth
// provider the drawer closes and nothing else happens.
void QuillonDrawer::lockTill(bool logout)
{
    QPointer<SalesScreen> screen(_screen);
    // Read before the calls to logout() or lock(), so the name does not depend on what they do to
    // the current user.
    const QString headerName = [this] {
        AuthProvider* auth = AuthProvider::of(_screen);
        return auth && auth->currentUser() ? auth->currentUser()->name : QStringLiteral("Opérateur");
    }();
    close();
    AuthProvider* auth = AuthProvider::of(_screen);
    if (!auth)
        return;
    std::optional<QString> proposed;
    if (!logout) {
        RootHolders* h = _screen->holders();
        const QString cashier = h ? h->cart().cashierName() : QString();
        // The cart's cashier takes precedence over the signed-in user. With an empty cart name and
        // nobody signed in, "Opérateur" is proposed.
        proposed = cashier.isEmpty() ? headerName : cashier;
    }
    if (logout)
        auth->logout();
    else
        auth->lock();
    // The screen is checked again after the session change, and once more in the callback, which
    // runs when the lock screen delivers a name. That name becomes the cart's cashier, which
    // openCashDrawer() later passes on to the printer service.
    if (screen)
        LockScreenDialog::show(screen, proposed, [screen](const QString& name) {
            if (screen && screen->holders())
                screen->holders()->cart().setCashierName(name);
        });
}

