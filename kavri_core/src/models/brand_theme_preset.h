#pragma once

#include <vector>

#include <QRgb>
#include <QString>

#include "utils/material_icons.h"

// One of the built-in theme presets of the branding studio.
struct BrandThemePreset {
    QString id;
    QString title;
    QString description;
    QString primaryColorHex;
    QString secondaryColorHex;
    QString backgroundStyle;
    double cardRadius = 20;

    // The six presets, in studio order.
    static const std::vector<BrandThemePreset>& all();

    QRgb primaryColor() const;
    QRgb secondaryColor() const;
    // The culinary key of the preset's id (an id that is itself a culinary key, or any other
    // id, is its own key).
    QString culinaryPresetKey() const;
    IconGlyph iconData() const;
};
