#pragma once

#include <QColor>
#include <QString>

#include "views/management/confirm_dialog_shell.h"

// The purchase orders' yes/no questions: reception into stock (green "Réceptionner") and the
// deletion of a draft (red "Supprimer"). "Annuler", Escape and the close button answer no.
class PurchaseOrderConfirmDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    struct Question {
        QString title;
        QString message;
        QString confirmText;
        QString icon;
        QColor colour;
    };

    PurchaseOrderConfirmDialog(const Question& question, QWidget* parent);

    // True on the coloured answer only.
    static bool confirm(const Question& question, QWidget* parent);
};
