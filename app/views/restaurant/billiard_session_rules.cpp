// The rules the session dialog shows by: the presentation of a table kind, the rates of a table
// or the settings' defaults, the prepaid preview price, the status badge and the start label.

#include "views/restaurant/billiard_session_dialog.h"

#include <QLabel>

#include "config/app_theme.h"
#include "core/services/station_settings.h"
#include "views/widgets/cart_panel_support.h"

// An enumerator missing from the switch, or a value outside the enum, falls through to the final
// return and is shown as a dining table. There is no default case, so compilers that check enum
// switches can report a kind that was left out. The same holds for kindIcon and kindAccent, and a
// new kind needs an entry in all three.
QString BilliardSessionDialog::kindLabel(TableKind kind)
{
    switch (kind) {
    case TableKind::dining: return QStringLiteral("Table Café / Resto");
    case TableKind::billiardPool: return QStringLiteral("Billard Pool");
    case TableKind::snooker: return QStringLiteral("Snooker");
    case TableKind::consoleVip: return QStringLiteral("PS5 / Salon VIP");
    }
    return QStringLiteral("Table Café / Resto");
}

QString BilliardSessionDialog::kindIcon(TableKind kind)
{
    switch (kind) {
    case TableKind::dining: return QStringLiteral("table_restaurant");
    case TableKind::billiardPool: return QStringLiteral("fiber_manual_record");
    case TableKind::snooker: return QStringLiteral("radio_button_unchecked");
    case TableKind::consoleVip: return QStringLiteral("sports_esports");
    }
    return QStringLiteral("table_restaurant");
}

// The values are 0xAARRGGBB, but this QColor constructor ignores the alpha byte, so the accents
// are opaque whatever it holds.
QColor BilliardSessionDialog::kindAccent(TableKind kind)
{
    switch (kind) {
    case TableKind::dining: return QColor(0xFF2563EB);
    case TableKind::billiardPool: return QColor(0xFF0F766E);
    case TableKind::snooker: return QColor(0xFF047857);
    case TableKind::consoleVip: return QColor(0xFF4F46E5);
    }
    return QColor(0xFF2563EB);
}

// A rate of zero or less on the table means "not set" and gives way to the default in the
// settings. With a default of 12, a table at 0 resolves to 12 and a table at 15 keeps 15, so
// storing 0 does not make a table free.
double BilliardSessionDialog::resolvedHourlyRate(const RestaurantTable& table, const StationSettings& settings)
{
    return table.hourlyRate > 0 ? table.hourlyRate : settings.billiardDefaultHourlyRate();
}

double BilliardSessionDialog::resolvedNightRate(const RestaurantTable& table, const StationSettings& settings)
{
    return table.nightHourlyRate > 0 ? table.nightHourlyRate : settings.billiardDefaultNightRate();
}

double BilliardSessionDialog::resolvedPerGameRate(const RestaurantTable& table, const StationSettings& settings)
{
    return table.perGameRate > 0 ? table.perGameRate : settings.billiardDefaultPerGameRate();
}

// Fills a throwaway session the way a real one would be and lets BilliardSession compute the
// amount, so the pricing rules are not repeated here.
double BilliardSessionDialog::previewPrepaidPrice(const RestaurantTable& table, const StationSettings& settings, qint64 minutes, const QDateTime& now)
{
    // Never stored: the price a session started now would be charged.
    BilliardSession preview;
    preview.id = QStringLiteral("preview");
    preview.tableId = table.id;
    preview.tableName = table.name;
    preview.tableKind = table.tableKind;
    preview.billingMode = BilliardBillingMode::prepaid;
    preview.status = BilliardSessionStatus::active;
    // The start and the moment of calculation are the same instant, so no time has elapsed and the
    // price rests on the prepaid minutes.
    preview.startedAt = now;
    preview.updatedAt = now;
    preview.prepaidMinutes = minutes;
    preview.gamesCount = 0;
    // The three rates go through the resolvers, so the table's own figures win. The night start,
    // minimum charge and rounding below come from the settings alone.
    preview.hourlyRate = resolvedHourlyRate(table, settings);
    preview.nightHourlyRate = resolvedNightRate(table, settings);
    preview.perGameRate = resolvedPerGameRate(table, settings);
    preview.nightStartHour = settings.billiardNightStartHour();
    preview.minChargeMinutes = settings.billiardMinChargeMinutes();
    preview.roundingMinutes = settings.billiardRoundingMinutes();
    return preview.calculateCurrentAmount(now);
}

// The first match wins, so the order sets the priority. Expired prepaid time shows even on a
// paused session, and a paused session never shows the warning that its time is nearly up. Pause
// and warning share one colour, so only the text tells them apart.
BilliardSessionDialog::Pill BilliardSessionDialog::statusPill(const BilliardSession& session, const QDateTime& now, qint64 warningMinutes)
{
    if (session.isPrepaidExpired(now))
        return {QStringLiteral("TEMPS ÉCOULÉ"), QColor(0xFFDC2626)};
    if (session.status == BilliardSessionStatus::paused)
        return {QStringLiteral("EN PAUSE"), QColor(0xFFD97706)};
    if (session.isPrepaidWarning(now, warningMinutes))
        return {QStringLiteral("FIN IMMINENTE"), QColor(0xFFD97706)};
    return {QStringLiteral("EN COURS"), QColor(BilliardLook::kGreen)};
}

// Each mode shows what is known before the start: a total per game, a duration for prepaid, a rate
// for hourly. Three games at 5 give "3 parties" and the formatted amount of 15; only a count of
// exactly 1 takes the singular.
QString BilliardSessionDialog::startLabel(BilliardBillingMode mode, qint64 games, qint64 prepaidMinutes, double hourlyRate, double perGameRate)
{
    switch (mode) {
    case BilliardBillingMode::perGame:
        return QStringLiteral("Démarrer · ") + QString::number(games) + QStringLiteral(" ")
               + (games == 1 ? QStringLiteral("partie") : QStringLiteral("parties")) + QStringLiteral(" (")
               + AppTheme::formatCurrency(games * perGameRate) + QStringLiteral(")");
    case BilliardBillingMode::prepaid:
        return QStringLiteral("Démarrer Forfait ") + BilliardSession::formatMinutesCompact(prepaidMinutes);
    // Hourly leaves the switch for the return below, which also serves a value outside the enum.
    case BilliardBillingMode::hourly: break;
    }
    return QStringLiteral("Démarrer Chrono (") + AppTheme::formatCurrency(hourlyRate) + QStringLiteral("/h)");
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The values are minutes.
const QList<qint64>& BilliardSessionDialog::prepaidChoices()
{
    static const QList<qint64> choices{30, 60, 90, 120, 180};
    return choices;
}

QColor BilliardSessionDialog::readableAccent(const QColor& accent)
{
    // lighter(170) multiplies the HSV value by 1.7: the billiardPool accent goes from 118 to about
    // 200. Where the result would pass 255, as with the dining blue, Qt lowers the saturation
    // instead.
    return AppTheme::isDarkModeFlag() ? accent.lighter(170) : accent;
}

// Zero counts as positive and gets a plus. Nothing is added to a negative value, so its minus has
// to come from formatCurrency.
QString BilliardLook::signedAmount(double value)
{
    return (value >= 0 ? QStringLiteral("+") : QString()) + AppTheme::formatCurrency(value);
}

QLabel* BilliardLook::boldLabel(const QString& text, int pixelSize, const QColor& colour, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // This is a copy of the label's font, so the changes take effect only through setFont.
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CartViews::colourText(colour)));
    return label;
}
