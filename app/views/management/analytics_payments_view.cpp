/*
 * Turns the payment_method_stats rows of the stats map into a column of cards, built once in the
 * constructor. For each row lookOf maps the raw method name to a caption, a colour and an icon,
 * and that colour then tints the icon tile, the share text and the bar. The share arrives as a
 * percentage and is divided by 100 for AnalyticsShareBar, which keeps its own clamped copy and
 * paints from it alone.
 */
#include "views/management/analytics_payments_view.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/analytics_figures.h"
#include "views/management/analytics_look.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

using namespace AnalyticsFigures;
using AnalyticsLook::css;

AnalyticsPaymentsView::AnalyticsPaymentsView(const QVariantMap& stats, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsPayments"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(AnalyticsLook::viewTitle(QStringLiteral("RÉPARTITION DES ENCAISSEMENTS PAR MODE DE RÈGLEMENT"), this));
    const QList<QVariantMap> methods = rows(stats, "payment_method_stats");
    // With no rows the sentence stands in for the cards, since the loop below then has nothing to
    // run over.
    if (methods.isEmpty())
        column->addWidget(AnalyticsLook::emptySentence(QStringLiteral("Aucun encaissement sur la période sélectionnée."), this));
    for (const QVariantMap& entry : methods) {
        const QString method = text(entry, "method", QStringLiteral("Autre"));
        const MethodLook look = lookOf(method, this);
        const double total = number(entry, { "total_ttc" });
        const double share = number(entry, { "percentage" });
        QVBoxLayout* inner = nullptr;
        QFrame* card = AnalyticsLook::card(this, &inner);
        // The property holds the raw method name, not the caption, because several names can share
        // one caption: "card" and "carte" both read "Carte Bancaire / TPE".
        card->setProperty("method", method);
        auto* line = new QHBoxLayout();
        line->setSpacing(12);
        auto* tile = CartViews::iconLabel(look.icon, 22, look.colour, card);
        tile->setFixedSize(44, 44);
        tile->setAlignment(Qt::AlignCenter);
        // setStyleSheet replaces the whole sheet, so the tile's existing rules are read back and
        // the background is appended to them.
        tile->setStyleSheet(tile->styleSheet() + QStringLiteral("background: %1; border-radius: 10px;").arg(css(CartViews::withAlpha(look.colour, 0.14))));
        line->addWidget(tile);
        auto* names = new QVBoxLayout();
        names->setSpacing(1);
        auto* label = new ShiftFittedLabel(card);
        label->setObjectName(QStringLiteral("analyticsMethodLabel"));
        label->setElides(true);
        // Ignored keeps a long caption from widening the card: the label takes the width the icon
        // and the figures leave over, which the stretch of 1 below hands to it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setText(look.label);
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 14px;").arg(css(AppTheme::textOf(this))));
        names->addWidget(label);
        auto* count = AnalyticsLook::figure(QString::number(whole(entry, "count")) + QStringLiteral(" transaction(s)"), AppTheme::textMutedOf(this),
                                            false, Qt::AlignLeft, card, 12);
        count->setObjectName(QStringLiteral("analyticsMethodCount"));
        names->addWidget(count);
        line->addLayout(names, 1);
        auto* figures = new QVBoxLayout();
        figures->setSpacing(1);
        auto* amount = AnalyticsLook::figure(money(total), AppTheme::textOf(this), true, Qt::AlignRight, card, 18);
        amount->setObjectName(QStringLiteral("analyticsMethodTotal"));
        amount->setMinimumWidth(150);
        figures->addWidget(amount);
        auto* part = AnalyticsLook::figure(percent(share) + QStringLiteral("% du C.A"), look.colour, true, Qt::AlignRight, card, 12);
        part->setObjectName(QStringLiteral("analyticsMethodShare"));
        figures->addWidget(part);
        line->addLayout(figures);
        inner->addLayout(line);
        // The bar wants a fraction: 37.5 percent becomes 0.375.
        auto* bar = new AnalyticsShareBar(share / 100.0, look.colour, card);
        bar->setObjectName(QStringLiteral("analyticsMethodBar"));
        inner->addWidget(bar);
        column->addWidget(card);
    }
    // The stretch takes the spare height, so the cards stay at the top at their own height.
    column->addStretch(1);
}

// The tests run in order and the first match wins, so their order is part of the result:
// "credit_card" holds both "card" and "credit" and is a bank card only because the card test comes
// first.
AnalyticsPaymentsView::MethodLook AnalyticsPaymentsView::lookOf(const QString& method, const QWidget* theme)
{
    const QString m = method.toLower();
    const bool dark = AppTheme::isDarkContext(theme);
    if (m.contains(QLatin1String("card")) || m.contains(QLatin1String("carte")))
        return {QStringLiteral("Carte Bancaire / TPE"), AppTheme::accentBlueOf(theme), QStringLiteral("credit_card")};
    // A store credit note redeemed is no meal voucher: the meal-voucher company pays the one, the
    // other brings in nothing, so the two never share a card's name.
    if (m == QLatin1String("voucher"))
        return {QStringLiteral("Bon d'Avoir"), AppTheme::accentOrangeOf(theme), QStringLiteral("card_giftcard")};
    // The exact name "voucher" has already returned above, so what arrives here is a longer name
    // such as "meal_voucher", or one that contains "ticket".
    if (m.contains(QLatin1String("voucher")) || m.contains(QLatin1String("ticket")))
        return {QStringLiteral("Ticket Resto"), dark ? QColor(0x0D, 0x94, 0x88) : QColor(0x0F, 0x76, 0x6E), QStringLiteral("confirmation_number")};
    if (m.contains(QLatin1String("credit")))
        return {QStringLiteral("Compte Client (Crédit)"), AppTheme::accentOrangeOf(theme), QStringLiteral("account_balance_wallet")};
    if (m.contains(QLatin1String("split")))
        return {QStringLiteral("Paiement Mixte"), dark ? QColor(0xC0, 0x84, 0xFC) : QColor(0x7C, 0x3A, 0xED), QStringLiteral("call_split")};
    // Tenders the table above does not name get their own words rather than read as cash.
    if (m == QLatin1String("check"))
        return {QStringLiteral("Chèque"), AppTheme::textMutedOf(theme), QStringLiteral("edit_note")};
    if (m == QLatin1String("transfer"))
        return {QStringLiteral("Virement Bancaire"), AppTheme::accentBlueOf(theme), QStringLiteral("account_balance")};
    if (m == QLatin1String("mobilepay"))
        return {QStringLiteral("Paiement Mobile"), AppTheme::accentBlueOf(theme), QStringLiteral("smartphone")};
    // Whatever no test has matched ends up here, an empty name included, so a new tender needs its
    // own branch above to avoid the cash look.
    return {QStringLiteral("Espèces"), AppTheme::primaryGreenOf(theme), QStringLiteral("payments")};
}

// The finite test comes first because std::clamp lets NaN through. NaN and infinity give an empty
// bar, while 1.2 gives a full one.
AnalyticsShareBar::AnalyticsShareBar(double share, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , _share(std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0)
    , _colour(colour)
{
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AnalyticsShareBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 3.5, 3.5);
    // The track is painted at full width first, so the part the share does not cover stays visible
    // beside the fill.
    p.fillPath(track, AppTheme::panelRecessedOf(this));
    // Without this return the minimum width below would draw a 7 pixel dot for a share of zero.
    if (_share <= 0)
        return;
    QRectF filled(rect());
    // A fill narrower than the bar is high could not hold both rounded ends. On a 200 pixel bar a
    // share of 0.01 comes to 2 pixels and is drawn 7 wide.
    filled.setWidth(std::max(7.0, filled.width() * _share));
    // Right to left, the fill grows from the right edge. QRect::right() is the last pixel inside
    // the rectangle, so one is added to reach the true edge that QRectF uses.
    if (layoutDirection() == Qt::RightToLeft)
        filled.moveRight(rect().right() + 1);
    QPainterPath bar;
    bar.addRoundedRect(filled, 3.5, 3.5);
    p.fillPath(bar, _colour);
}
