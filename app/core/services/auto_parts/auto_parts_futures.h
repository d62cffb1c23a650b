#pragma once

#include <QFuture>
#include <QPromise>

#include <memory>

// The promise of one lookup, completed once by whichever stage answers. Internal to the service.
namespace AutoPartsFutures {

template <typename T>
QFuture<T> ready(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

template <typename T>
struct Completion {
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    Completion() { promise->start(); }
    QFuture<T> future() const { return promise->future(); }
    void operator()(T value) const
    {
        promise->addResult(std::move(value));
        promise->finish();
    }
};

} // namespace AutoPartsFutures
