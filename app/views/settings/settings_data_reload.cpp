/*
 * Brings the in-memory holders back in line with a changed database file, in a fixed order on the
 * calling thread.
 */
#include "views/settings/settings_data_reload.h"

#include <exception>

#include "config/root_holders.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/shift_provider.h"
#include "utils/log.h"

namespace SettingsDataReload {

void reloadHolders(RootHolders& root, AuthProvider* auth, const char* after, bool silentCatalogue)
{
    // Wraps one step so that its std::exception ends in the log and the next step still runs.
    const auto reload = [after](const char* what, const auto& step) {
        try {
            step();
        } catch (const std::exception& error) {
            kWarning("QuillonSettingsDialog") << "reload of the" << what << "after" << after << "failed:" << error.what();
        }
    };
    reload("cart", [&] { root.cart().clearCart(); });
    reload("catalogue", [&] { root.catalog().loadCatalog(silentCatalogue); });
    // Without an auth provider only the users step is left out.
    if (auth)
        reload("users", [&] { auth->reloadUsers(); });
    reload("shift", [&] { root.shift().loadActiveShift(); });
}

} // namespace SettingsDataReload
