/*
 * Checks the type before converting, so a stored 42 reads as empty.
 */
#include "core/services/preference_access.h"

QString PreferenceAccess::text(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QString)
        return {};
    return stored.toString();
}
