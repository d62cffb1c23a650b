#pragma once

#include <QColor>
#include <QRgb>

struct RestaurantVisualIdentity;

// The colours of every kiosk view, chosen by the identity's background style ("light",
// "warm_dark", anything else dark), with the venue's brand and text colours.
struct KioskPalette {
    QColor page;      // screen background
    QColor panel;     // rails, bars, strips, recessed panels
    QColor surface;   // cards, header, keys, selected items
    QColor border;
    QColor textPrimary;
    QColor textSecondary;
    QColor primary;   // brand colours, with their fallbacks
    QColor secondary;
    bool isLight = false;

    // Errors and removals, on every style.
    static constexpr QRgb errorRed = 0xFFDC2626;

    static KioskPalette of(const RestaurantVisualIdentity& identity);
    // Readable text on a brand (or any) colour.
    static QColor inkOn(const QColor& background);
};
