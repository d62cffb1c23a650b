/*
 * Fills the shared confirmation shell with the caller's title and texts and a red delete button,
 * then runs it modally and reduces the outcome to yes or no.
 */
#include "views/management/product_edit_confirm_dialog.h"

#include "config/app_theme.h"

// The shell's red is looked up on the parent, because this object does not exist yet while its
// base is being built.
ProductEditConfirmDialog::ProductEditConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
                                                   QWidget* parent)
    : ConfirmDialogShell(Look::Even, {title, QString(), QStringLiteral("delete"), AppTheme::accentRedOf(parent), 480, std::nullopt, true},
                         parent)
{
    setObjectName(QStringLiteral("productEditConfirm"));
    setMessage(message, QStringLiteral("productEditConfirmMessage"));
    setButtons({QStringLiteral("productEditConfirmCancel"), confirmLabel, QStringLiteral("productEditConfirmAccept"), QStringLiteral("delete"),
                AppTheme::accentRedOf(this)});
}

bool ProductEditConfirmDialog::ask(QWidget* parent, const QString& title, const QString& message, const QString& confirmLabel)
{
    ProductEditConfirmDialog dialog(title, message, confirmLabel, parent);
    // exec() blocks in its own event loop, so the dialog can live on the stack. An outcome other
    // than Accepted counts as no.
    return dialog.exec() == QDialog::Accepted;
}
