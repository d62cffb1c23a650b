/*
 * Builds the cake order tab, fills it from the panel's order list and moves an order forward or on
 * to the till. The constructor lays out the figures, the filter chips and a stack that holds the
 * card list and the empty page; redraw() then fills them from the panel's orders. Status changes
 * and checkout first read the order from the database again, because the list on screen can be
 * older than the store. After a successful status change the buttons stay locked until the panel
 * signals a finished reload.
 */
#include "views/management/bakery_cake_orders_tab.h"

#include <exception>

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/management/bakery_look.h"
#include "views/management/bakery_production_loader.h"
#include "views/management/bakery_production_panel.h"
#include "views/management/bakery_text.h"
#include "views/management/cake_order_delegate.h"
#include "views/management/cake_order_dialog.h"
#include "views/management/cake_order_status.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

QString chipText(const QString& value)
{
    if (value == u"booked")
        return QStringLiteral("Réservées");
    if (value == u"in_production")
        return QStringLiteral("En préparation");
    if (value == u"ready")
        return QStringLiteral("Prêtes");
    if (value == u"picked_up")
        return QStringLiteral("Retirées");
    // A value that matches no status gets the same text as "all".
    return QStringLiteral("Toutes");
}

} // namespace

BakeryCakeOrdersTab::BakeryCakeOrdersTab(BakeryProductionPanel& panel, QWidget* parent)
    : QWidget(parent)
    , _panel(panel)
{
    setObjectName(QStringLiteral("bakery_cake_orders_tab"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(16, 12, 16, 8);
    _column->setSpacing(10);

    _summary = new QGridLayout();
    _summary->setSpacing(10);
    QWidget* active = BakeryLook::kpiPill(AppTheme::accentBlueOf(this), QStringLiteral("cake"), QStringLiteral("Commandes actives"), QString(),
                                          QStringLiteral("bakery_cake_kpi_active"), this);
    QWidget* deposits = BakeryLook::kpiPill(AppTheme::primaryGreenOf(this), QStringLiteral("payments"), QStringLiteral("Acomptes"), QString(),
                                            QStringLiteral("bakery_cake_kpi_deposits"), this);
    QWidget* balances = BakeryLook::kpiPill(AppTheme::accentOrangeOf(this), QStringLiteral("point_of_sale"), QStringLiteral("Soldes à encaisser"),
                                            QString(), QStringLiteral("bakery_cake_kpi_balances"), this);
    _pills = {active, deposits, balances};
    // kpiPill() gives its value label the name passed in and its frame that name plus "_pill", so
    // these lookups find the label. The names must stay the same on both sides: a failed lookup
    // gives a null pointer, which redraw() would use.
    _kpiActive = active->findChild<QLabel*>(QStringLiteral("bakery_cake_kpi_active"));
    _kpiDeposits = deposits->findChild<QLabel*>(QStringLiteral("bakery_cake_kpi_deposits"));
    _kpiBalances = balances->findChild<QLabel*>(QStringLiteral("bakery_cake_kpi_balances"));
    auto* create = new QPushButton(QStringLiteral("Nouvelle Commande Gâteau"), this);
    create->setObjectName(QStringLiteral("bakery_new_cake_btn"));
    create->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 20));
    styleButton(create, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    connect(create, &QPushButton::clicked, this, &BakeryCakeOrdersTab::openNewCakeOrderModal);
    _create = create;
    _column->addLayout(_summary);
    // The tab has no final width yet, so the wide arrangement (1280 is above the limit of 1000) is
    // placed first and resizeEvent() corrects it.
    arrangeSummary(1280);

    // chipStrip() appends each chip to _chips and stores its value in the "filter" property;
    // refreshChips() needs both, so it can run only after this call.
    _column->addWidget(BakeryLook::chipStrip(
        filterValues(),
        [](const QString& value, QWidget* holder) {
            auto* chip = new QPushButton(chipText(value), holder);
            chip->setObjectName(QStringLiteral("bakery_cake_filter_") + value);
            chip->setCursor(Qt::PointingHandCursor);
            return chip;
        },
        [this](const QString& value) { setFilter(value); }, _chips, this));

    _body = new QStackedWidget(this);
    _model = new CakeOrderModel(this);
    _delegate = new CakeOrderDelegate(this);
    _delegate->setThemeContext(this);
    _list = BakeryLook::cardList(QStringLiteral("bakery_cake_list"), _model, _delegate, _body);
    // The stack's indexes come from the order of insertion: the list is 0 and the empty page is 1.
    // redraw() and isEmptyShown() use these numbers directly.
    _body->addWidget(_list);
    const QColor orange = AppTheme::accentOrangeOf(this);
    _body->addWidget(BakeryLook::emptyPage(
        QStringLiteral("bakery_cakes_empty"), [orange](QWidget* page) { return iconLabel(QStringLiteral("cake"), 40, orange, page); },
        QStringLiteral("Aucune commande gâteau sur-mesure"),
        QStringLiteral("Enregistrez vos commandes personnalisées avec inscription, date de retrait et acompte pour encaisser "
                       "le solde en 1 clic au retrait."),
        this, _body));
    _column->addWidget(_body, 1);

    // Whatever is neither prep nor ready goes to the till, so a new action needs its own branch
    // here.
    connect(_delegate, &CakeOrderDelegate::actionTriggered, this, [this](const QString& id, CakeOrderRow::Action action) {
        if (action == CakeOrderRow::prep)
            advanceStatus(id, QStringLiteral("in_production"));
        else if (action == CakeOrderRow::ready)
            advanceStatus(id, QStringLiteral("ready"));
        else
            checkout(id);
    });
    // Only a reload awaited after this tab's own status write unlocks the buttons. While the
    // loader still reports a pending load, the lock is kept, since the lists that follow the write
    // may not have arrived.
    connect(&_panel, &BakeryProductionPanel::refreshed, this, [this] {
        if (!_awaitingReload || _panel.loader()->isPending())
            return;
        _awaitingReload = false;
        _busy = false;
        _model->setBusy(false);
    });
    refreshChips();
}

QStringList BakeryCakeOrdersTab::filterValues()
{
    return {QStringLiteral("all"), QStringLiteral("booked"), QStringLiteral("in_production"), QStringLiteral("ready"), QStringLiteral("picked_up")};
}

// An unknown value is ignored and the current filter stays, so _filter holds one of filterValues()
// at any time.
void BakeryCakeOrdersTab::setFilter(const QString& value)
{
    if (!filterValues().contains(value))
        return;
    _filter = value;
    refreshChips();
    redraw();
}

bool BakeryCakeOrdersTab::isEmptyShown() const
{
    return _body->currentIndex() == 1;
}

void BakeryCakeOrdersTab::refreshChips()
{
    for (QPushButton* chip : _chips) {
        const QString value = chip->property("filter").toString();
        const bool selected = value == _filter;
        // "all" is not an order status and has no status colour, so it takes the accent blue.
        const QColor colour = value == u"all" ? AppTheme::accentBlueOf(this) : CakeOrderStatus::colour(this, value);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 20px; padding: 0 16px;"
                                           " min-height: 42px; font-weight: %5; }"
                                           "QPushButton:focus { border: 2px solid %6; }")
                                .arg(colourText(selected ? withAlpha(colour, 0.14) : AppTheme::cardOf(this)),
                                     colourText(selected ? colour : AppTheme::textOf(this)), selected ? "2" : "1",
                                     colourText(selected ? colour : AppTheme::borderOf(this)), selected ? "800" : "500",
                                     colourText(AppTheme::accentBlueOf(this))));
    }
}

// Takes the figures from the active orders of the whole list, whatever the filter, and only then
// filters the cards. Choosing "ready" therefore changes the cards but not the sums.
void BakeryCakeOrdersTab::redraw()
{
    const QList<CakeOrder> orders = _panel.cakeOrders();
    int active = 0;
    double deposits = 0;
    double balances = 0;
    for (const CakeOrder& order : orders) {
        // For example, an active order with a deposit of 100 and 200 still to pay adds 1 to the
        // count, 100 to the deposits and 200 to the balances; an inactive one adds nothing.
        if (!CakeOrderStatus::isActive(order.status))
            continue;
        ++active;
        deposits += order.deposit_paid_ttc;
        balances += order.remainingBalanceTtc();
    }
    _kpiActive->setText(QString::number(active));
    _kpiDeposits->setText(BakeryText::money(deposits));
    _kpiBalances->setText(BakeryText::money(balances));
    const QList<CakeOrder> shown = CakeOrderModel::filtered(orders, _filter);
    _model->setOrders(shown, QDateTime::currentDateTime());
    // The filtered list decides, so the empty page also appears when orders exist but none has the
    // chosen status.
    _body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

// Looks in the panel's loaded list only, so the answer can be older than the store; storedOrder()
// is the one to use before a write or a payment.
std::optional<CakeOrder> BakeryCakeOrdersTab::orderOf(const QString& orderId) const
{
    for (const CakeOrder& order : _panel.cakeOrders())
        if (order.id == orderId)
            return order;
    return std::nullopt;
}

// Reads the stored orders afresh and searches them by id; an empty result means that the order is
// no longer among them. The read may throw, so both callers keep it inside a try block.
std::optional<CakeOrder> BakeryCakeOrdersTab::storedOrder(const QString& orderId)
{
    for (const CakeOrder& order : _panel.database().production().getCakeOrders())
        if (order.id == orderId)
            return order;
    return std::nullopt;
}

void BakeryCakeOrdersTab::refuseStale()
{
    showNotice(this, QStringLiteral("Cette commande a déjà été retirée ou annulée."), NoticeTone::warning, 4000);
    _panel.reloadOwn();
}

// Locks the buttons, checks the stored status, then writes the new one. Each path that ends
// without a write has to release the lock itself, because the refreshed handler does so only when
// _awaitingReload is set.
void BakeryCakeOrdersTab::advanceStatus(const QString& orderId, const QString& status)
{
    // A second tap is dropped until the reload that follows the first one has arrived.
    if (_busy)
        return;
    _busy = true;
    _model->setBusy(true);
    try {
        // A card read before the order was picked up or cancelled must not bring it back.
        const std::optional<CakeOrder> stored = storedOrder(orderId);
        // An order that is not found gives an empty status, which matches no step below and is
        // refused like a stale one.
        const QString current = stored ? CakeOrderStatus::normalized(stored->status) : QString();
        // Steps go forward only: booked to in_production or straight to ready, and in_production
        // to ready. With "ready" stored, a late request for "in_production" from an old card is
        // refused.
        const bool forward = (current == u"booked" && (status == u"in_production" || status == u"ready"))
                             || (current == u"in_production" && status == u"ready");
        if (!forward) {
            _busy = false;
            _model->setBusy(false);
            refuseStale();
            return;
        }
        _panel.database().production().updateCakeOrderStatus(orderId, status);
    } catch (const std::exception& error) {
        kWarning("BakeryProductionPanel").nospace() << "Status change failed: " << error.what();
        _busy = false;
        _model->setBusy(false);
        showNotice(this, QStringLiteral("Erreur lors du changement de statut : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // The buttons stay off until the lists read after the write are in place.
    _awaitingReload = true;
    // The flag is set before this call so that a refreshed signal sent during the call is not
    // missed.
    _panel.reloadOwn();
}

void BakeryCakeOrdersTab::checkout(const QString& orderId)
{
    // An id that is not in the panel's list is dropped silently, without a database read.
    if (!orderOf(orderId))
        return;
    // The till charges the balance of the order as stored: one already picked up (paid on
    // another register since this list was read) or cancelled is not charged again.
    std::optional<CakeOrder> order;
    try {
        order = storedOrder(orderId);
    } catch (const std::exception& error) {
        kWarning("BakeryProductionPanel").nospace() << "Order read failed: " << error.what();
        showNotice(this, QStringLiteral("Erreur lors de la lecture de la commande : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // A missing order is tested first, as its status could not be read.
    if (!order || !CakeOrderStatus::isActive(order->status)) {
        refuseStale();
        return;
    }
    // Hands over the order just read, not the one behind the card. The status is not changed here.
    emit _panel.orderForTill(*order);
    // A directly connected receiver runs before the emit returns and may have hidden the panel by
    // now; a hidden panel is not reloaded.
    if (_panel.isVisible())
        _panel.reloadOwn();
}

void BakeryCakeOrdersTab::openNewCakeOrderModal()
{
    const SettingsProvider* provider = settings(this);
    const QString symbol = provider ? provider->currencySymbol() : QStringLiteral("DH");
    CakeOrderDialog dialog(_panel.customers(), symbol, _panel.database(), _panel.dialogParent());
    // exec() runs its own event loop, so the panel may have been hidden while the dialog was open;
    // visibility is therefore checked after it, before the reload and the notice.
    if (dialog.exec() != QDialog::Accepted || !dialog.stored() || !_panel.isVisible())
        return;
    const CakeOrder& order = *dialog.stored();
    // A deposit moves the shift's figures: the window reloads, and this panel after it.
    _panel.reloadAll();
    showNotice(this, QStringLiteral("Commande ") + order.order_ref + QStringLiteral(" enregistrée pour ") + order.customer_name
                         + QStringLiteral(" (Reste : ") + BakeryText::money(order.remainingBalanceTtc()) + QStringLiteral(")."),
               NoticeTone::success, 4000);
}

void BakeryCakeOrdersTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The side margins shrink below 560 pixels to leave more room for the cards.
    const int side = event->size().width() >= 560 ? 16 : 10;
    _column->setContentsMargins(side, 12, side, 8);
    arrangeSummary(event->size().width());
}

void BakeryCakeOrdersTab::arrangeSummary(int width)
{
    // One line on a wide tab; the button under the figures on a medium one; one figure a line
    // on a narrow one, so that no figure is cut.
    const int mode = width >= 1000 ? 0 : (width >= 720 ? 1 : 2);
    // A width of 1280 gives mode 0, 800 gives 1 and 500 gives 2. Resizing within one band leaves
    // the grid alone; the initial -1 equals no mode, so the first call does place the widgets.
    if (mode == _summaryMode)
        return;
    _summaryMode = mode;
    // With three medium columns the three pills fill one line in mode 1 and the button takes the
    // line below.
    BakeryLook::placeSummary(_summary, _pills, _create, mode, 3);
}
