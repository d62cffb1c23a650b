/*
 * Converts a category between its map form and the struct, and turns its colour text into a
 * QColor. The colour is kept as text and parsed on request, so an unusable colour does not stop a
 * category from being read or saved.
 */
#include "pos_category.h"

#include <cmath>

#include "models/record_reading.h"
#include "utils/checked_number.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

std::optional<qint64> truncatedNumber(const QVariant& v)
{
    return CheckedNumber::truncatedInteger(v);
}

} // namespace

PosCategory PosCategory::fromMap(const QVariantMap& map)
{
    PosCategory c;
    c.id = truncatedNumber(map.value("id")).value_or(0);
    c.name = textForm(map.value("name"));
    c.parent_id = truncatedNumber(map.value("parent_id"));
    c.color_hex = optionalText(map.value("color_hex"));
    c.image_path = optionalText(map.value("image_path"));
    c.display_order = truncatedNumber(map.value("display_order")).value_or(0);
    c.created_at = optionalText(map.value("created_at"));
    c.dolibarr_id = truncatedNumber(map.value("dolibarr_id"));
    c.sync_status = optionalText(map.value("sync_status")).value_or(QStringLiteral("synced"));
    return c;
}

QVariantMap PosCategory::toMap() const
{
    // The creation time stamped here goes into the map alone; the object keeps none, so a later
    // call may write another time.
    QVariantMap m{
        {"name", name.trimmed()},
        {"parent_id", orNull(parent_id)},
        {"color_hex", orNull(color_hex)},
        {"image_path", orNull(image_path)},
        {"display_order", display_order},
        {"created_at", created_at.value_or(IsoDateTime::nowText())},
        {"dolibarr_id", orNull(dolibarr_id)},
        {"sync_status", sync_status},
    };
    if (id > 0)
        m.insert("id", id);
    return m;
}

std::optional<QColor> PosCategory::color() const
{
    if (!color_hex || color_hex->trimmed().isEmpty())
        return std::nullopt;
    QString hex = *color_hex;
    // Removing "#" before the trim also clears spaces that stood after it.
    hex.remove(u'#');
    hex = hex.trimmed();
    // Six digits get a full alpha byte in front: "#1E90FF" becomes "FF1E90FF", which is opaque.
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    else if (hex.size() != 8)
        return std::nullopt;
    for (QChar ch : hex)
        if (!ch.isDigit() && !(ch.toLower() >= u'a' && ch.toLower() <= u'f'))
            return std::nullopt;
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    // QChar::isDigit also accepts digits of other scripts, so the conversion's own verdict is
    // still needed.
    if (!ok)
        return std::nullopt;
    // fromRgba keeps the alpha byte, which fromRgb would ignore.
    return QColor::fromRgba(argb);
}
