#pragma once

#include <optional>

#include "models/restaurant_table.h"

class QWidget;

// The covers asked when a free table is opened and the settings want them: 1 to 8 at a tap, a
// group count from 9 to 30, or none. UI thread only.
namespace FloorCoverPickerDialog {

// The chosen covers; none when closed without a choice. The dialog opens over `context`'s window.
std::optional<int> ask(QWidget* context, const RestaurantTable& table);

} // namespace FloorCoverPickerDialog
