#include <QFile>
#include <QTemporaryDir>

#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "utils/preference_file.h"

// The preference file as found on disk: every key it lists reads back.
KAVRI_FUZZ_TARGET(preference_file)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(fuzzBytes(data, size));
    }
    PreferenceFile preferences(path);
    for (const QString& key : preferences.keys()) {
        if (!preferences.value(key).isValid())
            __builtin_trap();
    }
}
