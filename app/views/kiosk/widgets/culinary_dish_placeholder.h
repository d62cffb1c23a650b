#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "utils/material_icons.h"

// The drawn stand-in of a dish without a picture: a tint of the accent, an accent strip along
// the top, the category's food icon on a rounded tile and, when there is room, the monogram of
// the title. Follows the application's light or dark theme, not the venue's.
class CulinaryDishPlaceholder : public QWidget {
    Q_OBJECT

public:
    // `categoryKey`: the category, or the title when there is none.
    CulinaryDishPlaceholder(const QString& title, const QString& categoryKey, const std::optional<QColor>& accent,
                            double borderRadius, bool compact, QWidget* parent = nullptr);

    QColor accent() const { return _accent; }
    IconGlyph icon() const { return _icon; }
    QString monogram() const { return _monogram; }
    // Whether the monogram is drawn at the current size.
    bool showsMonogram() const;

    // The side the drawing is sized from: the smaller of the two, or 96 (48 when compact) when
    // either is unbounded (zero or less).
    static double sideFor(double width, double height, bool compact);
    static double tileSideFor(double side, bool compact);
    static double iconSizeFor(double tileSide, bool compact);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _accent;
    IconGlyph _icon;
    QString _monogram;
    double _radius;
    bool _compact;
};
