/*
 * Builds the totals box once and then rewrites its texts from the cart and the settings on each
 * refresh. The box keeps no amounts of its own: everything shown is read again from the cart, and
 * sections that do not apply are hidden rather than removed. Clicks on the discount strip leave as
 * signals, so the cart is changed by whoever listens, who must then call refresh for the box to
 * follow. The total is the one text whose font size depends on the width of the box.
 */
#include "views/widgets/cart_panel_totals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/cart_panel_support.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

namespace {

// Makes the label for one amount. The object name lets style sheets and lookups find it, and the
// label starts empty until refresh fills it.
QLabel* figures(QWidget* parent, const char* name, int px, bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(figuresFont(l->font(), px, bold));
    // The amounts keep to the row's far end, away from their captions, in either direction.
    alignAlongLayout(l, Qt::AlignTrailing | Qt::AlignVCenter);
    return l;
}

} // namespace

// Creates every row, including those that may stay hidden. Nothing here reads the cart, so the
// amounts, the VAT caption and the article count are blank until the first refresh.
CartPanelTotals::CartPanelTotals(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("cartTotalsBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    const QColor muted = AppTheme::textMutedOf(this);

    // The two tax lines share one container, so that refresh shows or hides both with a single
    // call and the layout leaves no gap for them.
    _taxRows = new QWidget(this);
    auto* taxColumn = new QVBoxLayout(_taxRows);
    taxColumn->setContentsMargins(0, 0, 0, 0);
    taxColumn->setSpacing(4);
    auto* htRow = new QHBoxLayout();
    auto* htLabel = new QLabel(QStringLiteral("Sous-total HT"), _taxRows);
    htLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    htRow->addWidget(htLabel);
    _htValue = figures(_taxRows, "cartTotalHt", 13, false);
    // The stretch gives the amount all the width its caption leaves, which is what lets its
    // trailing alignment reach the end of the row.
    htRow->addWidget(_htValue, 1);
    taxColumn->addLayout(htRow);
    auto* vatRow = new QHBoxLayout();
    _vatLabel = new QLabel(_taxRows);
    _vatLabel->setObjectName(QStringLiteral("cartVatLabel"));
    _vatLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    vatRow->addWidget(_vatLabel);
    _vatValue = figures(_taxRows, "cartTotalVat", 13, false);
    vatRow->addWidget(_vatValue, 1);
    taxColumn->addLayout(vatRow);
    column->addWidget(_taxRows);

    const QColor red = AppTheme::accentRedOf(this);
    _discountStrip = new QFrame(this);
    _discountStrip->setObjectName(QStringLiteral("cartDiscountStrip"));
    // The rule names the strip by its object name, so the border and background stay on the frame
    // and are not inherited by the caption, amount and button inside it.
    _discountStrip->setStyleSheet(QStringLiteral("#cartDiscountStrip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                      .arg(colourText(withAlpha(red, 0.08)), colourText(withAlpha(red, 0.3))));
    auto* stripRow = new QHBoxLayout(_discountStrip);
    stripRow->setContentsMargins(10, 4, 4, 4);
    // A flat button rather than a label, so that the caption can be clicked; the box only passes
    // the click on.
    _discountCaption = new QPushButton(_discountStrip);
    _discountCaption->setObjectName(QStringLiteral("cartDiscountCaption"));
    _discountCaption->setFlat(true);
    _discountCaption->setCursor(Qt::PointingHandCursor);
    _discountCaption->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; font-weight: 600; }").arg(colourText(red)));
    connect(_discountCaption, &QPushButton::clicked, this, &CartPanelTotals::discountCaptionClicked);
    stripRow->addWidget(_discountCaption, 1);
    _discountValue = figures(_discountStrip, "cartDiscountTotal", 13, true);
    _discountValue->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(red)));
    stripRow->addWidget(_discountValue);
    _discountClear = new QPushButton(leftToRightText(QStringLiteral("Suppr.")), _discountStrip);
    _discountClear->setObjectName(QStringLiteral("cart_global_discount_clear_btn"));
    styleButton(_discountClear, red, Qt::white, 36, std::nullopt, true);
    connect(_discountClear, &QPushButton::clicked, this, &CartPanelTotals::clearDiscountsClicked);
    stripRow->addWidget(_discountClear);
    column->addWidget(_discountStrip);

    _divider = new QFrame(this);
    _divider->setFrameShape(QFrame::HLine);
    _divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(_divider);

    auto* totalRow = new QHBoxLayout();
    auto* totalTexts = new QVBoxLayout();
    totalTexts->setSpacing(0);
    auto* totalCaption = new QLabel(QStringLiteral("Total"), this);
    QFont bold = totalCaption->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    totalCaption->setFont(bold);
    totalTexts->addWidget(totalCaption);
    _countLabel = new QLabel(this);
    _countLabel->setObjectName(QStringLiteral("cartItemCount"));
    _countLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    totalTexts->addWidget(_countLabel);
    totalRow->addLayout(totalTexts);
    _totalValue = figures(this, "cartTotalTtc", 26, true);
    // With an ignored horizontal policy and no minimum width, a long total cannot push the column
    // wider. It gets the room that is left, and refresh shrinks the font to suit.
    _totalValue->setMinimumWidth(0);
    _totalValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    totalRow->addWidget(_totalValue, 1);
    column->addLayout(totalRow);
}

// Brings the whole box in line with the cart. The compact mode tightens the row spacing from 6 to
// 3 and starts the total at 22 pixels instead of 26.
void CartPanelTotals::refresh(const CartProvider& cart, const SettingsProvider& settings, bool compact)
{
    layout()->setSpacing(compact ? 3 : 6);
    const Customer customer = cart.selectedCustomer();
    // The breakdown needs both the setting and a customer for whom VAT is not disabled, so
    // choosing another customer can make the tax rows appear or vanish.
    const bool showTax = settings.printTaxBreakdown() && !settings.isVatDisabledForCustomer(customer.id, customer.name);
    _taxRows->setVisible(showTax);
    if (showTax) {
        _htValue->setText(AppTheme::formatCurrency(cart.totalHt()));
        // One rate per line, repeats included; formatVatLabel makes the caption from them, with
        // the default rate passed alongside.
        QList<double> rates;
        for (const CartItem& line : cart.items())
            rates << line.product.vatRate;
        _vatLabel->setText(CartPanel::formatVatLabel(rates, settings.defaultVatRate()));
        _vatValue->setText(AppTheme::formatCurrency(cart.shownVat()));
    }
    const double discount = cart.totalDiscount();
    // A zero discount hides the strip, and its texts are then left as they were, since they are
    // written again before it is next shown.
    const bool strip = discount > 0;
    _discountStrip->setVisible(strip);
    if (strip) {
        const OrderTab& tab = cart.activeTab();
        const QString symbol = settings.currencySymbol();
        // A global percentage is looked at before a global amount, and the general caption remains
        // for a discount that is neither. With a percentage of 10 and an amount of 0, the caption
        // carries the percentage, while the figure beside it is the cart's total discount in
        // money.
        QString caption;
        if (tab.globalDiscountPercent > 0)
            caption = QStringLiteral("Remise globale (-%1)").arg(discountValueText(DiscountType::percentage, tab.globalDiscountPercent, symbol));
        else if (tab.globalDiscountAmount > 0)
            caption = QStringLiteral("Remise globale (-%1)").arg(discountValueText(DiscountType::amount, tab.globalDiscountAmount, symbol));
        else
            caption = QStringLiteral("Remises appliquées");
        _discountCaption->setText(caption);
        _discountValue->setText(u'-' + AppTheme::formatCurrency(discount));
        const bool global = tab.globalDiscountPercent > 0 || tab.globalDiscountAmount > 0;
        _discountClear->setToolTip(global ? QStringLiteral("Supprimer la remise globale") : QStringLiteral("Supprimer toutes les remises"));
    }
    // The line separates the total from what stands above it, so it goes when both the tax rows
    // and the strip are hidden.
    _divider->setVisible(showTax || strip);
    const qint64 n = cart.itemCount();
    // French keeps the singular for 0 and 1: "0 article", "1 article", "2 articles".
    _countLabel->setText(QStringLiteral("%1 %2").arg(n).arg(n > 1 ? QStringLiteral("articles") : QStringLiteral("article")));
    // The size is set back to its full value first. Without this, a total shrunk once for a long
    // amount would stay small after the amount became short again.
    _totalValue->setFont(figuresFont(_totalValue->font(), compact ? 22 : 26, true));
    const QString total = AppTheme::formatCurrency(cart.totalTtc());
    _totalValue->setText(total);
    // Shrunk to fit rather than wrapped.
    QFont f = _totalValue->font();
    // Leaves 140 pixels for the caption side and the margins, but never goes under 80: a box 300
    // wide gives 160, one 200 wide gives 80 rather than 60. The width is the one at the time of
    // the call.
    const int available = std::max(80, width() - 140);
    // Goes down one pixel at a time until the text fits or reaches 12, where it stops even if the
    // total is still too wide.
    while (f.pixelSize() > 12 && QFontMetrics(f).horizontalAdvance(total) > available)
        f.setPixelSize(f.pixelSize() - 1);
    _totalValue->setFont(f);
}
