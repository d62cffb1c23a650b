#include "views/widgets/payment_dialog.h"

PaymentDialog::PaymentDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("paymentDialog"));
}

PaymentDialog* PaymentDialog::openFor(QWidget* context)
{
    auto* dialog = new PaymentDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}
