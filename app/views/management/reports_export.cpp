/*
 * Takes one accounting export from request to file, alternating between worker threads and the
 * exporter's own thread. start launches the worker that reads the records and builds the text,
 * onBuilt asks for the destination and launches the writing, and onWritten reports the outcome.
 * Success, cancel and failure all end in finish, which alone lowers the flag that start raised, so
 * a new way out must pass through it too. The workers get copies and a database pointer, never the
 * exporter itself.
 */
#include "views/management/reports_export.h"

#include <exception>
#include <vector>

#include <QFutureWatcher>
#include <QWidget>
#include <QtConcurrent>

#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/reports_store.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/services/accounting_export_service.h"
#include "core/services/export_file.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/management/management_context.h"
#include "views/management/reports_export_summary.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Upper bound on the tickets in one sales journal, with or without a period.
constexpr int kJournalLimit = 100000;
constexpr int kZArchiveLimit = 500;

// One chooser for the whole process, made on first use. It starts empty, and onBuilt then opens
// the real save dialog.
ReportsExport::SavePathChooser& savePathChooser()
{
    static ReportsExport::SavePathChooser chooser;
    return chooser;
}

// The stores answer with QList while the CSV builders are handed std::vector, so the elements are
// copied across.
template <typename T>
std::vector<T> asVector(const QList<T>& list)
{
    return std::vector<T>(list.cbegin(), list.cend());
}

// An exception_ptr can't be inspected directly; rethrowing it is the way to reach what(). Anything
// not derived from std::exception gets a fixed text.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

} // namespace

// What the first worker hands back. A non-empty error means the build failed, and onBuilt then
// ignores the other fields.
struct ReportsExport::Built {
    QString csv;
    QString label;
    QString suggestedName;
    QString error;
};

ReportsExport& ReportsExport::of(ManagementContext& context)
{
    // Only direct children are searched, so an exporter nested deeper under the context is not
    // taken for this window's own.
    if (auto* existing = context.findChild<ReportsExport*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ReportsExport(&context);
}

ReportsExport::ReportsExport(QObject* parent)
    : QObject(parent)
{
}

// _work holds both the building and the writing futures, so closing also waits for a file being
// written.
ReportsExport::~ReportsExport()
{
    for (QFuture<void>& work : _work)
        work.waitForFinished();
}

void ReportsExport::setSavePathChooserForTests(SavePathChooser chooser)
{
    savePathChooser() = std::move(chooser);
}

// A key that matches none of the four keeps the BI summary prefix, in line with the last branch in
// start. A stamp taken at 14:07 ends the name with "_1407.csv".
QString ReportsExport::suggestedFileName(const QString& key, const QDateTime& stamp)
{
    QString prefix = QStringLiteral("kavri_synthese_bi_marges_");
    if (key == QLatin1String("sales_tva"))
        prefix = QStringLiteral("kavri_journal_ventes_tva_");
    else if (key == QLatin1String("z_reports"))
        prefix = QStringLiteral("kavri_archive_clotures_z_");
    else if (key == QLatin1String("stock_valuation"))
        prefix = QStringLiteral("kavri_valorisation_stock_");
    else if (key == QLatin1String("customer_balances"))
        prefix = QStringLiteral("kavri_soldes_fidelite_clients_");
    return prefix + stamp.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".csv");
}

// _window turns null by itself when the widget is destroyed; a window merely closed still exists
// but is no longer visible.
bool ReportsExport::windowOpen() const
{
    return _window && _window->isVisible();
}

void ReportsExport::start(PosDatabase& database, const Request& request, QWidget* window)
{
    if (_exporting)
        return;
    // Raised before the signal, so that listeners calling isExporting() already read true.
    _exporting = true;
    _window = window;
    emit exportingChanged();

    // Taken once at the start, so the file name tells when the export was asked for, however long
    // the build or the dialog takes.
    const QDateTime stamp = QDateTime::currentDateTime();
    // Looked up through the widget here, on the calling thread, because widgets must not be
    // touched from the worker. Without a window or settings the stamp duty counts as off.
    SettingsProvider* settings = window ? CartViews::settings(window) : nullptr;
    const bool stampDuty = settings && settings->trackCashStampDuty025();
    PosDatabase* db = &database;
    QFuture<Built> future = QtConcurrent::run([db, request, stamp, stampDuty] {
        Built built;
        built.suggestedName = suggestedFileName(request.key, stamp);
        try {
            const QString& key = request.key;
            if (key == QLatin1String("sales_tva")) {
                // A cancelled ticket keeps its fiscal row but was never a sale: the accountant's
                // journal leaves it out, over a period as over the whole history.
                QList<SaleOrder> sales = request.respectAnalyticsPeriod && (request.start || request.end)
                    ? db->reports().getSalesByDateRange(request.start, request.end)
                    : db->sales().getRecentStandingSales(kJournalLimit);
                // Newest first: the cut keeps the most recent tickets.
                if (sales.size() > kJournalLimit)
                    sales.resize(kJournalLimit);
                built.csv = AccountingExportService::buildSalesAndTvaJournalCsv(asVector(sales), stampDuty);
                // Counted after the cut: 120000 tickets in the period are announced as 100000, the
                // number really in the file.
                built.label = QStringLiteral("Journal Ventes & TVA (%1 tickets)").arg(sales.size());
            } else if (key == QLatin1String("z_reports")) {
                const QList<Shift> shifts = db->shifts().getAllShifts(kZArchiveLimit, false);
                built.csv = AccountingExportService::buildZReportsCsv(asVector(shifts));
                built.label = QStringLiteral("Archive Clôtures Z (%1 sessions)").arg(shifts.size());
            } else if (key == QLatin1String("stock_valuation")) {
                const QList<Product> products = db->catalog().getProducts();
                built.csv = AccountingExportService::buildStockValuationCsv(asVector(products));
                built.label = QStringLiteral("Valorisation Stock (%1 articles)").arg(products.size());
            } else if (key == QLatin1String("customer_balances")) {
                const QList<Customer> customers = db->people().getCustomers();
                built.csv = AccountingExportService::buildCustomerBalancesCsv(asVector(customers));
                built.label = QStringLiteral("Soldes & Fidélité Clients (%1 clients)").arg(customers.size());
            } else {
                // Any other key lands here. This branch reads no database: the figures were copied
                // into the request.
                built.csv = ReportsExportSummary::buildAnalyticsSummaryCsv(request.stats, request.periodLabel);
                built.label = QStringLiteral("Synthèse BI & Marges");
            }
        } catch (...) {
            // Kept as text because an exception leaving the worker would be thrown again by
            // watcher->result(), inside the slot.
            built.error = errorText(std::current_exception());
        }
        return built;
    });
    // Drops finished futures so the list does not grow with each export; those still running must
    // stay for the destructor to wait on.
    _work.removeIf([](const QFuture<void>& work) { return work.isFinished(); });
    _work << QFuture<void>(future);
    auto* watcher = new QFutureWatcher<Built>(this);
    // Connected before setFuture, so that a worker finishing at once is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        onBuilt(watcher->result());
    });
    watcher->setFuture(future);
}

void ReportsExport::onBuilt(const Built& built)
{
    if (!built.error.isEmpty()) {
        fail(built.error);
        return;
    }
    // With the window gone there is nobody to ask for a path, so the built text is dropped and the
    // export ends as not saved.
    if (!windowOpen()) {
        finish(false);
        return;
    }
    const QString proposed = ExportFile::cleanSuggestedName(built.suggestedName, QStringLiteral("export_kavri.csv"), QStringLiteral(".csv"));
    const SavePathChooser& chooser = savePathChooser();
    // Tells after each dialog whether this object still exists. If not, no member may be touched,
    // so finish is not called either.
    QPointer<ReportsExport> self(this);
    const QString path = chooser ? chooser(_window, proposed)
                                 : ExportFile::askSavePath(_window, QStringLiteral("Exporter le fichier CSV"), proposed, QStringLiteral("csv"));
    // The dialog runs its own loop: the window and its exporter may have gone meanwhile.
    if (!self)
        return;
    if (path.trimmed().isEmpty()) {
        finish(false);
        return;
    }
    const QString written = ExportFile::withExtension(path, QStringLiteral(".csv"));
    const bool replace = ExportFile::confirmReplacing(_window, path, written);
    if (!self)
        return;
    if (!replace) {
        finish(false);
        return;
    }
    // The lambda needs its own copy, since built is only a reference that ends with this call.
    const QString csv = built.csv;
    QFuture<QString> future = QtConcurrent::run([path, csv] {
        try {
            AccountingExportService::writeCsvFile(path, csv);
            // An empty string stands for success; onWritten takes any other text as the error.
            return QString();
        } catch (...) {
            return errorText(std::current_exception());
        }
    });
    _work << QFuture<void>(future);
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, label = built.label, written] {
        watcher->deleteLater();
        onWritten(label, written, watcher->result());
    });
    watcher->setFuture(future);
}

void ReportsExport::onWritten(const QString& label, const QString& path, const QString& error)
{
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    // Only the notice depends on the window. The file is on disk either way, so the export still
    // ends as saved.
    if (windowOpen())
        CartViews::showNotice(_window, QStringLiteral("Export CSV enregistré : ") + label + QStringLiteral(" (") + path + QStringLiteral(")"),
                              CartViews::NoticeTone::success, 3000);
    finish(true);
}

void ReportsExport::fail(const QString& error)
{
    // Logged even when the window is gone, in which case no notice is shown.
    kWarning("ManagementDialog").noquote() << "accounting CSV export failed: " + error;
    if (windowOpen())
        CartViews::showNotice(_window, QStringLiteral("Erreur lors de l'export CSV : ") + error, CartViews::NoticeTone::error, 5000);
    finish(false);
}

void ReportsExport::finish(bool saved)
{
    // Lowered before both signals, so a slot connected to either one can start the next export
    // straight away.
    _exporting = false;
    emit exportingChanged();
    emit finished(saved);
}
