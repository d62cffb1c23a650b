#pragma once

class QuillonSettingsDialog;

// The actions of tab 7 on the local data, outside the window's save: the setup relaunch, the
// demonstration catalogue, emptying the catalogue and the factory reset. Each asks first.
namespace SettingsDataLocal {

void relaunchSetup(QuillonSettingsDialog& dialog);
void importDemoCatalogue(QuillonSettingsDialog& dialog);
void clearCatalogue(QuillonSettingsDialog& dialog);
void confirmAndResetEverything(QuillonSettingsDialog& dialog);

} // namespace SettingsDataLocal
