// The accounting exports over the stored records.

#include "core/services/accounting_export_service.h"

#include "core/database/pos_database.h"
#include "app/models/shift.h"
#include "core/database/shifts_store.h"
#include "app/models/shift.h"

QString AccountingExportService::buildZReportsCsv(PosDatabase& database)
{
    // Copies the sessions into the vector that the other overload takes, so both give the same
    // columns; without sessions only the header line remains.
    const QList<Shift> shifts = database.shifts().getAllShifts(500, false);
    return buildZReportsCsv(std::vector<Shift>(shifts.begin(), shifts.end()));
}
