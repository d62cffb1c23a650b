/*
 * Turns stored values into display texts and drop-down choices, and reads choices and typed texts
 * back into values. Each function works from its arguments and constant tables alone, so results
 * can be compared without any window or store. Readers do not report errors to the user: text that
 * cannot be read becomes a fixed fallback or an empty optional, and the caller decides what
 * follows.
 */
#include "views/settings/settings_restaurant_rules.h"

#include <cmath>

#include "models/kitchen_enums.h"

namespace SettingsRestaurantRules {

namespace {

// The order here is the order of stationCodes(), and so also the order in which missing printers
// are added to a draft.
const KitchenStation kStations[] = { KitchenStation::bar, KitchenStation::hotKitchen, KitchenStation::grill,
                                     KitchenStation::pizza, KitchenStation::coldKitchen, KitchenStation::dessert };

} // namespace

QStringList stationCodes()
{
    QStringList codes;
    for (KitchenStation s : kStations)
        codes.append(enumName(s));
    return codes;
}

// An unknown code comes back unchanged, so a stored entry outside the table still has something to
// show.
QString stationName(const QString& code)
{
    for (KitchenStation s : kStations) {
        if (enumName(s) == code)
            return kitchenStationDisplayName(s);
    }
    return code;
}

// Only the code is set; the other fields keep the initial values of StationPrinterConfig, so
// changing those changes this default too.
StationPrinterConfig defaultStationConfig(const QString& code)
{
    StationPrinterConfig config;
    config.stationCode = code;
    return config;
}

std::optional<int> readPort(const QString& text)
{
    bool ok = false;
    // toInt clears `ok` for empty text, stray letters and numbers too large for an int. " 9100 "
    // reads as 9100, while "0", "65536" and "91a" give none.
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

QString routingSummary(const StationPrinterConfig& config, const QString& ipText, const QString& portText)
{
    if (!config.enabled)
        return QStringLiteral("Impression désactivée pour ce poste");
    // French keeps the singular below two: "1 copie", "2 copies".
    const QString copies = QString::number(config.copies) + QStringLiteral(" copie") + (config.copies >= 2 ? QStringLiteral("s") : QString());
    const QString width = QString::number(config.paperWidthMm) + QStringLiteral("mm");
    const QString tail = QStringLiteral(" • ") + width + QStringLiteral(" • ") + copies;
    if (config.printerType == u"network") {
        const QString ip = ipText.trimmed();
        const QString port = portText.trimmed();
        // The port is shown as typed, without readPort; only a blank one is replaced by 9100.
        const QString target = ip.isEmpty() ? QStringLiteral("IP non définie") : ip + QLatin1Char(':') + (port.isEmpty() ? QStringLiteral("9100") : port);
        return QStringLiteral("Réseau TCP/IP (") + target + QLatin1Char(')') + tail;
    }
    if (config.printerType == u"system") {
        const QString name = config.systemPrinterName.trimmed();
        return QStringLiteral("Imprimante Système (") + (name.isEmpty() ? QStringLiteral("Par défaut") : name) + QLatin1Char(')') + tail;
    }
    if (config.printerType == u"usb")
        return QStringLiteral("USB direct") + tail;
    // Reached by any type other than the three tested above, so an unrecognised value also reads
    // as the main printer.
    return QStringLiteral("Imprimante principale") + tail;
}

QStringList systemPrinterChoices(const QStringList& listed, const QString& configured)
{
    // The empty first choice stands for the default queue and is added whatever the spooler lists.
    QStringList choices { QString() };
    choices.append(listed);
    const QString name = configured.trimmed();
    // Keeps the configured queue selectable when the spooler does not list it, and avoids a second
    // entry when it does.
    if (!name.isEmpty() && !listed.contains(name))
        choices.append(name);
    return choices;
}

QString defaultQueueLabel(const std::optional<QString>& defaultQueue)
{
    // No default queue and a blank name give the same label.
    const QString name = defaultQueue.value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("Imprimante système par défaut") : QStringLiteral("Par défaut (") + name + QLatin1Char(')');
}

QList<double> serviceChargePresets()
{
    return { 0.0, 5.0, 10.0, 12.0, 15.0 };
}

QMap<QString, QString> serviceChargeLabels(const QStringList& options)
{
    QMap<QString, QString> labels;
    for (const QString& o : options)
        labels.insert(o, o == u"0%" ? QStringLiteral("0% (Aucun)") : o);
    return labels;
}

double readServiceCharge(const QString& choice)
{
    QString text = choice;
    text.remove(QLatin1Char('%'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

qint64 shownWhole(double value)
{
    // llround has no defined result for infinity or NaN, which is why they become 0 first. 62.5
    // shows as 63.
    return std::isfinite(value) ? qint64(std::llround(value)) : 0;
}

qint64 readRoundingMinutes(const QString& choice)
{
    bool ok = false;
    const qint64 minutes = choice.trimmed().toLongLong(&ok);
    return ok ? minutes : 5;
}

QStringList kdsStationCodes()
{
    // A list of its own, not derived from kStations. Each code needs an entry in kdsStationLabels,
    // and this list gives the display order, since a QMap sorts by key.
    return { QStringLiteral("all"), QStringLiteral("chaud"), QStringLiteral("froid"), QStringLiteral("bar"),
             QStringLiteral("pizza"), QStringLiteral("grill"), QStringLiteral("dessert") };
}

QMap<QString, QString> kdsStationLabels()
{
    return {
        { QStringLiteral("all"), QStringLiteral("Toutes les stations") },
        { QStringLiteral("chaud"), QStringLiteral("Cuisine Chaude") },
        { QStringLiteral("froid"), QStringLiteral("Garde-Manger / Froid") },
        { QStringLiteral("bar"), QStringLiteral("Bar / Boissons") },
        { QStringLiteral("pizza"), QStringLiteral("Four / Pizza") },
        { QStringLiteral("grill"), QStringLiteral("Grill / Rôtisserie") },
        { QStringLiteral("dessert"), QStringLiteral("Pâtisserie / Desserts") },
    };
}

} // namespace SettingsRestaurantRules
