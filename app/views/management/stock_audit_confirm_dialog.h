#pragma once

#include "views/management/confirm_dialog_shell.h"

// "Confirmer la régularisation des stocks": the last question before the counts are written.
// Enter, Escape and the close button keep the safe answer, since a scanner's Enter may land here.
class StockAuditConfirmDialog : public ConfirmDialogShell {
    Q_OBJECT

public:
    StockAuditConfirmDialog(int count, qint64 warehouseId, QWidget* parent);

    // True only when "Confirmer l'ajustement" was pressed.
    static bool ask(QWidget* parent, int count, qint64 warehouseId);
    static QString message(int count, qint64 warehouseId);
};
