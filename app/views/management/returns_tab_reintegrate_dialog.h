#pragma once

#include <QString>

#include "app/models/product_return.h"
#include "views/management/confirm_dialog_shell.h"

// The question before a returned article goes back into sellable stock. Escape, the close
// button and "Annuler" answer no.
class ReturnsTabReintegrateDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    explicit ReturnsTabReintegrateDialog(const ProductReturn& productReturn, QWidget* parent = nullptr);

    static QString messageFor(const ProductReturn& productReturn);
    // True on "Réintégrer en Stock".
    static bool confirm(const ProductReturn& productReturn, QWidget* parent);
};
