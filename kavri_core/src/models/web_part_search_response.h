#pragma once

#include <QList>

#include "models/compatible_part_group.h"

// The answer of a free-text part search; empty when nothing was found.
struct WebPartSearchResponse {
    QList<CompatiblePartGroup> results;
};
