#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

// The confirmation step: the call number and the countdown back to the welcome screen.
class KioskSuccessStep : public QWidget {
    Q_OBJECT

public:
    KioskSuccessStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskSuccessStep() override;

private:
    KioskScreenContext _context;
};
