#pragma once

#include <functional>

#include <QFuture>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "RÉINITIALISATION D'USINE": the confirmation of the factory reset. The word RESET typed (any
// case, spaces around) enables the confirming button; while the reset runs the dialog shows
// its progress, has no buttons and cannot be left. Tapping outside never closes it.
class SettingsDataResetDialog : public PosDialogShell {
    Q_OBJECT

public:
    // `reset` starts the work; its future gives the French error, empty on success.
    SettingsDataResetDialog(std::function<QFuture<QString>()> reset, QWidget* parent);
    ~SettingsDataResetDialog() override;

    static bool isConfirmWord(const QString& text);

public slots:
    void reject() override;

private:
    void confirm();
    void setBusy(bool busy);

    std::function<QFuture<QString>()> _reset;
    bool _busy = false;
    QWidget* _form = nullptr;
    QWidget* _busyPage = nullptr;
    QLineEdit* _word = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _confirm = nullptr;
    QWidget* _footer = nullptr;
};
