#pragma once

#include <QString>

#include <exception>

// The message of a caught error for a log or a notice; `unknown` when it carries none.
inline QString exceptionText(const std::exception_ptr& error, const QString& unknown)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return unknown;
    }
}
