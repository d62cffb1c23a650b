#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "core/services/csv_import_dry_run.h"

// The first rows of a dry run, as the preview table shows them. Replaced whole after each
// analysis (a new file or a new mapping changes every row).
class BulkCsvImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { line, status, ref, label, barcode, category, price, stock, remark, columnTotal };
    enum Role { ActionRole = Qt::UserRole + 1 };
    static constexpr int kShownRows = 50;

    explicit BulkCsvImportPreviewModel(QObject* parent = nullptr);

    void setDryRun(const CsvImportDryRun& dryRun);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "12" without fraction, else two decimals ("12.50").
    static QString stockText(double stock);
    static QString remarkText(const CsvDryRunRow& row);

private:
    std::vector<CsvDryRunRow> _rows;
};
