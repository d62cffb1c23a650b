#pragma once

class QBoxLayout;

namespace ButtonRow {

// Lays a row of buttons in `width` without cutting the words of those on show: shared by the
// row's own stretch factors when each share holds its words, else side by side at the widths
// their words ask (the rest shared evenly), else one above the other.
void fit(QBoxLayout* row, int width);

} // namespace ButtonRow
