#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "core/services/csv_import_dry_run.h"
#include "core/services/csv_product_reader.h"

class BulkCsvImportPreviewModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QTableView;
namespace BulkCsvImportLook {
class StatusPill;
}

// The import's second step: the file's pills, one column chooser per product field and the
// preview of the dry run. It shows what the dialog gives it and reports the user's choices.
class BulkCsvImportMappingPane : public QWidget {
    Q_OBJECT

public:
    // From this inner width on, three choosers share a line (two below).
    static constexpr int kThreePerLineWidth = 680;

    explicit BulkCsvImportMappingPane(QWidget* parent);

    // A new file: its choosers' entries, then the mapping and the dry run.
    void setFile(const QString& fileName, const ParsedCsvData& parsed);
    void showAnalysis(const CsvColumnMapping& mapping, const CsvImportDryRun& dryRun);

    static QString captionOf(CsvProductField field);
    static QString delimiterName(const QString& delimiter);

    QComboBox* chooser(CsvProductField field) const;
    QTableView* preview() const { return _table; }
    BulkCsvImportPreviewModel* previewModel() const { return _model; }
    QString pillText(int index) const;
    QString previewHeading() const;

signals:
    void mappingChosen(CsvProductField field, std::optional<int> column);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutChoosers();
    void styleChooser(CsvProductField field, bool missing);

    QList<BulkCsvImportLook::StatusPill*> _pills;
    QWidget* _panel = nullptr;
    QGridLayout* _grid = nullptr;
    QList<QWidget*> _cells;
    QList<QComboBox*> _choosers;
    QLabel* _previewHeading = nullptr;
    QTableView* _table = nullptr;
    BulkCsvImportPreviewModel* _model = nullptr;
    QString _fileName;
    ParsedCsvData _parsed;
    int _perLine = 0;
    bool _filling = false;
};
