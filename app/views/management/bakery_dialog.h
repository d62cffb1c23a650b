#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "views/management/management_form.h"

class QLineEdit;

// What the bakery's three dialogs share: the red box of their checks and write errors, the
// confirm button that reads "Enregistrement..." while its write runs, the fields' on-screen
// keyboard, and no way to close while writing.
class BakeryDialog : public ManagementEditForm {
    Q_OBJECT

public:
    QPushButton* confirmButton() const { return _footer.action; }

protected:
    BakeryDialog(const PosDialogShell::Options& options, QWidget* parent);

    // The footer, the confirm button named `confirmName`.
    void buildFrame(const QString& confirmName, const QString& confirmText, const QColor& confirmColour);
    // Runs `write` with the dialog locked. On a failure the dialog opens again with `errorPrefix`
    // and the error's text, and false is returned; on success it stays locked until it closes.
    bool writeWith(const QString& errorPrefix, const std::function<void()>& write);
    // The keyboard on `field` when tapped (Enter confirms).
    void tapField(QLineEdit* field, const QString& hint, bool numeric);
    // Called when the dialog locks or opens again, to lock the dialog's own controls too.
    virtual void lockControls(bool locked) { Q_UNUSED(locked); }
    virtual void confirm() = 0;

    QString _confirmText;
};
