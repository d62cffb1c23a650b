#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "models/customer.h"
#include "views/management/management_list_tab.h"

// One customer of the customer book with its figures read from the financial summary.
struct CustomersTabRow {
    Customer customer;
    int salesCount = 0;
    double netTtc = 0;
    // What the customer still owes on credit: the summary's, else its own stored balance.
    double creditBalance = 0;

    bool operator==(const CustomersTabRow& other) const;
};

// The cards of the customers tab. A new load is applied row by row (rows kept, removed,
// inserted, changed), so only what changed is repainted and the current row stays put.
class CustomersTabListModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        TypeBadgeRole,   // "Particulier" or "B2B"
        DetailsRole,     // phone, ICE, town and purchases joined by "  •  "
        RevenueRole,     // double
        CreditRole,      // double
        ProtectedRowRole // bool: the counter customer, without edit and delete
    };

    explicit CustomersTabListModel(QObject* parent = nullptr);

    // The customers that pass `filter`, in the loaded order, with their figures.
    static QList<CustomersTabRow> rowsFor(const QList<Customer>& customers, const QHash<qint64, QVariantMap>& financials,
                                          const QString& filter);
    static bool matches(const Customer& customer, const QString& filter);
    static QString detailsOf(const CustomersTabRow& row);

    void setRows(const QList<CustomersTabRow>& rows);
    const QList<CustomersTabRow>& rows() const { return _rows; }
    CustomersTabRow rowAt(int row) const { return _rows.value(row); }
    double revenueTotal() const;
    double creditTotal() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<CustomersTabRow> _rows;
};
