#pragma once

#include <Qt>

class QLabel;

// A plain-text label aligns by its own text's direction, not by the layout's: under Arabic a
// French label of a mirrored row keeps to the left, against its amount. This takes the leading
// and trailing sides of `alignment` from the label's layout direction instead, now and at every
// change of it (a language chosen while the page stands).
void alignAlongLayout(QLabel* label, Qt::Alignment alignment);

// Every other label of the application that does not place its text itself follows the same
// rule (installed with the library, see the source): a French caption of a mirrored form then
// stands on its field's leading side, as an Arabic one does.
