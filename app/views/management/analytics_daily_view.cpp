/*
 * Shows two cards, the figures day by day and the ranking of customers, built once from the same
 * statistics map. The days go through a table view described by dayColumns, while the customers
 * are laid out in a grid because their last column can hold a button. That button leads to
 * openStatement, which runs the statement dialog and then asks the shared context to load its data
 * again. The context is kept by reference and must outlive the view's use of it.
 */
#include "views/management/analytics_daily_view.h"

#include <algorithm>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/analytics_figures.h"
#include "views/management/analytics_look.h"
#include "views/management/analytics_table_view.h"
#include "views/management/customer_statement_dialog.h"
#include "views/management/management_context.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

using namespace AnalyticsFigures;
using AnalyticsLook::css;

namespace {

// Describes each column by its title and by functions that read a row map, so the texts are made
// from the row on demand. Keys are captured as plain pointers, which is sound because they are
// string literals.
std::vector<AnalyticsColumn> dayColumns()
{
    const auto amount = [](const char* key) { return [key](const QVariantMap& r) { return money(number(r, { key })); }; };
    // Wraps a theme function so that the colour is looked up from the widget passed at call time,
    // not fixed when the columns are created.
    const auto themed = [](QColor (*of)(const QWidget*)) { return [of](const QVariantMap&, const QWidget* t) { return of(t); }; };
    return {
        {QStringLiteral("DATE"), 100, Qt::AlignLeft, [](const QVariantMap& r) { return text(r, "date", QStringLiteral("-")); }},
        {QStringLiteral("TICK."), 56, Qt::AlignHCenter, [](const QVariantMap& r) { return QString::number(whole(r, "sales_count")); }},
        {QStringLiteral("BRUT TTC"), 0, Qt::AlignRight, amount("gross_ttc")},
        {QStringLiteral("AVOIRS"), 0, Qt::AlignRight,
         [](const QVariantMap& r) {
             // Refunds arrive as a positive amount and are shown as a deduction: 12.5 gets a minus
             // sign, while 0 is shown without one. The colour function below uses the same test,
             // so sign and red go together.
             const double refunds = number(r, { "refunds_ttc" });
             return refunds > 0 ? QStringLiteral("-") + money(refunds) : money(0);
         },
         [](const QVariantMap& r, const QWidget* t) { return number(r, { "refunds_ttc" }) > 0 ? AppTheme::accentRedOf(t) : AppTheme::textMutedOf(t); }},
        {QStringLiteral("NET HT"), 0, Qt::AlignRight, amount("net_ht")},
        {QStringLiteral("TVA NETTE"), 0, Qt::AlignRight, amount("net_vat"), themed(&AppTheme::accentOrangeOf)},
        {QStringLiteral("NET TTC"), 0, Qt::AlignRight, amount("net_ttc"), themed(&AppTheme::primaryGreenOf), true},
        {QStringLiteral("MARGE HT"), 0, Qt::AlignRight, amount("profit_ht"), themed(&AppTheme::accentBlueOf), true},
    };
}

} // namespace

AnalyticsDailyView::AnalyticsDailyView(ManagementContext& context, const QVariantMap& stats, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("analyticsDaily"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildDays(stats));
    column->addWidget(buildCustomers(stats));
    column->addStretch(1);
}

// The count in the heading is the number of rows in "daily_stats", so it is 0 when the sentence
// about no sales is shown.
QWidget* AnalyticsDailyView::buildDays(const QVariantMap& stats)
{
    const QList<QVariantMap> days = rows(stats, "daily_stats");
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    card->setObjectName(QStringLiteral("analyticsDaysCard"));
    inner->addWidget(AnalyticsLook::heading(QStringLiteral("event_available"), AppTheme::accentBlueOf(this),
                                            QStringLiteral("ÉVOLUTION JOURNALIÈRE DU CHIFFRE D'AFFAIRES, DE LA TVA ET DE LA MARGE"),
                                            QString::number(days.size()) + QStringLiteral(" jour(s) actif(s)"), card));
    _days = new AnalyticsTableView(dayColumns(), 40, card);
    _days->setObjectName(QStringLiteral("analyticsDaysTable"));
    if (days.isEmpty()) {
        // A single row carries the sentence in place of figures. It has to be set before the span,
        // which stretches its first cell over all eight columns; the 100-wide date column alone
        // would be too narrow.
        _days->setRows({QVariantMap{{QStringLiteral("__empty"), QStringLiteral("Aucune vente enregistrée sur cette période.")}}});
        _days->setSpan(0, 0, 1, int(_days->tableModel()->columns().size()));
    } else {
        _days->setRows(days);
    }
    inner->addWidget(_days->scrolledSideways(720, card));
    return card;
}

// The customers keep the order of the map; nothing is sorted here.
QWidget* AnalyticsDailyView::buildCustomers(const QVariantMap& stats)
{
    const QList<QVariantMap> customers = rows(stats, "customer_stats");
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    card->setObjectName(QStringLiteral("analyticsCustomersCard"));
    inner->addWidget(AnalyticsLook::heading(QStringLiteral("group"), AppTheme::accentOrangeOf(this),
                                            QStringLiteral("CLASSEMENT CLIENTS PAR CHIFFRE D'AFFAIRES & CRÉANCES"), QString(), card));
    auto* hint = new QLabel(QStringLiteral("Ouvrez ou imprimez le relevé de compte client depuis la colonne de droite"), card);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(css(AppTheme::textMutedOf(this))));
    inner->addWidget(hint);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // The last column has no share of the spare width and relies on the minimum of 104 set below,
    // so the statement buttons keep their room.
    const int weights[] = {3, 1, 2, 2, 2, 2, 0};
    for (int c = 0; c < 7; ++c)
        grid->setColumnStretch(c, weights[c]);
    grid->setColumnMinimumWidth(6, 104);
    const QStringList headers = {QStringLiteral("CLIENT"),  QStringLiteral("TICK."),  QStringLiteral("BRUT TTC"), QStringLiteral("AVOIRS"),
                                 QStringLiteral("NET TTC"), QStringLiteral("CRÉDIT"), QStringLiteral("RELEVÉ")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(AnalyticsLook::columnHeader(headers.at(c), c == 0 ? Qt::AlignLeft : c == 1 || c == 6 ? Qt::AlignHCenter : Qt::AlignRight, card),
                        0, c);
    int line = 1;
    // Row 0 is the header and row 1 this rule. Each customer then takes a row and a closing rule:
    // the first uses 2 and 3, the second 4 and 5.
    AnalyticsLook::addRule(grid, line++, 7, card);
    if (customers.isEmpty())
        grid->addWidget(AnalyticsLook::emptySentence(QStringLiteral("Aucune donnée client sur cette période."), card), line++, 0, 1, 7);
    const QColor ink = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    // The context's customers decide which entries get a statement button; the statistics alone
    // hold only an id and figures.
    const QList<Customer>& known = _context.data().customers;
    // Stops at kTopCustomers or at the end of the list, whichever comes first.
    for (int i = 0; i < customers.size() && i < kTopCustomers; ++i) {
        const QVariantMap& entry = customers.at(i);
        auto* name = AnalyticsLook::figure(text(entry, "customer_name", QStringLiteral("Client de passage")), ink, true, Qt::AlignLeft, card);
        name->setObjectName(QStringLiteral("analyticsCustomerName"));
        // A long name is shortened so that it cannot push the figures aside.
        name->setElides(true);
        grid->addWidget(name, line, 0);
        grid->addWidget(AnalyticsLook::figure(QString::number(whole(entry, "orders_count")), ink, false, Qt::AlignHCenter, card), line, 1);
        grid->addWidget(AnalyticsLook::figure(money(number(entry, { "gross_ttc" })), ink, false, Qt::AlignRight, card), line, 2);
        const double refunds = number(entry, { "refunds_ttc" });
        grid->addWidget(AnalyticsLook::figure(refunds > 0 ? QStringLiteral("-") + money(refunds) : money(0),
                                              refunds > 0 ? AppTheme::accentRedOf(this) : muted, false, Qt::AlignRight, card),
                        line, 3);
        grid->addWidget(AnalyticsLook::figure(money(number(entry, { "total_ttc" })), AppTheme::primaryGreenOf(this), true, Qt::AlignRight, card),
                        line, 4);
        const double credit = number(entry, { "credit_amount" });
        // One cent or less counts as nothing owed, which hides rounding remainders: 0.01 is shown
        // as zero in the muted colour, 0.02 as a credit in orange.
        const bool owes = credit > 0.01;
        auto* creditCell = AnalyticsLook::figure(money(owes ? credit : 0), owes ? AppTheme::accentOrangeOf(this) : muted, owes, Qt::AlignRight, card);
        creditCell->setObjectName(QStringLiteral("analyticsCustomerCredit"));
        grid->addWidget(creditCell, line, 5);
        const qint64 id = whole(entry, "customer_id");
        // A statement needs the full customer record, so an id must be positive and present in the
        // loaded list. Any other entry gets the "Passage" label instead.
        const bool listed = id > 0 && std::any_of(known.begin(), known.end(), [id](const Customer& c) { return c.id == id; });
        if (listed) {
            auto* statement = new QPushButton(glyphIcon(QStringLiteral("receipt_long"), AppTheme::accentBlueOf(this), 16), QStringLiteral("Relevé"), card);
            statement->setObjectName(QStringLiteral("analyticsStatement%1").arg(id));
            CartViews::styleButton(statement, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 40, AppTheme::accentBlueOf(this), true);
            // Captures the id and not the entry, which belongs to a list local to this function
            // and is gone by the time of a click.
            connect(statement, &QPushButton::clicked, this, [this, id] { openStatement(id); });
            grid->addWidget(statement, line, 6);
        } else {
            auto* walkIn = new QLabel(QStringLiteral("Passage"), card);
            walkIn->setObjectName(QStringLiteral("analyticsWalkIn"));
            walkIn->setAlignment(Qt::AlignCenter);
            walkIn->setStyleSheet(QStringLiteral("color: %1;").arg(css(muted)));
            grid->addWidget(walkIn, line, 6);
        }
        // Keeps the same height for rows with a button, 40 high, and rows with only the label.
        grid->setRowMinimumHeight(line, 44);
        ++line;
        AnalyticsLook::addRule(grid, line++, 7, card);
    }
    inner->addLayout(grid);
    return card;
}

// Looks the customer up again at the click, since the context's list may have changed after the
// view was built. If the customer has left it, nothing opens.
void AnalyticsDailyView::openStatement(qint64 customerId)
{
    const QList<Customer>& known = _context.data().customers;
    const auto found = std::find_if(known.begin(), known.end(), [customerId](const Customer& c) { return c.id == customerId; });
    if (found == known.end())
        return;
    // A copy, because the dialog runs an event loop during which the context's list may be
    // replaced, leaving a reference into it dangling.
    const Customer customer = *found;
    // Guards against the context being destroyed while the dialog is open. After exec() only this
    // local pointer is used and no member, since the view itself may have gone too.
    QPointer<ManagementContext> context(&_context);
    QWidget* parent = _context.window() ? _context.window() : window();
    {
        // The inner block destroys the dialog before the reload starts.
        CustomerStatementDialog dialog(customer, false, parent);
        dialog.exec();
    }
    // Whatever the statement did, the figures are read again without covering the tab.
    if (context)
        context->loadData(true);
}
