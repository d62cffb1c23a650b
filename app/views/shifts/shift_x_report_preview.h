#pragma once

#include <QVariantMap>

#include "app/models/shift.h"
#include "views/widgets/pos_dialog_shell.h"

class QPushButton;
class ShiftDialog;

// The X report as a ticket on screen, with its print button. Holds its own copies of the shift
// and the report; nothing is reloaded while it is open.
class ShiftXReportPreview : public PosDialogShell {
    Q_OBJECT

public:
    ShiftXReportPreview(ShiftDialog& dialog, const Shift& shift, const QVariantMap& report, QWidget* parent = nullptr);

    const QVariantMap& report() const { return _report; }

private:
    void _print();

    ShiftDialog& _dialog;
    Shift _shift;
    QVariantMap _report;
    QPushButton* _printButton = nullptr;
};
