/*
 * Reads the journal on a worker thread and brings the result back to the UI thread. A changed
 * filter or a refresh goes through loadLogs, which raises _loadId, fixes the filters in a query
 * and has runOnWorker run readPage; applyAnswer then takes the answer in. loadNextPage extends the
 * rows with the query that produced them, _shownQuery, and leaves _loadId as it is. An answer
 * whose number is no longer _loadId changes no rows.
 */
#include "views/management/audit_journal_viewer.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

#include "core/database/audit_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "utils/iso_date_time.h"
#include "views/management/audit_journal_model.h"
#include "views/management/audit_journal_style.h"
#include "views/widgets/cart_panel_support.h"

// ok stays false unless the read ran to its end; error has a meaning only then. Unset operators
// tell applyAnswer to leave the present choices alone.
struct AuditJournalViewer::Answer {
    bool ok = false;
    QList<AuditLogEntry> entries;
    bool hasMore = false;
    std::optional<QStringList> operators; // with a refresh of the choices
    QString error;
};

namespace {

// One page on the worker: one entry more than a page tells whether another page follows.
AuditJournalViewer::Answer readPage(PosDatabase* db, AuditLogQuery query, bool withOperators)
{
    AuditJournalViewer::Answer answer;
    try {
        // With pages of 500, 501 are asked for. If 501 come back, the extra one is dropped and
        // read again at the head of the next page; with 500 or fewer this was the last page.
        query.limit = AuditJournalViewer::kPageSize + 1;
        answer.entries = db->audit().getAuditLogPage(query);
        answer.hasMore = answer.entries.size() > AuditJournalViewer::kPageSize;
        if (answer.hasMore)
            answer.entries.removeLast();
        if (withOperators) {
            QStringList names;
            try {
                for (const PosUser& user : db->people().getUsers())
                    names << user.name;
            } catch (const std::exception&) {
                // Without the user list the names of the entries still serve.
            }
            // Adds operators who appear in this page but not in the user list. Names that differ
            // only in case are kept as separate choices.
            for (const AuditLogEntry& e : answer.entries)
                names << e.user_name;
            QStringList kept;
            for (const QString& name : names) {
                const QString trimmed = name.trimmed();
                if (!trimmed.isEmpty() && !kept.contains(trimmed))
                    kept << trimmed;
            }
            std::stable_sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
            // Put in front after the sort, so that "all" stays first whatever the names are.
            answer.operators = QStringList{ QStringLiteral("all") } + kept;
        }
        answer.ok = true;
    } catch (const std::exception& error) {
        answer.error = QString::fromUtf8(error.what());
    }
    return answer;
}

// Runs work on a pool thread and done on the thread that called, unless the viewer is gone by
// then. alive is shared, so it can still be read after the viewer is destroyed. The watcher
// deletes itself on every path; deleteLater waits for the event loop, so result() is still valid
// below.
template <typename Done>
void runOnWorker(QObject* context, std::shared_ptr<bool> alive, std::function<AuditJournalViewer::Answer()> work, Done done)
{
    // Unparented, so that an answer arriving after the viewer closed touches nothing but the flag.
    auto* watcher = new QFutureWatcher<AuditJournalViewer::Answer>();
    QPointer<QObject> self(context);
    QObject::connect(watcher, &QFutureWatcher<AuditJournalViewer::Answer>::finished, watcher, [watcher, self, alive, done] {
        watcher->deleteLater();
        if (!*alive || !self)
            return;
        done(watcher->result());
    });
    // Set after the connect, so that a read which finishes at once is not missed.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

// A filter left at "all" adds no condition. The period is counted from the present moment, so its
// lower bound moves with each load. The search also passes the actions whose label contains the
// text, as the journal holds codes and not labels.
AuditLogQuery AuditJournalViewer::currentQuery() const
{
    AuditLogQuery query;
    if (_actionFilter != QLatin1String("all"))
        query.action = _actionFilter;
    if (_operatorFilter != QLatin1String("all"))
        query.userName = _operatorFilter;
    query.since = presetStartDate(_period, QDateTime::currentDateTime());
    query.search = _search->text().trimmed();
    query.searchActions = AuditJournalStyle::actionsWhoseLabelContains(query.search.toLower());
    return query;
}

void AuditJournalViewer::loadLogs(bool refreshOperators)
{
    // Skipped when the loading state is already on screen, as on the first load, where _loading
    // starts as true.
    if (!_loading || !_error.isEmpty()) {
        _loading = true;
        _error.clear();
        redraw();
    }
    const quint64 loadId = ++_loadId;
    const AuditLogQuery query = currentQuery();
    PosDatabase* db = &database();
    runOnWorker(this, _alive, [db, query, refreshOperators] { return readPage(db, query, refreshOperators); },
                [this, loadId, query](const Answer& answer) {
                    // Kept only for the answer that also replaces the rows. After a failed load
                    // the old rows stay in the model, and their next page must still use the old
                    // filters.
                    if (loadId == _loadId && answer.ok)
                        _shownQuery = query;
                    applyAnswer(loadId, answer);
                });
}

void AuditJournalViewer::applyAnswer(quint64 loadId, const Answer& answer)
{
    // A newer load has been asked for: its answer decides.
    if (loadId != _loadId) {
        emit loadFinished(false);
        return;
    }
    // Comes after the number check: an outdated answer must not end the loading state of the newer
    // load.
    _loading = false;
    if (!answer.ok) {
        _error = QStringLiteral("Erreur de chargement du journal d'audit : ") + answer.error;
        qWarning().noquote() << QStringLiteral("[AuditLogViewer] ") + _error;
        redraw();
        emit loadFinished(false);
        return;
    }
    _error.clear();
    if (answer.operators) {
        _operatorChoices = *answer.operators;
        if (!_operatorChoices.contains(_operatorFilter))
            _operatorFilter = QStringLiteral("all");
    }
    _model->setEntries(answer.entries, answer.hasMore);
    redraw();
    emit loadFinished(true);
}

void AuditJournalViewer::loadNextPage()
{
    const QList<AuditLogEntry>& shown = _model->entries();
    if (shown.isEmpty() || _loading) {
        _model->setFetching(false);
        return;
    }
    AuditLogQuery query = _shownQuery;
    // The next page starts after the last row held rather than at a count, so entries added on top
    // meanwhile do not shift it. The id separates rows of the same instant.
    query.afterCreatedAt = IsoDateTime::toText(shown.last().created_at);
    query.afterId = shown.last().id;
    // Not raised: a page belongs to the load it extends, and a load started meanwhile makes it
    // void.
    const quint64 loadId = _loadId;
    PosDatabase* db = &database();
    runOnWorker(this, _alive, [db, query] { return readPage(db, query, false); }, [this, loadId](const Answer& answer) {
        if (loadId != _loadId) {
            // A newer load replaces the rows; should it fail, the rows kept may page again.
            _model->setFetching(false);
            return;
        }
        if (!answer.ok) {
            // Scrolling to the end asks again; the rows held stay.
            _model->setFetching(false);
            CartViews::showNotice(this, QStringLiteral("Erreur de chargement du journal d'audit : ") + answer.error, CartViews::NoticeTone::error, 4000);
            emit pageFinished(false);
            return;
        }
        _model->appendEntries(answer.entries, answer.hasMore);
        redraw();
        emit pageFinished(true);
    });
}

void AuditJournalViewer::refresh()
{
    CartViews::playClick(this);
    loadLogs(true);
}

void AuditJournalViewer::chooseAction(const QString& value)
{
    CartViews::playClick(this);
    // Set before loadLogs, which reads the filters from the members. Choosing the same value again
    // still reads the journal anew.
    _actionFilter = value;
    loadLogs(false);
}

void AuditJournalViewer::chooseOperator(const QString& value)
{
    CartViews::playClick(this);
    _operatorFilter = value;
    loadLogs(false);
}

void AuditJournalViewer::choosePeriod(DatePreset preset)
{
    CartViews::playClick(this);
    _period = preset;
    loadLogs(false);
}
