#pragma once

#include <QDialog>

#include "views/kiosk/kiosk_screen_state.h"

// The kiosk's product customiser: the product's option groups, a note and the quantity, over
// the kiosk's customiser state. Modal; closed by confirming or cancelling.
class KioskProductCustomizerDialog : public QDialog {
    Q_OBJECT

public:
    KioskProductCustomizerDialog(const KioskScreenContext& context, const Product& product, QWidget* parent = nullptr);
    ~KioskProductCustomizerDialog() override;

private:
    KioskScreenContext _context;
    Product _product;
};
