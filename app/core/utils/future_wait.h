#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>

// The result of `future`, the event loop running meanwhile: for a screen that must have a
// device's answer (a card payment, a printed receipt) before it goes on, and keeps drawing
// while it waits.
template <typename T>
T waitForFuture(QFuture<T> future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}
