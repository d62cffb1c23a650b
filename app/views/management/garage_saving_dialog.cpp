/*
 * Base for dialogs that save: while setSaving(true) is in force the action button loses its icon
 * and reject does nothing, so a subclass must call setSaving(false) before the user can cancel
 * again.
 */
#include "views/management/garage_saving_dialog.h"

#include <QPushButton>

#include "views/widgets/form_look.h"
#include "views/sales_screen/glyph_icon.h"

GarageSavingDialog::GarageSavingDialog(const PosDialogShell::Options& options, QWidget* parent, const QString& saveIcon)
    : PosDialogShell(options, parent)
    , _saveIcon(saveIcon)
{
}

void GarageSavingDialog::setSaving(bool saving)
{
    _saving = saving;
    ManagementForm::setSaving(this, _footer, saving);
    _footer.action->setIcon(saving ? QIcon() : glyphIcon(_saveIcon, Qt::white, 20));
}

void GarageSavingDialog::reject()
{
    // Qt sends the Escape key to reject, so this test also keeps that key from closing the dialog
    // during a save.
    if (_saving)
        return;
    PosDialogShell::reject();
}

void GarageSavingDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
