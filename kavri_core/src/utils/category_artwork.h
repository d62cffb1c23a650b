#pragma once

#include <optional>

#include <QRgb>
#include <QString>

#include "utils/material_icons.h"

// Pictograms and accent colours derived from words in a freely named category. Every name
// gives an icon or a colour; nothing is cached (these run each time a category is drawn).

// The retail words of the shared library.
class KavriCategoryIcons {
public:
    KavriCategoryIcons() = delete;

    // Trimmed and lower-cased; no match gives the menu-and-cutlery icon.
    static IconGlyph forCategory(const QString& categoryName);
};

// The culinary words, one table for the shared library and the application.
class HospitalityCulinaryArt {
public:
    HospitalityCulinaryArt() = delete;

    using IconFallback = IconGlyph (*)(const QString& categoryName);

    // The icon of the first culinary row whose word occurs in the lower-cased (untrimmed)
    // name; empty, "tous" and "all" give the grid icon; otherwise `fallback` of the untouched
    // name. The shared library falls back on the retail words; the application passes its
    // theme's general category icon.
    static IconGlyph iconForCategory(const QString& categoryName,
                                     IconFallback fallback = &KavriCategoryIcons::forCategory);
    // The culinary row alone; nothing when no culinary word occurs.
    static std::optional<IconGlyph> culinaryIconFor(const QString& categoryName);
    // The icon of a theme preset's culinary key, compared exactly.
    static IconGlyph iconForPresetId(const QString& presetId);
    // The colour of the first matching row; else `fallback`, else blue 0xFF2563EB.
    static QRgb accentForCategory(const QString& categoryName, std::optional<QRgb> fallback = std::nullopt);
};
