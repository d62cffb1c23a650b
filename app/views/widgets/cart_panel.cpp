/*
 * Builds the cart column, from the customer bar down to the pay button, and keeps it in step with
 * the cart. The constructor only creates and wires the widgets; bind finds the cart and the
 * settings when the panel is shown and connects their change signals to refresh. A click goes to a
 * handler or to the cart, and a change in the cart comes back through its signal, so refresh
 * redraws from the providers and not from the click. It ends with applyFrameHeight, which decides
 * what scrolls: the list alone or the column with it.
 */
#include "views/widgets/cart_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/scale_service.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_customer_bar.h"
#include "views/widgets/cart_panel_line_delegate.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cart_panel_totals.h"

using namespace CartViews;

namespace {

// A panel lower than this, in pixels, scrolls as one long column; see applyFrameHeight.
constexpr int kShortFrame = 460;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(parent))));
    return line;
}

QWidget* emptyTicket(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("cartEmptyTicket"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    // This stretch and the equal one at the end keep the message centred in whatever height the
    // stack gets.
    column->addStretch(1);
    QLabel* badge = iconLabel(QStringLiteral("shopping_bag"), 30, AppTheme::textMutedOf(parent), box);
    // The fixed 64 px and the 32 px radius below belong together: half the side makes the badge a
    // circle.
    badge->setFixedSize(64, 64);
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 32px;")
                             .arg(colourText(AppTheme::textMutedOf(parent)), colourText(AppTheme::panelRecessedOf(parent))));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Ticket en cours vide"), box);
    title->setObjectName(QStringLiteral("cartEmptyTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Scannez un article ou touchez un produit à droite"), box);
    hint->setObjectName(QStringLiteral("cartEmptyHint"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}

} // namespace

// _cart and _settings are still null here and stay so until bind, which is why the vehicle slots
// below check _cart before they use it.
CartPanel::CartPanel(std::function<void()> onShowParkedOrders, QWidget* parent)
    : QWidget(parent)
    , _onShowParkedOrders(std::move(onShowParkedOrders))
{
    setObjectName(QStringLiteral("cartPanel"));
    // The station's scale until the owner of the panel hands over another reader.
    _scaleReader = [] { return ScaleService::instance().readWeight(); };
    // A subclass of QWidget paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The name in the selector keeps this background off the child widgets.
    setStyleSheet(QStringLiteral("#cartPanel { background: %1; }").arg(colourText(AppTheme::surfaceOf(this))));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("cartColumnScroll"));
    // The column is stretched to the viewport and scrolls only once its minimum height is larger.
    // applyFrameHeight relies on this when it raises the minimum of the lines.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(_scroll);

    auto* columnWidget = new QWidget(_scroll);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _customerBar = new CartPanelCustomerBar(columnWidget);
    connect(_customerBar, &CartPanelCustomerBar::customerClicked, this, [this] {
        playClick(this);
        showCustomerDialog();
    });
    connect(_customerBar, &CartPanelCustomerBar::vehicleClicked, this, [this] {
        playClick(this);
        if (_vehicleLookup && _cart)
            _vehicleLookup(this, _cart->selectedVehicle());
    });
    connect(_customerBar, &CartPanelCustomerBar::vehicleDetachClicked, this, [this] {
        playClick(this);
        if (_cart)
            _cart->clearVehicle();
    });
    connect(_customerBar, &CartPanelCustomerBar::diversClicked, this, [this] {
        playClick(this);
        openArticleDiversDialog();
    });
    connect(_customerBar, &CartPanelCustomerBar::priceCheckClicked, this, [this] {
        playClick(this);
        openPriceCheckDialog();
    });
    // Both stay disabled until an opener is handed over; refresh then enables each one by its own
    // opener.
    _customerBar->setQuickButtonsEnabled(false, false);
    // Like the totals and the actions below, the bar may not grow past its size hint, so the spare
    // height goes to the lines.
    _customerBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(_customerBar);
    column->addWidget(divider(columnWidget));

    _linesStack = new QStackedWidget(columnWidget);
    _model = new CartPanelLinesModel(this);
    _list = new QListView(_linesStack);
    _list->setObjectName(QStringLiteral("cartLineList"));
    _list->setModel(_model);
    _delegate = new CartPanelLineDelegate(_model, _list);
    _list->setItemDelegate(_delegate);
    // The selected line is the cart's, handed to the model in refresh. A selection kept by the
    // view as well could disagree with it.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each row is measured on its own, so rows may differ in height; applyFrameHeight adds them up
    // one by one for the same reason.
    _list->setUniformItemSizes(false);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setMouseTracking(false);
    // Rows are laid again when the list changes its width.
    _list->setResizeMode(QListView::Adjust);
    connect(_delegate, &CartPanelLineDelegate::rowTapped, this, [this](int row) {
        playClick(this);
        selectLine(row);
    });
    connect(_delegate, &CartPanelLineDelegate::rowDoubleTapped, this, &CartPanel::showItemDetailsDialog);
    connect(_delegate, &CartPanelLineDelegate::rowSwiped, this, &CartPanel::handleSwipeDelete);
    // The delegate reports which part of which row was touched, and the switch turns it into an
    // action. The discount chip and the discount action open the same dialog.
    connect(_delegate, &CartPanelLineDelegate::partActivated, this, [this](int row, CartPanelLineDelegate::Part part) {
        using P = CartPanelLineDelegate::Part;
        switch (part) {
        case P::minus:
            stepDown(row);
            break;
        case P::plus:
            stepUp(row);
            break;
        case P::discountChip:
        case P::actionDiscount:
            showItemDiscountDialog(row);
            break;
        case P::discountClear:
            removeItemDiscount(row);
            break;
        case P::imeiChip:
            openImeiCapture(row);
            break;
        case P::actionDetails:
            showItemDetailsDialog(row);
            break;
        case P::actionWeigh:
            playClick(this);
            // Unlike the other actions of a row, this one is not given the row's number.
            handleWeighSelectedItem();
            break;
        case P::actionDuplicate:
            playClick(this);
            handleDuplicateItem(row);
            break;
        case P::actionDelete:
            handleDeleteItem(row);
            break;
        case P::none:
            break;
        }
    });
    _linesStack->addWidget(_list);
    _empty = emptyTicket(_linesStack);
    _linesStack->addWidget(_empty);
    // The only stretch in the column: the lines take all the height that the fixed parts leave.
    column->addWidget(_linesStack, 1);
    column->addWidget(divider(columnWidget));

    _totals = new CartPanelTotals(columnWidget);
    connect(_totals, &CartPanelTotals::discountCaptionClicked, this, &CartPanel::showDiscountDialog);
    connect(_totals, &CartPanelTotals::clearDiscountsClicked, this, &CartPanel::removeAllDiscounts);
    _totals->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(_totals);

    auto* actions = new QWidget(columnWidget);
    auto* grid = new QVBoxLayout(actions);
    grid->setContentsMargins(10, 4, 10, 10);
    grid->setSpacing(8);
    auto* row1 = new QHBoxLayout();
    row1->setSpacing(8);
    // The button is created as a child of the panel and moves to the actions widget when its row
    // joins the grid.
    _parkButton = neutralButton(QStringLiteral("pause_circle"), QStringLiteral("Attente"), "cartParkButton");
    connect(_parkButton, &QPushButton::clicked, this, [this] {
        playClick(this);
        showParkDialog();
    });
    row1->addWidget(_parkButton, 1);
    _resumeButton = neutralButton(QStringLiteral("folder"), QStringLiteral("Reprendre"), "cartResumeButton");
    connect(_resumeButton, &QPushButton::clicked, this, [this] {
        playClick(this);
        // The callback is optional; without it refresh also keeps the button disabled.
        if (_onShowParkedOrders)
            _onShowParkedOrders();
    });
    row1->addWidget(_resumeButton, 1);
    grid->addLayout(row1);
    auto* row2 = new QHBoxLayout();
    row2->setSpacing(8);
    _discountButton = neutralButton(QStringLiteral("percent"), QStringLiteral("Remise"), "cartDiscountButton");
    connect(_discountButton, &QPushButton::clicked, this, [this] {
        playClick(this);
        showDiscountDialog();
    });
    row2->addWidget(_discountButton, 1);
    _voidButton = neutralButton(QStringLiteral("delete"), QStringLiteral("Vider"), "cartVoidButton");
    connect(_voidButton, &QPushButton::clicked, this, [this] {
        playClick(this);
        handleVoidOrder();
    });
    row2->addWidget(_voidButton, 1);
    grid->addLayout(row2);
    _payButton = new QPushButton(actions);
    _payButton->setObjectName(QStringLiteral("cartPayButton"));
    // The one fixed green of both themes: white on the dark theme's light green would not read.
    styleButton(_payButton, QColor(0xFF15803D), Qt::white, 60, std::nullopt, true);
    QFont payFont = _payButton->font();
    payFont.setPixelSize(18);
    _payButton->setFont(payFont);
    useIconFallback(_payButton);
    // The caption grows with the total, and with its width ignored it cannot widen the panel;
    // refresh makes the font smaller instead.
    _payButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(_payButton, &QPushButton::clicked, this, &CartPanel::handleCheckout);
    grid->addWidget(_payButton);
    actions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(actions);

    _scroll->setWidget(columnWidget);
    setMinimumWidth(300);
}

CartPanel::~CartPanel() = default;

QPushButton* CartPanel::neutralButton(const QString& icon, const QString& caption, const char* name)
{
    auto* b = new QPushButton(iconBeforeWords(icon, caption, QStringLiteral("  ")), this);
    b->setObjectName(QString::fromLatin1(name));
    styleButton(b, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    useIconFallback(b);
    return b;
}

void CartPanel::setDiversOpener(DiversOpener opener)
{
    // Stored before refresh, which enables the button by it. Before bind, refresh returns at once
    // and the button catches up when the panel is shown.
    _diversOpener = std::move(opener);
    refresh();
}

void CartPanel::setPriceCheckOpener(PriceCheckOpener opener)
{
    _priceCheckOpener = std::move(opener);
    refresh();
}

// Names the rate only when there is a single one: lines at 20 and 20 give the caption with 20,
// lines at 20 and 10 give the bare word, and an empty cart shows the default rate.
QString CartPanel::formatVatLabel(const QList<double>& lineRates, double defaultVatRate)
{
    const auto rateText = [](double rate) {
        // The tolerance takes in the small errors of floating point: 19.99999999 counts as whole
        // and is written without decimals, while 5.5 keeps one.
        const bool whole = std::abs(rate - std::round(rate)) < 0.0000001;
        return Rounding::fixedText(rate, whole ? 0 : 1);
    };
    if (lineRates.isEmpty())
        return QStringLiteral("TVA (%1%)").arg(rateText(defaultVatRate));
    QList<double> distinct;
    for (double r : lineRates) {
        // Rates closer than the tolerance count as one, so a tiny difference between two lines
        // does not hide the rate.
        if (!std::any_of(distinct.cbegin(), distinct.cend(), [r](double d) { return std::abs(d - r) < 0.0000001; }))
            distinct << r;
    }
    if (distinct.size() == 1)
        return QStringLiteral("TVA (%1%)").arg(rateText(distinct.first()));
    return QStringLiteral("TVA");
}

void CartPanel::bind()
{
    // Bound once: a second pass would connect the signals again and refresh twice for each change.
    if (_cart)
        return;
    RootHolders* h = holders(this);
    // Without holders the panel stays unbound, and the next show tries again.
    if (!h)
        return;
    _cart = &h->cart();
    _settings = &h->settings();
    connect(_cart, &CartProvider::changed, this, &CartPanel::refresh);
    connect(_settings, &SettingsProvider::changed, this, &CartPanel::refresh);
}

void CartPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Comes before refresh, which does nothing without the providers.
    bind();
    refresh();
}

void CartPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height may cross kShortFrame, so the way of scrolling is chosen again.
    applyFrameHeight();
}

bool CartPanel::stillShown() const
{
    // False for a hidden panel, and also for one that bind has not yet given its cart.
    return isVisible() && _cart;
}

bool CartPanel::lineInRange(int index) const
{
    // Checked against the cart as it is now: a row number kept from before a change is refused
    // once the cart has become shorter. It is false before bind too.
    return _cart && index >= 0 && index < _cart->items().size();
}

void CartPanel::applyFrameHeight()
{
    // A short column scrolls as a whole: the list then shows every row at its natural height.
    _shortFrame = height() < kShortFrame;
    if (_shortFrame) {
        int natural = 0;
        QStyleOptionViewItem option;
        // The view passes itself in the option when it measures a row; the same is done here so
        // that the heights agree.
        option.widget = _list;
        for (int r = 0; r < _model->rowCount(); ++r)
            natural += _delegate->sizeHint(option, _model->index(r)).height();
        // The stack is made as tall as its rows and the list's own bar is turned off, so the outer
        // area does the scrolling. Three rows of 70 px give a minimum of 212. An empty cart has no
        // rows to add up, so the height of the empty ticket is used.
        _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _linesStack->setMinimumHeight(_model->rowCount() > 0 ? natural + 2 : _empty->sizeHint().height() + 24);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        _list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // On a tall panel the list scrolls within itself and needs only this much to stay usable.
        // It also undoes the large minimum left by a short panel.
        _linesStack->setMinimumHeight(120);
        // Only just taller than a short column, the panel may still not hold its fixed parts
        // (a discount row, the pay buttons): it scrolls then, rather than hiding the pay button.
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void CartPanel::refresh()
{
    // Reached before bind through the opener setters, when there is nothing to show yet.
    if (!_cart || !_settings)
        return;
    CartPanelLinesModel::Flags flags;
    flags.allowCustomPrice = _settings->allowCustomPrice();
    flags.singleItemDiscountAllowed = _settings->singleItemDiscountAllowed();
    flags.scaleEnabled = _settings->scaleEnabled();
    flags.currencySymbol = _settings->currencySymbol();
    const QList<CartItem> lines = _cart->items();
    // When the model asks for it, the rows are laid at once and not later, because scrollTo and
    // applyFrameHeight below work from the new lines.
    if (_model->sync(lines, _cart->selectedItemIndex(), flags))
        _list->doItemsLayout();
    _linesStack->setCurrentWidget(lines.isEmpty() ? _empty : static_cast<QWidget*>(_list));
    // The cart may have no selected line, or an index outside the list; the list then stays where
    // it is.
    if (_cart->selectedItemIndex() >= 0 && _cart->selectedItemIndex() < lines.size())
        _list->scrollTo(_model->index(_cart->selectedItemIndex()));

    _customerBar->refresh(_cart->selectedCustomer(), _cart->selectedVehicle(), *_settings);
    _customerBar->setQuickButtonsEnabled(bool(_diversOpener), bool(_priceCheckOpener));
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int windowHeight = window() ? window()->height() : (screen ? screen->availableGeometry().height() : 900);
    // The height of the window counts here, with its own limit of 820 px, while applyFrameHeight
    // goes by the height of the panel.
    _totals->refresh(*_cart, *_settings, windowHeight < 820);

    const bool hasLines = !lines.isEmpty();
    const OrderTab& tab = _cart->activeTab();
    const QString symbol = _settings->currencySymbol();
    QString discountCaption = QStringLiteral("Remise");
    // If both were set, the percentage would be the one shown; with neither, the plain caption
    // stays.
    if (tab.globalDiscountPercent > 0)
        discountCaption = QStringLiteral("Remise (-%1)").arg(discountValueText(DiscountType::percentage, tab.globalDiscountPercent, symbol));
    else if (tab.globalDiscountAmount > 0)
        discountCaption = QStringLiteral("Remise (-%1)").arg(discountValueText(DiscountType::amount, tab.globalDiscountAmount, symbol));
    const bool global = tab.globalDiscountPercent > 0 || tab.globalDiscountAmount > 0;
    // The icon follows the type of discount on the tab, even while its value is zero.
    const QString icon = tab.globalDiscountType == DiscountType::amount ? QStringLiteral("sell") : QStringLiteral("percent");
    _discountButton->setText(iconBeforeWords(icon, discountCaption, QStringLiteral("  ")));
    const QColor red = AppTheme::accentRedOf(this);
    // Both cases set the whole style, since the button is reused: without the second, it would
    // stay red after the discount is removed.
    if (global)
        styleButton(_discountButton, withAlpha(red, 0.10), red, 48, withAlpha(red, 0.6), true);
    else
        styleButton(_discountButton, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    styleButton(_voidButton, AppTheme::cardOf(this), red, 48, AppTheme::borderOf(this), true);
    // Parking, discounting and voiding need at least one line. Resuming does not, so an empty cart
    // can still take up a parked order.
    _parkButton->setEnabled(hasLines);
    _discountButton->setEnabled(hasLines);
    _voidButton->setEnabled(hasLines);
    _resumeButton->setEnabled(bool(_onShowParkedOrders));

    const QString payText = hasLines ? iconBeforeWords(QStringLiteral("payments"), QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(_cart->totalTtc()), QStringLiteral("  "))
                                     : iconBeforeWords(QStringLiteral("payments"), QStringLiteral("Encaisser"), QStringLiteral("  "));
    _payButton->setText(payText);
    _payButton->setEnabled(hasLines);
    QFont payFont = _payButton->font();
    // Starts again from the full size each time, so that a shorter amount gets its large type
    // back.
    payFont.setPixelSize(18);
    const int available = std::max(120, _payButton->width() - 24);
    // On a button 300 px wide the text may take 276. The size drops by one pixel until it fits and
    // stops at 11, even if the text is still too long.
    while (payFont.pixelSize() > 11 && QFontMetrics(payFont).horizontalAdvance(payText) > available)
        payFont.setPixelSize(payFont.pixelSize() - 1);
    _payButton->setFont(payFont);
    // Last, because the short layout adds up the heights of the rows that were just synced.
    applyFrameHeight();
}
