#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"

KioskProductCustomizerDialog::KioskProductCustomizerDialog(const KioskScreenContext& context, const Product& product,
                                                           QWidget* parent)
    : QDialog(parent)
    , _context(context)
    , _product(product)
{
}

KioskProductCustomizerDialog::~KioskProductCustomizerDialog() = default;
