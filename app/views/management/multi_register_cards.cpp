#include "views/management/multi_register_cards.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/analytics_look.h"
#include "views/management/multi_site_look.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/layout_aligned_label.h"

namespace MultiRegisterCards {

namespace {

using AnalyticsLook::css;

// A flag counts only when it is exactly true: a text "true" or a 1 sent by an old till does not.
bool isTrue(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

double number(const QVariantMap& map, const QString& key)
{
    bool ok = false;
    const double value = map.value(key).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

Lane Lane::from(const QVariantMap& map)
{
    Lane lane;
    lane.stationCode = map.value(QStringLiteral("station_code")).toString();
    if (!map.contains(QStringLiteral("station_code")) || map.value(QStringLiteral("station_code")).isNull())
        lane.stationCode = QStringLiteral("C01");
    const QVariant name = map.value(QStringLiteral("station_name"));
    lane.stationName = name.isNull() ? lane.stationCode : name.toString();
    lane.isMaster = isTrue(map, QStringLiteral("is_master"));
    lane.isOnline = isTrue(map, QStringLiteral("is_online"));
    const QVariant status = map.value(QStringLiteral("shift_status"));
    lane.shiftStatus = status.isNull() ? QStringLiteral("closed") : status.toString();
    lane.cashierName = map.value(QStringLiteral("cashier_name")).toString().trimmed();
    lane.expectedCash = number(map, QStringLiteral("expected_cash"));
    lane.cashDropAlert = isTrue(map, QStringLiteral("cash_drop_alert"));
    lane.todayNetTtc = number(map, QStringLiteral("today_net_ttc"));
    lane.todayTickets = map.value(QStringLiteral("today_tickets")).toLongLong();
    lane.pendingRelayCount = map.value(QStringLiteral("pending_relay_count")).toLongLong();
    return lane;
}

QWidget* kpiCard(const QColor& accent, const QString& icon, const QString& caption, const QString& value, const QString& name, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, AppTheme::borderOf(parent), 1.0, 12);
    card->setObjectName(name);
    card->setProperty("accent", accent.name());
    card->setMinimumWidth(180);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    auto* tile = new QLabel(CartViews::iconText(icon), card);
    tile->setFont(CartViews::iconFont(22));
    tile->setAlignment(Qt::AlignCenter);
    tile->setFixedSize(42, 42);
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; border: none;").arg(css(accent), css(CartViews::withAlpha(accent, 0.14))));
    row->addWidget(tile);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    ShiftFittedLabel* captionLine = MultiSiteLook::line(caption, AppTheme::textMutedOf(parent), 12, 500, card);
    captionLine->setObjectName(name + QStringLiteral("Caption"));
    texts->addWidget(captionLine);
    ShiftFittedLabel* valueLine = MultiSiteLook::line(value, AppTheme::textOf(parent), 18, 800, card, true);
    valueLine->setObjectName(name + QStringLiteral("Value"));
    texts->addWidget(valueLine);
    row->addLayout(texts, 1);
    column->addLayout(row);
    return card;
}

QWidget* laneCard(const Lane& lane, QWidget* parent)
{
    const QColor red = AppTheme::accentRedOf(parent);
    const QColor green = AppTheme::primaryGreenOf(parent);
    const QColor muted = AppTheme::textMutedOf(parent);
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, lane.cashDropAlert ? red : AppTheme::borderOf(parent), lane.cashDropAlert ? 1.6 : 1.0);
    card->setObjectName(QStringLiteral("lane_card_") + lane.stationCode);
    card->setProperty("alert", lane.cashDropAlert);
    column->setSpacing(10);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    const QColor badgeColour = lane.isMaster ? AppTheme::accentBlueOf(parent) : green;
    auto* badge = new QLabel(lane.stationCode, card);
    badge->setObjectName(QStringLiteral("laneCode"));
    badge->setFont(CartViews::figuresFont(badge->font(), 13, true));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 4px 8px; border: none;")
                             .arg(css(badgeColour), css(CartViews::withAlpha(badgeColour, 0.15))));
    top->addWidget(badge);
    ShiftFittedLabel* name = MultiSiteLook::line(lane.stationName, AppTheme::textOf(parent), 14, 700, card);
    name->setObjectName(QStringLiteral("laneName"));
    top->addWidget(name, 1);
    QWidget* online = MultiSiteLook::pill(QStringLiteral("fiber_manual_record"), lane.isOnline ? QStringLiteral("En ligne") : QStringLiteral("Hors-ligne"),
                                          lane.isOnline ? green : muted, card, 11);
    online->setObjectName(QStringLiteral("laneOnline"));
    top->addWidget(online);
    column->addLayout(top);

    auto* who = new QHBoxLayout();
    who->setSpacing(6);
    who->addWidget(CartViews::iconLabel(QStringLiteral("person"), 16, muted, card));
    ShiftFittedLabel* cashier = MultiSiteLook::line(lane.cashierName.isEmpty() ? QStringLiteral("Aucun caissier") : lane.cashierName,
                                                    AppTheme::textOf(parent), 13, 600, card);
    cashier->setObjectName(QStringLiteral("laneCashier"));
    who->addWidget(cashier, 1);
    QString state = QStringLiteral("Caisse Fermée");
    if (lane.shiftStatus == QLatin1String("open"))
        state = QStringLiteral("Shift Ouvert");
    else if (lane.shiftStatus == QLatin1String("pending_blind_count"))
        state = QStringLiteral("Comptage aveugle en attente");
    const QColor stateColour = lane.shiftStatus == QLatin1String("open") ? green : muted;
    auto* shift = new QLabel(state, card);
    shift->setObjectName(QStringLiteral("laneShift"));
    shift->setProperty("accent", stateColour.name());
    shift->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700; border: none;").arg(css(stateColour)));
    who->addWidget(shift);
    column->addLayout(who);

    column->addWidget(AnalyticsLook::rule(card));
    auto* figures = new QHBoxLayout();
    figures->setSpacing(12);
    const auto figure = [&](const QString& caption, const QString& value, const QColor& colour, const QString& key) {
        auto* box = new QVBoxLayout();
        box->setSpacing(2);
        box->addWidget(MultiSiteLook::line(caption, muted, 12, 500, card));
        ShiftFittedLabel* v = MultiSiteLook::line(value, colour, 19, 800, card, true);
        v->setObjectName(key);
        v->setProperty("accent", colour.name());
        box->addWidget(v);
        figures->addLayout(box, 1);
    };
    figure(QStringLiteral("CA Jour (%1 tk)").arg(lane.todayTickets), AppTheme::formatCurrency(lane.todayNetTtc), AppTheme::textOf(parent), QStringLiteral("laneTurnover"));
    figure(QStringLiteral("Tiroir Espèces"), AppTheme::formatCurrency(lane.expectedCash), lane.cashDropAlert ? red : AppTheme::textOf(parent),
           QStringLiteral("laneDrawer"));
    column->addLayout(figures);

    if (lane.cashDropAlert)
        column->addWidget(MultiSiteLook::messageBox(QStringLiteral("warning"), QStringLiteral("Prélèvement Coffre requis (seuil dépassé)"), red,
                                                    QStringLiteral("laneCashDropBanner"), card));
    if (lane.pendingRelayCount > 0) {
        auto* relay = new QLabel(QString::number(lane.pendingRelayCount) + QStringLiteral(" vente(s) en file de synchronisation LAN"), card);
        relay->setObjectName(QStringLiteral("laneRelay"));
        relay->setWordWrap(true);
        alignAlongLayout(relay, Qt::AlignLeading | Qt::AlignVCenter);
        relay->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600; border: none;").arg(css(AppTheme::accentOrangeOf(parent))));
        column->addWidget(relay);
    }
    column->addStretch(1);
    return card;
}

} // namespace MultiRegisterCards
