#include "views/widgets/parked_orders_dialog.h"

ParkedOrdersDialog::ParkedOrdersDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("parkedOrdersDialog"));
}

ParkedOrdersDialog* ParkedOrdersDialog::openFor(QWidget* context)
{
    auto* dialog = new ParkedOrdersDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}
