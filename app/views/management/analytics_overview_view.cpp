/*
 * Lays out the summary page of the reports: a banner with shop, cash account and period, two
 * strips of figures, the hourly chart beside the margins per category, and a row of action
 * buttons. The labels are filled once during construction from the given figures and the settings.
 * After that, resizeEvent turns the pair of cards between a row and a column, and the buttons
 * start their actions. Those actions use the context for their parent window and its data; the
 * refund also needs a permission and ends by asking the context to reload.
 */
#include "views/management/analytics_overview_view.h"

#include <cmath>

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/analytics_hourly_chart.h"
#include "views/management/analytics_look.h"
#include "views/management/analytics_metric_strips.h"
#include "views/management/barcode_label_dialog.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

using namespace AnalyticsFigures;
using AnalyticsLook::css;

// The context is kept by reference and must outlive the view. The column layout has to be
// installed before addStrips runs, since that method adds to it through layout(), and the order of
// the calls here is the order of the blocks on the page.
AnalyticsOverviewView::AnalyticsOverviewView(ManagementContext& context, const QVariantMap& stats, const Headline& headline,
                                             const QString& periodLabel, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("analyticsOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildBanner(periodLabel));
    addStrips(stats, headline);

    auto* cards = new QWidget(this);
    // resizeEvent and cardsSideBySide use this layout without a null check, so the constructor has
    // to create it in every case.
    _cards = new QBoxLayout(QBoxLayout::LeftToRight, cards);
    _cards->setContentsMargins(0, 0, 0, 0);
    _cards->setSpacing(14);
    QVBoxLayout* hourlyColumn = nullptr;
    QFrame* hourly = AnalyticsLook::card(cards, &hourlyColumn);
    hourly->setObjectName(QStringLiteral("analyticsHourlyCard"));
    hourlyColumn->addWidget(AnalyticsLook::heading(QStringLiteral("schedule"), AppTheme::accentBlueOf(this),
                                                   QStringLiteral("AFFLUENCE HORAIRE (TICKETS PAR HEURE)"), QString(), hourly));
    hourlyColumn->addWidget(new AnalyticsHourlyChart(headline.hourly, hourly));
    // The chart has a fixed height; this stretch takes up the rest when the category card beside
    // it is taller.
    hourlyColumn->addStretch(1);
    // Side by side, the stretches 5 and 6 give the chart about 45 % of the width and the
    // categories about 55 %.
    _cards->addWidget(hourly, 5);
    _cards->addWidget(buildCategories(headline.categories), 6);
    column->addWidget(cards);
    column->addWidget(buildActions());
    column->addStretch(1);
}

// The first usable source wins: the selected warehouse, the company, then the two ids, where a
// value under 1 means not set. With both names empty and ids 0 and 3 the result is "Entrepôt #3";
// with nothing set it is the local shop's name.
QString AnalyticsOverviewView::shopName(const QString& selectedWarehouseName, const QString& companyName, qint64 erpWarehouseId,
                                        qint64 defaultWarehouseId)
{
    if (!selectedWarehouseName.isEmpty())
        return selectedWarehouseName;
    if (!companyName.isEmpty())
        return companyName;
    if (erpWarehouseId >= 1)
        return QStringLiteral("Entrepôt #%1").arg(erpWarehouseId);
    if (defaultWarehouseId >= 1)
        return QStringLiteral("Entrepôt #%1").arg(defaultWarehouseId);
    return QStringLiteral("Magasin Principal (Local)");
}

// Follows the same scheme as shopName: the name first, then an id of at least 1, so 4 gives
// "Compte #4", then the local default.
QString AnalyticsOverviewView::cashAccountName(const QString& selectedCashAccountName, qint64 erpCashAccountId)
{
    if (!selectedCashAccountName.isEmpty())
        return selectedCashAccountName;
    if (erpCashAccountId >= 1)
        return QStringLiteral("Compte #%1").arg(erpCashAccountId);
    return QStringLiteral("Caisse Principale (Locale)");
}

bool AnalyticsOverviewView::cardsSideBySide() const
{
    // The direction is read from the layout itself, so there is no separate flag to keep in step
    // with resizeEvent.
    return _cards->direction() == QBoxLayout::LeftToRight;
}

void AnalyticsOverviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of exactly kSideBySideWidth still counts as wide. Changing the direction rearranges
    // the same two cards, so nothing is rebuilt and their contents stay as they are.
    _cards->setDirection(event->size().width() >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

QWidget* AnalyticsOverviewView::buildBanner(const QString& periodLabel)
{
    // The settings can be null here; empty names and zero ids then lead both name functions to
    // their local defaults.
    SettingsProvider* s = CartViews::settings(this);
    const QString shop = s ? shopName(s->selectedWarehouseName(), s->companyName(), s->dolibarrWarehouseId(), s->defaultWarehouseId())
                           : shopName(QString(), QString(), 0, 0);
    const QString account = s ? cashAccountName(s->selectedCashAccountName(), s->dolibarrCashAccountId()) : cashAccountName(QString(), 0);
    QVBoxLayout* inner = nullptr;
    QFrame* banner = AnalyticsLook::card(this, &inner);
    banner->setObjectName(QStringLiteral("analyticsShopBanner"));
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(CartViews::iconLabel(QStringLiteral("storefront"), 26, AppTheme::accentBlueOf(this), banner));
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    auto* shopLine = new ShiftFittedLabel(banner);
    shopLine->setObjectName(QStringLiteral("analyticsShopName"));
    shopLine->setElides(true);
    // The line asks for no width, so a long shop name is cut with an ellipsis and does not push
    // the badge out of the banner.
    shopLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shopLine->setText(QStringLiteral("Point de Vente Actif : ") + shop);
    shopLine->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 800;").arg(css(AppTheme::textOf(this))));
    lines->addWidget(shopLine);
    auto* accountLine = new ShiftFittedLabel(banner);
    accountLine->setObjectName(QStringLiteral("analyticsCashAccount"));
    accountLine->setElides(true);
    accountLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    accountLine->setText(QStringLiteral("Caisse financière : ") + account + QStringLiteral(" · Période : ") + periodLabel);
    accountLine->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(css(AppTheme::textMutedOf(this))));
    lines->addWidget(accountLine);
    row->addLayout(lines, 1);
    // The glyph is a letter to the bidi algorithm (a private-use character) and stays where it is
    // written: under Arabic it goes after the words, to lead on the right.
    const QString check = CartViews::iconText(QStringLiteral("check_circle"));
    const QString active = QStringLiteral("Boutique Active");
    auto* badge = new QLabel(banner->isRightToLeft() ? active + QStringLiteral(" ") + check : check + QStringLiteral(" ") + active, banner);
    badge->setObjectName(QStringLiteral("analyticsShopBadge"));
    CartViews::useIconFallback(badge);
    // The background is a translucent tint of the text's green; css keeps its alpha, so the card's
    // colour shows through.
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 4px 10px; font-weight: 700;")
                             .arg(css(AppTheme::primaryGreenOf(this)), css(CartViews::withAlpha(AppTheme::primaryGreenOf(this), 0.14))));
    row->addWidget(badge);
    inner->addLayout(row);
    return banner;
}

// Figures missing from the map fall back to related ones of the headline, so that a sparse map
// still gives a coherent page.
void AnalyticsOverviewView::addStrips(const QVariantMap& stats, const Headline& h)
{
    const QVariantMap tax = subMap(stats, "tax_stats");
    // Without a gross figure the net one is shown in both places. Since the headline's net falls
    // back to the same total key, a map holding only one of the two shows equal gross and net
    // amounts.
    const double grossTtc = number(stats, { "total_sales_ttc" }, h.netTtc);
    const double grossHt = number(stats, { "total_sales_ht" }, h.netHt);
    const double refunds = number(stats, { "total_refunds_ttc", "refunds_ttc" });
    const qint64 refundsCount = whole(stats, "refunds_count");
    // When no settled amount is given, the whole net turnover is shown as collected.
    const double collected = number(stats, { "totalSettledTtc" }, h.netTtc);
    const double credit = number(stats, { "totalCreditAmount", "total_credit_ttc" });
    // The outermost key has priority: the net VAT of the tax map, then that of the main map, then
    // the tax map's total, and last the difference between the net amounts. With 120 with tax and
    // 100 without, that last step gives 20.
    const double netVat = number(tax, { "net_vat" }, number(stats, { "netVat" }, number(tax, { "total_vat" }, h.netTtc - h.netHt)));
    const double discounts = number(tax, { "total_discounts" }, number(stats, { "totalDiscounts" }));
    // A VAT of 20 on a net turnover of 100 reads "20.0". When refunds bring the turnover to zero
    // or below, the rate is fixed at "0.0", which avoids a division by zero or a rate with a
    // misleading sign.
    const QString vatRate = h.netHt > 0 ? percent(netVat / h.netHt * 100.0) : QStringLiteral("0.0");
    const QColor green = AppTheme::primaryGreenOf(this);
    const QColor teal = AppTheme::isDarkContext(this) ? QColor(0x2D, 0xD4, 0xBF) : QColor(0x0F, 0x76, 0x6E);
    const QColor orange = AppTheme::accentOrangeOf(this);
    const QColor blue = AppTheme::accentBlueOf(this);
    const QList<ManagementBlocks::MetricCell> firstCells =
        { { QStringLiteral("CA NET (TTC)"), money(h.netTtc), QStringLiteral("Brut TTC : ") + money(grossTtc), green },
          { QStringLiteral("CA NET HORS TAXES (HT)"), money(h.netHt), QStringLiteral("Brut HT : ") + money(grossHt), teal },
          { QStringLiteral("TVA NETTE COLLECTÉE"), money(netVat), QStringLiteral("Taux effectif : ") + vatRate + QStringLiteral("%"), orange },
          { QStringLiteral("MARGE COMMERCIALE (HT)"), money(h.profitHt), QStringLiteral("Taux de marque : ") + percent(h.marginRate) + QStringLiteral("%"),
            blue } };
    // layout() is the constructor's column. The strip lands under the banner because the cards are
    // added only after this method returns.
    layout()->addWidget(new AnalyticsMetricStrips(firstCells, QStringLiteral("analyticsFirstStrip"), this));
    // This is the default threshold of deduction(), so the red colour and the minus sign appear
    // together: 0.004 is muted and unsigned, 12 is red and signed. A change to one has to be made
    // to the other.
    const bool hasRefunds = refunds > 0.005;
    const QList<ManagementBlocks::MetricCell> secondCells =
        { { QStringLiteral("TRÉSORERIE ENCAISSÉE"), money(collected), QStringLiteral("Crédit : ") + money(credit), green },
          { QStringLiteral("COÛT D'ACHAT (PAMP HT)"), money(h.costHt), QStringLiteral("Valeur marchande des sorties"), orange },
          { QStringLiteral("AVOIRS & RETOURS"), deduction(refunds),
            QString::number(refundsCount) + QStringLiteral(" avoir(s) · Remises : ") + deduction(discounts),
            hasRefunds ? AppTheme::accentRedOf(this) : AppTheme::textMutedOf(this) },
          { QStringLiteral("PANIER MOYEN"), money(h.averageBasket), QString::number(h.salesCount) + QStringLiteral(" ticket(s) validé(s)"), blue } };
    layout()->addWidget(new AnalyticsMetricStrips(secondCells, QStringLiteral("analyticsSecondStrip"), this));
}

// Rows follow the map's key order, so the categories are sorted by name and not by turnover or
// profit.
QWidget* AnalyticsOverviewView::buildCategories(const QVariantMap& categories)
{
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    card->setObjectName(QStringLiteral("analyticsCategoryCard"));
    inner->addWidget(AnalyticsLook::heading(QStringLiteral("percent"), AppTheme::accentOrangeOf(this),
                                            QStringLiteral("RENTABILITÉ PAR FAMILLE D'ARTICLES"), QString(), card));
    // The card keeps its heading when there is nothing to list, and the early return skips the
    // rows.
    if (categories.isEmpty()) {
        inner->addWidget(AnalyticsLook::emptySentence(QStringLiteral("Aucune vente par catégorie enregistrée."), card));
        inner->addStretch(1);
        return card;
    }
    bool firstRow = true;
    for (auto it = categories.constBegin(); it != categories.constEnd(); ++it) {
        // A value that cannot be read as a map becomes an empty one, so its category still gets a
        // row, with zeros.
        const QVariantMap figures = it.value().toMap();
        const double sales = number(figures, { "sales_ttc" });
        const double profit = number(figures, { "profit" });
        // The profit is without tax: over the sales with tax it would not match the headline's
        // rate nor the articles' view for the same goods.
        const double salesHt = number(figures, { "sales_ht" });
        // A profit of 25 on sales of 100 without tax gives 25 %. Without positive sales the margin
        // is 0, which also guards the division.
        const double margin = salesHt > 0 ? profit / salesHt * 100.0 : 0.0;
        // The rule goes before each row except the first, so none appears under the heading or
        // after the last row.
        if (!firstRow)
            inner->addWidget(AnalyticsLook::rule(card));
        firstRow = false;
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("analyticsCategoryRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* left = new QVBoxLayout();
        left->setSpacing(1);
        auto* name = new ShiftFittedLabel(row);
        name->setObjectName(QStringLiteral("analyticsCategoryName"));
        name->setElides(true);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setText(it.key().isEmpty() ? QStringLiteral("Sans catégorie") : it.key());
        name->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(css(AppTheme::textOf(this))));
        left->addWidget(name);
        auto* detail = AnalyticsLook::figure(QString::number(whole(figures, "count")) + QStringLiteral(" art. · ") + money(sales),
                                             AppTheme::textMutedOf(this), false, Qt::AlignLeft, row, 12);
        detail->setObjectName(QStringLiteral("analyticsCategoryDetail"));
        left->addWidget(detail);
        line->addLayout(left, 1);
        auto* right = new QVBoxLayout();
        right->setSpacing(1);
        auto* gain = AnalyticsLook::figure(QStringLiteral("+") + money(profit), AppTheme::primaryGreenOf(this), true, Qt::AlignRight, row);
        gain->setObjectName(QStringLiteral("analyticsCategoryProfit"));
        // figure() builds labels that ask for no width, and the left column takes the stretch.
        // This minimum is what reserves room for the amounts, and for the rate below them, which
        // shares the column.
        gain->setMinimumWidth(110);
        right->addWidget(gain);
        auto* rate = AnalyticsLook::figure(percent(margin) + QStringLiteral("% marge"), AppTheme::textMutedOf(this), false, Qt::AlignRight, row, 11);
        rate->setObjectName(QStringLiteral("analyticsCategoryMargin"));
        right->addWidget(rate);
        line->addLayout(right);
        inner->addWidget(row);
    }
    inner->addStretch(1);
    return card;
}

// The three buttons differ only in name, text, icon, colours and slot, so one local function
// builds them and adds them to the row in the order of the calls.
QWidget* AnalyticsOverviewView::buildActions()
{
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    card->setObjectName(QStringLiteral("analyticsQuickActions"));
    inner->addWidget(AnalyticsLook::heading(QStringLiteral("bolt"), AppTheme::accentOrangeOf(this), QStringLiteral("Actions Rapides Kavri :"),
                                            QString(), card));
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    const auto button = [this, card, row](const QString& name, const QString& text, const QString& icon, const QColor& fill,
                                          const QColor& ink, void (AnalyticsOverviewView::*action)()) {
        auto* b = new QPushButton(glyphIcon(icon, ink, 18), text, card);
        b->setObjectName(name);
        // A button filled with the card's own colour gets a border, without which its edge would
        // not show against the card. The red refund button stands out by its fill and gets none.
        CartViews::styleButton(b, fill, ink, 48, fill == AppTheme::cardOf(this) ? std::optional<QColor>(AppTheme::borderOf(this)) : std::nullopt,
                               true);
        // Ignoring the text's width, together with the equal stretch below, gives the buttons the
        // same width whatever their wording. The tooltip repeats the text for when a narrow button
        // cuts it.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setToolTip(text);
        // The view is the receiver, so Qt drops the connection when the view is destroyed.
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b, 1);
    };
    button(QStringLiteral("analyticsStockAudit"), QStringLiteral("Inventaire Physique (Audit)"), QStringLiteral("inventory"),
           AppTheme::cardOf(this), AppTheme::textOf(this), &AnalyticsOverviewView::openStockAudit);
    button(QStringLiteral("analyticsLabels"), QStringLiteral("Étiquettes Rayon"), QStringLiteral("local_offer"), AppTheme::cardOf(this),
           AppTheme::textOf(this), &AnalyticsOverviewView::openLabels);
    button(QStringLiteral("analyticsRefund"), QStringLiteral("Créer un Retour / Avoir"), QStringLiteral("assignment_return"),
           AppTheme::accentRedOf(this), Qt::white, &AnalyticsOverviewView::openRefund);
    inner->addLayout(row);
    return card;
}

void AnalyticsOverviewView::unavailable()
{
    // The notice belongs to the context's window when there is one, else to the top-level window
    // that holds this view.
    QWidget* parent = _context.window() ? _context.window() : window();
    CartViews::showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), CartViews::NoticeTone::warning, 3000);
}

// The inventory screen is not on this station yet; it says so rather than ask a supervisor for
// a screen that cannot open.
void AnalyticsOverviewView::openStockAudit()
{
    unavailable();
}

void AnalyticsOverviewView::openLabels()
{
    QWidget* parent = _context.window() ? _context.window() : window();
    // The dialog gets the products the context holds at the moment of the click, not those from
    // when the view was built.
    BarcodeLabelDialog::open(parent, std::nullopt, _context.data().products);
}

void AnalyticsOverviewView::openRefund()
{
    // An empty opener means that no refund screen has been registered. This is tested before the
    // permission, so that a supervisor is not asked to approve something that cannot open.
    const auto& open = SalesScreenOpeners::current().refund;
    if (!open) {
        unavailable();
        return;
    }
    QWidget* parent = _context.window() ? _context.window() : window();
    // The view can be deleted while a dialog runs its own event loop. A QPointer turns null when
    // its object is destroyed, where a plain pointer would dangle.
    QPointer<AnalyticsOverviewView> self(this);
    // The context's address is taken now, because the member _context can no longer be read once
    // the view is gone.
    QPointer<ManagementContext> context(&_context);
    // A refused permission ends the action here, with no refund and no reload.
    if (!SupervisorAuthDialog::ensurePermission(parent, QStringLiteral("Créer un Retour / Avoir"),
                                                QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."),
                                                QStringLiteral("refundOrder")))
        return;
    // The null test has to come first, since isVisible() reads this object. A view that still
    // exists but is hidden, for example behind another page, does not open the refund either.
    if (!self || !isVisible())
        return;
    // The view may be gone when this call returns, so what follows uses the local context pointer
    // and no member.
    open(parent, std::nullopt, std::nullopt);
    // The view may have been rebuilt meanwhile; the window's context outlives it.
    if (context)
        context->loadData(false);
}
