#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent>

#include "utils/log.h"

class PosDatabase;

// A panel's own lists, read together on a worker. One read runs at a time: asked for meanwhile,
// one more read follows it, however often it was asked, so the latest read is the one that
// stays. A failed read keeps the lists as they were. UI thread only; the read is a worker's.
class WorkerListsLoaderBase : public QObject {
    Q_OBJECT

public:
    // No read has ended yet.
    bool isLoading() const { return _loading; }
    bool isInFlight() const { return _inFlight; }
    // Another read was asked for while this one ran: it starts right after loaded().
    bool isPending() const { return _pending; }

    void reload();

signals:
    // A read ended (its lists applied when it succeeded), before any follow-up starts.
    void loaded();

protected:
    WorkerListsLoaderBase(std::function<PosDatabase&()> database, const char* logCategory, QObject* parent);

    // Starts the read of `db` on a worker; its end, its lists applied, calls finish() on the UI thread.
    virtual void start(PosDatabase& db) = 0;
    void finish();

    const char* _logCategory;

private:
    std::function<PosDatabase&()> _database;
    bool _loading = true;
    bool _inFlight = false;
    bool _pending = false;
};

template <typename Lists>
class WorkerListsLoader : public WorkerListsLoaderBase {
public:
    using Read = std::function<Lists(PosDatabase&)>;

    WorkerListsLoader(std::function<PosDatabase&()> database, const char* logCategory, Read read, QObject* parent)
        : WorkerListsLoaderBase(std::move(database), logCategory, parent)
        , _read(std::move(read))
    {
    }
    // A read still running ends first, so that none outlives the database it reads.
    ~WorkerListsLoader() override
    {
        if (_running.isRunning())
            _running.waitForFinished();
    }

    const Lists& lists() const { return _lists; }

protected:
    void start(PosDatabase& db) override
    {
        auto* watcher = new QFutureWatcher<std::optional<Lists>>(this);
        _running = QtConcurrent::run([db = &db, read = _read, category = _logCategory]() -> std::optional<Lists> {
            try {
                return read(*db);
            } catch (const std::exception& error) {
                kWarning(category).nospace() << "Load failed: " << error.what();
            } catch (...) {
                kWarning(category) << "Load failed";
            }
            return std::nullopt;
        });
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            if (const std::optional<Lists> read = watcher->result())
                _lists = *read;
            finish();
        });
        watcher->setFuture(_running);
    }

private:
    Read _read;
    Lists _lists;
    QFuture<std::optional<Lists>> _running;
};
