#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

// The catalogue step: categories, the promo banner, the dishes and the cart bar.
class KioskCatalogStep : public QWidget {
    Q_OBJECT

public:
    KioskCatalogStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskCatalogStep() override;

private:
    KioskScreenContext _context;
};
