#pragma once

#include <QList>
#include <QString>

#include "app/models/shift.h"
#include "views/management/management_list_tab.h"

// The cards of the sessions tab, one per shift in the order loaded (newest first). A new load
// is applied row by row, so a forced close repaints the one card that changed.
class SessionsTabModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role {
        CashierRole = Qt::UserRole + 1,
        FloatRole,    // "Fond : " and the starting cash
        TimesRole,    // "Ouv. : ... • Ferm. : ..." or "En cours"
        TakingsRole,  // "Esp. : ... • Carte : ...", then each other tender present
        TotalRole,    // the shift's total, formatted
        IsOpenRole
    };

    explicit SessionsTabModel(QObject* parent = nullptr);

    // Every tender of the shift's sales; tips and the drawer's cash in and out are not takings.
    static double totalOf(const Shift& shift);
    // Only a shift stored exactly "open" can be closed from here.
    static bool isOpen(const Shift& shift) { return shift.status == QLatin1String("open"); }
    static QString timesText(const Shift& shift);
    static QString takingsText(const Shift& shift);

    void setShifts(const QList<Shift>& shifts);
    Shift shiftAt(int row) const { return _rows.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Shift> _rows;
};
