/*
 * Turns a question into a warning dialog with a cancel and a confirming button, runs it and gives
 * back a single yes or no.
 */
#include "views/settings/settings_data_confirm_dialog.h"

#include "config/app_theme.h"

namespace {

PosDialogShell::Options optionsFor(const QString& title, const QColor& accent)
{
    PosDialogShell::Options o;
    o.title = title;
    o.iconName = QStringLiteral("warning");
    o.accent = accent;
    o.preferredWidth = 480;
    o.showCloseButton = true;
    return o;
}

} // namespace

SettingsDataConfirmDialog::SettingsDataConfirmDialog(const Question& q, QWidget* parent)
    : ConfirmDialogShell(Look::Trailing, optionsFor(q.title, q.confirmColour), parent)
{
    setObjectName(QStringLiteral("settingsDataConfirmDialog"));
    setMessage(q.message, QStringLiteral("settingsDataConfirmMessage"));
    setButtons({ QStringLiteral("settingsDataConfirmCancel"), q.confirmText, q.confirmName, QString(), q.confirmColour });
}

bool SettingsDataConfirmDialog::ask(QWidget& parent, const Question& question)
{
    // Lives on the stack, as exec() returns only once the dialog is answered; any result but
    // Accepted counts as no.
    SettingsDataConfirmDialog dialog(question, &parent);
    return dialog.exec() == QDialog::Accepted;
}
