#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/services/csv_import_dry_run.h"
#include "core/services/csv_product_reader.h"
#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class BulkCsvImportFilePane;
class BulkCsvImportMappingPane;
class BulkCsvImportResultPane;
class PosDatabase;
class QLabel;
class QPushButton;
class QStackedWidget;
class RootHolders;

// The CSV product import in three steps: choose a file (or save the template), check the
// column mapping and the dry run's preview, then import and read the result. The file is read
// and the import written on workers; while one runs (`busy`) every button and the close are
// off, so only one runs at a time. A result that lands after the dialog closed goes nowhere.
// UI thread; modal.
class BulkCsvImportDialog : public PosDialogShell {
    Q_OBJECT

public:
    explicit BulkCsvImportDialog(QWidget* parent);
    ~BulkCsvImportDialog() override;

    // Opens the dialog over `parent`'s window. The finished import's result, or none (nothing
    // imported, the import failed, or "Fermer").
    static std::optional<BulkCsvImportResult> ask(QWidget* parent);

    // Ignored while a read or an import runs.
    void reject() override;

    // The actions of the screen.
    void pickCsvFile();
    void downloadTemplate();
    void updateFieldMapping(CsvProductField field, std::optional<int> column);
    void executeImport();

    // Reading, for tests.
    int step() const { return _step; }
    bool isBusy() const { return _busy; }
    std::optional<QString> errorMessage() const { return _errorMessage; }
    const CsvColumnMapping& mapping() const { return _mapping; }
    const std::optional<CsvImportDryRun>& dryRun() const { return _dryRun; }
    const std::optional<BulkCsvImportResult>& result() const { return _result; }
    BulkCsvImportFilePane* filePane() const { return _filePane; }
    BulkCsvImportMappingPane* mappingPane() const { return _mappingPane; }
    BulkCsvImportResultPane* resultPane() const { return _resultPane; }
    QPushButton* importButton() const { return _import; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

signals:
    // A file read or an import has ended (whatever its outcome) and is shown.
    void workFinished();

private:
    struct PickOutcome {
        QString error;
        QString fileName;
        std::optional<ParsedCsvData> parsed;
        QList<Product> products;
        std::optional<CsvImportDryRun> dryRun;
    };
    struct ImportOutcome {
        std::optional<BulkCsvImportResult> result;
        QString error;
    };

    QWidget* buildStepper();
    QWidget* buildFooter();
    void showBackIcon();
    void redraw();
    void redrawStepper();
    void applyPick(const PickOutcome& outcome);
    void applyImport(const ImportOutcome& outcome);
    // The host's file selector, else the file dialog; none when cancelled. Throws when the
    // selector failed.
    std::optional<QString> choosePath();
    static PickOutcome readFile(PosDatabase& database, const QString& path, double defaultVatRate);
    void waitForWorkers();

    RootHolders* _holders = nullptr;

    int _step = 0;
    bool _busy = false;
    bool _closing = false;
    std::optional<QString> _errorMessage;
    std::optional<QString> _fileName;
    std::optional<ParsedCsvData> _parsed;
    CsvColumnMapping _mapping;
    QList<Product> _existingProducts;
    std::optional<CsvImportDryRun> _dryRun;
    std::optional<BulkCsvImportResult> _result;

    QList<QWidget*> _segments;
    QStackedWidget* _pages = nullptr;
    BulkCsvImportFilePane* _filePane = nullptr;
    BulkCsvImportMappingPane* _mappingPane = nullptr;
    BulkCsvImportResultPane* _resultPane = nullptr;
    QPushButton* _close = nullptr;
    QPushButton* _back = nullptr;
    QPushButton* _import = nullptr;
    QPushButton* _finish = nullptr;
};
