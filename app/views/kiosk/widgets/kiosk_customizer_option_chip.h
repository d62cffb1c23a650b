#pragma once

#include <QAbstractButton>

#include "models/restaurant/product_modifier.h"
#include "utils/material_icons.h"
#include "views/kiosk/kiosk_palette.h"

// One option of a customiser group: its pictogram, its name, a "+" price tag for an extra
// charge, and a radio mark (single-choice group) or a check-circle mark, filled when chosen.
class KioskCustomizerOptionChip : public QAbstractButton {
    Q_OBJECT

public:
    KioskCustomizerOptionChip(const ProductModifier& option, const QString& groupName, bool singleChoice,
                              const KioskPalette& palette, QWidget* parent = nullptr);

    const ProductModifier& option() const { return _option; }
    void setChosen(bool chosen);
    bool isChosen() const { return _chosen; }
    // The price tag drawn, empty when the option costs nothing extra.
    QString priceTag() const { return _priceTag; }
    bool isSingleChoice() const { return _singleChoice; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ProductModifier _option;
    IconGlyph _icon;
    QString _priceTag;
    bool _singleChoice;
    KioskPalette _palette;
    bool _chosen = false;
};
