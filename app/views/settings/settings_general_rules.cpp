/*
 * Works out the general tab's hints, labels and codes from the values passed in, without touching
 * widgets or storing anything.
 */
#include "views/settings/settings_general_rules.h"

#include <QRegularExpression>

#include "providers/settings_provider.h"
#include "views/setup/setup_operating_mode_labels.h"

namespace SettingsGeneralRules {

IceHint iceHint(const QString& typed)
{
    QString ice = typed.trimmed();
    ice.remove(QRegularExpression(QStringLiteral("\\s")));
    if (ice.isEmpty())
        return { QStringLiteral("Format légal Maroc : 15 chiffres numériques (clé Modulo-97)."), IceHint::Tone::info };
    bool digits = ice.size() == 15;
    // Compared with '0' to '9' because QChar::isDigit() would also accept digits of other scripts.
    for (const QChar c : std::as_const(ice))
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        return { QStringLiteral("ICE invalide : doit contenir exactement 15 chiffres (%1/15).").arg(ice.size()), IceHint::Tone::warning };
    // 15 digits stay below 2^63.
    const qint64 number = ice.toLongLong();
    // "000000000000097" leaves 0 and passes; the same text ending in 98 leaves 1 and gets the
    // warning.
    if (number % 97 == 0)
        return { QStringLiteral("ICE marocain valide (15 chiffres · clé Modulo-97 OK)."), IceHint::Tone::valid };
    return { QStringLiteral("Clé Modulo-97 non conforme (vérifiez les 2 derniers chiffres)."), IceHint::Tone::warning };
}

QString activeCurrencySymbol(const QString& currencyDraft, const SettingsProvider& settings)
{
    const QString code = currencyDraft.trimmed();
    const QString upper = code.toUpper();
    // Upper case serves the comparison only: "eur" gives "€", while " dh " comes back as "dh",
    // trimmed but not capitalised.
    if (upper == u"EUR" || upper == u"€")
        return QStringLiteral("€");
    if (upper == u"USD" || upper == u"$")
        return QStringLiteral("$");
    return code.isEmpty() ? settings.currencySymbol() : code;
}

QString presetLabel(PosOperatingMode mode)
{
    return SetupOperatingModeLabels::label(mode);
}

QString ticketBadge(const QString& stationCode, int year)
{
    return QStringLiteral("TK-") + StationSettings::normalizeStationCode(stationCode, QStringLiteral("C01")) + QLatin1Char('-')
         + QString::number(year) + QStringLiteral("-000001");
}

QString stationCodeForRole(DeviceRole role, const QString& code)
{
    const QString trimmed = code.trimmed();
    // For a secondary till, "c01" or a blank gives "C02", and "C03" stays. A code that is kept is
    // returned as typed, untrimmed.
    if (role == DeviceRole::secondaryPos)
        return trimmed.isEmpty() || trimmed.compare(QStringLiteral("C01"), Qt::CaseInsensitive) == 0 ? QStringLiteral("C02") : code;
    return trimmed.isEmpty() ? QStringLiteral("C01") : code;
}

} // namespace SettingsGeneralRules
