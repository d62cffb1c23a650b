/*
 * Shows the ticket beside the payment panes and takes two kinds of input: redeeming loyalty points
 * and folding the list of lines. The constructor builds the lasting widgets with no text;
 * refresh() then fills them from the cart, the settings and the PaymentState, so it has to run
 * once before the column reads properly and again after a change. Clicks write nothing to the
 * widgets: they change the shared state through update(), whose changed() signal announces it. The
 * rows of the totals box are the exception to the lasting widgets, since refresh() deletes them
 * and has addRow() build new ones.
 */
#include "views/widgets/payment/payment_summary.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/money.h"
#include "utils/quantity_text.h"
#include "views/widgets/payment/fiscal_alerts.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/payment/tip_section.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/layout_aligned_label.h"

namespace {

// Loyalty points as the customer sees them: whole within 0.05, else one decimal with a comma.
QString formatPoints(double points)
{
    // The margin hides small rounding leftovers on both sides: 12.96 rounds to 13 at a distance of
    // 0.04 and gives "13", while 12.3 is 0.3 away from 12 and gives "12,3".
    const double whole = std::round(points);
    if (std::abs(points - whole) < 0.05)
        return QString::number(qint64(whole));
    // QString::number() writes a dot whatever the locale, so the replacement finds it on any
    // system.
    return QString::number(points, 'f', 1).replace(u'.', u',');
}

} // namespace

// Lays the sections out from top to bottom in the order they are added to the column. The widgets
// get a Qt parent, which deletes them, so the class needs no destructor; the model is held by
// reference and must outlive this widget.
PaymentSummary::PaymentSummary(PaymentModel& model, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("paymentSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* customerRow = new QHBoxLayout();
    _customer = PaymentUi::label(QString(), this, 14, true);
    _customer->setObjectName(QStringLiteral("summaryCustomer"));
    _customer->setWordWrap(false);
    customerRow->addWidget(_customer, 1);
    _pieces = PaymentUi::label(QString(), this, 12, true);
    _pieces->setObjectName(QStringLiteral("summaryPieces"));
    customerRow->addWidget(_pieces);
    column->addLayout(customerRow);
    _alerts = new FiscalAlerts(model, 0, this);
    column->addWidget(_alerts);
    _loyalty = new QPushButton(this);
    _loyalty->setObjectName(QStringLiteral("loyaltyTile"));
    connect(_loyalty, &QPushButton::clicked, this, [this] {
        _model.playClick();
        // The context carries the cart and the settings but not the redemption choice, which lives
        // in the state, so a copy taken before the flip still serves for the sync after it.
        const PaymentContext c = _model.context();
        _model.state().update([&](PaymentState& s) {
            // Checked again at the click although refresh() disables the tile, because a terminal
            // exchange may have begun since the last refresh. Leaving here changes nothing in the
            // state, yet update() still announces a change.
            if (s.tenderFixed())
                return;
            s.useLoyaltyPoints = !s.useLoyaltyPoints;
            // Must follow the flip, so that the cash field is worked out with the new choice in
            // force.
            s.syncCashFieldToTotal(c);
        });
    });
    column->addWidget(_loyalty);

    _items = new QFrame(this);
    _items->setObjectName(QStringLiteral("itemsCard"));
    // styleBox() puts the object name into its selector, so the name has to be set before this
    // call.
    PaymentUi::styleBox(_items, AppTheme::borderOf(this));
    auto* items = new QVBoxLayout(_items);
    _itemsHeader = new QPushButton(_items);
    _itemsHeader->setObjectName(QStringLiteral("itemsHeader"));
    _itemsHeader->setFlat(true);
    connect(_itemsHeader, &QPushButton::clicked, this, [this] {
        _model.playClick();
        // The flag is kept in the state rather than here, so the fold survives the rebuilding of
        // the text at each refresh.
        _model.state().update([](PaymentState& s) { s.itemsExpanded = !s.itemsExpanded; });
    });
    items->addWidget(_itemsHeader);
    _itemsBody = PaymentUi::label(QString(), _items, 12);
    _itemsBody->setObjectName(QStringLiteral("itemsBody"));
    // Fixed to rich text because refresh() writes tags into it; in return, text coming from the
    // cart must be escaped there.
    _itemsBody->setTextFormat(Qt::RichText);
    items->addWidget(_itemsBody);
    _itemsMore = new QPushButton(_items);
    _itemsMore->setObjectName(QStringLiteral("itemsMore"));
    _itemsMore->setFlat(true);
    connect(_itemsMore, &QPushButton::clicked, this, [this] {
        _model.playClick();
        // Sets the flag instead of flipping it: this button can open the list, and folding it
        // again is left to the header.
        _model.state().update([](PaymentState& s) { s.itemsExpanded = true; });
    });
    items->addWidget(_itemsMore);
    column->addWidget(_items);

    _totals = new QFrame(this);
    _totals->setObjectName(QStringLiteral("totalsBox"));
    PaymentUi::styleBox(_totals, AppTheme::borderOf(this));
    _totalsGrid = new QGridLayout(_totals);
    _totalsGrid->setContentsMargins(10, 8, 10, 8);
    column->addWidget(_totals);
    _tip = new TipSection(model, this);
    column->addWidget(_tip);
    // Takes up the spare height at the bottom, so the sections stay together at the top when some
    // of them are hidden.
    column->addStretch();
}

// Appends one caption and amount to the totals box. The name is not displayed: it becomes part of
// the amount's object name and the caption's "rowName" property, by which the two can be found
// again.
void PaymentSummary::addRow(const QString& name, const QString& label, const QString& value, const QColor& colour)
{
    // The row count is one past the last row index, so the new pair lands below those already
    // placed.
    const int row = _totalsGrid->rowCount();
    auto* l = PaymentUi::label(label, _totals, 13);
    l->setWordWrap(false);
    auto* v = PaymentUi::label(value, _totals, 13, true);
    v->setObjectName(QStringLiteral("summaryRow_") + name);
    // Caption at the row's start and amount at its far end, in either direction: a French
    // caption would otherwise keep to its own left under Arabic, against its amount.
    alignAlongLayout(l, Qt::AlignLeading | Qt::AlignVCenter);
    alignAlongLayout(v, Qt::AlignTrailing | Qt::AlignVCenter);
    v->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(colour)));
    l->setProperty("rowName", name);
    _totalsGrid->addWidget(l, row, 0);
    _totalsGrid->addWidget(v, row, 1);
    // A child created under a parent that is already on screen starts hidden, hence the explicit
    // calls.
    l->show();
    v->show();
}

// Brings the column in line with the current cart, settings and state, and changes none of them.
// The total goes to the fiscal alerts alone; the amounts in the totals box are read from the cart
// and the state, so passing another total does not alter them.
void PaymentSummary::refresh(double total)
{
    CartProvider& cart = _model.cart();
    SettingsProvider& settings = _model.settings();
    const PaymentState& s = _model.state();
    const PaymentContext c = _model.context();
    const Customer customer = cart.selectedCustomer();
    _customer->setText(customer.name);
    _pieces->setText(QString::number(cart.itemCount()) + QStringLiteral(" pcs"));
    _alerts->refresh(total);

    // Worked out from the context alone, so the tile can show what the points are worth before the
    // customer agrees to use them.
    const LoyaltyOffer offer = PaymentState::computeLoyaltyOffer(c);
    _loyalty->setVisible(offer.eligible);
    _loyalty->setText((s.useLoyaltyPoints ? QStringLiteral("◉  ") : QStringLiteral("○  ")) + QStringLiteral("Utiliser ") + formatPoints(offer.points)
                      + QStringLiteral(" pts (-") + PaymentUi::money(offer.discount) + u')');
    PaymentUi::styleButton(_loyalty, AppTheme::accentOrangeOf(this), s.useLoyaltyPoints, 48);
    _loyalty->setEnabled(!s.tenderFixed() && !s.isSubmitting);

    const QList<CartItem> lines = cart.items();
    _items->setVisible(settings.showItemsOnPaymentForm() && !lines.isEmpty());
    const int n = int(lines.size());
    // Folded, the list stops at three lines. With 5 lines it shows 3 and hides 2, so the header
    // ends in "+2 autres" and the button reads "Afficher les 2 autres articles..."; unfolded,
    // nothing is hidden and the header offers "Réduire". With three lines or fewer the folded
    // header says "Détail".
    const int shown = s.itemsExpanded ? n : std::min(n, 3);
    const int hidden = n - shown;
    // Framed left to right: under Arabic the leading count would otherwise jump behind the words.
    _itemsHeader->setText(leftToRightText(QString::number(n) + QStringLiteral(" article") + (n >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral("   ")
                                          + (s.itemsExpanded ? QStringLiteral("Réduire")
                                                             : hidden > 0 ? u'+' + QString::number(hidden) + QStringLiteral(" autres") : QStringLiteral("Détail"))));
    QStringList rows;
    for (int i = 0; i < shown; ++i) {
        const CartItem& line = lines.at(i);
        // Both values go in through one arg() call, which replaces the markers in a single pass: a
        // product label that itself contains "%1" is left as it is. They are escaped because the
        // label renders rich text.
        QString row = QStringLiteral("<b>%1 x</b> %2").arg(QuantityText::of(line.quantity).toHtmlEscaped(), line.product.label.toHtmlEscaped());
        if (line.isComp)
            row += QStringLiteral(" [OFFERT]");
        // An offered line shows the word in place of a price; for the others it is the discounted
        // unit price times the quantity, so 2 at 15.00 shows 30.00.
        row += QStringLiteral(" — ") + (line.isComp ? QStringLiteral("OFFERT") : PaymentUi::money(line.unitPriceDiscountedTtc() * line.quantity).toHtmlEscaped());
        QStringList extra;
        QStringList modifiers;
        for (const ProductModifier& modifier : line.selectedModifiers)
            modifiers << modifier.name;
        if (!modifiers.isEmpty())
            extra << modifiers.join(QStringLiteral(", "));
        // A note made of blanks counts as no note, which avoids an empty italic line under the
        // product.
        if (line.note && !line.note->trimmed().isEmpty())
            extra << line.note->trimmed();
        // Modifiers come first, then the note. The joined text is escaped once, before the tags
        // are put around it, so the tags keep working and the typed text stays literal.
        if (!extra.isEmpty())
            row += QStringLiteral("<br><i>") + extra.join(QStringLiteral(" • ")).toHtmlEscaped() + QStringLiteral("</i>");
        rows << row;
    }
    _itemsBody->setText(rows.join(QStringLiteral("<hr>")));
    _itemsMore->setVisible(!s.itemsExpanded && hidden > 0);
    const QString plural = hidden >= 2 ? QStringLiteral("s") : QString();
    _itemsMore->setText(QStringLiteral("Afficher les ") + QString::number(hidden) + QStringLiteral(" autre") + plural + QStringLiteral(" article") + plural
                        + QStringLiteral("..."));

    // takeAt() detaches the layout item but leaves its label a child of the box, so both are
    // deleted; otherwise old amounts would remain visible under the new rows. The loop ends when
    // takeAt() returns null on the empty grid.
    while (QLayoutItem* item = _totalsGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Either reason is enough to hide the tax: the customer's own setting or the general one for
    // the breakdown. A single subtotal with tax included then replaces the two rows for the net
    // amount and the tax.
    const bool vatHidden = settings.isVatDisabledForCustomer(customer.id, customer.name) || !settings.printTaxBreakdown();
    const QColor text = AppTheme::textOf(this);
    if (vatHidden) {
        addRow(QStringLiteral("subtotal"), QStringLiteral("Sous-total"), PaymentUi::money(cart.totalTtc()), text);
    } else {
        QList<double> rates;
        // A rate set on the line wins over the product's, so the caption follows the rates the
        // lines carry rather than those of the catalogue.
        for (const CartItem& line : lines)
            rates << line.vatRateOverride.value_or(line.product.vatRate);
        addRow(QStringLiteral("ht"), QStringLiteral("Total HT"), PaymentUi::money(cart.totalHt()), text);
        addRow(QStringLiteral("vat"), PaymentState::formatVatLabel(rates, settings.defaultVatRate()), PaymentUi::money(cart.shownVat()), text);
    }
    // Amounts within the money tolerance are treated as zero, so a rounding leftover does not
    // produce a row of its own. The same test guards the loyalty, part payment and tip rows.
    if (cart.serviceChargeAmount() > Money::kTolerance)
        addRow(QStringLiteral("service"), PaymentState::formatServiceChargeLabel(settings.serviceChargePercent()),
               PaymentUi::money(cart.serviceChargeAmount()), PaymentPalette::teal());
    if (cart.totalDiscount() > 0)
        addRow(QStringLiteral("discount"), QStringLiteral("Remise totale"), u'-' + PaymentUi::money(cart.totalDiscount()), PaymentPalette::amber());
    // This is the discount in force for the present state, unlike the offer on the tile, which is
    // displayed even when it is not taken.
    const double loyalty = s.activeLoyaltyDiscount(c);
    if (loyalty > Money::kTolerance)
        addRow(QStringLiteral("loyalty"), QStringLiteral("Remise fidélité"), u'-' + PaymentUi::money(loyalty), AppTheme::accentOrangeOf(this));
    if (cart.activeTab().paidPartialAmount > Money::kTolerance)
        addRow(QStringLiteral("paid"), QStringLiteral("Déjà réglé (Split)"), u'-' + PaymentUi::money(cart.activeTab().paidPartialAmount),
               AppTheme::accentBlueOf(this));
    if (s.tipShown(c) > Money::kTolerance)
        addRow(QStringLiteral("tip"), QStringLiteral("Pourboire"), u'+' + PaymentUi::money(s.tipShown(c)), PaymentPalette::teal());
    _tip->setVisible(c.enableTips);
    // Refreshed even while hidden, so its content is current when tips are switched on.
    _tip->refresh();
}
