#pragma once

#include <QString>

#include "views/management/confirm_dialog_shell.h"

// The small confirmation of a deletion in the management window's customer and supplier
// tabs: a bin, the title, the sentence, "Annuler" and a red "Supprimer". Escape, the close
// button and "Annuler" all answer no.
class CustomersTabDeleteDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    CustomersTabDeleteDialog(const QString& title, const QString& message, QWidget* parent = nullptr);

    // "Voulez-vous vraiment supprimer "name" ? Cette action sera également synchronisée avec
    // Kavri ERP." under `title`; true on "Supprimer".
    static bool confirm(const QString& title, const QString& name, QWidget* parent);
    static QString messageFor(const QString& name);
};
