// The order panel's bottom block: the totals of the active check, the utility row, the
// held-course button and the kitchen and payment buttons; and the road to the payment dialog.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <cmath>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/layout_aligned_label.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/scan_phone_imei_dialog.h"

using namespace CartViews;

namespace {

// Builds the panel's bottom block and redraws it from the cart. buildBottom creates the widgets
// and wires their clicks, with a set of buttons for each kind of workspace and of check;
// refreshBottom then fills in amounts and decides which set is shown and what can be tapped, so
// buildBottom has to run first. The pay and settle buttons both lead to _handleCheckout, which
// puts running game time on the check, asks for missing phone numbers and opens the payment
// dialog. Where a question stays on screen in between, the code checks afterwards that the panel
// still exists and the same ticket is in front.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

QLabel* figuresLabel(QWidget* parent, const char* name, int px, bool bold)
{
    // The label starts without text, which refreshBottom sets at each redraw. The font is derived
    // from the label's own, so family and other attributes come from the application and size and
    // weight from the arguments.
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(figuresFont(label->font(), px, bold));
    // At the row's far end from its caption in either direction: a plain figure alone keeps to
    // its own right, under Arabic against the caption.
    alignAlongLayout(label, Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

QWidget* captionRow(QWidget* parent, QLabel* caption, QLabel* value)
{
    // Wrapped in a widget of its own so that refreshBottom can hide caption and figure together
    // with one setVisible. Adding the two labels to this layout also makes them children of the
    // row, whatever parent they were created with.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    // The stretch gives the figure all the width the caption leaves free; its trailing alignment
    // then puts the number at the far end of the row.
    layout->addWidget(value, 1);
    return row;
}

// One button of the utility row: an icon over a one-line caption, 48 high; faded and disabled
// without an action.
QToolButton* utilityButton(QWidget* parent, const QString& icon, const QString& caption, const char* name, bool destructive = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumHeight(52);
    // With the width ignored, the caption's length has no say in the layout: buttons added with
    // equal stretch come out equally wide, and a long caption cannot push the panel wider.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    // The colours are read from the theme once and written into the style sheet as fixed values.
    // refreshBottom only enables, disables, shows or hides these buttons and does not dress them
    // again.
    const QColor ink = destructive ? rgb(OrderPanelStyle::red) : AppTheme::textOf(parent);
    button->setIcon(glyphIcon(icon, ink, 20));
    button->setIconSize(QSize(20, 20));
    const QColor ground = destructive ? withAlpha(rgb(OrderPanelStyle::red), 0.08) : AppTheme::cardOf(parent);
    const QColor edge = destructive ? withAlpha(rgb(OrderPanelStyle::red), 0.4) : AppTheme::borderOf(parent);
    // A colour fixed in a style sheet would stay the same on a disabled button, so the disabled
    // state needs its own rule. It takes the ink at 0.35 and the ground at 0.6 of its own opacity:
    // an opaque ground goes to 0.6, one at 0.5 goes to 0.3.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 2px;"
                                         " font-size: 12px; font-weight: 600; }"
                                         "QToolButton:disabled { color: %4; background: %5; }"
                                         "QToolButton:focus { border: 2px solid %6; }")
                              .arg(colourText(ground), colourText(ink), colourText(edge), colourText(withAlpha(ink, 0.35)),
                                   colourText(withAlpha(ground, ground.alphaF() * 0.6)), colourText(AppTheme::accentBlueOf(parent))));
    return button;
}

} // namespace

QWidget* RestaurantOrderPanel::buildBottom()
{
    // The whole block is built here, including rows that will stay hidden for the present
    // settings, so that a change of workspace or payment mode needs a refresh and no rebuild. The
    // widgets belong to their Qt parents; the members are plain pointers for refreshBottom. The
    // caller gets the block back to put it in its own layout.
    _bottom = new QWidget(this);
    _bottom->setObjectName(QStringLiteral("orderPanelBottom"));
    auto* column = new QVBoxLayout(_bottom);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(6);
    const QColor muted = AppTheme::textMutedOf(this);

    // A local variable is enough for a caption that keeps its words. The VAT caption below is a
    // member because its text follows the rates of the lines on the check.
    auto* htCaption = new QLabel(QStringLiteral("Sous-total HT"), _bottom);
    htCaption->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    _htValue = figuresLabel(_bottom, "orderPanelTotalHt", 13, false);
    _htRow = captionRow(_bottom, htCaption, _htValue);
    column->addWidget(_htRow);
    _vatLabel = new QLabel(_bottom);
    _vatLabel->setObjectName(QStringLiteral("orderPanelVatLabel"));
    _vatLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    _vatValue = figuresLabel(_bottom, "orderPanelTotalVat", 13, false);
    _vatRow = captionRow(_bottom, _vatLabel, _vatValue);
    column->addWidget(_vatRow);

    const QColor red = rgb(OrderPanelStyle::red);
    _discountStrip = new QFrame(_bottom);
    _discountStrip->setObjectName(QStringLiteral("orderPanelDiscountStrip"));
    // The rule names the strip itself. Without the name, the ground and the border would also
    // apply to the caption, the figure and the cross inside it.
    _discountStrip->setStyleSheet(QStringLiteral("#orderPanelDiscountStrip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                      .arg(colourText(withAlpha(red, 0.08)), colourText(withAlpha(red, 0.3))));
    auto* strip = new QHBoxLayout(_discountStrip);
    strip->setContentsMargins(10, 2, 4, 2);
    // The caption is a flat button, not a label: a tap on it opens the same discount dialog as the
    // "Remise" button of the counter row, which is hidden when there is a floor plan.
    _discountCaption = new QPushButton(_discountStrip);
    _discountCaption->setObjectName(QStringLiteral("orderPanelDiscountCaption"));
    _discountCaption->setFlat(true);
    _discountCaption->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; font-weight: 600; }").arg(colourText(red)));
    useIconFallback(_discountCaption);
    connect(_discountCaption, &QPushButton::clicked, this, &RestaurantOrderPanel::_showGlobalDiscountDialog);
    strip->addWidget(_discountCaption, 1);
    _discountValue = figuresLabel(_discountStrip, "orderPanelDiscountTotal", 13, true);
    _discountValue->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(red)));
    strip->addWidget(_discountValue);
    auto* clear = new QPushButton(iconText(QStringLiteral("close")), _discountStrip);
    clear->setObjectName(QStringLiteral("orderPanelDiscountClear"));
    clear->setToolTip(QStringLiteral("Retirer la remise"));
    clear->setFont(iconFont(16));
    clear->setFixedSize(36, 36);
    styleButton(clear, withAlpha(red, 0.12), red, 36);
    connect(clear, &QPushButton::clicked, this, [this] {
        QPointer<RestaurantOrderPanel> self(this);
        // The ticket's id is noted before the question is asked, because the check in front may be
        // another one by the time it is answered.
        const QString ticket = _cart ? _cart->activeTab().id : QString();
        // The order of these tests matters. The question comes first, then whether the panel
        // survived it, and only then may the member _cart be read, as it belongs to the panel. The
        // ticket comparison comes last because it needs both. A refusal or a failed test leaves
        // the discount as it was.
        if (!ask(this, QStringLiteral("SUPPRESSION DE REMISE"), QStringLiteral("Autorisation requise pour retirer la remise du ticket."),
                 QStringLiteral("applyDiscount"))
            || !self || !_cart || !sameTicketAfterDialog(this, *_cart, ticket))
            return;
        _cart->removeGlobalDiscount();
    });
    strip->addWidget(clear);
    column->addWidget(_discountStrip);

    auto* partialCaption = new QLabel(QStringLiteral("Déjà encaissé (Partiel)"), _bottom);
    partialCaption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(rgb(OrderPanelStyle::green))));
    _partialValue = figuresLabel(_bottom, "orderPanelPartialPaid", 13, true);
    _partialValue->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(rgb(OrderPanelStyle::green))));
    _partialRow = captionRow(_bottom, partialCaption, _partialValue);
    column->addWidget(_partialRow);

    // Same approach as the discount strip: the sheet is tied to the object name so that the labels
    // inside the box get no border of their own.
    auto* totalBox = new QFrame(_bottom);
    totalBox->setObjectName(QStringLiteral("orderPanelTotalBox"));
    totalBox->setStyleSheet(QStringLiteral("#orderPanelTotalBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* totalRow = new QHBoxLayout(totalBox);
    totalRow->setContentsMargins(12, 6, 12, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    _totalCaption = new QLabel(totalBox);
    _totalCaption->setObjectName(QStringLiteral("orderPanelTotalCaption"));
    QFont bold = _totalCaption->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    _totalCaption->setFont(bold);
    texts->addWidget(_totalCaption);
    _countLabel = new QLabel(totalBox);
    _countLabel->setObjectName(QStringLiteral("orderPanelItemCount"));
    _countLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    texts->addWidget(_countLabel);
    alignAlongLayout(_totalCaption, Qt::AlignLeading | Qt::AlignVCenter);
    alignAlongLayout(_countLabel, Qt::AlignLeading | Qt::AlignVCenter);
    totalRow->addLayout(texts);
    _totalValue = figuresLabel(totalBox, "orderPanelAmountDue", 26, true);
    // The amount's natural width is kept out of the layout. refreshBottom reduces the font until
    // the figure fits the block; with a normal policy a long amount would first widen the block it
    // is measured against.
    _totalValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    totalRow->addWidget(_totalValue, 1);
    column->addWidget(totalBox);

    // The utility row: with a floor plan its first button leads back to the tables.
    _utilityFloorRow = new QWidget(_bottom);
    auto* floorRow = new QHBoxLayout(_utilityFloorRow);
    floorRow->setContentsMargins(0, 0, 0, 0);
    floorRow->setSpacing(6);
    QToolButton* salle = utilityButton(_utilityFloorRow, QStringLiteral("table_restaurant"), QStringLiteral("Salle"), "orderPanelUtilSalle");
    connect(salle, &QToolButton::clicked, this, [this] {
        playClick(this);
        // The callback may be unset, in which case the tap gives its click and nothing else.
        if (_onReturnToFloorPlan)
            _onReturnToFloorPlan();
    });
    QToolButton* preBill = utilityButton(_utilityFloorRow, QStringLiteral("receipt"), QStringLiteral("Addition"), "orderPanelUtilPreBill");
    connect(preBill, &QToolButton::clicked, this, &RestaurantOrderPanel::_handlePrintPreBill);
    QToolButton* more = utilityButton(_utilityFloorRow, QStringLiteral("menu"), QStringLiteral("Plus"), "orderPanelUtilMore");
    connect(more, &QToolButton::clicked, this, [this] {
        playClick(this);
        _showMoreOrderActionsDialog();
    });
    QToolButton* split = utilityButton(_utilityFloorRow, QStringLiteral("call_split"), QStringLiteral("Diviser"), "orderPanelUtilSplit");
    connect(split, &QToolButton::clicked, this, [this] {
        playClick(this);
        _showSplitBillDialog();
    });
    // The order of this list is the order on screen and also the index refreshBottom relies on: 1
    // is the split button and 2 the pre-bill. Moving an entry means changing the at() calls there
    // as well.
    _utilityFloor = {salle, split, preBill, more};
    for (QToolButton* button : _utilityFloor)
        floorRow->addWidget(button, 1);
    column->addWidget(_utilityFloorRow);

    _utilityCounterRow = new QWidget(_bottom);
    auto* counterRow = new QHBoxLayout(_utilityCounterRow);
    counterRow->setContentsMargins(0, 0, 0, 0);
    counterRow->setSpacing(6);
    QToolButton* park = utilityButton(_utilityCounterRow, QStringLiteral("pause_circle"), QStringLiteral("Attente"), "orderPanelUtilPark");
    connect(park, &QToolButton::clicked, this, [this] {
        playClick(this);
        if (!_cart)
            return;
        // The button has two uses. With lines on the check it parks them; on an empty check it
        // opens the list of parked orders, provided that callback is set. This is why
        // refreshBottom leaves it enabled on an empty check.
        if (!_cart->activeTab().items.isEmpty())
            _showParkDialog();
        else if (_onOpenParkedOrders)
            _onOpenParkedOrders();
    });
    QToolButton* discount = utilityButton(_utilityCounterRow, QStringLiteral("percent"), QStringLiteral("Remise"), "orderPanelUtilDiscount");
    connect(discount, &QToolButton::clicked, this, &RestaurantOrderPanel::_showGlobalDiscountDialog);
    QToolButton* voidOrder = utilityButton(_utilityCounterRow, QStringLiteral("delete"), QStringLiteral("Vider"), "orderPanelUtilVoid", true);
    connect(voidOrder, &QToolButton::clicked, this, &RestaurantOrderPanel::_handleVoidOrder);
    QToolButton* splitCounter = utilityButton(_utilityCounterRow, QStringLiteral("call_split"), QStringLiteral("Diviser"), "orderPanelUtilSplitCounter");
    connect(splitCounter, &QToolButton::clicked, this, [this] {
        playClick(this);
        _showSplitBillDialog();
    });
    // Again the list sets both the order on screen and the indexes used in refreshBottom: 0 split,
    // 1 discount, 3 void. Index 2, the parking button, is left out there on purpose of its second
    // use.
    _utilityCounter = {splitCounter, discount, park, voidOrder};
    for (QToolButton* button : _utilityCounter)
        counterRow->addWidget(button, 1);
    column->addWidget(_utilityCounterRow);

    const QColor violet = rgb(OrderPanelStyle::violet);
    _fireHeldButton = new QPushButton(_bottom);
    _fireHeldButton->setObjectName(QStringLiteral("orderPanelFireHeld"));
    _fireHeldButton->setIcon(glyphIcon(QStringLiteral("local_fire_department"), Qt::white, 20));
    styleButton(_fireHeldButton, violet, Qt::white, 46, std::nullopt, true);
    connect(_fireHeldButton, &QPushButton::clicked, this, &RestaurantOrderPanel::_handleFireHeldCourse);
    column->addWidget(_fireHeldButton);

    auto* primary = new QHBoxLayout;
    primary->setSpacing(8);
    _quickCashButton = new QPushButton(_bottom);
    _quickCashButton->setObjectName(QStringLiteral("orderPanelQuickCash"));
    _quickCashButton->setIcon(glyphIcon(QStringLiteral("bolt"), Qt::white, 22));
    styleButton(_quickCashButton, rgb(OrderPanelStyle::green), Qt::white, 60, std::nullopt, true);
    connect(_quickCashButton, &QPushButton::clicked, this, &RestaurantOrderPanel::_handleQuickBarCashCheckout);
    _payButton = new QPushButton(_bottom);
    _payButton->setObjectName(QStringLiteral("orderPanelPay"));
    styleButton(_payButton, rgb(OrderPanelStyle::blue), Qt::white, 60, std::nullopt, true);
    connect(_payButton, &QPushButton::clicked, this, &RestaurantOrderPanel::_handleCheckout);
    // The button gets no colours or icon here, since refreshBottom switches it between a "send"
    // and a "send again" look.
    _kitchenButton = new QPushButton(_bottom);
    _kitchenButton->setObjectName(QStringLiteral("orderPanelKitchen"));
    connect(_kitchenButton, &QPushButton::clicked, this, &RestaurantOrderPanel::_onTapKitchenCta);
    _settleButton = new QPushButton(_bottom);
    _settleButton->setObjectName(QStringLiteral("orderPanelSettle"));
    _settleButton->setIcon(glyphIcon(QStringLiteral("payments"), Qt::white, 22));
    styleButton(_settleButton, rgb(OrderPanelStyle::green), Qt::white, 60, std::nullopt, true);
    connect(_settleButton, &QPushButton::clicked, this, &RestaurantOrderPanel::_handleCheckout);
    // The texts of these buttons change with the amount due. With the width ignored, the stretch
    // factors alone decide the widths and the buttons do not shift when the total grows.
    for (QPushButton* button : {_quickCashButton, _payButton, _kitchenButton, _settleButton})
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // All four share one layout, but refreshBottom shows them in pairs: kitchen with settle, or
    // quick cash with pay. Hidden widgets take no room, so each pair divides the row into 11
    // shares, 6 of them for the green cash or settle button. With 338 pixels and the gap of 8,
    // that makes 180 and 150.
    primary->addWidget(_kitchenButton, 5);
    primary->addWidget(_settleButton, 6);
    primary->addWidget(_quickCashButton, 6);
    primary->addWidget(_payButton, 5);
    column->addLayout(primary);
    return _bottom;
}

void RestaurantOrderPanel::refreshBottom(const OrderTab& tab)
{
    // Cart and settings are dereferenced without a test, so the caller must have both. The tab
    // passed in has to be the active one: the lines and the table are read from it, while the
    // totals come from the cart.
    CartProvider& cart = *_cart;
    const SettingsProvider& s = *_settings;
    const bool empty = tab.items.isEmpty();
    const bool hasTable = tab.isTableOrder();
    // A table's check with no line yet but its running game is the game's bill: it is paid like
    // any check, the game's time put on it as the payment starts.
    std::optional<BilliardSession> game;
    // A game is looked up only when it can change the answer, as a check with lines can be paid
    // anyway. Reading the table's id relies on isTableOrder() being true only when one is set.
    if (empty && hasTable && _billiard && s.billiardAddonEnabled())
        game = _billiard->sessionForTable(*tab.tableId);
    // An empty check at a table with an open game is payable; an empty counter check is not.
    // _handleCheckout has to agree with this, and does so by adding the game's time before it
    // tests for an empty check.
    const bool payable = !empty || (game && game->isOpen());
    const bool showVat = !s.isVatDisabled() && !cart.isVatExempt();
    _htRow->setVisible(showVat);
    _vatRow->setVisible(showVat);
    if (showVat) {
        _htValue->setText(AppTheme::formatCurrency(cart.totalHt()));
        // One rate goes in for each line, repeats included. On an empty check the list is empty
        // and the default rate is all the label has to go by.
        QList<double> rates;
        for (const CartItem& line : tab.items)
            rates << line.product.vatRate;
        _vatLabel->setText(CartPanel::formatVatLabel(rates, s.defaultVatRate()));
        _vatValue->setText(AppTheme::formatCurrency(cart.shownVat()));
    }
    // A comped line already reads "Offert" on its row, and the strip's cross cannot take it back:
    // counted here too, a free main course would read as a removable discount bigger than the bill.
    const double discount = cart.totalDiscount() - cart.compDiscount();
    // The amounts are floating-point, so a remainder of up to half a hundredth counts as nothing.
    // With 65 of discounts of which 50 are comped, the strip shows 15; with 50 and 50 it is
    // hidden.
    _discountStrip->setVisible(discount > 0.005);
    if (discount > 0.005) {
        // The percentage is rounded to a whole number for display, halves going up: 12.5 reads
        // "Remise (-13%)". The amount beside it is not affected. Without a percentage on the whole
        // check, the caption stays general.
        _discountCaption->setText(iconBeforeWords(QStringLiteral("local_offer"),
                                  tab.globalDiscountPercent > 0
                                      ? QStringLiteral("Remise (-") + QString::number(qint64(std::llround(tab.globalDiscountPercent))) + QStringLiteral("%)")
                                      : QStringLiteral("Remise appliquée")));
        _discountValue->setText(u'-' + AppTheme::formatCurrency(discount));
    }
    const bool partlyPaid = tab.paidPartialAmount > 0.005;
    _partialRow->setVisible(partlyPaid);
    if (partlyPaid)
        _partialValue->setText(u'-' + AppTheme::formatCurrency(tab.paidPartialAmount));
    // Only the words change here. The figure below is the amount due in both cases, so the caption
    // has to tell the cashier that part of the bill has already been taken.
    _totalCaption->setText(partlyPaid ? QStringLiteral("Reste à payer") : QStringLiteral("Total TTC"));
    const qint64 n = cart.itemCount();
    // French uses the singular for zero as well as one: "0 article", "1 article", "2 articles".
    _countLabel->setText(QString::number(n) + (n >= 2 ? QStringLiteral(" articles") : QStringLiteral(" article")));
    const QString due = AppTheme::formatCurrency(cart.amountDueTtc());
    _totalValue->setText(due);
    // Shrunk to fit rather than cut.
    QFont f = figuresFont(_totalValue->font(), 26, true);
    // A block 400 wide leaves 250 for the figure, and the floor of 80 serves a block that is still
    // very narrow, for instance before its first layout. The search starts again from 26 at each
    // refresh, so the figure grows back after a long amount, and it stops at 13 even if the text
    // is still too wide.
    const int available = std::max(80, _bottom->width() - 150);
    while (f.pixelSize() > 13 && QFontMetrics(f).horizontalAdvance(due) > available)
        f.setPixelSize(f.pixelSize() - 1);
    _totalValue->setFont(f);

    const bool floorPlan = s.hasFloorPlanWorkspace();
    _utilityFloorRow->setVisible(floorPlan);
    _utilityCounterRow->setVisible(!floorPlan);
    // Splitting, printing the bill, discounting and voiding need lines to work on. The way back to
    // the tables, the further actions and the parking button remain available on an empty check.
    _utilityFloor.at(1)->setEnabled(!empty);
    _utilityFloor.at(2)->setEnabled(!empty);
    _utilityCounter.at(0)->setEnabled(!empty);
    _utilityCounter.at(1)->setEnabled(!empty);
    _utilityCounter.at(3)->setEnabled(!empty);

    const qint64 held = cart.heldItemsCount();
    // Both conditions are needed: with the setting off, held lines show no button. While
    // _kitchenBusy is set the button stays in view but cannot be tapped a second time.
    _fireHeldButton->setVisible(s.enableCourseHoldAndFire() && held > 0);
    _fireHeldButton->setText(QStringLiteral("Réclamer la suite (") + QString::number(held) + u')');
    _fireHeldButton->setEnabled(!_kitchenBusy);

    // A counter check gets the quick cash and pay pair in every mode. A table check gets it only
    // in quick cash mode, and otherwise the kitchen and settle pair.
    const bool quickBar = s.quickBarCashMode() || !hasTable;
    _quickCashButton->setVisible(quickBar);
    _payButton->setVisible(quickBar);
    _kitchenButton->setVisible(!quickBar);
    _settleButton->setVisible(!quickBar);
    if (quickBar) {
        // No amount is shown on an empty check, even a payable one: the time of a running game
        // becomes a line only when the payment starts.
        _quickCashButton->setText(empty ? QStringLiteral("Espèces 1-Clic") : QStringLiteral("Espèces 1-Clic\n") + due);
        _quickCashButton->setIcon(glyphIcon(_quickCashBusy ? QStringLiteral("sync") : QStringLiteral("bolt"), Qt::white, 22));
        const bool quickCashReady = payable && !_quickCashBusy;
        // Disabled under the cashier's finger, the button would pass its focus on to the next
        // field, the product search, whose keyboard would cover the screen after every sale.
        if (!quickCashReady && _quickCashButton->hasFocus())
            setFocus(Qt::OtherFocusReason);
        _quickCashButton->setEnabled(quickCashReady);
        // This choice affects the words and the icon alone; the tap goes to _handleCheckout either
        // way.
        const bool payFirst = s.payFirstFastFoodMode() && !hasTable;
        // A single ampersand in a button's text would mark a keyboard shortcut and disappear;
        // doubled, it shows as one.
        _payButton->setText(payFirst ? QStringLiteral("Encaisser && Cuisine") : QStringLiteral("Payer / Carte"));
        _payButton->setIcon(glyphIcon(payFirst ? QStringLiteral("payments") : QStringLiteral("credit_card"), Qt::white, 22));
        _payButton->setEnabled(payable);
    } else {
        const qint64 unsent = cart.unsentKitchenCount();
        // Three cases meet here. Three unsent items give "Envoyer Cuisine" with "3 à envoyer"
        // below; an empty check gives the same amber button without a count, disabled; and a check
        // whose lines have all gone out falls to the branch below, which offers to send again.
        if (unsent > 0 || empty) {
            _kitchenButton->setText(unsent > 0 ? QStringLiteral("Envoyer Cuisine\n") + QString::number(unsent) + QStringLiteral(" à envoyer")
                                               : QStringLiteral("Envoyer Cuisine"));
            _kitchenButton->setIcon(glyphIcon(QStringLiteral("soup_kitchen"), Qt::white, 22));
            // The style is set at each refresh because the same button may have worn the other
            // look a moment ago.
            styleButton(_kitchenButton, rgb(OrderPanelStyle::amber), Qt::white, 60, std::nullopt, true);
            _kitchenButton->setEnabled(!empty && !_kitchenBusy);
        } else {
            _kitchenButton->setText(QStringLiteral("Renvoyer Cuisine"));
            _kitchenButton->setIcon(glyphIcon(QStringLiteral("replay"), rgb(OrderPanelStyle::blue), 22));
            styleButton(_kitchenButton, AppTheme::surfaceOf(this), rgb(OrderPanelStyle::blue), 60, rgb(OrderPanelStyle::blue), true);
            _kitchenButton->setEnabled(!_kitchenBusy);
        }
        _settleButton->setText(empty ? QStringLiteral("Encaisser") : QStringLiteral("Encaisser\n") + due);
        _settleButton->setEnabled(payable);
    }
}

void RestaurantOrderPanel::_handleCheckout()
{
    // Reached from the pay and settle buttons and also from the game's session dialog, so it makes
    // its own checks and does not count on a button having been enabled.
    RootHolders* h = RootHolders::of(this);
    if (!_cart || !h)
        return;
    // This must come before the test for an empty check: a table with nothing but a running game
    // has no line until now and would otherwise be turned away.
    putBilliardTimeOnActiveCheck(*h);
    if (_cart->items().isEmpty())
        return;
    QPointer<RestaurantOrderPanel> self(this);
    // The payment takes the active ticket: one put in front during the numbers' questions
    // (another station's merge, a check paid elsewhere) would be paid with its phones unasked.
    const QString ticket = _cart->activeTab().id;
    // These are the phones on the check still lacking their number. When there are none, the list
    // is skipped and the payment opens directly.
    const QList<CartItem> pending = _cart->pendingPhoneItemsWithoutImei();
    // The tests run from left to right: the list is shown, then the panel's survival is checked,
    // and only after that are the cart and the ticket looked at. Closing the list without
    // completing it stops the payment.
    if (!pending.isEmpty()
        && (!ScanPhoneImeiDialog::showList(this, *_cart, pending) || !self || !_cart || !sameTicketAfterDialog(this, *_cart, ticket)))
        return;
    if (!self || !stillShown())
        return;
    PaymentDialog::openFor(this);
}
