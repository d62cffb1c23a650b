/*
 * Converts the printer settings of kitchen stations between structs, variant maps and stored JSON.
 * Decoding starts from a full set of defaults and replaces or adds one entry for each JSON object
 * found, so stations absent from the JSON keep their defaults. Every field read from a map has a
 * fallback, and copies and paper width are forced into their allowed values on the way in.
 */
#include "core/hardware/station_printer_config.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "models/kitchen_enums.h"
#include "utils/map_values.h"

namespace {

bool storedFlag(const QVariant& value)
{
    // A missing flag counts as on, so settings stored without it keep the station enabled and its
    // buzzer ringing.
    if (MapValues::isNull(value))
        return true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    // Only "false" and "0" switch a flag off, in any letter case and with spaces around; other
    // text, even empty, leaves it on.
    return !(text == QLatin1String("false") || text == QLatin1String("0"));
}

} // namespace

bool StationPrinterConfig::usesMainReceiptPrinter() const
{
    const QString type = printerType.trimmed().toLower();
    if (type == QLatin1String("receipt"))
        return true;
    if (type == QLatin1String("network"))
        return printerIp.trimmed().isEmpty();
    if (type == QLatin1String("system"))
        return systemPrinterName.trimmed().isEmpty();
    // An unknown type does not fall back to the main printer, even with no address or name set.
    return false;
}

QVariantMap StationPrinterConfig::toMap() const
{
    return {{QStringLiteral("station_code"), stationCode},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("printer_type"), printerType},
            {QStringLiteral("printer_ip"), printerIp},
            {QStringLiteral("printer_port"), printerPort},
            {QStringLiteral("system_printer_name"), systemPrinterName},
            {QStringLiteral("copies"), copies},
            {QStringLiteral("ring_buzzer"), ringBuzzer},
            {QStringLiteral("paper_width_mm"), paperWidthMm}};
}

StationPrinterConfig StationPrinterConfig::fromMap(const QVariantMap& map)
{
    StationPrinterConfig config;
    config.stationCode = MapValues::text(map.value(QStringLiteral("station_code"))).value_or(config.stationCode);
    config.enabled = storedFlag(map.value(QStringLiteral("enabled")));
    config.printerType = MapValues::text(map.value(QStringLiteral("printer_type"))).value_or(config.printerType);
    config.printerIp = MapValues::text(map.value(QStringLiteral("printer_ip"))).value_or(QString());
    config.printerPort = int(MapValues::integerOrText(map.value(QStringLiteral("printer_port"))).value_or(9100));
    config.systemPrinterName = MapValues::text(map.value(QStringLiteral("system_printer_name"))).value_or(QString());
    // The clamp runs on 64 bits before the narrowing to int: 0 copies becomes 1 and 7 becomes 3.
    config.copies = int(std::clamp<qint64>(MapValues::integerOrText(map.value(QStringLiteral("copies"))).value_or(1), 1, 3));
    config.ringBuzzer = storedFlag(map.value(QStringLiteral("ring_buzzer")));
    const qint64 width = MapValues::integerOrText(map.value(QStringLiteral("paper_width_mm"))).value_or(80);
    // Only two widths are kept, so a stored 72 becomes 80.
    config.paperWidthMm = width == 58 ? 58 : 80;
    return config;
}

StationPrinterConfigMap StationPrinterConfig::defaultConfigs()
{
    StationPrinterConfigMap configs;
    for (const char* code : {"bar", "hotKitchen", "grill", "pizza", "coldKitchen", "dessert"}) {
        StationPrinterConfig config;
        config.stationCode = QString::fromLatin1(code);
        configs.emplace_back(config.stationCode, config);
    }
    return configs;
}

StationPrinterConfigMap StationPrinterConfig::decodeMap(const QString& json)
{
    StationPrinterConfigMap configs = defaultConfigs();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return configs;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QVariantMap map = it.value().toObject().toVariantMap();
        // The code inside the entry wins over the JSON key, which serves only when the entry has
        // no code.
        const QString rawCode = MapValues::text(map.value(QStringLiteral("station_code"))).value_or(it.key());
        // Passing through the enum gives the spelling used for the comparison below, whatever text
        // was stored.
        const QString code = enumName(kitchenStationFromString(rawCode));
        StationPrinterConfig config = fromMap(map);
        config.stationCode = code;
        auto found = std::find_if(configs.begin(), configs.end(), [&](const auto& entry) { return entry.first == code; });
        // The whole entry is replaced, in its old position: a field absent from the JSON takes the
        // fallback of fromMap. If two entries resolve to one code, the later one wins.
        if (found != configs.end())
            found->second = config;
        else
            configs.emplace_back(code, config);
    }
    return configs;
}
