#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent>

// How the backups panel waits: the answer reaches `done` on the UI thread, and never once
// `owner` (the panel) is gone; the work itself runs to its end.
namespace SettingsBackupsAsync {

template <typename T, typename Done>
void whenDone(QObject* owner, QFuture<T> future, Done done)
{
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done] {
        watcher->deleteLater();
        done(watcher->future());
    });
    watcher->setFuture(future);
}

// `work` on the thread pool.
template <typename T, typename Work, typename Done>
void runAsync(QObject* owner, Work work, Done done)
{
    whenDone<T>(owner, QFuture<T>(QtConcurrent::run(std::move(work))), std::move(done));
}

} // namespace SettingsBackupsAsync
