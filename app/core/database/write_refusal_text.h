#pragma once

#include <QString>
#include <QUnhandledException>

#include <exception>

#include "core/database/sqlite_connection.h"
#include "core/utils/exception_text.h"
#include "utils/log.h"

// What the staff read of a failed write. A refusal of the file itself (a full disk, a locked
// file), also when work run on the thread pool hands it on wrapped, carries SQLite's English
// words: they go to the log under `component`, and the staff read `refused`, which says in French
// what did not happen. Any other error (a record gone since the list was read) keeps its words.
inline QString writeFailureText(const std::exception& error, const char* component, const QString& refused)
{
    bool byFile = dynamic_cast<const SqliteError*>(&error) != nullptr;
    if (const auto* wrapped = dynamic_cast<const QUnhandledException*>(&error); !byFile && wrapped && wrapped->exception()) {
        try {
            std::rethrow_exception(wrapped->exception());
        } catch (const SqliteError&) {
            byFile = true;
        } catch (...) {
            byFile = false; // another error: its own words are given below
        }
    }
    if (!byFile)
        return exceptionText(error);
    kWarning(component) << "database write refused:" << exceptionText(error);
    return refused;
}
