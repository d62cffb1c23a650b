#pragma once

#include <exception>
#include <optional>
#include <type_traits>

#include <QFutureWatcher>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtConcurrent>

#include "core/utils/exception_text.h"

// Runs `write` on a worker for `dialog`. The watcher is unparented: a write that outlives the
// dialog is still stored, its answer dropped. While the dialog is still shown, `ended` gets the
// stored record, or none and the error's text.
template <typename Write, typename Ended>
void writeOnWorker(QWidget* dialog, Write write, Ended ended)
{
    using Record = std::invoke_result_t<Write>;
    QPointer<QWidget> self(dialog);
    auto* watcher = new QFutureWatcher<Record>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, self, ended] {
        watcher->deleteLater();
        std::optional<Record> stored;
        QString failure;
        try {
            stored = watcher->result();
        } catch (...) {
            failure = exceptionText(std::current_exception(), QStringLiteral("erreur inconnue."));
        }
        if (!self || !self->isVisible())
            return;
        ended(stored, failure);
    });
    watcher->setFuture(QtConcurrent::run(std::move(write)));
}
