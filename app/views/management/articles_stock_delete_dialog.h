#pragma once

#include "models/product.h"
#include "views/management/confirm_dialog_shell.h"

// "Supprimer l'article ?": the last question before an article leaves the local catalogue.
// Enter keeps the safe answer ("Annuler"), since a scanner's Enter may land here; Escape and
// the close button answer no too.
class ArticlesStockDeleteDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    explicit ArticlesStockDeleteDialog(const Product& product, QWidget* parent = nullptr);

    // True only when "Supprimer" was pressed.
    static bool ask(QWidget* parent, const Product& product);
    static QString message(const Product& product);
};
