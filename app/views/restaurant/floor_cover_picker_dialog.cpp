#include "views/restaurant/floor_cover_picker_dialog.h"

namespace FloorCoverPickerDialog {

std::optional<int> ask(QWidget*, const RestaurantTable&)
{
    return std::nullopt;
}

} // namespace FloorCoverPickerDialog
