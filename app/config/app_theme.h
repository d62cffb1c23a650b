#pragma once

#include <QString>

#include "utils/material_icons.h"

// The application's theme helpers.
class AppTheme {
public:
    AppTheme() = delete;

    // The general category icon: retail, auto-parts and food words, in that order; empty,
    // "tous", "tout" and "all" give the grid icon, no match the stock-box icon. The culinary
    // icons of the application fall back on it.
    static IconGlyph categoryIconFor(const QString& categoryName);
};
