#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"
#include "views/management/management_list_tab.h"

// The group cards of the options manager, in the order the database gave them. A reload is
// applied row by row, and a change of selection repaints the two cards concerned.
class OptionsManagerGroupModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        ScopeRole,       // the scope in words
        RequiredRole,    // bool
        BoundsRole,      // "Min 1 / Max 1"
        CountRole,       // "4 option(s)"
        SelectedRole     // bool
    };

    explicit OptionsManagerGroupModel(QObject* parent = nullptr);

    // The products the scope texts name, read once when the manager opened.
    void setProducts(const QHash<qint64, Product>& productsById) { _products = productsById; }
    void setGroups(const QList<ModifierGroup>& groups);
    void setSelectedId(const std::optional<QString>& id);

    ModifierGroup groupAt(int row) const { return _rows.value(row); }
    int rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void repaintRowOf(const std::optional<QString>& id);

    QList<ModifierGroup> _rows;
    QHash<qint64, Product> _products;
    std::optional<QString> _selected;
};
