#pragma once

#include <QString>

#include "app/models/shift.h"
#include "views/management/confirm_dialog_shell.h"

// The question before a shift is closed by hand from the back office: whose session, opened
// when, and the cash the drawer should hold. Escape, the close button and "Annuler" answer no.
class SessionsTabCloseDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    explicit SessionsTabCloseDialog(const Shift& shift, QWidget* parent = nullptr);

    static QString messageFor(const Shift& shift);
    // True on "Clôturer la caisse".
    static bool confirm(const Shift& shift, QWidget* parent);
};
