/*
 * Carries out what the import window offers: reading a file, saving the template, changing a
 * column and running the import. Reading and importing follow one path: the UI thread sets
 * `_busy`, gathers settings, starts a worker under a QFutureWatcher, and the finished signal hands
 * the outcome to applyPick or applyImport. Those two store it, clear `_busy`, redraw and emit
 * workFinished. Template saving and remapping run directly on the UI thread. Remapping and
 * importing need a file that was parsed first.
 */
#include "views/management/bulk_csv_import_dialog.h"

#include <exception>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/platform/file_selector_call.h"
#include "core/platform/platform_channels.h"
#include "core/services/accounting_export_service.h"
#include "core/services/csv_product_dry_run.h"
#include "core/services/csv_product_import_writer.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"
#include "views/management/bulk_csv_import_mapping_pane.h"
#include "views/management/bulk_csv_import_result_pane.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

const QString kUnreadable = QStringLiteral("Le fichier sélectionné est vide ou illisible.");
const QString kNoRows = QStringLiteral("Aucune ligne de produit détectée dans ce fichier CSV.");
const QString kReadFailed = QStringLiteral("Erreur lors de la lecture du fichier CSV : ");

} // namespace

std::optional<QString> BulkCsvImportDialog::choosePath()
{
    const QStringList extensions = { QStringLiteral("csv"), QStringLiteral("txt") };
    // A handler registered by the host takes the place of Qt's own file dialog.
    if (PlatformChannels::instance().hasHandler(QString::fromLatin1(PlatformChannelNames::fileSelector)))
        return pickFileThroughHost(extensions, QStringLiteral("CSV"));
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choisir un fichier CSV"), QDir::homePath(),
                                                      QStringLiteral("CSV (*.csv *.txt)"));
    // Qt returns an empty path when the user cancels, which becomes "no file" rather than an
    // error.
    if (path.trimmed().isEmpty())
        return std::nullopt;
    return path;
}

// Runs on a worker, so it is static and gets everything through its parameters, touching no widget
// or member. Failures come back as text in `error`, with `parsed` left empty.
BulkCsvImportDialog::PickOutcome BulkCsvImportDialog::readFile(PosDatabase& database, const QString& path, double defaultVatRate)
{
    PickOutcome outcome;
    outcome.fileName = QFileInfo(path).fileName();
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A missing file gets its own wording; other failures, such as denied access, use the
            // system's text.
            outcome.error = kReadFailed + (file.exists() ? file.errorString() : QStringLiteral("fichier introuvable"));
            return outcome;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty()) {
            outcome.error = kUnreadable;
            return outcome;
        }
        ParsedCsvData parsed = CsvProductReader::parseCsvContent(CsvProductReader::decodeBytes(bytes));
        // A file with a header line but no rows is refused here too, so later steps can rely on at
        // least one row.
        if (parsed.headers.isEmpty() || parsed.rows.isEmpty()) {
            outcome.error = kNoRows;
            return outcome;
        }
        outcome.products = database.catalog().getProducts();
        outcome.dryRun = CsvProductDryRun::analyzeRows(outcome.products, parsed.mapping, parsed.rows, defaultVatRate);
        // Set last: if the catalogue read or the analysis throws, `parsed` is still empty and
        // applyPick treats the pick as failed.
        outcome.parsed = std::move(parsed);
    } catch (const std::exception& error) {
        outcome.error = kReadFailed + QString::fromUtf8(error.what());
    }
    return outcome;
}

void BulkCsvImportDialog::pickCsvFile()
{
    if (_busy)
        return;
    // Set before the selector opens, because a file dialog runs its own event loop and a second
    // pick could otherwise start behind it.
    _busy = true;
    _errorMessage.reset();
    redraw();
    std::optional<QString> path;
    try {
        path = choosePath();
    } catch (const std::exception& error) {
        _busy = false;
        _errorMessage = kReadFailed + QString::fromUtf8(error.what());
        redraw();
        return;
    }
    // Cancelling restores the buttons with no error and no workFinished, as no read was started.
    if (!path || _closing) {
        _busy = false;
        redraw();
        return;
    }
    PosDatabase* database = &_holders->database();
    // The setting is read here, on the UI thread, and the worker receives only its value.
    const double defaultVat = _holders->settings().defaultVatRate();
    auto* watcher = new QFutureWatcher<PickOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // The watcher is still emitting its signal, so it can't be deleted on the spot;
        // deleteLater leaves it alive for the result read below.
        watcher->deleteLater();
        if (!_closing)
            applyPick(watcher->result());
    });
    // The future is set after the connection, so a read that ends very quickly still reaches the
    // handler.
    watcher->setFuture(QtConcurrent::run([database, file = *path, defaultVat] { return readFile(*database, file, defaultVat); }));
}

void BulkCsvImportDialog::applyPick(const PickOutcome& outcome)
{
    _busy = false;
    // A failed read leaves the step, the mapping and any file parsed earlier as they were; only
    // the error changes.
    if (!outcome.parsed || !outcome.dryRun) {
        _errorMessage = outcome.error;
    } else {
        _fileName = outcome.fileName;
        _parsed = outcome.parsed;
        _existingProducts = outcome.products;
        _mapping = outcome.parsed->mapping;
        _dryRun = outcome.dryRun;
        _step = 1;
        _mappingPane->setFile(*_fileName, *_parsed);
        _mappingPane->showAnalysis(_mapping, *_dryRun);
    }
    redraw();
    emit workFinished();
}

void BulkCsvImportDialog::downloadTemplate()
{
    if (_busy)
        return;
    _busy = true;
    _errorMessage.reset();
    redraw();
    try {
        const QString path = AccountingExportService::saveCsvWithPicker(CsvProductDryRun::buildSampleCsvContent(),
                                                                        QStringLiteral("modele_import_produits_kavri.csv"), this);
        // An empty path means nothing was saved, so no notice appears.
        if (!path.isEmpty())
            showNotice(this, QStringLiteral("Modèle CSV enregistré : ") + path, NoticeTone::success, 4000);
    } catch (const std::exception& error) {
        _errorMessage = QStringLiteral("Impossible d'enregistrer le modèle CSV : ") + QString::fromUtf8(error.what());
    }
    _busy = false;
    redraw();
}

void BulkCsvImportDialog::updateFieldMapping(CsvProductField field, std::optional<int> column)
{
    if (!_parsed)
        return;
    // Works on a copy so that `_mapping` and `_dryRun` change together: if the analysis throws,
    // both keep their former values. An empty `column` is stored as such and leaves the field
    // without one. The rows and products are those kept from the pick, so neither the file nor the
    // database is read again.
    CsvColumnMapping mapping = _mapping;
    mapping[field] = column;
    CsvImportDryRun dryRun = CsvProductDryRun::analyzeRows(_existingProducts, mapping, _parsed->rows, _holders->settings().defaultVatRate());
    _mapping = std::move(mapping);
    _dryRun = std::move(dryRun);
    _mappingPane->showAnalysis(_mapping, *_dryRun);
    redraw();
}

void BulkCsvImportDialog::executeImport()
{
    if (!_parsed || _busy)
        return;
    // The step moves on before the work starts so that the progress is visible. It stays at 2 if
    // the import fails, and the result page then shows the error.
    _step = 2;
    _busy = true;
    _errorMessage.reset();
    const int total = int(_parsed->rows.size());
    _resultPane->showProgress(0, total);
    redraw();

    PosDatabase* database = &_holders->database();
    const SettingsProvider& settings = _holders->settings();
    CsvProductImportWriter::Options options;
    options.defaultVatRate = settings.defaultVatRate();
    // TTC needs both conditions: VAT in use and prices that include tax. If either is missing, the
    // base is HT.
    options.priceBaseType = settings.isVatDisabled() || !settings.pricesIncludeTax() ? QStringLiteral("HT") : QStringLiteral("TTC");
    auto* watcher = new QFutureWatcher<ImportOutcome>(this);
    // The watcher delivers progress on the UI thread, so the pane can be updated directly from
    // here.
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, [this, total](int done) {
        if (!_closing)
            _resultPane->showProgress(done, total);
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!_closing)
            applyImport(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        [database, mapping = _mapping, rows = _parsed->rows, options, total](QPromise<ImportOutcome>& promise) {
            promise.setProgressRange(0, total);
            ImportOutcome outcome;
            // The exception is turned into text so that a result is still added to the promise;
            // the finished handler reads one without checking that it is there.
            try {
                outcome.result = CsvProductImportWriter::importMappedRows(*database, mapping, rows, options,
                                                                          [&promise](int done, int) { promise.setProgressValue(done); });
            } catch (const std::exception& error) {
                outcome.error = QString::fromUtf8(error.what());
            }
            promise.addResult(std::move(outcome));
        }));
}

void BulkCsvImportDialog::applyImport(const ImportOutcome& outcome)
{
    _busy = false;
    if (outcome.result) {
        _result = outcome.result;
        const SettingsProvider& settings = _holders->settings();
        // The follow-up is considered only after an import that returned a result. Its return
        // value is dropped, so the result page does not depend on how it ends.
        if (CsvProductImportWriter::shouldStartErp(*_result, settings.isDolibarrEnabled(), PosDatabase::isTestRun()))
            (void)_holders->erp().processSyncQueueAsync();
    } else {
        // `_result` stays empty on this path, so ask returns none for a failed import.
        _errorMessage = QStringLiteral("Erreur durant l'importation : ") + outcome.error;
    }
    redraw();
    emit workFinished();
}
