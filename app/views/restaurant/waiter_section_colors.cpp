#include "views/restaurant/waiter_section_colors.h"

#include <QByteArray>

namespace WaiterSectionColors {

namespace {

// 32-bit FNV-1a of the UTF-8 text. qHash is seeded per process and would give a waiter another
// colour after each restart.
quint32 stableHash(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= quint32(quint8(byte));
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

int paletteIndexFor(std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    if (waiterId && *waiterId >= 1)
        return int(*waiterId % kPaletteSize);
    return int(stableHash(waiterName.value_or(QString()).trimmed().toLower()) % kPaletteSize);
}

QColor colorForWaiter(std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    return QColor::fromRgba(kPalette[paletteIndexFor(waiterId, waiterName)]);
}

} // namespace WaiterSectionColors
