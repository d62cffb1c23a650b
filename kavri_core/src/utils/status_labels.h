#pragma once

#include <QLatin1String>
#include <QString>

#include <initializer_list>
#include <utility>

// The French label of a stored status code, compared trimmed and lower-cased; a code the table
// does not know is shown as stored.
namespace StatusLabels {

struct Entry {
    const char* code;
    const char* label;
};

inline QString labelFor(const QString& status, std::initializer_list<Entry> labels)
{
    const QString code = status.trimmed().toLower();
    for (const Entry& entry : labels) {
        if (code == QLatin1String(entry.code))
            return QString::fromUtf8(entry.label);
    }
    return status;
}

} // namespace StatusLabels
