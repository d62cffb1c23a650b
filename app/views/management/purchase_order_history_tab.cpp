/*
 * Builds the history page and keeps it in step with the dialog, which owns the orders, the filter
 * and the reception state. Chips, the new-order button and card buttons only call the dialog; the
 * page changes when the dialog emits stateChanged and redraw reads everything back. The model
 * receives the filtered orders, the delegate the receiving flag, and the stack switches between
 * the list and the empty page.
 */
#include "views/management/purchase_order_history_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_list_tab.h"
#include "views/management/purchase_order_dialog.h"
#include "views/management/purchase_order_history_delegate.h"
#include "views/management/purchase_order_history_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// Pairs the filter value passed to the dialog with the caption shown on the chip.
struct Chip {
    QString filter;
    QString text;
};

// The position matters: redraw writes the count into the first chip and pairs _chips with this
// list by index. The "all" entry has no caption here because redraw composes it.
const QList<Chip> kChips {{QStringLiteral("all"), QString()},
                          {QStringLiteral("draft"), QStringLiteral("Brouillons")},
                          {QStringLiteral("sent"), QStringLiteral("Envoyées")},
                          {QStringLiteral("received"), QStringLiteral("Reçues")},
                          {QStringLiteral("cancelled"), QStringLiteral("Annulées")}};

} // namespace

// The dialog is kept as a reference, so it must outlive this tab. Widgets, model and delegate are
// parented inside the tab and are deleted with it.
PurchaseOrderHistoryTab::PurchaseOrderHistoryTab(PurchaseOrderDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("purchaseOrderHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the chip row fill the available width, while a row too wide for the tab can still be
    // scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(56);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* chipsBox = new QWidget(scroll);
    auto* chipsRow = new QHBoxLayout(chipsBox);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    chipsRow->setSpacing(8);
    for (const Chip& c : kChips) {
        QPushButton* chip = FormLook::choiceChip(c.text, AppTheme::accentBlueOf(this), chipsBox);
        chip->setObjectName(QStringLiteral("purchaseOrderFilter_") + c.filter);
        // The chip entry is captured by value, since the loop variable is gone by the time of the
        // click.
        connect(chip, &QPushButton::clicked, this, [this, c] { _dialog.setFilter(c.filter); });
        chipsRow->addWidget(chip);
        _chips << chip;
    }
    chipsRow->addStretch(1);
    scroll->setWidget(chipsBox);
    bar->addWidget(scroll, 1);
    auto* newOrder = new QPushButton(QStringLiteral("Nouveau BC"), this);
    newOrder->setObjectName(QStringLiteral("purchaseOrderNewButton"));
    newOrder->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 20));
    newOrder->setIconSize(QSize(20, 20));
    styleButton(newOrder, AppTheme::primaryGreenOf(this), Qt::white, 46, std::nullopt, true);
    connect(newOrder, &QPushButton::clicked, this, [this] { _dialog.showTab(PurchaseOrderDialog::CreateTab); });
    bar->addWidget(newOrder, 0, Qt::AlignVCenter);
    column->addLayout(bar);

    _body = new QStackedWidget(this);
    _model = new PurchaseOrderHistoryModel(this);
    _delegate = new PurchaseOrderHistoryDelegate(this);
    _delegate->setThemeContext(this);
    // Read once at construction: a later change in what hasPdfExport returns would not reach the
    // delegate.
    _delegate->setPdfExport(_dialog.hasPdfExport());
    _list = ManagementListTab::cardList(QStringLiteral("purchaseOrderHistoryList"), _model, _delegate, _body);
    _body->addWidget(_list);
    connect(_delegate, &PurchaseOrderHistoryDelegate::actionTriggered, this, [this](int row, PurchaseOrderHistoryDelegate::Action action) {
        // The order is copied before the dialog acts, so it stays valid even if the action
        // triggers a redraw that replaces the model's rows.
        const PurchaseOrder order = _model->orderAt(row);
        switch (action) {
        case PurchaseOrderHistoryDelegate::Action::exportCsv:
            _dialog.exportCsv(order);
            break;
        case PurchaseOrderHistoryDelegate::Action::exportPdf:
            _dialog.exportPdf(order);
            break;
        case PurchaseOrderHistoryDelegate::Action::remove:
            _dialog.deleteDraftOrder(order);
            break;
        case PurchaseOrderHistoryDelegate::Action::receive:
            _dialog.receiveOrder(order);
            break;
        default:
            break;
        }
    });

    _empty = new QWidget(_body);
    _empty->setObjectName(QStringLiteral("purchaseOrderHistoryEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->setSpacing(8);
    empty->addStretch(1);
    empty->addWidget(iconLabel(QStringLiteral("local_shipping"), 52, AppTheme::textSubtleOf(this), _empty), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Aucun bon de commande fournisseur."), _empty);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    title->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Créez un bon de commande ou utilisez « Auto-remplir Stock Bas » pour préparer vos achats."), _empty);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    empty->addWidget(hint);
    empty->addStretch(1);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    connect(&_dialog, &PurchaseOrderDialog::stateChanged, this, &PurchaseOrderHistoryTab::redraw);
    // The first call has to come last, because redraw uses the chips, model, delegate, list and
    // both pages. It also gives the first chip its caption and selects the starting page.
    redraw();
}

bool PurchaseOrderHistoryTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

void PurchaseOrderHistoryTab::redraw()
{
    // Counts all orders, not the filtered ones, so the figure stays the same when another chip is
    // chosen.
    _chips.first()->setText(QStringLiteral("Toutes (") + QString::number(_dialog.orders().size()) + QLatin1Char(')'));
    // The checked state follows the dialog's filter and not the click itself. setChecked does not
    // emit clicked, so this does not call setFilter again.
    for (qsizetype i = 0; i < kChips.size(); ++i)
        _chips.at(i)->setChecked(kChips.at(i).filter == _dialog.filter());
    const bool receiving = _dialog.isReceiving();
    const QList<PurchaseOrder> shown = _dialog.filteredOrders();
    _model->setOrders(shown);
    _delegate->setReceiving(receiving);
    // setReceiving only stores a flag and the model reports no change for it, so the visible cards
    // are repainted explicitly.
    _list->viewport()->update();
    // The empty page also appears when orders exist but none passes the current filter.
    _body->setCurrentWidget(shown.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}
