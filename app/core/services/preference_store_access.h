/*
 * Adapts PreferenceStore to the PreferenceAccess interface, so that code written against the
 * interface does not depend on the store itself.
 */
#pragma once

#include "core/services/preference_access.h"

class PreferenceStore;

// The services' access to the user's preference store.
class PreferenceStoreAccess : public PreferenceAccess {
public:
    explicit PreferenceStoreAccess(PreferenceStore& store) : _store(store) {}

    // Over PreferenceStore::instance().
    static PreferenceStoreAccess& application();

    QVariant value(const QString& key) const override;
    bool contains(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

private:
    // Not owned: the store must outlive this object.
    PreferenceStore& _store;
};
