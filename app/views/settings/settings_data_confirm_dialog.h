#pragma once

#include <QColor>
#include <QString>

#include "views/management/confirm_dialog_shell.h"

// The yes/no questions of tab 7's immediate actions (restore, catalogue, setup relaunch):
// "Annuler" answers no, as do Escape and the close button.
class SettingsDataConfirmDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    struct Question {
        QString title;
        QString message;
        QString confirmText;
        QString confirmName;
        QColor confirmColour;
    };
    SettingsDataConfirmDialog(const Question& question, QWidget* parent);

    // True on the confirming button.
    static bool ask(QWidget& parent, const Question& question);
};
