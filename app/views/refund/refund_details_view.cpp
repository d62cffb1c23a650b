/*
 * Shows the selected ticket of a refund, with the choice between return and direct exchange, the
 * lines to give back, where the goods go and a footer. The controls write into the dialog state,
 * and its changed signal calls refresh, which rewrites the labels, tiles and switch from that
 * state. The build functions create the widgets that refresh fills, so they must all have run
 * before its first call. The page sits in a scroll area and either fills the view or, when the
 * view is too short, keeps a set height and scrolls. Changing ticket, associating and validating
 * are only passed on as signals.
 */
#include "views/refund/refund_details_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_exchange_panel.h"
#include "views/refund/refund_footer.h"
#include "views/refund/refund_lines_view.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

// Below this height the view scrolls as a whole, at the height it needs.
constexpr int kScrollBelow = 480;
// In return mode a view 479 pixels high holds the content at 560 and scrolls; from 480 on, the
// content fits itself to the view.
constexpr int kScrolledHeight = 560;
// Exchange mode shows one more panel, so both values are higher: a view of 649 pixels scrolls over
// content of 720.
constexpr int kExchangeScrollBelow = 650;
constexpr int kExchangeScrolledHeight = 720;

// One line of a label pair, bold for the main value and small and muted for the one below. The
// colours are read from the parent, which therefore must not be null.
QLabel* pairLabel(const QString& name, bool strong, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setStyleSheet(strong ? QStringLiteral("font-weight: 700; font-size: 14px; color: %1;").arg(colourText(AppTheme::textOf(parent)))
                                : QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

QFrame* card(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // The rule names the frame because QLabel is itself a QFrame: a plain QFrame selector would
    // draw the border and background around each label in the card too.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(name, colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    return frame;
}

} // namespace

RefundDetailsView::RefundDetailsView(RefundDialogState& state, PosDatabase& database, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("refundDetailsView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(_scroll);
    _content = new QWidget(_scroll);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    column->addWidget(buildModes());
    column->addWidget(buildToolbar());

    auto* table = card(QStringLiteral("refundLinesCard"), _content);
    auto* tableColumn = new QVBoxLayout(table);
    // One pixel of margin keeps the header and rows from painting over the card's own border.
    tableColumn->setContentsMargins(1, 1, 1, 1);
    tableColumn->setSpacing(0);
    _linesHeader = new RefundLinesHeader(table);
    _lines = new RefundLinesView(state, table);
    _lines->setMinimumHeight(120);
    tableColumn->addWidget(_linesHeader);
    tableColumn->addWidget(_lines, 1);
    // The table is the one stretched item of the column, so spare height goes to it, while the
    // minimum above keeps 120 pixels for the rows when space is short.
    column->addWidget(table, 1);
    _exchange = new RefundExchangePanel(state, database, _content);
    column->addWidget(_exchange);

    column->addWidget(buildDestination());
    _footer = new RefundFooter(state, _content);
    column->addWidget(_footer);
    _scroll->setWidget(_content);

    // The header takes its width from what the rows report instead of measuring it, so that the
    // two can stay aligned.
    connect(_lines, &RefundLinesView::rowsWidthChanged, _linesHeader, &RefundLinesHeader::setRowsWidth);
    connect(_lines, &RefundLinesView::associateRequested, this, &RefundDetailsView::associateRequested);
    connect(_footer, &RefundFooter::validateRequested, this, &RefundDetailsView::validateRequested);
    connect(&_state, &RefundDialogState::changed, this, &RefundDetailsView::refresh);
    // Fills the labels for an order that is already selected; from here on the changed signal does
    // it.
    refresh();
}

QWidget* RefundDetailsView::buildHeader()
{
    auto* box = card(QStringLiteral("refundTicketHeader"), _content);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(18);
    // Stacks two labels in a column of the header. The pointers are taken by reference, so the
    // call fills the members themselves; the labels stay empty until refresh sets their text.
    const auto pair = [&](QLabel*& top, const QString& topName, QLabel*& bottom, const QString& bottomName) {
        auto* col = new QVBoxLayout();
        col->setSpacing(2);
        top = pairLabel(topName, true, box);
        bottom = pairLabel(bottomName, false, box);
        col->addWidget(top);
        col->addWidget(bottom);
        row->addLayout(col);
    };
    pair(_ticketRef, QStringLiteral("refundTicketRef"), _customer, QStringLiteral("refundTicketCustomer"));
    pair(_date, QStringLiteral("refundTicketDate"), _cashier, QStringLiteral("refundTicketCashier"));
    pair(_total, QStringLiteral("refundTicketTotal"), _payment, QStringLiteral("refundTicketPayment"));
    row->addStretch(1);
    auto* change = new QPushButton(iconBeforeWords(QStringLiteral("swap_horiz"), QStringLiteral("Changer de ticket"), QStringLiteral("  ")), box);
    change->setObjectName(QStringLiteral("refundChangeTicket"));
    useIconFallback(change);
    styleButton(change, AppTheme::chipBgOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    connect(change, &QPushButton::clicked, this, &RefundDetailsView::changeTicketRequested);
    row->addWidget(change);
    return box;
}

QWidget* RefundDetailsView::buildModes()
{
    auto* box = new QWidget(_content);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _returnTile = new QPushButton(iconBeforeWords(QStringLiteral("assignment_return"), QStringLiteral("Retour / Remboursement"), QStringLiteral("  ")), box);
    _returnTile->setObjectName(QStringLiteral("refundModeReturn"));
    _exchangeTile = new QPushButton(iconBeforeWords(QStringLiteral("compare_arrows"), QStringLiteral("Échange Direct (1 étape)"), QStringLiteral("  ")), box);
    _exchangeTile->setObjectName(QStringLiteral("refundModeExchange"));
    for (QPushButton* tile : { _returnTile, _exchangeTile }) {
        // A checkable button flips itself at each click, so tapping the tile of the current mode
        // would uncheck it. The handler below puts that right.
        tile->setCheckable(true);
        tile->setMinimumHeight(52);
        useIconFallback(tile);
        row->addWidget(tile, 1);
    }
    FormLook::styleTile(_returnTile, AppTheme::accentRedOf(this));
    FormLook::styleTile(_exchangeTile, AppTheme::accentBlueOf(this));
    // refresh stops early while no order is selected, so the default tile is marked here and not
    // left to it.
    _returnTile->setChecked(true);
    const auto choose = [this](bool exchange) {
        if (exchange != _state.isExchangeMode()) {
            playClick(this);
            _state.setExchangeMode(exchange);
        }
        // Runs even when the mode did not change: tapping the active tile has just unchecked it,
        // and refresh checks it again from the state. The sound and the state change are kept for
        // a real switch.
        refresh();
    };
    // The tiles listen to clicked and not to toggled, since refresh calls setChecked on them, and
    // toggled would then lead back into the handler.
    connect(_returnTile, &QPushButton::clicked, this, [choose] { choose(false); });
    connect(_exchangeTile, &QPushButton::clicked, this, [choose] { choose(true); });
    return box;
}

QWidget* RefundDetailsView::buildToolbar()
{
    auto* box = new QWidget(_content);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _linesTitle = pairLabel(QStringLiteral("refundLinesTitle"), true, box);
    row->addWidget(_linesTitle);
    _badge = new QLabel(box);
    _badge->setObjectName(QStringLiteral("refundSelectedBadge"));
    _badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 10px; font-weight: 700;")
                              .arg(colourText(withAlpha(AppTheme::accentRedOf(this), 0.12)), colourText(AppTheme::accentRedOf(this))));
    row->addWidget(_badge);
    row->addStretch(1);
    auto* all = new QPushButton(QStringLiteral("Tout sélectionner"), box);
    all->setObjectName(QStringLiteral("refundSelectAll"));
    auto* reset = new QPushButton(QStringLiteral("Réinitialiser"), box);
    reset->setObjectName(QStringLiteral("refundSelectNone"));
    for (QPushButton* b : { all, reset }) {
        styleButton(b, AppTheme::chipBgOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this));
        row->addWidget(b);
    }
    // Both buttons only change the selection in the state; the badge gets its count from there in
    // refresh.
    connect(all, &QPushButton::clicked, this, [this] { _state.selectAllItems(true); });
    connect(reset, &QPushButton::clicked, this, [this] { _state.selectAllItems(false); });
    return box;
}

QWidget* RefundDetailsView::buildDestination()
{
    auto* box = card(QStringLiteral("refundDestinationCard"), _content);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    _destinationTitle = pairLabel(QStringLiteral("refundDestinationTitle"), true, box);
    _destinationText = pairLabel(QStringLiteral("refundDestinationText"), false, box);
    _destinationText->setWordWrap(true);
    texts->addWidget(_destinationTitle);
    texts->addWidget(_destinationText);
    row->addLayout(texts, 1);
    _restockSwitch = new ToggleSwitch(box);
    _restockSwitch->setObjectName(QStringLiteral("refundRestockSwitch"));
    row->addWidget(_restockSwitch);
    // The switch is written to the state only when it differs, so setting it to the value the
    // state already holds changes nothing.
    connect(_restockSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (on != _state.restockToStock())
            _state.setRestockToStock(on);
    });
    return box;
}

// Copies the state into the widgets and can be called at any time. With no order selected it
// returns at once, leaving the previous texts and the height as they are.
void RefundDetailsView::refresh()
{
    const std::optional<SaleOrder>& order = _state.selectedOrder();
    if (!order)
        return;
    _ticketRef->setText(QStringLiteral("Ticket : ") + order->localRef);
    _customer->setText(QStringLiteral("Client : ") + order->customerName);
    _date->setText(QStringLiteral("Date : ") + order->createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    _cashier->setText(QStringLiteral("Caissier : ") + order->cashierName);
    _total->setText(QStringLiteral("Total Vente : ") + AppTheme::formatCurrency(order->totalTtc));
    _payment->setText(QStringLiteral("Règlement : ") + paymentMethodLabel(order->paymentMethod).toUpper());
    _returnTile->setChecked(!_state.isExchangeMode());
    _exchangeTile->setChecked(_state.isExchangeMode());
    _exchange->setVisible(_state.isExchangeMode());
    // The mode decides the height limits, so it can change the fit without any resize. At 600
    // pixels the return page fills the view, while the exchange page needs 720 and scrolls.
    fitHeight(height());
    _linesTitle->setText(QStringLiteral("Articles achetés sur ce ticket (") + QString::number(order->items.size()) + QLatin1Char(')'));
    _badge->setText(QString::number(_state.selectedReturnLinesCount()) + QStringLiteral(" sélectionné(s)"));
    const bool restock = _state.restockToStock();
    {
        // Setting the switch from the state must not look like a tap, so its toggled signal is
        // held back. The inner block ends this straight after the call.
        const QSignalBlocker block(_restockSwitch);
        _restockSwitch->setChecked(restock);
    }
    _destinationTitle->setText(restock ? QStringLiteral("DESTINATION : REMISE EN STOCK MAGASIN (INTACT)")
                                       : QStringLiteral("DESTINATION : ARTICLE HORS STOCK / RETOUR FOURNISSEUR (SAV)"));
    _destinationText->setText(restock ? QStringLiteral("Les pièces retournées sont réintégrées dans le stock vendable disponible.")
                                      : QStringLiteral("L'article est isolé (défectueux / SAV). Le stock vendable n'augmente pas et un suivi RMA est créé pour "
                                                       "récupérer l'argent du fournisseur."));
    // Replaces the whole style given when the label was built, font size included, because the
    // colour follows the choice: green when the goods go back on sale, orange when they are set
    // aside.
    _destinationTitle->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13px; color: %1;")
                                         .arg(colourText(restock ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this))));
}

void RefundDetailsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Heights come from the event here and from the widget in refresh; both go through the same
    // rule.
    fitHeight(event->size().height());
}

// Chooses between filling the view and scrolling, from the view's height and the current mode. It
// must run again whenever either of them changes.
void RefundDetailsView::fitHeight(int height)
{
    const bool exchange = _state.isExchangeMode();
    const bool scrolls = height < (exchange ? kExchangeScrollBelow : kScrollBelow);
    // The scroll area stretches its content to the view, so only a larger minimum makes it scroll:
    // at 470 pixels in return mode the content is 560 high and 90 pixels lie out of sight. Zero
    // removes the minimum again, otherwise a view made taller would keep the old one.
    _content->setMinimumHeight(scrolls ? (exchange ? kExchangeScrolledHeight : kScrolledHeight) : 0);
    // Above the limit the bar is switched off altogether, so it takes no width from the page.
    _scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
