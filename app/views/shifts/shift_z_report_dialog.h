#pragma once

#include <QVariantMap>

#include "app/models/shift.h"
#include "views/widgets/pos_dialog_shell.h"

// The read-only Z report of a closed shift: its counted cash and difference, the detailed
// report and a reprint of the Z ticket. It keeps the shift and the report it was opened with.
class ShiftZReportDialog : public PosDialogShell {
    Q_OBJECT

public:
    ShiftZReportDialog(const Shift& shift, const QVariantMap& report, bool isHistorical, QWidget* parent = nullptr);

    const Shift& shift() const { return _shift; }
    const QVariantMap& report() const { return _report; }

private:
    void _reprint();

    Shift _shift;
    QVariantMap _report;
};
