/*
 * Lets the user move between the restaurant's screens or change what this device is for. show()
 * runs the dialog and returns its result to the caller; clicks on a card lead to openStudio(),
 * openAppNow() or setStandaloneRole(). Opening a page keeps the device's role, while changing the
 * role needs a permission, is saved first and then switches the networking to match. Card states
 * follow the mesh and the settings through _refresh(). Work that must outlive the dialog is posted
 * to another object with a zero timer, since show() deletes the dialog once its loop ends.
 */
#include "views/restaurant/restaurant_app_switcher_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/sound_service.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/mesh_screen_colors.h"
#include "views/restaurant/switcher_app_card.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/settings/master_connection_card.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// The first string of each entry is the id that roleOf(), card(), _refresh() and openAppNow()
// compare against, so changing one here means changing it there. The order of the list is the
// order of the tiles in the grid.
QList<SwitcherAppCard::Look> appLooks(const QWidget* context, const QColor& studioAccent, const QString& brandName)
{
    using namespace MeshScreenColors;
    return {
        {QStringLiteral("pos"), QStringLiteral("SERVEUR MAÎTRE"), QStringLiteral("Caisse Principale (Master POS)"),
         QStringLiteral("Encaissement tactile, gestion des salles et tables, prise de commande et synchronisation centrale de tous les écrans."),
         color(kLive), QStringLiteral("point_of_sale")},
        {QStringLiteral("waiter"), QStringLiteral("CLIENT POS / SALLE"), QStringLiteral("Tablette Serveur / Caisse Secondaire"),
         QStringLiteral("Prise de commande mobile en salle et plan de salle synchronisés en temps réel avec la Caisse Principale via réseau local LAN."),
         AppTheme::accentOrangeOf(context), QStringLiteral("smartphone")},
        {QStringLiteral("kds"), QStringLiteral("BRIGADE & PRÉPARATION"), QStringLiteral("Écran Cuisine (KDS)"),
         QStringLiteral("Réception en direct des commandes Caisse & Borne, filtrage par poste (Chaud, Froid, Bar, Pizza, Grill, Desserts) et avancement."),
         color(kInfo), QStringLiteral("soup_kitchen")},
        {QStringLiteral("kiosk"), QStringLiteral("LIBRE-SERVICE CLIENT"), QStringLiteral("Borne Client (Self-Service)"),
         QStringLiteral("Prise de commande autonome par le client (Sur Place / À Emporter, chevalet, options produits, paiement TPE ou comptoir)."),
         color(kTeal), QStringLiteral("desktop_windows")},
        {QStringLiteral("tv"), QStringLiteral("ÉCRAN TV COMPTOIR"), QStringLiteral("Écran TV Appel (Suivi Client)"),
         QStringLiteral("Écran public double colonne (« En Préparation » / « Prêt à Retirer ») avec alerte sonore mis à jour instantanément par la cuisine."),
         color(kIndigo), QStringLiteral("tv")},
        {QStringLiteral("studio"), QStringLiteral("IDENTITÉ & MERCHANDISING"), QStringLiteral("Studio Identité Visuelle & Borne"),
         QStringLiteral("Personnalisez l'enseigne (") + brandName
             + QStringLiteral(") : logo, palette couleurs, bannières promos, badges catalogue, suggestions panier et bandeau TV."),
         studioAccent, QStringLiteral("palette")},
    };
}

// A colour text that QColor cannot parse gives an invalid colour; rose then takes its place, so
// the studio tile still has a usable accent.
QColor studioAccentOf(const SettingsProvider& settings)
{
    const QColor parsed(settings.visualIdentity().primaryColorHex.trimmed());
    return parsed.isValid() ? parsed : MeshScreenColors::color(MeshScreenColors::kRose);
}

// The till's window fills its screen; a window of its own size stands for the screen when the
// switcher has one (a smaller window on a desktop keeps the switcher inside it).
QSize screenSizeOf(const QWidget* widget)
{
    // The condition reads as (widget && its parent) ? window : nullptr, so a switcher without a
    // parent falls through to its screen, then to the primary screen, and at last to a fixed size.
    if (const QWidget* host = widget && widget->parentWidget() ? widget->parentWidget()->window() : nullptr)
        return host->size();
    if (widget && widget->screen())
        return widget->screen()->availableSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {1280, 800};
}

} // namespace

RestaurantAppSwitcherDialog::RestaurantAppSwitcherDialog(const QString& currentApp, LanMeshService& mesh, SettingsProvider& settings, QWidget* parent)
    : QDialog(parent)
    , _currentApp(currentApp)
    , _mesh(mesh)
    , _settings(settings)
{
    setObjectName(QStringLiteral("restaurantAppSwitcher"));
    setModal(true);
    setWindowTitle(QStringLiteral("Applications Restaurant & Réseau Multi-Écrans"));
    setAttribute(Qt::WA_StyledBackground);
    // The shared style sheet addresses its card by object name; swapping that name for this
    // dialog's makes the same rules apply here. It depends on the object name set above.
    setStyleSheet(SetupWidgets::styleSheet(parent ? parent : this).replace(QStringLiteral("#setupWizardCard"), QStringLiteral("#restaurantAppSwitcher")));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);
    outer->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(SetupWidgets::glyph(this, QStringLiteral("grid_view"), 28, AppTheme::accentBlueOf(this)), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(SetupWidgets::title(this, QStringLiteral("Applications Restaurant & Réseau Multi-Écrans")));
    titles->addWidget(SetupWidgets::text(this, QStringLiteral("Basculez en 1 touche entre Caisse, Tablette Serveur, KDS Cuisine, Borne, Appel TV et Studio Visuel")));
    header->addLayout(titles, 1);
    auto* close = SetupWidgets::button(this, QStringLiteral("switcherClose"), QString(), QStringLiteral("close"), QStringLiteral("plain"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFixedSize(48, 48);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(header);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("switcherBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(14);
    _network = new MasterConnectionCard(_mesh, _settings, body);
    column->addWidget(_network);
    auto* section = new QLabel(QStringLiteral("APPLICATIONS & OUTILS DE L'ÉTABLISSEMENT"), body);
    section->setProperty("role", QStringLiteral("rowTitle"));
    column->addWidget(section);
    _tiles = new QGridLayout;
    _tiles->setSpacing(12);
    column->addLayout(_tiles);
    column->addStretch(1);
    // The looks are read once, here. _refresh() changes the cards' states but not their texts or
    // colours, so a brand name or accent changed meanwhile shows at the next opening.
    for (const SwitcherAppCard::Look& look : appLooks(this, studioAccentOf(_settings), _settings.effectiveRestaurantBrandName())) {
        auto* card = new SwitcherAppCard(look, body);
        connect(card, &SwitcherAppCard::openRequested, this, [this](const QString& id) {
            SoundService::instance().playClick();
            // The studio is a tool and not a role or a page of this device, so it goes its own
            // way, past openAppNow().
            if (id == u"studio")
                openStudio();
            else
                openAppNow(id);
        });
        connect(card, &SwitcherAppCard::defaultRequested, this, [this](const QString& id) {
            SoundService::instance().playClick();
            setStandaloneRole(roleOf(id));
        });
        _cards.append(card);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("switcherScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    _notice = new QLabel(this);
    _notice->setObjectName(QStringLiteral("switcherNotice"));
    _notice->setWordWrap(true);
    _notice->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 10px; padding: 10px 14px; font-weight: 700;")
                               .arg(MeshScreenColors::color(MeshScreenColors::kDanger).name()));
    _notice->hide();
    outer->addWidget(_notice);

    connect(&_mesh, &LanMeshService::changed, this, &RestaurantAppSwitcherDialog::_refresh);
    connect(&_settings, &SettingsProvider::changed, this, &RestaurantAppSwitcherDialog::_refresh);
    // Gives the cards a first place in the grid, one per row; resizeEvent() moves them to two per
    // row once the real width is known.
    _placeTiles(false);
    _refresh();
}

int RestaurantAppSwitcherDialog::show(QWidget* context, const QString& currentApp)
{
    RootHolders* holders = RootHolders::of(context);
    if (!holders) {
        qWarning() << "[RestaurantAppSwitcher] No settings provided to this screen";
        return Closed;
    }
    // On the heap: the screen that opens it may be replaced while it runs, and takes its
    // children with it.
    QPointer<RestaurantAppSwitcherDialog> switcher =
        new RestaurantAppSwitcherDialog(currentApp, LanMeshService::instance(), holders->settings(), context);
    // exec() runs a nested event loop in which the parent, and the switcher with it, can be
    // destroyed. The QPointer is then null, and neither the result nor the delete may touch the
    // old object.
    const int result = switcher->exec();
    if (!switcher)
        return Closed;
    delete switcher.data();
    return result;
}

// Leaves 32 pixels free in each direction, within limits: a 1280 x 800 screen gives 980 x 768, the
// width capped and the height 800 - 32. The lower limits win on tiny screens, so a 300 wide screen
// still gets 320.
QSize RestaurantAppSwitcherDialog::sizeFor(QSize screen)
{
    return {std::min(std::max(screen.width() - 32, 320), 980), std::min(std::max(screen.height() - 32, 400), 820)};
}

DeviceRole RestaurantAppSwitcherDialog::roleOf(const QString& appId)
{
    if (appId == u"waiter")
        return DeviceRole::waiterTablet;
    if (appId == u"kds")
        return DeviceRole::kdsCuisine;
    if (appId == u"kiosk")
        return DeviceRole::kioskClient;
    if (appId == u"tv")
        return DeviceRole::orderCallingScreen;
    // "pos" ends here, and so does an id that names no role, "studio" among them; callers must
    // sort that one out first.
    return DeviceRole::masterPos;
}

SwitcherAppCard* RestaurantAppSwitcherDialog::card(const QString& appId) const
{
    for (SwitcherAppCard* c : _cards)
        if (c->appId() == appId)
            return c;
    return nullptr;
}

QString RestaurantAppSwitcherDialog::statusMessage() const
{
    // isVisible() is also false while the dialog itself is not shown, so a message is reported
    // once it is really on screen.
    return _notice->isVisible() ? _notice->text() : QString();
}

void RestaurantAppSwitcherDialog::showEvent(QShowEvent* event)
{
    const QSize size = sizeFor(screenSizeOf(this));
    // The width is fixed but the height is only capped, so the dialog can still become lower than
    // the size asked for below.
    setFixedWidth(size.width());
    setMaximumHeight(size.height());
    // The body scrolls: the switcher takes the height it may, so that most tiles show at once.
    resize(size.width(), size.height());
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        // Centred on the host window, but at least 16 pixels below its top. In a 1280 x 800 host a
        // 980 x 768 dialog lands 150 to the right and 16 down.
        move(area.x() + (area.width() - width()) / 2, area.y() + std::max(16, (area.height() - height()) / 2));
    }
    QDialog::showEvent(event);
}

void RestaurantAppSwitcherDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Both the host and the dialog must be wide enough. With a host 800 wide the dialog is 768 and
    // its body 732, which passes the 680 test, yet the tiles stay one per row because 800 is under
    // 840.
    const bool wideScreen = screenSizeOf(this).width() >= 840;
    // The body is the dialog less its margins.
    _placeTiles(wideScreen && event->size().width() - 36 >= 680);
}

void RestaurantAppSwitcherDialog::_placeTiles(bool twoPerRow)
{
    // Resize events come in bursts, and the grid is rebuilt only when the column count changes.
    // _placed lets the very first call through, when _twoPerRow does not yet describe a real
    // layout.
    if (_placed && twoPerRow == _twoPerRow)
        return;
    _placed = true;
    _twoPerRow = twoPerRow;
    // removeWidget() takes a card out of the grid without deleting it, so the same cards can be
    // added again at their new cells.
    for (SwitcherAppCard* c : _cards)
        _tiles->removeWidget(c);
    const int perRow = twoPerRow ? 2 : 1;
    // Row by row: with two per row, card 3 goes to row 1, column 1; with one per row it goes to
    // row 3, column 0.
    for (int i = 0; i < _cards.size(); ++i)
        _tiles->addWidget(_cards.at(i), i / perRow, i % perRow);
    // Column 1 is reset to 0 when going back to one per row; its old stretch would otherwise keep
    // half the width for an empty column.
    for (int c = 0; c < 2; ++c)
        _tiles->setColumnStretch(c, c < perRow ? 1 : 0);
}

void RestaurantAppSwitcherDialog::_refresh()
{
    const DeviceRole role = _settings.deviceRole();
    for (SwitcherAppCard* c : _cards) {
        const QString id = c->appId();
        // roleOf() would answer masterPos for the studio, which would mark it as the default on a
        // master till.
        if (id == u"studio")
            continue;
        bool active = false;
        // The till and the waiter tablet share the "pos" screen, so the role decides between them:
        // on "pos" with the role waiterTablet, the waiter card is active and the till card is not.
        if (id == u"pos")
            active = _currentApp == u"pos" && role == DeviceRole::masterPos;
        else if (id == u"waiter")
            active = _currentApp == u"waiter" || (_currentApp == u"pos" && role == DeviceRole::waiterTablet);
        else
            active = _currentApp == id;
        // The two flags are independent: the first tells what is on screen now, the second which
        // card matches the saved role. On a master till showing "kds", the KDS card is active
        // while the till card is the default.
        c->setState(active, role == roleOf(id));
    }
}

void RestaurantAppSwitcherDialog::_say(const QString& message)
{
    _notice->setText(message);
    _notice->show();
}

void RestaurantAppSwitcherDialog::openAppNow(const QString& appId)
{
    const DeviceRole role = _settings.deviceRole();
    // "waiter" and "pos" are reached through the device's role rather than as pages opened on top.
    // Already being there just closes the switcher; otherwise the role is changed, with the
    // permission that setStandaloneRole() asks for.
    if (appId == u"waiter") {
        if ((_currentApp == u"waiter" || _currentApp == u"pos") && role == DeviceRole::waiterTablet)
            reject();
        else
            setStandaloneRole(DeviceRole::waiterTablet);
        return;
    }
    if (appId == u"pos") {
        if (_currentApp == u"pos" && role == DeviceRole::masterPos)
            reject();
        else if (role == DeviceRole::masterPos)
            done(ReturnToFirstScreen);
        else
            setStandaloneRole(DeviceRole::masterPos);
        return;
    }
    if (appId == _currentApp) {
        reject();
        return;
    }
    RootHolders* holders = RootHolders::of(this);
    if (!holders || !holders->canOpenApps()) {
        // Outside the application's window there is nowhere to open a full page.
        _say(QStringLiteral("Écran non disponible sur ce poste."));
        return;
    }
    // From the till the app goes over it; from another app it takes that app's place. The
    // page changes once the switcher and the screen that opened it have returned.
    const bool replaceTop = _currentApp != u"pos" && _currentApp != u"waiter";
    const QString id = appId;
    // The timer belongs to `holders`, so the call is dropped if that object dies first. The lambda
    // holds copies and not `this`, because the switcher is gone by the time it runs.
    QTimer::singleShot(0, holders, [holders, id, replaceTop] { holders->openApp(id, replaceTop); });
    accept();
}

void RestaurantAppSwitcherDialog::setStandaloneRole(DeviceRole role)
{
    // The permission dialog runs its own event loop, during which this switcher may be destroyed;
    // `self` is tested before a member is used again.
    QPointer<RestaurantAppSwitcherDialog> self(this);
    if (!SupervisorAuthDialog::ensurePermission(this, QStringLiteral("RÔLE DU TERMINAL"),
                                                QStringLiteral("Autorisation administrateur requise pour modifier le rôle réseau de cet appareil."),
                                                QStringLiteral("changeSettings"))
        || !self)
        return;
    // The field is looked up by object name among the children, so a new name for it must be given
    // here too. Its text is read after the permission, and blanks around the address are dropped.
    const QString ip = findChild<QLineEdit*>(QStringLiteral("masterIpField"))->text().trimmed();
    SettingsUpdate update;
    update.deviceRole = role;
    update.masterServerIp = ip;
    // Saved before the network is touched: if this fails, the message is shown and the server or
    // client goes on as it was.
    const SettingsResult saved = _settings.saveSettings(update);
    if (!saved.success) {
        _say(QStringLiteral("Rôle non enregistré : ") + saved.message);
        return;
    }
    // A local reference, so the steps below do not go through the switcher; done() at the end
    // does, and is guarded by `self`.
    LanMeshService& mesh = _mesh;
    if (role == DeviceRole::masterPos) {
        // A master is nobody's client, so the client stops before the server starts.
        mesh.stopClient();
        mesh.startMasterServer();
        // Usually the master died: the sales this till kept for it would wait for ever.
        try {
            mesh.database().sales().takeOverPendingMasterRelaySales();
        } catch (const std::exception& error) {
            // A failure here is logged and does not undo the change: the role is already saved and
            // the server start already requested.
            kWarning("RestaurantAppSwitcher") << "sales kept for the master not taken over:" << error.what();
        }
    } else {
        // Both sides are stopped even when the device was a client before, so that the client
        // starts afresh with the address just saved. An empty field is passed as no address at all
        // rather than as an empty text.
        mesh.stopMasterServer();
        mesh.stopClient();
        mesh.startClient(ip.isEmpty() ? std::nullopt : std::optional<QString>(ip));
        mesh.requestSnapshotSync();
    }
    if (self)
        done(ReturnToFirstScreen);
}

void RestaurantAppSwitcherDialog::openStudio()
{
    QPointer<RestaurantAppSwitcherDialog> self(this);
    if (!SupervisorAuthDialog::ensurePermission(this, QStringLiteral("STUDIO VISUEL BORNE"),
                                                QStringLiteral("Autorisation administrateur requise pour modifier la charte visuelle."),
                                                QStringLiteral("changeSettings"))
        || !self)
        return;
    // Taken before reject(), while the switcher still exists. Without a parent there is no root,
    // and the dialog closes without opening the studio.
    QPointer<QWidget> root(parentWidget() ? parentWidget()->window() : nullptr);
    reject();
    // Once the switcher's own loop has returned: the studio opens on the root, not over us.
    if (root)
        QTimer::singleShot(0, root, [root] {
            if (root)
                VisualIdentityStudioDialog::show(root);
        });
}
