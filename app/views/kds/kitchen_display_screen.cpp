/*
 * Joins the kitchen providers to the header, station bar, all-day strip and ticket grid. Data
 * flows one way: a change in the kitchen, settings or network source runs _refresh, which reads
 * everything again and hands it to the four views. Taps come back as signals and go to the
 * providers; ticket changes pass through _write, which reports a failed save. A one-second timer
 * moves the clock and the grid's time without a full refresh. Methods that open a dialog must
 * check that the screen still exists and is still shown before they go on.
 */
#include "views/kds/kitchen_display_screen.h"

#include <QFutureWatcher>
#include <QVBoxLayout>

#include <exception>

#include "config/root_holders.h"
#include "core/hardware/printer_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/kitchen_display_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/kds/kitchen_all_day_strip.h"
#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_format.h"
#include "views/kds/kitchen_display_header.h"
#include "views/kds/kitchen_exit_dialog.h"
#include "views/kds/kitchen_recall_dialog.h"
#include "views/kds/kitchen_station_bar.h"
#include "views/kds/kitchen_ticket_grid.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"
#include "views/widgets/product_grid_notice.h"

using namespace KitchenDisplayFormat;

namespace {

QString notUpdated(const KitchenOrder& ticket)
{
    return QStringLiteral("Le bon ") + formatTicketNumber(ticket.orderNumber) + QStringLiteral(" n'a pas été mis à jour. Réessayez.");
}

QString notRecalled(const KitchenOrder& ticket)
{
    return QStringLiteral("Le bon ") + formatTicketNumber(ticket.orderNumber) + QStringLiteral(" n'a pas pu être rappelé. Réessayez.");
}

} // namespace

KitchenDisplayScreen::KitchenDisplayScreen(std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , _onExit(std::move(onExit))
    , _kds(RootHolders::require(parent ? parent : this).kds())
    , _settings(RootHolders::require(parent ? parent : this).settings())
    , _mesh(RootHolders::require(parent ? parent : this).mesh())
    , _sounds(RootHolders::require(parent ? parent : this).sounds())
    , _now(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("kdsScreen"));
    // A plain QWidget subclass doesn't paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#kdsScreen{background:%1;}").arg(KitchenColors::css(KitchenColors::page)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new KitchenDisplayHeader(this);
    _stations = new KitchenStationBar(this);
    _allDay = new KitchenAllDayStrip(this);
    _grid = new KitchenTicketGrid(this);
    column->addWidget(_header);
    column->addWidget(_stations);
    column->addWidget(_allDay);
    column->addWidget(_grid, 1);

    connect(_header, &KitchenDisplayHeader::soundClicked, this, [this] {
        _kds.toggleSound();
        _sounds.playClick();
    });
    connect(_header, &KitchenDisplayHeader::undoClicked, this, &KitchenDisplayScreen::recallLastServed);
    connect(_header, &KitchenDisplayHeader::recallClicked, this, &KitchenDisplayScreen::openRecallDialog);
    connect(_header, &KitchenDisplayHeader::screensClicked, this, &KitchenDisplayScreen::openScreensSwitcher);
    connect(_header, &KitchenDisplayHeader::exitClicked, this, &KitchenDisplayScreen::exitScreen);
    connect(_header, &KitchenDisplayHeader::themeClicked, this, [this] {
        _sounds.playClick();
        _settings.setDarkMode(!_settings.isDarkMode());
    });
    connect(_stations, &KitchenStationBar::stationChosen, this, [this](KitchenStation station) {
        _sounds.playClick();
        _kds.setStation(station);
    });
    connect(_grid, &KitchenTicketGrid::advanceRequested, this, [this](const KitchenOrder& ticket) {
        _sounds.playClick();
        // The ticket is copied into the change, and the failure text is made before the write
        // starts. Neither depends on the reference the grid passed, which a refresh during the
        // write could leave behind.
        _write([this, ticket] { _kds._advanceOrderStatus(ticket); }, notUpdated(ticket));
    });
    connect(_grid, &KitchenTicketGrid::lineTapped, this, [this](const KitchenOrder& ticket, const KitchenOrderItem& line) {
        // Lines of a void notice can't be ticked off; the tap is dropped before the click sound
        // and before any write.
        if (ticket.isVoidNotice)
            return;
        _sounds.playClick();
        _write([this, ticket, line] { _kds.toggleItemStatus(ticket, line); }, notUpdated(ticket));
    });
    connect(_grid, &KitchenTicketGrid::reprintRequested, this, &KitchenDisplayScreen::_reprint);

    // The three sources share one slot, so a new value shown on the screen has to be read in
    // _refresh and nowhere else.
    connect(&_kds, &KdsProvider::changed, this, &KitchenDisplayScreen::_refresh);
    connect(&_settings, &SettingsProvider::changed, this, &KitchenDisplayScreen::_refresh);
    connect(&_mesh, &LanMeshService::changed, this, &KitchenDisplayScreen::_refresh);
    // Only the interval is set here; showEvent starts the timer, so a screen that was built but
    // not yet shown doesn't tick.
    _clockTimer.setInterval(1000);
    connect(&_clockTimer, &QTimer::timeout, this, &KitchenDisplayScreen::_tick);
    _refresh();
}

KitchenDisplayScreen::~KitchenDisplayScreen() = default;

void KitchenDisplayScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_clockTimer.isActive()) {
        _clockTimer.start();
        // The first tick is made by hand, since the timer's own comes a second later and _now may
        // date from construction.
        _tick();
    }
}

void KitchenDisplayScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides the layout class, so a resize can change the header form, the clock text
    // and the phone mode of the bar and grid.
    _refresh();
}

void KitchenDisplayScreen::_tick()
{
    // _now is kept for _refresh, which must show the same time as the last tick. Header state and
    // clock then agree, and a refresh that changes nothing else is skipped by the header.
    _now = QDateTime::currentDateTime();
    _header->setClock(clockText(_now.time(), layoutClassFor(width())));
    _grid->setNow(_now);
}

void KitchenDisplayScreen::_refresh()
{
    // The clamped limits, not the raw settings, go to both the header text and the cards, so the
    // limits announced are the ones the cards receive.
    const Thresholds limits = thresholds(int(_settings.kdsWarningMinutes()), int(_settings.kdsUrgentMinutes()));
    const LayoutClass layout = layoutClassFor(width());
    const QList<KitchenOrder> active = _kds.activeOrders();
    const QList<KitchenOrder> served = _kds.recentServedOrders();

    KitchenHeaderState state;
    state.layout = layout;
    state.activeCount = int(active.size());
    state.servedCount = int(served.size());
    state.warningMinutes = limits.warning;
    state.urgentMinutes = limits.urgent;
    state.soundOn = _kds.soundEnabled();
    state.connectedToMaster = _mesh.isClientConnected();
    state.serverRunning = _mesh.isServerRunning();
    state.clientCount = _mesh.clientCount();
    state.darkSkin = _settings.isDarkMode();
    state.clock = clockText(_now.time(), layout);
    _header->setState(state);

    QList<int> counts;
    // The bar gets bare numbers, so their order must be that of KitchenStationBar::stations().
    for (KitchenStation station : KitchenStationBar::stations())
        counts << int(_kds.ordersForStation(station).size());
    const bool phone = layout == LayoutClass::phone;
    _stations->setPhone(phone);
    _stations->setState(_kds.currentStation(), counts);

    const auto allDay = _kds.allDayItemCounts();
    // An empty strip is hidden, yet still given the empty list, so that old chips aren't left in
    // it for the next time it shows.
    _allDay->setVisible(!allDay.isEmpty());
    _allDay->setCounts(allDay);

    KitchenCardContext context;
    context.warningMinutes = limits.warning;
    context.urgentMinutes = limits.urgent;
    context.showPaidBadge = _settings.showPaidBadgeOnKds();
    // Tells the cards whether they are shown for the whole kitchen or for one chosen station.
    context.allStations = _kds.currentStation() == KitchenStation::all;
    _grid->setPhone(phone);
    _grid->setTickets(active, context, _now);
}

void KitchenDisplayScreen::recallLastServed()
{
    _sounds.playClick();
    QPointer<KitchenDisplayScreen> self(this);
    const QList<KitchenOrder> served = _kds.recentServedOrders();
    std::optional<KitchenOrder> back;
    // With nothing served the write is skipped and back stays empty. Otherwise _write runs the
    // change before it returns, which is why the lambda may hold back by reference. The failure
    // text names the first ticket of the recent list.
    if (!served.isEmpty() && !_write([this, &back] { back = _kds.recallLastServedOrder(); }, notRecalled(served.first())))
        return;
    // self is tested first because _stillShown is a member call and can't be made on a destroyed
    // screen.
    if (!self || !_stillShown())
        return;
    FloatingNotice::hideCurrent(this);
    // back is also empty when the provider found nothing to recall; the old notice is then cleared
    // and no new one takes its place.
    if (back)
        FloatingNotice::show(this, QStringLiteral("Bon ") + formatTicketNumber(back->orderNumber) + QStringLiteral(" (") + channelSummary(*back)
                                     + QStringLiteral(") rappelé à l'écran"),
                             FloatingNotice::Tone::info);
}

void KitchenDisplayScreen::openRecallDialog()
{
    _sounds.playClick();
    QPointer<KitchenDisplayScreen> self(this);
    // On the heap: the screen may be replaced while the dialog is open, and takes it along.
    QPointer<KitchenRecallDialog> dialog = new KitchenRecallDialog(_kds.recentServedOrders(), QDateTime::currentDateTime(), this);
    // exec runs its own event loop, in which the screen can be destroyed and the dialog, its
    // child, with it. Both pointers are therefore tested before either object is used again.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!self || !dialog)
        return;
    const std::optional<KitchenOrder> chosen = dialog->chosen();
    // The choice was copied out above. Without this delete the closed dialog would live on as a
    // child for as long as the screen does.
    delete dialog;
    if (!accepted || !chosen || !_stillShown())
        return;
    _sounds.playClick();
    _write([this, ticket = *chosen] { _kds.recallOrder(ticket); }, notRecalled(*chosen));
}

bool KitchenDisplayScreen::_write(const std::function<void()>& change, const QString& failure)
{
    try {
        // Runs at once, in the caller's thread, so a true result means the change has returned
        // without throwing. Only exceptions derived from std::exception are turned into false;
        // others pass on to the caller.
        change();
        return true;
    } catch (const std::exception& error) {
        kWarning("KitchenDisplayScreen") << "Kitchen ticket change not saved: " + QString::fromUtf8(error.what());
    }
    // Nothing of the change is stored: the cards show what is, and the cook is told to tap again
    // rather than think it went through.
    _kds.loadOrders(true);
    // The reload above is done in either case; only the notice depends on the screen being shown.
    if (_stillShown()) {
        FloatingNotice::hideCurrent(this);
        FloatingNotice::show(this, failure, FloatingNotice::Tone::error, 3000);
    }
    return false;
}

void KitchenDisplayScreen::openScreensSwitcher()
{
    _sounds.playClick();
    QPointer<KitchenDisplayScreen> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("ÉCRANS & CONFIGURATION LAN"),
                                                                QStringLiteral("Autorisation administrateur requise pour changer de mode ou configurer le réseau."),
                                                                QStringLiteral("changeSettings"))
                             .has_value();
    // The order matters: a refusal ends it first, then self is tested, and only then is a member
    // called.
    if (!granted || !self || !_stillShown())
        return;
    RestaurantAppSwitcherDialog::show(this, QStringLiteral("kds"));
}

void KitchenDisplayScreen::exitScreen()
{
    _sounds.playClick();
    QPointer<KitchenDisplayScreen> self(this);
    const bool yes = KitchenExitDialog::ask(this);
    if (!yes || !self || !_stillShown())
        return;
    const AuthProvider* auth = AuthProvider::of(this);
    // A signed-in user with access to the admin tools leaves after the confirmation alone. With no
    // auth provider or no current user this is false, and a supervisor has to grant the exit.
    const bool mayLeave = auth && auth->currentUser() && auth->canAccessAdminTools();
    if (!mayLeave) {
        const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("QUITTER L'ÉCRAN CUISINE"),
                                                                    QStringLiteral("Autorisation administrateur requise pour quitter le mode Écran Cuisine (KDS)."),
                                                                    QStringLiteral("changeSettings"))
                                 .has_value();
        // The checks are made again because this second dialog gives the screen another chance to
        // go away.
        if (!granted || !self || !_stillShown())
            return;
    }
    // An empty std::function throws when called, hence the test. Nothing follows the call, so the
    // callback may take the screen down.
    if (_onExit)
        _onExit();
}

void KitchenDisplayScreen::_reprint(const KitchenOrder& ticket)
{
    _sounds.playClick();
    const KitchenStation station = _kds.currentStation();
    // No station name is passed when the display shows every station.
    const std::optional<QString> stationName = station == KitchenStation::all ? std::nullopt : std::optional<QString>(enumName(station));
    // As a child of the screen, the watcher goes when the screen goes, and a print job that ends
    // later then reports to nobody.
    auto* watcher = new QFutureWatcher<PrinterResult>(this);
    const QString number = formatTicketNumber(ticket.orderNumber);
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, this, [this, watcher, number] {
        // Asked for before the early return, so the watcher is freed on that path too. deleteLater
        // waits for the event loop, so result() can still be read below.
        watcher->deleteLater();
        if (!_stillShown())
            return;
        const PrinterResult result = watcher->result();
        FloatingNotice::hideCurrent(this);
        if (result.success)
            FloatingNotice::show(this, QStringLiteral("Bon ") + number + QStringLiteral(" renvoyé à l'imprimante"), FloatingNotice::Tone::success);
        else
            FloatingNotice::show(this, result.errorMessage && !result.errorMessage->isEmpty() ? *result.errorMessage : QStringLiteral("Erreur d'impression du bon cuisine"),
                                 FloatingNotice::Tone::error);
    });
    // The future is set after the connection, so that a job that finishes quickly can't end before
    // anyone listens.
    watcher->setFuture(PrinterService::instance().printKitchenTicket(ticket, stationName, std::nullopt, std::nullopt, ticket.isVoidNotice));
}
