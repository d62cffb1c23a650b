// The split bill's frame: figures, header, tabs, method row, footer and the recording of a part.

#include "views/restaurant/split_bill_dialog.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/utils/exception_text.h"
#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/tpe_service.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "utils/rounding.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/tpe_wait_dialog.h"

using namespace CartViews;

namespace {

// Slack for quantities held as doubles: without it a sum ending at 2,0000001 would count as three
// units, and 0,9999999 of a line of 1 would not count as the whole line.
constexpr double kTiny = 0.000001;

// fromRgba keeps the alpha byte of the constant, which the plain QColor constructor taking a QRgb
// ignores.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Treats an absent text and one made only of spaces alike, so a caller can fall through to its
// next choice; what it does return is trimmed.
std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

double readAmount(const QString& text)
{
    bool ok = false;
    const double value = QString(text).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

QString SplitBillDialog::methodIcon(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::card:
        return QStringLiteral("credit_card");
    case PaymentMethodType::mealVoucher:
        return QStringLiteral("confirmation_number");
    default:
        return QStringLiteral("payments");
    }
}

SplitBillDialog::SplitBillDialog(const RestaurantTable& table, const QList<CartItem>& items, double totalAmount, PartPaid onPartPaid,
                                 CartProvider* cart, QWidget* parent)
    : PosDialogShell({QStringLiteral("Diviser l'addition — ") + tableLabel(table), QString(), QStringLiteral("call_split"),
                      rgb(OrderPanelStyle::blue), 900, 760, true},
                     parent)
    , _table(table)
    , _items(items)
    , _totalAmount(totalAmount)
    , _onPartPaid(std::move(onPartPaid))
    , _cart(cart)
    , _label(tableLabel(table))
{
    setObjectName(QStringLiteral("splitBillDialog"));
    setModal(true);
    // The size follows the parent's window, less a margin on both sides: a 1280 x 800 window gives
    // 1248 x 768, cut to 900 x 760, while one 500 wide takes the 8 margin and gives 484, which is
    // narrow. Both flags must be set before buildFrame, which chooses its layout from them.
    const QSize window = OrderPanelStyle::windowSizeOf(parent);
    const int margin = window.width() < 520 ? 8 : 16;
    const int width = std::clamp(window.width() - 2 * margin, 260, 900);
    const int height = std::clamp(window.height() - 2 * margin, 260, 760);
    setPreferredWidth(width);
    setMaximumHeight(height);
    _narrow = width < 500;
    _short = height < 460;
    // The order matters: _startUp fixes the check and the guest count, buildFrame creates the
    // widgets, and refresh at the end needs both. The change signals are connected after _startUp,
    // so what it does to the cart schedules no redraw.
    _startUp();
    buildFrame();
    if (CartProvider* c = _resolveCart())
        connect(c, &CartProvider::changed, this, [this] { _redraw.schedule(); });
    if (RootHolders* h = holders(parent))
        connect(&h->settings(), &SettingsProvider::changed, this, [this] { _redraw.schedule(); });
    refresh();
}

SplitBillDialog::~SplitBillDialog() = default;

QString SplitBillDialog::_formatQty(double quantity)
{
    return OrderPanelStyle::formatQty(quantity);
}

// Opens the split bill on the cart's active check and returns at once, since open() does not
// block. Returns null when the check has no articles. The dialog deletes itself on closing, so the
// caller must not keep the pointer beyond that.
SplitBillDialog* SplitBillDialog::openForActiveCheck(CartProvider& cart, RestaurantProvider* restaurant, QWidget* window)
{
    if (cart.activeTab().items.isEmpty())
        return nullptr;
    const OrderTab& tab = cart.activeTab();
    std::optional<RestaurantTable> table;
    if (tab.isTableOrder() && restaurant)
        table = restaurant->findTableById(*tab.tableId);
    if (!table) {
        // Kept in memory only, never saved: the split bill needs a table to label its parts.
        RestaurantTable counter;
        // A table order keeps its real table id even when the lookup failed, so _startUp can still
        // match it to its tab; only a counter order gets the temporary id, which _startUp and
        // tableLabel treat apart.
        counter.id = tab.isTableOrder() ? *tab.tableId : QStringLiteral("temp_counter");
        counter.floorId = QStringLiteral("0");
        // The first non-empty name wins: table name, then call number, then the counter's. Absent
        // and empty are tested alike, so the optional is only dereferenced when it holds text.
        counter.name = !tab.tableName.value_or(QString()).isEmpty() ? *tab.tableName
                       : !tab.callNumber.value_or(QString()).isEmpty() ? *tab.callNumber
                                                           : QStringLiteral("Comptoir");
        counter.seats = tab.guestCount;
        counter.status = TableStatus::free;
        counter.totalAmount = 0;
        counter.guestCount = 0;
        table = counter;
    }
    // The amount and lines given here are opening values: while the cart exists, refresh replaces
    // them with those of the tab. The callback is left empty, which _executePartialPayment tests
    // for.
    auto* dialog = new SplitBillDialog(*table, tab.items, cart.amountDueTtc(), {}, &cart, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// A table named 5 reads "Table 5"; the temporary counter shows its name alone, as it may be a call
// number or the counter itself.
QString SplitBillDialog::tableLabel(const RestaurantTable& table)
{
    return table.id == u"temp_counter" ? table.name : QStringLiteral("Table ") + table.name;
}

// Codes handed to the onPartPaid callback, distinct from the labels shown on screen. The switch
// has no default, so a compiler can warn of a method left out; a value outside the enum falls back
// to cash.
QString SplitBillDialog::methodCode(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::cash:
        return QStringLiteral("ESPECES");
    case PaymentMethodType::card:
        return QStringLiteral("CARTE");
    case PaymentMethodType::split:
        return QStringLiteral("MIXTE");
    case PaymentMethodType::credit:
        return QStringLiteral("CREDIT");
    case PaymentMethodType::mealVoucher:
        return QStringLiteral("TICKET_RESTO");
    case PaymentMethodType::check:
        return QStringLiteral("CHEQUE");
    case PaymentMethodType::transfer:
        return QStringLiteral("VIREMENT");
    case PaymentMethodType::mobilePay:
        return QStringLiteral("MOBILE_PAY");
    case PaymentMethodType::voucher:
        return QStringLiteral("BON_AVOIR");
    }
    return QStringLiteral("ESPECES");
}

// Works from its arguments alone, so it can be called without a dialog. The figures of the
// by-article and equal tabs are both computed whichever tab is shown: first what the selection
// costs and charges, then the equal share, how many shares the money already paid covers, and what
// the next one charges.
SplitBillDialog::Figures SplitBillDialog::figuresFor(const QList<CartItem>& lines, double total, double paidSoFar, double remaining,
                                                     const Selection& selection, int guestCount,
                                                     const std::function<double(double)>& chargeOnArticles)
{
    Figures f;
    f.lines = lines;
    f.total = total;
    f.paidSoFar = paidSoFar;
    f.remaining = remaining;
    int wholeLines = 0;
    for (const auto& [index, quantity] : selection) {
        // Written as a negated comparison so that a NaN quantity is skipped as well as zero and
        // negative ones.
        if (index < 0 || index >= lines.size() || !(quantity > 0))
            continue;
        const CartItem& line = lines.at(index);
        // The line may have shrunk on the check since it was selected; the part cannot take more
        // than it still holds.
        const double q = std::clamp(quantity, 0.0, line.quantity);
        f.selectedTotal += q * line.unitPriceDiscountedTtc();
        // A fraction counts as one unit: 1,5 gives 2, while 2 stays 2.
        f.selectedUnits += int(std::ceil(q - kTiny));
        if (q >= line.quantity - kTiny)
            ++wholeLines;
    }
    // What the part charges: never more than is still owed (amount parts may have been paid
    // before), and, when it takes every line left, exactly that, its delivery fee and service
    // charge with it. Any other part takes the service charge on its own articles: the check's
    // charge falls with the articles that leave it, and would otherwise be charged to nobody.
    if (f.selectedTotal > 0.005) {
        // Two lines of 20,00 with a 10 % service charge and 44,00 owed: one line charges 22,00,
        // both charge the 44,00 owed. If amount parts had already brought the balance down to
        // 15,00, the single line would charge 15,00.
        const double charged = f.selectedTotal + (chargeOnArticles ? chargeOnArticles(f.selectedTotal) : 0.0);
        f.selectedCharge = !lines.isEmpty() && wholeLines == lines.size() ? std::max(0.0, remaining)
                                                                           : std::min(charged, std::max(0.0, remaining));
    }
    // An equal split has at least two shares and at most twenty, whatever count is passed in.
    const int count = std::clamp(guestCount, 2, 20);
    f.share = total > 0 ? Rounding::roundTo(total / count, 2) : 0.0;
    // Shares paid are deduced from the money received, not counted one by one. For 100,00 in three
    // the share is 33,33: 66,67 received gives 2, and a free payment of 40,00 gives 1. The
    // half-cent test avoids dividing by zero on an empty bill.
    f.sharesPaid = f.share > 0.005 ? std::clamp(int(std::floor(paidSoFar / f.share + kTiny)), 0, count) : 0;
    // Held at 1 or more, so that the division below is possible even when the amount received
    // covers the full count.
    const int sharesLeft = std::clamp(count - f.sharesPaid, 1, 20);
    // Numbered from 1, and stays on the last share once all are covered.
    f.currentShare = std::clamp(f.sharesPaid + 1, 1, count);
    // What is left is spread again over the shares left, which absorbs rounding and free payments:
    // after 40,00 on 100,00 in three, 60,00 over two shares gives 30,00. The last share takes the
    // whole remainder. So does a remainder within three cents of a full share: 33,35 against 33,33
    // is charged at once instead of being cut in two.
    if (remaining <= 0.01)
        f.shareAmount = 0;
    else if (sharesLeft > 1 && remaining > f.share + 0.03)
        f.shareAmount = Rounding::roundTo(remaining / sharesLeft, 2);
    else
        f.shareAmount = remaining;
    return f;
}

// Amount for row k of the equal split, counted from 1. The row to pay next shows what will really
// be charged, the last row balances the bill, and the others show the plain share. The guest count
// must be the one given to figuresFor, or sharesPaid would refer to another split.
double SplitBillDialog::guestRowAmount(int k, const Figures& f, int guestCount)
{
    if (k == f.sharesPaid + 1 && f.remaining > 0.01)
        return f.shareAmount;
    // The last share carries what the others leave of what remains: the current share and the
    // full ones between (the bill less full shares would read 33,34 beside a current 33,34 of
    // the 66,67 left of 100,00 in three, and forget an amount paid freely before).
    if (k == guestCount) {
        // On a settled bill the last row takes the rounding difference: 100,00 less two shares of
        // 33,33 leaves 33,34.
        if (f.remaining <= 0.01)
            return std::clamp(f.total - f.share * (guestCount - 1), 0.0, std::max(0.0, f.total));
        // Full shares strictly between the current row and the last: five guests with one share
        // paid gives 2, rows 3 and 4. For 100,00 in three with nothing paid it is 1, so the last
        // row reads 100,00 - 33,33 - 33,33 = 33,34.
        const int between = std::max(0, guestCount - f.sharesPaid - 2);
        return std::clamp(Rounding::cents(f.remaining - f.shareAmount - f.share * between), 0.0, std::max(0.0, f.remaining));
    }
    return f.share;
}

// May be null, so callers test it: refresh then keeps the opening figures and the primary button
// stays disabled.
CartProvider* SplitBillDialog::_resolveCart() const
{
    return _cart.data();
}

// Finds the check by the id noted in _startUp, not by which tab is active, so the figures stay on
// this bill when another comes to the front. Returns a copy that later cart changes do not touch,
// or nothing when the cart or the tab is gone.
std::optional<OrderTab> SplitBillDialog::_ownTab() const
{
    CartProvider* cart = _resolveCart();
    if (!cart)
        return std::nullopt;
    const int index = cart->indexOfTab(_tabId);
    if (index < 0)
        return std::nullopt;
    return cart->tabs().at(index);
}

// Brings the table's check to the front, adds any game time, and only then notes the tab id and
// guest count: noted earlier, the id could be that of the tab that was active before the switch.
void SplitBillDialog::_startUp()
{
    CartProvider* cart = _resolveCart();
    if (!cart)
        return;
    // The tab is switched only if the cart already holds one for this table. An empty id or the
    // temporary counter id keeps the active tab, which is the check being split.
    const QString tableId = _table.id;
    const std::optional<QString> activeTable = cart->activeTab().tableId;
    if (!tableId.isEmpty() && tableId != u"temp_counter" && activeTable.value_or(QString()) != tableId && cart->findTabForTable(tableId))
        cart->openOrSwitchToTableTab(_table);
    // A game still running on the table is part of its bill, whichever button pays it: its time
    // goes on the check before the shares are worked out from it.
    if (RootHolders* h = holders(parentWidget()); h && h->hasCart() && &h->cart() == cart)
        putBilliardTimeOnActiveCheck(*h);
    // From here on the dialog is tied to this id; payments compare it with the check in front
    // before charging.
    _tabId = cart->activeTab().id;
    // A count of 0 or 1 keeps the default split, as there is nothing to divide; a larger one is
    // capped at 20, the limit figuresFor applies too.
    if (cart->activeTab().guestCount > 1)
        _splitGuestCount = int(std::clamp<qint64>(cart->activeTab().guestCount, 2, 20));
}

// The height is adjusted on the first show only; hiding and showing the dialog again leaves its
// geometry alone.
void SplitBillDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    if (_started)
        return;
    _started = true;
    OrderPanelStyle::fillHeightCentred(this);
}

// The Escape key, the window's close request and the footer's close button all arrive here, and
// are ignored while a part is being recorded. A settled bill closes through done() instead.
void SplitBillDialog::reject()
{
    if (!_isProcessing)
        PosDialogShell::reject();
}

// The field belongs to a page built in buildFrame; before that an empty text is returned, which
// readAmount turns into 0.
QString SplitBillDialog::customAmountText() const
{
    return _customAmountController ? _customAmountController->text() : QString();
}

double SplitBillDialog::selectedQty(int index) const
{
    for (const auto& [i, q] : _selectedQtyByIndex)
        if (i == index)
            return q;
    return 0;
}

// Keeps the selection free of duplicates and of empty entries: an index appears once at most, and
// a quantity of zero, below zero or NaN removes it. No upper limit is applied here, since
// figuresFor and _submitSelectedItems cut it to the line's quantity. Nothing is redrawn; a refresh
// is needed for the figures to follow.
void SplitBillDialog::setSelectedQty(int index, double quantity)
{
    const auto it = std::find_if(_selectedQtyByIndex.begin(), _selectedQtyByIndex.end(), [index](const auto& e) { return e.first == index; });
    if (!(quantity > kTiny)) {
        if (it != _selectedQtyByIndex.end())
            _selectedQtyByIndex.erase(it);
        return;
    }
    if (it != _selectedQtyByIndex.end())
        it->second = quantity;
    else
        _selectedQtyByIndex.emplace_back(index, quantity);
}

// For example "Part 2/3 — Table 5"; used as the label of the sale recorded for an equal share.
QString SplitBillDialog::partLabel(int share) const
{
    return QStringLiteral("Part ") + QString::number(share) + u'/' + QString::number(_splitGuestCount) + QStringLiteral(" — ") + _label;
}

// Runs once, from the constructor. refreshFrame uses most of the widgets created here without a
// null test, so they must all exist before the first refresh.
void SplitBillDialog::buildFrame()
{
    const QColor text = AppTheme::textOf(this);
    const QColor card = AppTheme::cardOf(this);
    const QColor border = AppTheme::borderOf(this);

    _paidHeader = new QLabel(this);
    _paidHeader->setObjectName(QStringLiteral("splitHeaderPaid"));
    _paidHeader->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(rgb(OrderPanelStyle::green))));
    addHeaderAction(_paidHeader);
    // Looked up by object name in the shell, so it may be null; refreshFrame tests it before
    // disabling it during a payment.
    _closeCross = findChild<QToolButton*>(QStringLiteral("posDialogShellClose"));

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    const int margin = _narrow ? 8 : 14;
    column->setContentsMargins(margin, _short ? 6 : 10, margin, _short ? 4 : 8);
    column->setSpacing(_short ? 6 : 8);

    auto* tabRow = new QHBoxLayout();
    tabRow->setSpacing(6);
    const struct {
        const char* label;
        const char* icon;
        const char* name;
    } tabs[] = {{"Par article", "view_list", "splitTabItems"}, {"Parts égales", "group", "splitTabEqual"}, {"Montant libre", "dialpad", "splitTabCustom"}};
    // The index i is the tab number used throughout: the pages are added in the same order, and
    // the switches in refreshFrame and submitPrimary take 0 for articles, 1 for equal shares and 2
    // for a free amount. Reordering one means reordering them all.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(body);
        button->setObjectName(QString::fromLatin1(tabs[i].name));
        button->setText(QString::fromUtf8(tabs[i].label));
        // Kept on the button because refreshFrame redraws the glyph in the colour of the selected
        // or unselected state.
        button->setProperty("iconName", QString::fromLatin1(tabs[i].icon));
        button->setCheckable(true);
        button->setToolButtonStyle(_short ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(22, 22));
        button->setMinimumHeight(_short ? 44 : 62);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, i] {
            playClick(this);
            _onTabChanged(i);
        });
        _tabButtons << button;
        tabRow->addWidget(button, 1);
    }
    column->addLayout(tabRow);

    auto* methodRow = new QHBoxLayout();
    methodRow->setSpacing(6);
    _methodChips = {_buildMethodChip(PaymentMethodType::cash, QStringLiteral("splitMethodCash")),
                    _buildMethodChip(PaymentMethodType::card, QStringLiteral("splitMethodCard")),
                    _buildMethodChip(PaymentMethodType::mealVoucher, QStringLiteral("splitMethodVoucher"))};
    for (QPushButton* chip : _methodChips) {
        chip->setParent(body);
        methodRow->addWidget(chip, 1);
    }
    column->addLayout(methodRow);

    _pages = new QStackedWidget(body);
    _pages->setObjectName(QStringLiteral("splitPages"));
    // Same order as the tab buttons, as _tab is used directly as the page index.
    _pages->addWidget(_buildItemSplitTab());
    _pages->addWidget(_buildEqualSplitTab());
    _pages->addWidget(_buildCustomAmountTab());
    column->addWidget(_pages, 1);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(6);
    _remainingCaption = new QLabel(QStringLiteral("Reste à payer"), footer);
    _remainingCaption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    _remainingValue = new QLabel(footer);
    _remainingValue->setObjectName(QStringLiteral("splitRemaining"));
    _remainingValue->setFont(figuresFont(_remainingValue->font(), _narrow ? 20 : 24, true));
    // Ignoring the width hint stops a long amount from widening the footer; refreshFrame shrinks
    // the font to the room the layout gives instead.
    _remainingValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _remainingValue->setMinimumWidth(60);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("splitClose"));
    // Otherwise Enter could trigger this button when it has the focus, instead of the payment
    // button.
    close->setAutoDefault(false);
    styleButton(close, card, text, _short ? 46 : 50, border);
    connect(close, &QPushButton::clicked, this, &SplitBillDialog::reject);
    _primary = new QPushButton(footer);
    _primary->setObjectName(QStringLiteral("splitPrimary"));
    _primary->setDefault(true);
    connect(_primary, &QPushButton::clicked, this, &SplitBillDialog::submitPrimary);
    // A narrow window puts the remaining amount on a line of its own above the buttons; a wide one
    // keeps everything on one row.
    if (_narrow) {
        auto* remainingBox = new QHBoxLayout();
        remainingBox->setSpacing(8);
        remainingBox->addWidget(_remainingCaption);
        remainingBox->addWidget(_remainingValue, 1);
        _remainingValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        footerColumn->addLayout(remainingBox);
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(8);
        buttons->addWidget(close);
        buttons->addWidget(_primary, 1);
        footerColumn->addLayout(buttons);
    } else {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        texts->addWidget(_remainingCaption);
        texts->addWidget(_remainingValue);
        row->addLayout(texts, 1);
        close->setMinimumWidth(120);
        row->addWidget(close);
        _primary->setMinimumWidth(200);
        _primary->setMaximumWidth(380);
        _primary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(_primary, 2);
        footerColumn->addLayout(row);
    }
    setFooter(footer);
    _closeFooter = close;
}

// Recomputes the figures from the cart's current state, then redraws the frame and the pages. Cart
// and settings changes, tab changes and payments all end here, so the widgets never work out
// amounts from older lines.
void SplitBillDialog::refresh()
{
    CartProvider* cart = _resolveCart();
    QList<CartItem> lines = _items;
    double total = _totalAmount;
    double paid = 0;
    double remaining = _totalAmount;
    std::function<double(double)> chargeOnArticles;
    if (cart) {
        // Once the check is gone (settled here or elsewhere) nothing is left to pay on it.
        const std::optional<OrderTab> tab = _ownTab();
        const CartSettings s = cart->settings();
        lines = tab ? tab->items : QList<CartItem>();
        total = tab ? tab->totalTtc(s) : 0.0;
        paid = tab ? tab->paidPartialAmount : 0.0;
        remaining = tab ? tab->remainingBalanceTtc(s) : 0.0;
        // Captures copies of the tab and settings, so the function does not depend on the cart's
        // own list staying unchanged.
        if (tab)
            chargeOnArticles = [tab = *tab, s](double articles) { return tab.serviceChargeAmountForItems(s, articles); };
    }
    const int count = int(lines.size());
    // Selections are held by line position. When lines have left the check, positions past the end
    // are dropped before the figures are computed: with two lines left, an entry for index 2 goes.
    std::erase_if(_selectedQtyByIndex, [count](const auto& entry) { return entry.first >= count; });
    _figures = figuresFor(lines, total, paid, remaining, _selectedQtyByIndex, _splitGuestCount, chargeOnArticles);
    refreshFrame();
    refreshMethodChips();
    refreshItemTab();
    refreshEqualTab();
    refreshCustomTab();
}

void SplitBillDialog::refreshFrame()
{
    const Figures& f = _figures;
    // The shell was created with an empty subtitle, so it is made visible here once it has a text.
    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))) {
        subtitle->setText(QStringLiteral("Total : ") + AppTheme::formatCurrency(f.total));
        subtitle->setVisible(true);
    }
    _paidHeader->setText(QStringLiteral("Encaissé : ") + AppTheme::formatCurrency(f.paidSoFar));
    _paidHeader->setVisible(f.paidSoFar > 0.005);

    const QColor blue = rgb(OrderPanelStyle::blue);
    for (int i = 0; i < _tabButtons.size(); ++i) {
        QToolButton* button = _tabButtons.at(i);
        const bool selected = i == _tab;
        const QColor ink = selected ? blue : AppTheme::textMutedOf(this);
        button->setChecked(selected);
        // A short window shows the tabs as text only, so no glyph is drawn for them.
        if (!_short)
            button->setIcon(glyphIcon(button->property("iconName").toString(), ink, 22));
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px;"
                                             " font-weight: %5; padding: 4px; }"
                                             "QToolButton:focus { border: 2px solid %6; }")
                                  .arg(colourText(selected ? withAlpha(blue, 0.10) : AppTheme::cardOf(this)), colourText(ink),
                                       selected ? QStringLiteral("2") : QStringLiteral("1"),
                                       colourText(selected ? blue : AppTheme::borderOf(this)), selected ? QStringLiteral("700") : QStringLiteral("500"),
                                       colourText(AppTheme::accentBlueOf(this))));
    }
    _pages->setCurrentIndex(_tab);

    // One cent or less counts as settled, the same tolerance as in figuresFor and at the end of a
    // payment.
    const bool owed = f.remaining > 0.01;
    _remainingValue->setText(AppTheme::formatCurrency(f.remaining));
    _remainingValue->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(rgb(owed ? OrderPanelStyle::amber : OrderPanelStyle::green))));
    // Shrunk to fit rather than cut.
    QFont font = figuresFont(_remainingValue->font(), _narrow ? 20 : 24, true);
    const int room = std::max(60, _remainingValue->width());
    // Starts again from the full size on each refresh, so the amount grows back when it gets
    // shorter, and stops at 13 pixels even if it is still too wide.
    while (font.pixelSize() > 13 && QFontMetrics(font).horizontalAdvance(_remainingValue->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    _remainingValue->setFont(font);

    if (_closeCross)
        _closeCross->setEnabled(!_isProcessing);
    _closeFooter->setEnabled(!_isProcessing);

    const bool hasCart = _resolveCart() != nullptr;
    QString label;
    bool enabled = false;
    switch (_tab) {
    // The button shows selectedCharge, not the sum of the articles: it includes the service charge
    // and is capped at what is owed.
    case 0:
        label = f.selectedCharge > 0.005 ? QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(f.selectedCharge) : QStringLiteral("Encaisser");
        enabled = hasCart && f.selectedCharge > 0.005;
        break;
    case 1:
        label = f.shareAmount > 0.005 ? QStringLiteral("Encaisser Part ") + QString::number(f.currentShare) + u'/' + QString::number(_splitGuestCount)
                                            + QStringLiteral(" · ") + AppTheme::formatCurrency(f.shareAmount)
                                      : QStringLiteral("Addition soldée");
        enabled = hasCart && f.remaining > 0.01 && f.shareAmount > 0.005;
        break;
    // An amount above the balance leaves the button enabled on purpose of the later check:
    // _submitCustomAmount refuses it with a message that gives the balance.
    default: {
        const double amount = readAmount(customAmountText());
        label = amount > 0.005 ? QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(amount) : QStringLiteral("Encaisser");
        enabled = hasCart && f.remaining > 0.01 && amount > 0.005;
        break;
    }
    }
    _primary->setText(_isProcessing ? QStringLiteral("Encaissement…") : label);
    _primary->setIcon(glyphIcon(_isProcessing ? QStringLiteral("sync") : methodIcon(_selectedMethod), Qt::white, 22));
    _primary->setIconSize(QSize(22, 22));
    // submitPrimary also reads this state, so the conditions set above decide whether a payment
    // may start, however it is triggered.
    _primary->setEnabled(!_isProcessing && enabled);
    const int height = _short ? 46 : _narrow ? 50 : _tab == 1 ? 60 : 58;
    styleButton(_primary, rgb(OrderPanelStyle::green), Qt::white, height, std::nullopt, true);
    _primary->setFixedHeight(height);
}

void SplitBillDialog::_onTabChanged(int tab)
{
    // Clamped because the value serves as the page index and selects the case in the switches.
    _tab = std::clamp(tab, 0, 2);
    refresh();
    // Enter pays from the tab shown: the focus leaves the tab button for the tab's content.
    _primary->setDefault(true);
}

// Ignored while a part is being recorded, so the method shown stays the one being charged. The
// choice is kept for the following parts.
void SplitBillDialog::selectMethod(PaymentMethodType method)
{
    if (_isProcessing)
        return;
    playClick(this);
    _selectedMethod = method;
    _redraw.schedule();
}

// Starts the payment for the tab shown, with the figures the operator has on screen. The disabled
// button is checked as well as the processing flag, so a direct call cannot pass where a click
// would not.
void SplitBillDialog::submitPrimary()
{
    CartProvider* cart = _resolveCart();
    if (_isProcessing || !cart || !_primary->isEnabled())
        return;
    // Taken as a copy, because recording the part calls refresh, which replaces _figures.
    const Figures f = _figures;
    switch (_tab) {
    case 0:
        _submitSelectedItems();
        break;
    case 1:
        _executePartialPayment(_selectedMethod, partLabel(f.currentShare), std::clamp(f.shareAmount, 0.0, std::max(0.0, f.remaining)));
        break;
    default:
        _submitCustomAmount(f.remaining);
        break;
    }
}

// Turns the selection into two views of the same part: the lines to put on the sale, cut to the
// quantity paid, and the quantity to take off each position of the check. With 2 selected out of 3
// coffees on the first line, the sale line has quantity 2 and the map holds 0 → 2.
void SplitBillDialog::_submitSelectedItems()
{
    const Figures f = _figures;
    QHash<int, double> toRemove;
    QList<CartItem> paid;
    for (const auto& [index, quantity] : _selectedQtyByIndex) {
        if (index < 0 || index >= f.lines.size() || !(quantity > kTiny))
            continue;
        CartItem line = f.lines.at(index);
        const double q = std::clamp(quantity, 0.0, line.quantity);
        toRemove.insert(index, q);
        line.quantity = q;
        paid.append(line);
    }
    // The amount is the capped charge shown on the button, which can differ from the sum of the
    // lines. The true flag has the articles taken off the check; the two other tabs only pay an
    // amount and leave the lines there.
    _executePartialPayment(_selectedMethod, QStringLiteral("Part Articles — ") + _label, f.selectedCharge, paid, true, toRemove);
}

void SplitBillDialog::_submitCustomAmount(double remaining)
{
    const double amount = readAmount(customAmountText());
    if (amount <= 0.005) {
        showNotice(this, QStringLiteral("Veuillez saisir un montant valide supérieur à zéro."), NoticeTone::error, 4000);
        return;
    }
    // With 50,00 left, 50,02 is refused, while an excess of less than a cent is accepted and
    // brought back to 50,00 by the clamp below.
    if (amount > remaining + 0.01) {
        showNotice(this, QStringLiteral("Le montant saisi dépasse le reste à payer (") + AppTheme::formatCurrency(remaining) + QStringLiteral(")."),
                   NoticeTone::error, 4000);
        return;
    }
    _executePartialPayment(_selectedMethod, QStringLiteral("Règlement Partiel — ") + _label, std::clamp(amount, 0.0, remaining));
}

// In manual mode the terminal is not driven from here: the part counts as approved, without a
// code. Otherwise this waits for the terminal's answer, and a hidden dialog, an abandoned wait or
// a refusal returns an empty result, on which the caller records nothing.
SplitBillDialog::TpeAuthorization SplitBillDialog::_authorizeTpeIfRequired(double amount)
{
    const TpeMode mode = TpeService::instance().getTpeMode();
    if (mode == TpeMode::manual)
        return {true, std::nullopt};
    if (!isVisible())
        return {};
    const std::optional<TpeTransactionResult> result = TpeWaitDialog::awaitPartialPayment(this, mode, amount);
    if (!result || !result->approved)
        return {};
    // The authorization code is preferred, then the transaction reference; if both are blank the
    // payment is still approved, only without a number.
    return {true, nonBlank(result->authorizationCode) ? nonBlank(result->authorizationCode) : nonBlank(result->transactionReference)};
}

// Common path of the three tabs: check the ticket, authorize a card, record the sale, then do what
// follows from it (game, stock, receipt, drawer, callback) and close or stay open. The dialog,
// cart or parent may be destroyed while the terminal is awaited, hence the guarded pointers and
// local copies.
void SplitBillDialog::_executePartialPayment(PaymentMethodType method, const QString& label, double amount, const QList<CartItem>& paidItems,
                                             bool removePaidItemsFromTab, const std::optional<QHash<int, double>>& qtyToRemoveByIndex)
{
    QPointer<CartProvider> cart(_resolveCart());
    if (_isProcessing || amount <= 0.005 || !cart)
        return;
    // The part was worked out on this dialog's check; with another in front the cart would
    // charge that one.
    if (!sameTicketAfterDialog(this, *cart, _tabId))
        return;
    QPointer<SplitBillDialog> self(this);
    std::optional<QString> authCode;
    if (method == PaymentMethodType::card) {
        const TpeAuthorization auth = _authorizeTpeIfRequired(amount);
        // self is tested first: if the dialog was destroyed during the wait, even isVisible()
        // would touch freed memory.
        if (!self || !isVisible() || !auth.approved)
            return;
        authCode = auth.authCode;
        // Events ran during the wait, so the cart may be gone or another check in front; the
        // earlier test no longer holds and is made again.
        if (!cart || !sameTicketAfterDialog(this, *cart, _tabId))
            return;
    }
    // Set only after the terminal has answered. From here a second submit, a change of method and
    // closing are blocked, and refresh shows it on the button.
    _isProcessing = true;
    refresh();

    RootHolders* h = holders(this);
    QPointer<SettingsProvider> settings(h ? &h->settings() : nullptr);
    // The catalogue is optional: it is asked for only when the holders have one, and stays null
    // otherwise.
    const bool hasCatalog = h && h->hasCatalog();
    QPointer<CatalogProvider> catalog(hasCatalog ? &h->catalog() : nullptr);
    // The screen under the dialog carries the messages that outlive it.
    QPointer<QWidget> host(parentWidget() ? parentWidget()->window() : nullptr);
    // Copied to locals so that the steps after the sale can use them even if the dialog no longer
    // exists.
    const QString tabId = _tabId;
    const PartPaid onPartPaid = _onPartPaid;
    try {
        PartialSplitRequest request;
        request.paidItems = paidItems;
        request.method = method;
        request.qtyToRemoveByIndex = qtyToRemoveByIndex;
        request.removePaidItemsFromTab = removePaidItemsFromTab;
        request.label = label;
        request.amountPaid = amount;
        // The amount goes under the one heading that matches the method and the others stay 0; a
        // method outside these three is carried by amountPaid and partAmount alone.
        request.cardAmount = method == PaymentMethodType::card ? amount : 0.0;
        request.cashAmount = method == PaymentMethodType::cash ? amount : 0.0;
        request.mealVoucherAmount = method == PaymentMethodType::mealVoucher ? amount : 0.0;
        request.partAmount = amount;
        request.tpeAuthNumber = authCode;
        // Copied before the checkout, which may change or remove the tab; the table id is still
        // needed afterwards to end the game.
        const std::optional<OrderTab> paidTab = _ownTab();
        // The turning point: if this throws, control goes to the outer catch and none of the
        // following steps run. Once it returns, the part is recorded, so failures in the game and
        // stock steps are logged on their own and not reported as a failed payment.
        const SaleOrder sale = cart->completePartialSplitCheckout(request);

        // The part that holds the game's time pays the game: it ends there, at the amount put on
        // the check, as after a single payment; left open it would be charged again.
        if (h && paidTab && paidTab->isTableOrder() && holdsBilliardTime(sale.items)) {
            QStringList paidLines;
            for (const CartItem& line : sale.items)
                if (line.lineId)
                    paidLines << *line.lineId;
            try {
                h->billiard().markSessionBilledForTable(*paidTab->tableId, sale.localRef, paidLines);
            } catch (const std::exception& error) {
                kWarning("SplitBillDialog") << "game not billed after its part:" << exceptionText(error);
            }
        }

        // Lowered only once the sale stands: a refused write leaves the shown stock as it was.
        if (removePaidItemsFromTab && !paidItems.isEmpty() && catalog) {
            try {
                catalog->decrementStockForItems(paidItems);
            } catch (const std::exception& error) {
                kWarning("SplitBillDialog") << "catalogue stock not lowered:" << error.what();
            }
        }
        playSuccess(host ? host.data() : nullptr);
        if (settings) {
            // The drawer opens for cash only, and only when both settings allow it. With automatic
            // printing the order goes along with the receipt; without it the drawer is opened
            // directly, so it is asked for once.
            const bool kick = method == PaymentMethodType::cash && settings->cashDrawerEnabled() && settings->openDrawerOnCash();
            if (settings->autoPrintReceiptAfterSale()) {
                // The part is recorded whatever the printer answers.
                PrinterService::instance().printReceipt(sale, settings->printerWidth(), false, kick).onFailed([](const std::exception& error) {
                    kWarning("SplitBillDialog") << QStringLiteral("[SplitBillDialog] Receipt print error: ") + exceptionText(error);
                    return PrinterResult {};
                });
            } else if (kick) {
                PrinterService::instance().openCashDrawer();
            }
        }
        if (onPartPaid)
            onPartPaid(amount, methodCode(method));
        if (self && isVisible()) {
            // The positions belong to the lines before the part: kept, they could point at other
            // articles once some have left the check.
            _selectedQtyByIndex.clear();
            _customAmountController->clear();
            _customAmountFromPreset = false;
        }
        // Stays true when the cart or the tab is gone, as nothing is left to pay there. A tab that
        // remains is settled when it has no articles or owes one cent or less.
        bool settled = true;
        if (cart) {
            const int index = cart->indexOfTab(tabId);
            if (index >= 0) {
                const OrderTab tab = cart->tabs().at(index);
                settled = tab.items.isEmpty() || tab.remainingBalanceTtc(cart->settings()) <= 0.01;
            }
        }
        if (settled) {
            if (self && isVisible()) {
                // The flag is cleared before closing, and done() is used so that the opener gets
                // Accepted rather than the result of a cancel.
                _isProcessing = false;
                done(QDialog::Accepted);
            }
            if (host)
                showNotice(host, QStringLiteral("Addition soldée · ") + sale.localRef + QStringLiteral(" (") + AppTheme::formatCurrency(amount) + u')',
                           NoticeTone::success, 2000);
        } else {
            // The message goes on the dialog while it is still shown, otherwise on the window that
            // was under it.
            QWidget* where = self && isVisible() ? static_cast<QWidget*>(this) : host.data();
            if (where)
                showNotice(where,
                           QStringLiteral("Part encaissée · ") + sale.localRef + QStringLiteral(" (") + AppTheme::formatCurrency(amount)
                               + QStringLiteral(" • ") + paymentMethodLabel(method) + u')',
                           NoticeTone::success, 2000);
        }
    } catch (const std::exception& error) {
        // When the checkout itself failed, the selection and the typed amount are still in place,
        // so the operator can try again.
        playError(host ? host.data() : nullptr);
        if (self && isVisible())
            showNotice(this, QStringLiteral("Erreur lors de l'encaissement partiel : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
    }
    // Reached after success and failure alike: without clearing the flag, the dialog would refuse
    // both closing and the next part.
    if (self) {
        _isProcessing = false;
        // Only the by-item rows may be replaced here, and none of them started the part.
        if (isVisible())
            refresh();
    }
}
