#pragma once

#include <exception>

#include <QString>

#include "utils/log.h"

// Runs a step that must never fail the cart operation around it: an error is logged with what
// failed and the moment ("failed", "failed after the sale was stored"), and goes no further.
template <typename F>
void cartBestEffort(const char* what, const char* failed, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        kWarning("CartProvider").noquote() << QStringLiteral("%1 %2: %3").arg(QLatin1String(what), QLatin1String(failed),
                                                      QString::fromUtf8(error.what()));
    } catch (...) {
        kWarning("CartProvider").noquote() << QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(failed));
    }
}
