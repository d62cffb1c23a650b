/*
 * Forwards the preference calls unchanged to the wrapped PreferenceStore and keeps no values
 * itself, so a failed write is reported as the store reports it.
 */
#include "core/services/preference_store_access.h"

#include "core/platform/preference_store.h"

PreferenceStoreAccess& PreferenceStoreAccess::application()
{
    // Built on the first call, then shared.
    static PreferenceStoreAccess access(PreferenceStore::instance());
    return access;
}

QVariant PreferenceStoreAccess::value(const QString& key) const
{
    return _store.get(key);
}

bool PreferenceStoreAccess::contains(const QString& key) const
{
    return _store.contains(key);
}

bool PreferenceStoreAccess::setString(const QString& key, const QString& value)
{
    return _store.setString(key, value);
}

bool PreferenceStoreAccess::remove(const QString& key)
{
    return _store.remove(key);
}
