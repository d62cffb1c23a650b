/*
 * Puts the deletion of an article to a yes/no question and returns the answer; the deletion itself
 * is left to the caller.
 */
#include "views/management/articles_stock_delete_dialog.h"

#include "config/app_theme.h"

// The red is read from the parent here, since this widget does not exist until the base
// constructor has run.
ArticlesStockDeleteDialog::ArticlesStockDeleteDialog(const Product& product, QWidget* parent)
    : ConfirmDialogShell(Look::Even,
                         {QStringLiteral("Supprimer l'article ?"), QString(), QStringLiteral("delete"), AppTheme::accentRedOf(parent), 460,
                          std::nullopt, true},
                         parent)
{
    setObjectName(QStringLiteral("articleDeleteConfirm"));
    setMessage(message(product), QStringLiteral("articleDeleteMessage"));
    setButtons({QStringLiteral("articleDeleteCancel"), QStringLiteral("Supprimer"), QStringLiteral("articleDeleteAccept"), QStringLiteral("delete"),
                AppTheme::accentRedOf(this)});
}

QString ArticlesStockDeleteDialog::message(const Product& product)
{
    // Label "Café" with ref "C1" gives "Café" (C1) in the question, the warning following on its
    // own line.
    return QStringLiteral("Voulez-vous vraiment supprimer \"") + product.label + QStringLiteral("\" (") + product.ref
        + QStringLiteral(") ?\nCette action est irréversible en base locale.");
}

bool ArticlesStockDeleteDialog::ask(QWidget* parent, const Product& product)
{
    // The text is fixed at construction, so changes to the product while exec() runs its event
    // loop do not show.
    ArticlesStockDeleteDialog dialog(product, parent);
    return dialog.exec() == QDialog::Accepted;
}
