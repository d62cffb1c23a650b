/*
 * Builds the yes or no question asked before a shift is closed by hand. confirm creates the dialog
 * on the stack, runs it modally and reports whether it was accepted; the caller does the closing.
 */
#include "views/management/sessions_tab_close_dialog.h"

#include "config/app_theme.h"

namespace {

// Takes the parent for the theme colour because it runs while the base class is still being
// constructed, before the dialog itself can be used.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Clôturer cette caisse ?");
    o.iconName = QStringLiteral("lock");
    o.accent = AppTheme::primaryGreenOf(parent);
    o.preferredWidth = 480;
    o.showCloseButton = true;
    return o;
}

} // namespace

SessionsTabCloseDialog::SessionsTabCloseDialog(const Shift& shift, QWidget* parent)
    : ConfirmDialogShell(Look::Trailing, optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("sessionsTabCloseDialog"));
    setMessage(messageFor(shift), QStringLiteral("sessionsTabCloseMessage"));
    // Closing a drawer without its count is never what Enter does by accident.
    setButtons({QStringLiteral("sessionsTabCloseCancel"), QStringLiteral("Clôturer la caisse"), QStringLiteral("sessionsTabCloseConfirm"),
                QStringLiteral("lock"), AppTheme::primaryGreenOf(this)});
}

QString SessionsTabCloseDialog::messageFor(const Shift& shift)
{
    return QStringLiteral("Voulez-vous clôturer manuellement la session de ") + shift.cashier_name + QStringLiteral(" (ouverte le ")
           + shift.start_time.toString(QStringLiteral("dd/MM HH:mm")) + QStringLiteral(") ?\n\nTotal attendu : ")
           + AppTheme::formatCurrency(shift.expectedCash());
}

bool SessionsTabCloseDialog::confirm(const Shift& shift, QWidget* parent)
{
    // Lives only for this call. Any result other than Accepted counts as no.
    SessionsTabCloseDialog dialog(shift, parent);
    return dialog.exec() == QDialog::Accepted;
}
