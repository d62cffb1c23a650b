#pragma once

#include <QString>

#include "views/management/confirm_dialog_shell.h"

// The confirmation of a category deletion: what goes with it (its sub-categories) and what
// stays (the products filed under its name). "Annuler", Escape and the close button answer
// no; only "Supprimer définitivement" answers yes.
class CategoriesTabDeleteDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    CategoriesTabDeleteDialog(const QString& name, int subCategories, int products, QWidget* parent = nullptr);

    static bool confirm(const QString& name, int subCategories, int products, QWidget* parent);
    static QString subCategoriesLine(int count);
    static QString productsLine(int count);
};
