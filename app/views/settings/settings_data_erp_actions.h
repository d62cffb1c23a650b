#pragma once

class QuillonSettingsDialog;

// The actions of tab 7 on the ERP link as typed (not yet saved): load its warehouses and bank
// accounts, try the connection, run a full synchronisation. Each runs off the interface thread
// and keeps its progress in the working copy; an answer that comes after the window closed is
// dropped. None of them saves anything.
namespace SettingsDataErp {

void fetchStores(QuillonSettingsDialog& dialog, bool silentValidation);
void testConnection(QuillonSettingsDialog& dialog);
void syncNow(QuillonSettingsDialog& dialog);
// Builds tab 7 again from the working copy once the current event is over, when it is shown.
void redrawLater(QuillonSettingsDialog& dialog);

} // namespace SettingsDataErp
