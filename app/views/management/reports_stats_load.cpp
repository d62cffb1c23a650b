/*
 * Reads the margin figures on a worker thread and hands the answer back on the thread that owns
 * the object. start() takes a new generation number and gives it to both a watcher and a timer;
 * whichever fires first gets through settle(), which ends the run and emits loaded or failed. The
 * number is what makes the later of the two, and a superseded read, fall flat.
 */
#include "views/management/reports_stats_load.h"

#include <exception>
#include <memory>

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

#include "core/database/pos_database.h"
#include "core/database/reports_store.h"
#include "utils/log.h"

namespace {

constexpr int kTimeoutMs = 6000;

struct Answer {
    bool ok = false;
    QVariantMap stats;
    QString error;
};

} // namespace

ReportsStatsLoad::ReportsStatsLoad(QObject* parent)
    : QObject(parent)
{
}

ReportsStatsLoad::~ReportsStatsLoad()
{
    ++_generation;
    for (QFuture<void>& read : _reads)
        read.waitForFinished();
}

void ReportsStatsLoad::start(PosDatabase& database, const ReportsPeriod& period)
{
    const int generation = ++_generation;
    _running = true;
    PosDatabase* db = &database;
    const std::optional<QDateTime> from = period.start;
    const std::optional<QDateTime> to = period.end;
    // The bounds are copied into the worker, but the database goes as a pointer and must outlive
    // the read. Exceptions become a text here, so result() has none to rethrow.
    QFuture<Answer> future = QtConcurrent::run([db, from, to] {
        Answer answer;
        try {
            answer.stats = db->reports().getProfitMarginStats(from, to);
            answer.ok = true;
        } catch (const std::exception& error) {
            answer.error = QString::fromUtf8(error.what());
        } catch (...) {
            answer.error = QStringLiteral("erreur inconnue");
        }
        return answer;
    });
    // Superseded and timed-out reads stay listed until they finish, because the destructor has to
    // wait for them too.
    _reads.removeIf([](const QFuture<void>& read) { return read.isFinished(); });
    _reads << QFuture<void>(future);
    auto* watcher = new QFutureWatcher<Answer>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const Answer answer = watcher->result();
        settle(generation, answer.ok ? &answer.stats : nullptr, answer.error);
    });
    QTimer::singleShot(kTimeoutMs, this, [this, generation] {
        settle(generation, nullptr, QStringLiteral("délai de %1 s dépassé").arg(kTimeoutMs / 1000));
    });
    watcher->setFuture(future);
    emit runningChanged();
}

void ReportsStatsLoad::settle(int generation, const QVariantMap* stats, const QString& error)
{
    // A superseded read, or one already settled by its answer or its time-out.
    if (generation != _generation || !_running)
        return;
    _running = false;
    // Started as 1, the run leaves 2 behind, so its timer, still holding 1, is ignored.
    ++_generation;
    emit runningChanged();
    if (stats) {
        emit loaded(*stats);
        return;
    }
    kDebug("ManagementDialog").noquote() << "_loadAnalyticsOnly failed: " + error;
    emit failed(error);
}
