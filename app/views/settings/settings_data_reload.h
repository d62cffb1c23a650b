#pragma once

class AuthProvider;
class RootHolders;

namespace SettingsDataReload {

// After the station's file was replaced or emptied: the cart is cleared and the operators,
// catalogue and till session read again from it. Each is tried on its own and a failure is only
// logged (`after` names the change in the log): the file change stands, and reported failed it
// would be run a second time over what it did.
void reloadHolders(RootHolders& root, AuthProvider* auth, const char* after, bool silentCatalogue);

} // namespace SettingsDataReload
