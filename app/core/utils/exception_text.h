#pragma once

#include <QString>
#include <QUnhandledException>

#include <exception>

// The message of a caught error for a log or a notice; `unknown` when it carries none. Work run
// on the thread pool hands its error on wrapped: the reason inside is given.
inline QString exceptionText(const std::exception_ptr& error, const QString& unknown)
{
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        return wrapped.exception() ? exceptionText(wrapped.exception(), unknown) : unknown;
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return unknown;
    }
}

// The message of an error as a handler of a failed future receives it: work run on the thread
// pool hands a std::exception on wrapped, whose own words are only "std::exception"; the reason
// inside is given then.
inline QString exceptionText(const std::exception& error)
{
    if (const auto* wrapped = dynamic_cast<const QUnhandledException*>(&error); wrapped && wrapped->exception())
        return exceptionText(wrapped->exception(), QString::fromUtf8(error.what()));
    return QString::fromUtf8(error.what());
}
