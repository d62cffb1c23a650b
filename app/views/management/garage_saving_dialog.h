#pragma once

#include <QString>

#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

// A workshop dialog that writes on a worker (the repair order editor, the deposit dialogs):
// while it saves, the footer's ring turns in place of the save icon and neither its buttons
// nor its close answer; shown, it takes the height of its form.
class GarageSavingDialog : public PosDialogShell {
    Q_OBJECT

public:
    bool isSaving() const { return _saving; }

public slots:
    void reject() override;

protected:
    // `saveIcon`: the save button's icon while it is not saving.
    GarageSavingDialog(const PosDialogShell::Options& options, QWidget* parent, const QString& saveIcon);

    void showEvent(QShowEvent* event) override;
    void setSaving(bool saving);

    ManagementForm::SaveFooter _footer;

private:
    QString _saveIcon;
    bool _saving = false;
};
