#pragma once

#include <optional>
#include <vector>

#include <QRgb>
#include <QString>

#include "utils/material_icons.h"

// A badge the visual identity attaches to a product's kiosk card.
struct ProductVisualBadge {
    QString key;
    QString label;
    QRgb color = 0;
    IconGlyph icon;

    // The seven badges, in order.
    static const std::vector<ProductVisualBadge>& all();
    // Trimmed and lower-cased, compared exactly; nothing for a blank or unknown key.
    static std::optional<ProductVisualBadge> fromKey(const QString& key);
};
