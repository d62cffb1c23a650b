#pragma once

#include <QList>
#include <QString>

#include "app/models/supplier.h"
#include "views/management/management_list_tab.h"

// The cards of the suppliers tab. A new load is applied row by row (rows kept, removed,
// inserted, changed), so only what changed is repainted.
class SuppliersTabListModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        CodeRole,    // the trimmed supplier code, empty for none
        DetailsRole  // ICE, town, phone and e-mail joined by "  •  ", or "Fournisseur référencé"
    };

    explicit SuppliersTabListModel(QObject* parent = nullptr);

    static bool matches(const Supplier& supplier, const QString& filter);
    static QList<Supplier> filtered(const QList<Supplier>& suppliers, const QString& filter);
    static QString detailsOf(const Supplier& supplier);

    void setSuppliers(const QList<Supplier>& suppliers);
    Supplier supplierAt(int row) const { return _rows.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Supplier> _rows;
};
