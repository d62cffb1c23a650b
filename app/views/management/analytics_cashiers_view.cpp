/*
 * Builds a read-only table of cashiers once, in the constructor, from the statistics map it is
 * given. Each entry of "cashier_stats" becomes a separator rule and a grid row of name, sales
 * count, totals and margin. The map is not kept, so new figures need a new view.
 */
#include "views/management/analytics_cashiers_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/analytics_figures.h"
#include "views/management/analytics_look.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

using namespace AnalyticsFigures;
using AnalyticsLook::css;

AnalyticsCashiersView::AnalyticsCashiersView(const QVariantMap& stats, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsCashiers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(AnalyticsLook::viewTitle(QStringLiteral("PERFORMANCE DES CAISSIERS & OPÉRATEURS"), this));
    const QList<QVariantMap> cashiers = rows(stats, "cashier_stats");
    // The early return leaves only the title and a sentence, without an empty table. The stretch
    // keeps them at the top.
    if (cashiers.isEmpty()) {
        column->addWidget(AnalyticsLook::emptySentence(QStringLiteral("Aucune activité caissier enregistrée."), this));
        column->addStretch(1);
        return;
    }
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    card->setObjectName(QStringLiteral("analyticsCashierTable"));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 1);
    // Column 0 has no minimum because it takes the spare width through its stretch; the loop
    // therefore starts at 1.
    const int widths[] = {0, 82, 110, 110, 110};
    for (int c = 1; c < 5; ++c)
        grid->setColumnMinimumWidth(c, widths[c]);
    const QStringList headers = {QStringLiteral("CAISSIER / OPÉRATEUR"), QStringLiteral("NB VENTES"), QStringLiteral("TOTAL TTC"),
                                 QStringLiteral("TOTAL HT"), QStringLiteral("MARGE HT")};
    // Headers follow the alignment of their cells: the name to the left, the figures to the right.
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(AnalyticsLook::columnHeader(headers.at(c), c == 0 ? Qt::AlignLeft : Qt::AlignRight, card), 0, c);
    // Row 0 holds the headers, and each cashier uses two rows: the first has its rule on 1 and
    // figures on 2, the second on 3 and 4.
    int line = 1;
    const QColor ink = AppTheme::textOf(this);
    for (const QVariantMap& entry : cashiers) {
        AnalyticsLook::addRule(grid, line++, 5, card);
        auto* who = new QWidget(card);
        auto* row = new QHBoxLayout(who);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        auto* avatar = CartViews::iconLabel(QStringLiteral("person"), 16, AppTheme::accentBlueOf(this), who);
        avatar->setFixedSize(28, 28);
        avatar->setAlignment(Qt::AlignCenter);
        // Setting a style sheet replaces the former one, so the label's own is kept in front. A
        // radius of 14 on a 28 square draws a circle.
        avatar->setStyleSheet(avatar->styleSheet() + QStringLiteral("background: %1; border-radius: 14px;")
                                                         .arg(css(CartViews::withAlpha(AppTheme::accentBlueOf(this), 0.14))));
        row->addWidget(avatar);
        auto* name = new ShiftFittedLabel(who);
        name->setObjectName(QStringLiteral("analyticsCashierName"));
        name->setElides(true);
        // The Ignored width lets a long name be shortened instead of widening the table; the
        // enclosing cell has the same policy for the same reason.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setText(text(entry, "cashier_name", QStringLiteral("Inconnu")));
        name->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(css(ink)));
        row->addWidget(name, 1);
        who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(who, line, 0);
        grid->addWidget(AnalyticsLook::figure(QString::number(whole(entry, "sales_count")), ink, false, Qt::AlignRight, card), line, 1);
        grid->addWidget(AnalyticsLook::figure(money(number(entry, { "total_ttc" })), ink, true, Qt::AlignRight, card), line, 2);
        grid->addWidget(AnalyticsLook::figure(money(number(entry, { "total_ht" })), AppTheme::textMutedOf(this), false, Qt::AlignRight, card), line, 3);
        auto* margin = AnalyticsLook::figure(QStringLiteral("+") + money(number(entry, { "profit_ht" })), AppTheme::primaryGreenOf(this), true,
                                             Qt::AlignRight, card);
        margin->setObjectName(QStringLiteral("analyticsCashierMargin"));
        grid->addWidget(margin, line, 4);
        ++line;
    }
    inner->addLayout(grid);
    column->addWidget(card);
    column->addStretch(1);
}
