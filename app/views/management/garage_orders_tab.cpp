/*
 * Shows the panel's repair orders as filtered cards under a row of figures, and carries out the
 * buttons of those cards. The panel owns the orders: redraw filters them into the model, and the
 * delegate's signal brings an order id back to advanceStatus, edit or checkout. These read the
 * order again from the database before acting, because a card may be older than what is stored.
 * After a change the tab asks the panel to reload instead of altering the model itself. The
 * constructor does not call redraw, so figures and cards are filled by the first call that follows
 * it.
 */
#include "views/management/garage_orders_tab.h"

#include <algorithm>
#include <exception>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "utils/log.h"
#include "views/management/bakery_look.h"
#include "views/management/garage_look.h"
#include "views/management/garage_order_delegate.h"
#include "views/management/garage_order_model.h"
#include "views/management/garage_rules.h"
#include "views/management/garage_workshop_loader.h"
#include "views/management/garage_workshop_panel.h"
#include "views/management/repair_order_editor_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

QString chipText(const QString& value)
{
    // Whatever is not listed reads "Tous", which is how "all" gets its label. A value added to
    // GarageRules::orderFilters needs its own case here, or its chip would read "Tous" as well.
    if (value == u"open")
        return QStringLiteral("Ouvert");
    if (value == u"in_progress")
        return QStringLiteral("En cours");
    if (value == u"ready")
        return QStringLiteral("Prêt");
    if (value == u"invoiced")
        return QStringLiteral("Facturé");
    return QStringLiteral("Tous");
}

// The text of the header's button starts with its own "+"; the empty state's takes the icon.
QPushButton* createButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (!text.startsWith(u'+'))
        button->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 20));
    button->setCursor(Qt::PointingHandCursor);
    styleButton(button, GarageLook::darkGreen(), Qt::white, 48, std::nullopt, true);
    return button;
}

} // namespace

GarageOrdersTab::GarageOrdersTab(GarageWorkshopPanel& panel, QWidget* parent)
    : QWidget(parent)
    , _panel(panel)
{
    setObjectName(QStringLiteral("garage_orders_tab"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(16, 12, 16, 8);
    _column->setSpacing(10);

    _summary = new QGridLayout();
    _summary->setSpacing(10);
    QWidget* open = BakeryLook::kpiPill(AppTheme::accentBlueOf(this), QStringLiteral("summarize"), QStringLiteral("Ouverts"), QString(),
                                        QStringLiteral("garage_kpi_open"), this);
    QWidget* running = BakeryLook::kpiPill(AppTheme::accentOrangeOf(this), QStringLiteral("build_circle"), QStringLiteral("En cours"), QString(),
                                           QStringLiteral("garage_kpi_in_progress"), this);
    QWidget* ready = BakeryLook::kpiPill(AppTheme::primaryGreenOf(this), QStringLiteral("check_circle"), QStringLiteral("Prêts"), QString(),
                                         QStringLiteral("garage_kpi_ready"), this);
    QWidget* value = BakeryLook::kpiPill(AppTheme::textOf(this), QStringLiteral("payments"), QStringLiteral("En-cours TTC"), QString(),
                                         QStringLiteral("garage_kpi_wip"), this);
    _pills = {open, running, ready, value};
    // findChild gives null when no child has the name, and redraw writes to these labels without a
    // check, so each name must match the one passed to kpiPill above.
    _kpiOpen = open->findChild<QLabel*>(QStringLiteral("garage_kpi_open"));
    _kpiInProgress = running->findChild<QLabel*>(QStringLiteral("garage_kpi_in_progress"));
    _kpiReady = ready->findChild<QLabel*>(QStringLiteral("garage_kpi_ready"));
    _kpiValue = value->findChild<QLabel*>(QStringLiteral("garage_kpi_wip"));
    _create = createButton(QStringLiteral("garage_new_or_btn"), QStringLiteral("+ Nouvel Ordre (OR)"), this);
    connect(_create, &QPushButton::clicked, this, [this] { openEditor(); });
    _column->addLayout(_summary);

    _filterRow = new QHBoxLayout();
    _filterRow->setSpacing(10);
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("garage_or_search_field"));
    _search->setPlaceholderText(QStringLiteral("Rechercher plaque, VIN, client ou réf. OR..."));
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 18), QLineEdit::LeadingPosition);
    _search->setClearButtonEnabled(true);
    _search->setMinimumHeight(44);
    _search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 0 8px; }"
                                          "QLineEdit:focus { border: 2px solid %4; }")
                               .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::textOf(this)), colourText(AppTheme::borderOf(this)),
                                    colourText(AppTheme::accentBlueOf(this))));
    connect(_search, &QLineEdit::textChanged, this, [this] { redraw(); });
    _filterRow->addWidget(_search);

    _filterRow->addWidget(BakeryLook::chipStrip(
                              GarageRules::orderFilters(),
                              [](const QString& value, QWidget* holder) {
                                  return GarageLook::filterChip(QStringLiteral("garage_or_filter_") + value, chipText(value), holder);
                              },
                              [this](const QString& value) { setFilter(value); }, _chips, this),
                          1);
    _column->addLayout(_filterRow);

    _body = new QStackedWidget(this);
    _model = new GarageOrderModel(this);
    _delegate = new GarageOrderDelegate(this);
    _delegate->setThemeContext(this);
    _list = BakeryLook::cardList(QStringLiteral("garage_or_list"), _model, _delegate, _body);
    // The list is added first and becomes page 0, the empty state page 1. redraw and isEmptyShown
    // rely on these numbers, so the two addWidget calls must keep their order.
    _body->addWidget(_list);

    auto* empty = new QWidget(_body);
    empty->setObjectName(QStringLiteral("garage_or_empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    const QColor blue = AppTheme::accentBlueOf(this);
    QLabel* icon = iconLabel(QStringLiteral("build_circle"), 40, blue, empty);
    icon->setFixedSize(72, 72);
    icon->setAlignment(Qt::AlignCenter);
    // setStyleSheet replaces the whole sheet, so the background is appended to what the label
    // already has; setting it alone would drop the icon's own style.
    icon->setStyleSheet(icon->styleSheet() + QStringLiteral("background: %1; border-radius: 16px;").arg(colourText(withAlpha(blue, 0.12))));
    emptyColumn->addWidget(icon, 0, Qt::AlignCenter);
    _emptyTitle = new QLabel(empty);
    _emptyTitle->setObjectName(QStringLiteral("garage_or_empty_title"));
    _emptyTitle->setAlignment(Qt::AlignCenter);
    _emptyTitle->setWordWrap(true);
    _emptyTitle->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 16px; color: %1;").arg(colourText(AppTheme::textOf(this))));
    _emptyHint = new QLabel(empty);
    _emptyHint->setObjectName(QStringLiteral("garage_or_empty_hint"));
    _emptyHint->setWordWrap(true);
    _emptyHint->setAlignment(Qt::AlignCenter);
    _emptyHint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _emptyCreate = createButton(QStringLiteral("garage_or_empty_create_btn"), QStringLiteral("Créer le premier OR"), empty);
    connect(_emptyCreate, &QPushButton::clicked, this, [this] { openEditor(); });
    emptyColumn->addWidget(_emptyTitle);
    emptyColumn->addWidget(_emptyHint);
    emptyColumn->addSpacing(8);
    emptyColumn->addWidget(_emptyCreate, 0, Qt::AlignCenter);
    emptyColumn->addStretch();
    _body->addWidget(empty);
    _column->addWidget(_body, 1);

    // The last branch takes every action not named before it. A new GarageOrderRow::Action needs
    // its own branch, or its button would send the order to the till.
    connect(_delegate, &GarageOrderDelegate::actionTriggered, this, [this](const QString& id, GarageOrderRow::Action action) {
        if (action == GarageOrderRow::start)
            advanceStatus(id, QStringLiteral("in_progress"));
        else if (action == GarageOrderRow::ready)
            advanceStatus(id, QStringLiteral("ready"));
        else if (action == GarageOrderRow::edit)
            edit(id);
        else
            checkout(id);
    });
    // A refresh that comes while another load is pending may show lists read before the status was
    // written, so _busy stays set. It clears at the first refresh with nothing left to load.
    connect(&_panel, &GarageWorkshopPanel::refreshed, this, [this] {
        if (!_panel.loader()->isPending())
            _busy = false;
    });
    // The real width is not known yet, so a wide layout is assumed until resizeEvent brings the
    // true one. As _mode starts at -1, this call is sure to place the figures and the button.
    arrange(1280);
    refreshChips();
}

QString GarageOrdersTab::searchQuery() const
{
    return _search->text();
}

void GarageOrdersTab::setFilter(const QString& value)
{
    // An unknown value leaves the present filter as it is. "cancelled" is not among the filters,
    // so cancelled orders appear under "all" only.
    if (!GarageRules::orderFilters().contains(value))
        return;
    _filter = value;
    refreshChips();
    redraw();
}

bool GarageOrdersTab::isEmptyShown() const
{
    return _body->currentIndex() == 1;
}

void GarageOrdersTab::refreshChips()
{
    for (QPushButton* chip : _chips) {
        const QString value = chip->property("filter").toString();
        const QColor colour = value == u"all" ? AppTheme::accentBlueOf(this) : GarageLook::orderStatusColour(this, value);
        GarageLook::styleFilterChip(chip, colour, value == _filter, this);
    }
}

// The figures are taken from the whole list and the cards from the filtered one, so typing a
// search or choosing a chip changes the cards but not the figures.
void GarageOrdersTab::redraw()
{
    const QList<RepairOrder>& orders = _panel.orders();
    const GarageRules::OrderFigures figures = GarageRules::orderFigures(orders);
    _kpiOpen->setText(QString::number(figures.open));
    _kpiInProgress->setText(QString::number(figures.inProgress));
    _kpiReady->setText(QString::number(figures.ready));
    _kpiValue->setText(AppTheme::formatCurrency(figures.workInProgressTtc));
    const QList<RepairOrder> shown = GarageRules::filteredOrders(orders, _filter, _search->text());
    _model->setOrders(shown);
    // Two cases share the empty page: no order at all, which offers to create the first one, and
    // orders that the filter or search hides, where the creation button goes away. The texts are
    // set even when cards are shown; the page index alone decides what is visible.
    if (orders.isEmpty()) {
        _emptyTitle->setText(QStringLiteral("Aucun ordre de réparation en atelier"));
        _emptyHint->setText(QStringLiteral("Créez un Ordre de Réparation (OR) pour suivre le véhicule, les pièces, la main d'œuvre et "
                                           "facturer directement en caisse."));
    } else {
        _emptyTitle->setText(QStringLiteral("Aucun ordre ne correspond à ce filtre"));
        _emptyHint->setText(QStringLiteral("Modifiez votre recherche ou réinitialisez le filtre de statut."));
    }
    _emptyCreate->setVisible(orders.isEmpty());
    _body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

std::optional<RepairOrder> GarageOrdersTab::orderOf(const QString& orderId) const
{
    // Looks in the lists the panel has loaded, which may lag behind the database. It tells whether
    // the tab knows the order, not what its status is now; storedOrder answers that.
    const auto found = _panel.ordersById().constFind(orderId);
    if (found == _panel.ordersById().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<RepairOrder> GarageOrdersTab::storedOrder(const QString& orderId)
{
    // Reads the stored orders anew and scans them for the id, so a call costs a database read and
    // not a lookup. The read may throw, which is why both callers make it inside a try block.
    for (const RepairOrder& order : _panel.database().production().getRepairOrders())
        if (order.id == orderId)
            return order;
    return std::nullopt;
}

void GarageOrdersTab::refuseStale()
{
    showNotice(this, QStringLiteral("Cet ordre a été modifié entre-temps : la liste est rechargée."), NoticeTone::warning, 4000);
    _panel.reloadOwn();
}

void GarageOrdersTab::advanceStatus(const QString& orderId, const QString& status)
{
    // Until the reload is in place a card can still show its old button, and a second click would
    // be refused as stale; it is dropped silently instead. Only the status buttons look at this
    // flag, not the editor or the checkout.
    if (_busy)
        return;
    const std::optional<RepairOrder> shownOrder = orderOf(orderId);
    if (!shownOrder)
        return;
    try {
        // A card read before the order moved on (on another register, or invoiced at the till)
        // must not send it back.
        const std::optional<RepairOrder> stored = storedOrder(orderId);
        // Each target has one permitted step before it: "ready" needs "in_progress", and starting
        // needs "open". If two registers both show an open order and the first starts it, the
        // click on the second finds "in_progress" where "open" is required, writes nothing and
        // reloads the list.
        const QString before = status == u"ready" ? QStringLiteral("in_progress") : QStringLiteral("open");
        if (!stored || stored->status != before) {
            refuseStale();
            return;
        }
        _panel.database().production().updateRepairOrderStatus(orderId, status);
    } catch (const std::exception& error) {
        // _busy has not been set at this point, so after a failed read or write the button can be
        // tried again at once.
        kWarning("GarageWorkshopPanel").nospace() << "Status change failed: " << error.what();
        showNotice(this, QStringLiteral("Erreur lors du changement de statut : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // The status buttons stay off until the lists read after the write are in place.
    _busy = true;
    _panel.reloadAll();
    showNotice(this,
               shownOrder->order_ref + QStringLiteral(" passé au statut « ") + GarageRules::advancedLabel(status) + QStringLiteral(" »."),
               NoticeTone::info, 4000, GarageLook::changeBlue());
}

std::optional<RepairOrder> GarageOrdersTab::freshOrder(const QString& orderId)
{
    if (!orderOf(orderId))
        return std::nullopt;
    std::optional<RepairOrder> order;
    try {
        order = storedOrder(orderId);
    } catch (const std::exception& error) {
        kWarning("GarageWorkshopPanel").nospace() << "Order read failed: " << error.what();
        showNotice(this, QStringLiteral("Erreur lors de la lecture de l'ordre : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return std::nullopt;
    }
    // A failed read has already returned above with its own notice, so an empty result here means
    // the order is no longer stored.
    if (!order)
        refuseStale();
    return order;
}

void GarageOrdersTab::edit(const QString& orderId)
{
    // The editor writes the whole order back, status and sale link included: it must start
    // from the order as stored, not from a card read before the till invoiced it.
    if (const std::optional<RepairOrder> order = freshOrder(orderId))
        openEditor(order);
}

void GarageOrdersTab::openEditor(const std::optional<RepairOrder>& existingOrder)
{
    // Without an existing order the dialog creates one, otherwise it edits the one given. An empty
    // result means that nothing was saved, and then neither signal, reload nor notice follows.
    const std::optional<RepairOrder> saved =
        RepairOrderEditorDialog::ask(_panel.dialogParent(), _panel.customers(), existingOrder, _panel.products());
    // Sent before the visibility test, so listeners learn of the edit even if the panel has been
    // hidden. The signal carries the order after and before the edit, in that order; a newly
    // created order has no earlier state and sends none.
    if (saved && existingOrder)
        emit _panel.orderSaved(*saved, *existingOrder);
    // The dialog may stay open for long, and the panel may be hidden by the time it returns. A
    // hidden panel is neither reloaded nor given a notice.
    if (!saved || !_panel.isVisible())
        return;
    _panel.reloadAll();
    showNotice(this,
               QStringLiteral("Ordre de réparation ") + saved->order_ref
                   + (existingOrder ? QStringLiteral(" mis à jour.") : QStringLiteral(" créé.")),
               NoticeTone::success, 4000, GarageLook::darkGreen());
}

void GarageOrdersTab::checkout(const QString& orderId)
{
    // The till bills the order as stored: one invoiced or cancelled since this list was read
    // is not billed again.
    const std::optional<RepairOrder> order = freshOrder(orderId);
    if (!order)
        return;
    // The card offered its button from the loaded copy; the same rule is applied here to the
    // stored one. An order shown as ready but invoiced since then ends in the stale notice and a
    // reload.
    if (!GarageRules::canCheckout(*order)) {
        refuseStale();
        return;
    }
    // Slots connected directly run inside this emit and may hide the panel, so visibility is
    // tested after it and not before.
    emit _panel.checkoutOrder(*order);
    if (_panel.isVisible())
        _panel.reloadAll();
}

void GarageOrdersTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void GarageOrdersTab::arrange(int width)
{
    const bool compact = width < 560;
    const int side = compact ? 10 : 16;
    _column->setContentsMargins(side, 12, side, 8);
    // A narrow tab gives the search the full line between the margins, but at least 200: a width
    // of 400 gives 400 - 20 = 380. Otherwise it takes 44 percent of the width up to 360, so 600
    // gives 264 and 1000 gives 360. Multiplying before dividing matters, as 44 / 100 alone is 0 in
    // integers.
    _search->setFixedWidth(compact ? std::max(200, width - 2 * side) : std::min(360, width * 44 / 100));
    _filterRow->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // One line on a wide tab; the button under the figures on a medium one; one figure a line
    // on a narrow one, so that no figure is cut.
    const int mode = width >= 1100 ? 0 : (width >= 720 ? 1 : 2);
    // Margins and search follow every resize, but the figures are placed again only when the mode
    // changes. The compact limit of 560 is separate from the mode limits: at 600 the figures are
    // already in mode 2 while the chips still sit beside the search.
    if (mode == _mode)
        return;
    _mode = mode;
    BakeryLook::placeSummary(_summary, _pills, _create, mode, 2);
}
