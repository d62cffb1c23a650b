#pragma once

#include "views/management/confirm_dialog_shell.h"

// A question of the edit form before something is removed (the article, an option group of
// this article alone): "Annuler" and a red confirmation. Enter keeps the safe answer, since a
// scanner's Enter may land here; Escape and the close button answer no.
class ProductEditConfirmDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    ProductEditConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel, QWidget* parent);

    // True only when the red button was pressed.
    static bool ask(QWidget* parent, const QString& title, const QString& message, const QString& confirmLabel);
};
