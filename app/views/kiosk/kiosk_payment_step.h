#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

// The payment step: card on the terminal or pay at the counter, and the payment's progress.
class KioskPaymentStep : public QWidget {
    Q_OBJECT

public:
    KioskPaymentStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskPaymentStep() override;

private:
    KioskScreenContext _context;
};
