#include <QHash>

#include "core/services/preference_access.h"
#include "core/services/secure_local_vault.h"
#include "fuzz_bytes.h"
#include "fuzz_target.h"

namespace {

// The preference store as the vault sees it, in memory.
class MemoryPreferences : public PreferenceAccess {
public:
    QVariant value(const QString& key) const override { return _values.value(key); }
    bool contains(const QString& key) const override { return _values.contains(key); }
    bool setString(const QString& key, const QString& value) override
    {
        _values.insert(key, value);
        return true;
    }
    bool remove(const QString& key) override { return _values.remove(key) > 0; }

private:
    QHash<QString, QVariant> _values;
};

} // namespace

// A vault entry as found in the preference file, which anyone with the file can change: it
// decrypts under the station's key or reads as no secret, never as something else.
KAVRI_FUZZ_TARGET(vault_entry)
{
    MemoryPreferences preferences;
    SecureLocalVault vault(preferences, {QString(), true});
    preferences.setString(SecureLocalVault::storageKeyFor(QStringLiteral("fuzz")), fuzzText(data, size));
    if (vault.readSecret(QStringLiteral("fuzz")))
        __builtin_trap();
}
