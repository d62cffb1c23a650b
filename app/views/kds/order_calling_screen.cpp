/*
 * Runs the customer board as a full redraw from current state: provider, settings and network
 * changes, the clock tick and the page tick all end in _rebuild, which pushes identity, time and
 * order lists into the header, the columns and the ticker. Newly ready orders are found by
 * comparing the provider's ready ids with the last known set, then stamped in _readySince so that
 * they stay highlighted for a few seconds. Binding to the providers is tried at construction and
 * again at each show. Administration passes a permission dialog first, and both dialogs can
 * outlive the board.
 */
#include "views/kds/order_calling_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "config/root_holders.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/sound_service.h"
#include "providers/kitchen_display_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/kds/order_calling_admin_dialog.h"
#include "views/kds/order_calling_column.h"
#include "views/kds/order_calling_format.h"
#include "views/kds/order_calling_header.h"
#include "views/kds/order_calling_look.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/widgets/eliding_label.h"

using namespace OrderCallingLook;

namespace {

// Compared inclusively against whole seconds: an order stamped at 10.0 s still counts as new at
// 15.9 s and stops at 16.0 s.
constexpr int kHighlightSeconds = 5;

QList<KitchenOrder> visibleOnTv(const QList<KitchenOrder>& orders)
{
    QList<KitchenOrder> shown;
    for (const KitchenOrder& order : orders)
        if (order.isVisibleOnTv())
            shown << order;
    return shown;
}

} // namespace

OrderCallingScreen::OrderCallingScreen(std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , _onExit(std::move(onExit))
    , _time([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("orderCallingScreen"));
    // A QWidget subclass paints a style sheet background only with this attribute. The id selector
    // below keeps that background off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#orderCallingScreen{background:%1;}").arg(css(QColor(page))));
    _now = _time();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(14);
    _header = new OrderCallingHeader(this);
    column->addWidget(_header);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    _preparing = new OrderCallingColumn(OrderCallingGrid::Kind::preparing, this);
    _ready = new OrderCallingColumn(OrderCallingGrid::Kind::ready, this);
    // The stretches split the width 10 to 11, so 1050 free pixels would give about 500 to
    // preparing and 550 to ready.
    body->addWidget(_preparing, 10);
    body->addWidget(_ready, 11);
    column->addLayout(body, 1);
    _ticker = new QFrame(this);
    _ticker->setObjectName(QStringLiteral("boardTicker"));
    _ticker->setStyleSheet(QStringLiteral("#boardTicker{background:%1;border:1px solid %2;border-radius:14px;}"
                                          "#boardTicker QLabel{background:transparent;border:none;}")
                               .arg(css(QColor(panel)), css(QColor(tileBorder))));
    auto* tickerRow = new QHBoxLayout(_ticker);
    tickerRow->setContentsMargins(16, 10, 16, 10);
    tickerRow->setSpacing(12);
    auto* megaphone = new QLabel(_ticker);
    megaphone->setObjectName(QStringLiteral("boardTickerIcon"));
    tickerRow->addWidget(megaphone);
    _tickerLabel = new ElidingLabel(_ticker);
    _tickerLabel->setObjectName(QStringLiteral("boardTickerText"));
    _tickerLabel->setAlignment(Qt::AlignCenter);
    _tickerLabel->setStyleSheet(QStringLiteral("color:%1;font-size:18px;font-weight:600;").arg(css(QColor(text))));
    tickerRow->addWidget(_tickerLabel, 1);
    column->addWidget(_ticker);

    _clockTimer.setInterval(1000);
    _pageTimer.setInterval(7000);
    connect(&_clockTimer, &QTimer::timeout, this, &OrderCallingScreen::tickClock);
    connect(&_pageTimer, &QTimer::timeout, this, &OrderCallingScreen::turnPage);
    connect(_header, &OrderCallingHeader::adminRequested, this, &OrderCallingScreen::openAdministration);
    // Without holders this binds nothing and _rebuild draws a default, empty board; showEvent
    // tries again.
    _bindHolder();
    _rebuild();
}

OrderCallingScreen::~OrderCallingScreen()
{
    if (_kdsProvider)
        disconnect(_kdsProvider, nullptr, this, nullptr);
    _clockTimer.stop();
    _pageTimer.stop();
}

// The source is called at once, so it must hold a callable. The new time reaches the header at the
// next rebuild.
void OrderCallingScreen::setTimeSource(std::function<QDateTime()> now)
{
    _time = std::move(now);
    _now = _time();
}

void OrderCallingScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _bindHolder();
    // The timers start at the first show only; later shows rebind and redraw without restarting
    // the paging interval.
    if (!_started) {
        _started = true;
        _clockTimer.start();
        _pageTimer.start();
    }
    _rebuild();
}

void OrderCallingScreen::_bindHolder()
{
    RootHolders* holders = RootHolders::of(this);
    if (!holders)
        return;
    // This runs on every show, so the flag keeps the settings and mesh signals from being
    // connected twice.
    if (!_watching) {
        _watching = true;
        connect(&holders->settings(), &SettingsProvider::changed, this, &OrderCallingScreen::_rebuild);
        connect(&holders->mesh(), &LanMeshService::changed, this, &OrderCallingScreen::_rebuild);
    }
    KdsProvider* holder = &holders->kds();
    if (holder == _kdsProvider)
        return;
    if (_kdsProvider)
        disconnect(_kdsProvider, nullptr, this, nullptr);
    _kdsProvider = holder;
    // Orders already ready when the board first binds are taken as known, so they neither sound
    // nor light up. If the provider is still loading, _onKdsChanged does this after the load.
    if (!_readyIdsPrimed && !holder->isLoading()) {
        _knownReadyIds = _readyIds();
        _readyIdsPrimed = true;
    }
    // Slots run in the order they were connected, so ids are stamped before the second slot
    // redraws.
    connect(holder, &KdsProvider::changed, this, &OrderCallingScreen::_onKdsChanged);
    connect(holder, &KdsProvider::changed, this, &OrderCallingScreen::_rebuild);
}

QSet<QString> OrderCallingScreen::_readyIds() const
{
    QSet<QString> ids;
    if (_kdsProvider)
        for (const KitchenOrder& order : _kdsProvider->readyOrders())
            ids.insert(order.id);
    return ids;
}

// Detects arrivals by set difference. With A and B known and B and C now ready, C is fresh: it
// gets a stamp and one success sound is played, however many orders arrive together. Because the
// known set is replaced each time, an order that leaves the ready list and comes back counts as
// fresh again.
void OrderCallingScreen::_onKdsChanged()
{
    if (!_kdsProvider)
        return;
    const QSet<QString> ready = _readyIds();
    if (_readyIdsPrimed) {
        const QSet<QString> fresh = ready - _knownReadyIds;
        _knownReadyIds = ready;
        // Drops the stamps of orders no longer ready. Both branches yield the next iterator, since
        // erase invalidates the current one.
        for (auto it = _readySince.begin(); it != _readySince.end();)
            it = ready.contains(it.key()) ? std::next(it) : _readySince.erase(it);
        if (!fresh.isEmpty()) {
            const QDateTime now = _time();
            for (const QString& id : fresh)
                _readySince.insert(id, now);
            if (RootHolders* holders = RootHolders::of(this))
                holders->sounds().playSuccess();
            _rebuild();
        }
    } else if (!_kdsProvider->isLoading()) {
        _knownReadyIds = ready;
        _readyIdsPrimed = true;
    }
}

void OrderCallingScreen::tickClock()
{
    const QDateTime now = _time();
    // Expired stamps go before the redraw; this uses the complement of the test in _isNew, so both
    // agree on when a highlight ends.
    for (auto it = _readySince.begin(); it != _readySince.end();)
        it = it.value().secsTo(now) > kHighlightSeconds ? _readySince.erase(it) : std::next(it);
    _now = now;
    _rebuild();
}

void OrderCallingScreen::turnPage()
{
    // The counters only grow and go to the columns as raw counts, not as page numbers.
    ++_preparingPageTick;
    ++_readyPageTick;
    _rebuild();
}

bool OrderCallingScreen::_isNew(const QString& id) const
{
    const auto stamp = _readySince.constFind(id);
    // Measured against _now, the time of the last tick, not the present. A stamp made since that
    // tick lies slightly ahead of it, and the zero or negative difference still counts as new.
    return stamp != _readySince.cend() && stamp.value().secsTo(_now) <= kHighlightSeconds;
}

QString OrderCallingScreen::tickerText() const
{
    // isVisibleTo ignores whether the board itself is on screen, so the text can be read before
    // the first show.
    return _ticker->isVisibleTo(this) ? _tickerLabel->text() : QString();
}

// Redraws everything from current state and keeps nothing between calls, so it may run at any time
// after construction. Without holders it uses the default identity, no brand name and a clock that
// is not live; without a provider both columns are empty.
void OrderCallingScreen::_rebuild()
{
    RootHolders* holders = RootHolders::of(this);
    const RestaurantVisualIdentity identity = holders ? holders->settings().visualIdentity() : RestaurantVisualIdentity::defaults();
    const QString brandName = holders ? holders->settings().effectiveRestaurantBrandName() : QString();
    const bool live = holders && (holders->mesh().isServerRunning() || holders->mesh().isClientConnected());
    const QColor secondary = OrderCallingFormat::secondaryColour(identity);
    _header->setBrand(identity, brandName);
    _header->setClock(_now, live);

    const QList<KitchenOrder> preparing = _kdsProvider ? visibleOnTv(_kdsProvider->preparingOrders()) : QList<KitchenOrder>();
    const QList<KitchenOrder> ready = _kdsProvider ? visibleOnTv(_kdsProvider->readyOrders()) : QList<KitchenOrder>();
    QSet<QString> fresh;
    for (const KitchenOrder& order : ready)
        if (_isNew(order.id))
            fresh.insert(order.id);
    _preparing->setOrders(preparing, _preparingPageTick, {}, secondary);
    _ready->setOrders(ready, _readyPageTick, fresh, secondary);

    const QString message = identity.tvTickerMessage.trimmed();
    // A message made only of spaces is trimmed to nothing and hides the whole band.
    _ticker->setVisible(!message.isEmpty());
    _tickerLabel->setText(message);
    // The icon is painted again on each rebuild because the secondary colour comes from the
    // identity, which can change in the settings.
    if (auto* icon = _ticker->findChild<QLabel*>(QStringLiteral("boardTickerIcon")))
        icon->setPixmap(iconPixmap(QStringLiteral("campaign"), secondary, 24));
}

void OrderCallingScreen::openAdministration()
{
    RootHolders* holders = RootHolders::of(this);
    if (holders)
        holders->sounds().playClick();
    // The permission dialog can outlast the board, so survival is tracked here and self is tested
    // before isVisible touches the object.
    QPointer<OrderCallingScreen> self(this);
    const auto authorised = SupervisorAuthDialog::ensurePermission(
        this, QStringLiteral("ADMINISTRATION ÉCRAN TV"),
        QStringLiteral("Code PIN administrateur requis pour modifier l'identité TV, changer d'écran ou quitter."),
        QStringLiteral("changeSettings"));
    if (!self || !authorised || !isVisible())
        return;
    const bool lanClient = holders && holders->mesh().isClientConnected();
    // On the heap: a board torn down while the menu is open takes its child menu with it.
    QPointer<OrderCallingAdminDialog> menu = new OrderCallingAdminDialog(lanClient, this);
    const int choice = menu->exec();
    // A null menu means it was destroyed while open, along with its parent; its choice is then
    // ignored.
    if (!self || !menu)
        return;
    // The menu is removed before the chosen action, so the next dialog does not open over it.
    delete menu;
    if (choice == OrderCallingAdminDialog::studio)
        VisualIdentityStudioDialog::show(this, 3);
    else if (choice == OrderCallingAdminDialog::switchScreen)
        RestaurantAppSwitcherDialog::show(this, QStringLiteral("tv"));
    else if (choice == OrderCallingAdminDialog::leaveBoard && _onExit)
        _onExit();
}
