#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include "models/product.h"

// The counts of one physical inventory: every stocked product of the audit, its theoretical
// quantity in the audited warehouse and its counted quantity, and the rows the filters leave
// shown. Totals, scans and the adjustments work on every product, shown or not. UI thread.
class StockAuditModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Adjustment {
        Product product;
        double theoretical = 0;
        double counted = 0;
        double difference() const { return counted - theoretical; }
    };

    explicit StockAuditModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setProducts(const QList<Product>& products);
    const QList<Product>& products() const { return _products; }
    // Every count restarts from its theoretical quantity.
    void setBaseline(const QHash<qint64, double>& theoretical);
    void setFilters(const QString& category, const QString& text);

    const Product& productAt(int row) const;
    int rowOf(qint64 productId) const;
    double theoretical(const Product& product) const;
    double counted(const Product& product) const;
    void setCounted(qint64 productId, double counted);

    std::optional<qint64> editingId() const { return _editing; }
    void setEditingId(std::optional<qint64> productId);

    // The products with a difference other than 0 and their net value at cost price.
    int differenceCount() const;
    double netValue() const;
    // The counts to record, in list order: differences beyond StockAuditRules::kRecordedDifference.
    QList<Adjustment> adjustments() const;

signals:
    void countsChanged();

private:
    void refilter();
    void changedRow(qint64 productId);

    QList<Product> _products;
    QHash<qint64, double> _baseline;
    QHash<qint64, double> _counted;
    QList<int> _shown;
    QString _category = QStringLiteral("Tous");
    QString _filter;
    std::optional<qint64> _editing;
};
