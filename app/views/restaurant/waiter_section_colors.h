#pragma once

#include <optional>

#include <QColor>
#include <QRgb>
#include <QString>

// The colours of the waiter sections. A waiter keeps one colour on every screen that marks
// their tables (the section dialog, the floor plan), so it is worked out here only, from the
// waiter's id, or from the name for a table assigned by name alone. The colours carry a
// meaning and stay the same in both skins.
namespace WaiterSectionColors {

inline constexpr int kPaletteSize = 8;
inline constexpr QRgb kPalette[kPaletteSize] = {
    0xFF2563EB, 0xFF059669, 0xFFD97706, 0xFF7C3AED, 0xFFDB2777, 0xFF0891B2, 0xFFEA580C, 0xFF4F46E5,
};
// The "no waiter" brush: shared tables.
inline constexpr QRgb kUnassigned = 0xFF64748B;
// The dialog's closing button.
inline constexpr QRgb kDone = 0xFF15803D;

// The palette index: the id modulo 8 when the id is at least 1; otherwise a fixed hash of the
// trimmed, lower-cased name (none reads as empty), the same in every process and on every
// station.
int paletteIndexFor(std::optional<qint64> waiterId, const std::optional<QString>& waiterName);
QColor colorForWaiter(std::optional<qint64> waiterId, const std::optional<QString>& waiterName);

} // namespace WaiterSectionColors
