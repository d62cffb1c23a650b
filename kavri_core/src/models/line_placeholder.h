#pragma once

#include <QVariantMap>

#include "models/product.h"

// The product of a stored line (a ticket's, a parked ticket's, an open tab's) whose article is
// gone, so that old tickets still show and count what they sold: the line's product id, its
// reference ("REF" when blank) and label ("Article" when blank), both trimmed; its unit price
// and VAT rate (20 when absent) and the unit price without tax they give; its service flag
// and its category ("Général" when blank). It holds no stock.
Product placeholderProductForLine(const QVariantMap& line);
