/*
 * Asks for a yes or no before a stock adjustment, naming the number of articles and the warehouse.
 * The constructor fills the shell with the title, the message and the buttons; ask() builds the
 * dialog, runs it and turns its result into a bool.
 */
#include "views/management/stock_audit_confirm_dialog.h"

#include "config/app_theme.h"

// The shell takes its accent from the parent, since this dialog is not yet built while its base is
// being initialised.
StockAuditConfirmDialog::StockAuditConfirmDialog(int count, qint64 warehouseId, QWidget* parent)
    : ConfirmDialogShell(Look::Even,
                         {QStringLiteral("Confirmer la régularisation des stocks"), QString(), QStringLiteral("inventory"),
                          AppTheme::primaryGreenOf(parent), 480, std::nullopt, true},
                         parent)
{
    setObjectName(QStringLiteral("stockAuditConfirm"));
    setMessage(message(count, warehouseId), QStringLiteral("stockAuditConfirmMessage"));
    setButtons({QStringLiteral("stockAuditConfirmCancel"), QStringLiteral("Confirmer l'ajustement"), QStringLiteral("stockAuditConfirmAccept"),
                QString(), AppTheme::primaryGreenOf(this)});
}

QString StockAuditConfirmDialog::message(int count, qint64 warehouseId)
{
    return QStringLiteral("Vous êtes sur le point d'ajuster les stocks de ") + QString::number(count)
        + QStringLiteral(" article(s) pour l'entrepôt #") + QString::number(warehouseId)
        + QStringLiteral(".\nLes quantités réelles seront mises à jour en base locale.");
}

bool StockAuditConfirmDialog::ask(QWidget* parent, int count, qint64 warehouseId)
{
    StockAuditConfirmDialog dialog(count, warehouseId, parent);
    // exec() blocks until the dialog closes, and each result other than Accepted counts as a
    // refusal.
    return dialog.exec() == QDialog::Accepted;
}
