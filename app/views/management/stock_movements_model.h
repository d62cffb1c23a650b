#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "core/database/stock_movement_row.h"
#include "views/management/management_list_tab.h"

class QWidget;

// The stock journal's rows as the tab lists them, and the rules of what each shows: its type
// badge and colour, its direction, its lines, and which rows a type filter and a search keep.
class StockMovementsModel : public ManagementCardListModel {
    Q_OBJECT

public:
    struct Totals {
        int count = 0;
        double in = 0;
        double out = 0;
    };
    struct TypeEntry {
        QString key;
        QString label;
        QString icon;
    };

    using ManagementCardListModel::ManagementCardListModel;

    // The type filter's entries, "ALL" first.
    static QList<TypeEntry> typeEntries();
    // The rows, in their loaded order, of the type `filter` ("ALL", "sortie" for the four exit
    // codes, else one code) whose ref, label, reason or cashier holds `query` (lower-cased, not
    // trimmed).
    static QList<StockMovementRow> filtered(const QList<StockMovementRow>& rows, const QString& filter, const QString& query);
    // Every row's |quantity| counts in for "reception", "avoir" and "initial", out otherwise.
    static Totals totals(const QList<StockMovementRow>& rows);

    static QString typeKey(const StockMovementRow& row) { return row.movementType.toLower(); }
    static QString badgeText(const StockMovementRow& row);
    static QColor typeColour(const StockMovementRow& row, const QWidget* theme);
    static QColor tealOf(const QWidget* theme);
    static QColor purpleOf(const QWidget* theme);
    static bool isIn(const StockMovementRow& row);
    // "+3" or "-3": |quantity| truncated toward zero.
    static QString amountText(const StockMovementRow& row);
    // "5 → 7".
    static QString stockText(const StockMovementRow& row);
    static QString costText(const StockMovementRow& row);
    static QString labelText(const StockMovementRow& row);
    // The reference beside the label, empty when blank or "-".
    static QString refText(const StockMovementRow& row);
    // Date, reason and cashier joined by " · ".
    static QString detailText(const StockMovementRow& row);

    void setRows(const QList<StockMovementRow>& rows);
    const StockMovementRow& rowAt(int row) const { return _rows.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<StockMovementRow> _rows;
};
