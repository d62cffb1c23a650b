#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "views/management/reports_period.h"

class PosDatabase;

// The reports tab's own reads of the figures map, for its period, on a worker: the interface
// and a sale never wait for them. Each start supersedes the ones before: only the answer of
// the latest start is delivered, and an answer later than six seconds is given up. UI thread.
class ReportsStatsLoad : public QObject {
    Q_OBJECT

public:
    explicit ReportsStatsLoad(QObject* parent = nullptr);
    // Waits for the reads still running, so that none outlives the database it reads.
    ~ReportsStatsLoad() override;

    void start(PosDatabase& database, const ReportsPeriod& period);
    bool isRunning() const { return _running; }

signals:
    void runningChanged();
    void loaded(const QVariantMap& stats);
    // Logged already; the tab keeps what it shows.
    void failed(const QString& error);

private:
    void settle(int generation, const QVariantMap* stats, const QString& error);

    QList<QFuture<void>> _reads;
    int _generation = 0;
    bool _running = false;
};
