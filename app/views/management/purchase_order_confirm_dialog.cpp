/*
 * Turns a Question into a modal yes/no dialog. The title, icon and colour dress the frame, and the
 * icon and colour are used again on the confirming button. confirm() reduces the outcome to a
 * bool.
 */
#include "views/management/purchase_order_confirm_dialog.h"

namespace {

PosDialogShell::Options optionsFor(const PurchaseOrderConfirmDialog::Question& question)
{
    PosDialogShell::Options o;
    o.title = question.title;
    o.iconName = question.icon;
    o.accent = question.colour;
    o.preferredWidth = 480;
    return o;
}

} // namespace

PurchaseOrderConfirmDialog::PurchaseOrderConfirmDialog(const Question& question, QWidget* parent)
    : ConfirmDialogShell(Look::Trailing, optionsFor(question), parent)
{
    setObjectName(QStringLiteral("purchaseOrderConfirmDialog"));
    setMessage(question.message, QStringLiteral("purchaseOrderConfirmMessage"));
    setButtons({QStringLiteral("purchaseOrderConfirmCancel"), question.confirmText, QStringLiteral("purchaseOrderConfirmYes"), question.icon,
                question.colour});
}

bool PurchaseOrderConfirmDialog::confirm(const Question& question, QWidget* parent)
{
    // exec() blocks until the user answers, so the dialog can live on the stack.
    PurchaseOrderConfirmDialog dialog(question, parent);
    return dialog.exec() == QDialog::Accepted;
}
