#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

// The cart review step: the lines with their quantities, suggestions and the way to payment.
class KioskCartReviewStep : public QWidget {
    Q_OBJECT

public:
    KioskCartReviewStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskCartReviewStep() override;

private:
    KioskScreenContext _context;
};
