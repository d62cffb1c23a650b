#pragma once

#include <Qt>

class QLabel;

// A plain-text label aligns by its own text's direction, not by the layout's: under Arabic a
// French label of a mirrored row keeps to the left, against its amount. This takes the leading
// and trailing sides of `alignment` from the label's layout direction instead, now and at every
// change of it (a language chosen while the page stands).
void alignAlongLayout(QLabel* label, Qt::Alignment alignment);
