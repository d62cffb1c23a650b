#pragma once

#include <vector>

#include "views/settings/settings_help_catalog.h"

// The catalogue's entries, one function per group of settings, each in list order; the
// catalogue is their concatenation in the order declared here.
namespace SettingsHelpGroups {

SettingsHelpEntry entry(const char* title, const char* body, const char* tip = nullptr);

std::vector<SettingsHelpEntry> sections();
std::vector<SettingsHelpEntry> companyAndStation();
std::vector<SettingsHelpEntry> salesAndPayment();
std::vector<SettingsHelpEntry> cardTerminal();
std::vector<SettingsHelpEntry> catalogueAndVat();
std::vector<SettingsHelpEntry> scaleAndDisplay();
std::vector<SettingsHelpEntry> email();
std::vector<SettingsHelpEntry> printing();
std::vector<SettingsHelpEntry> erp();
std::vector<SettingsHelpEntry> operators();
std::vector<SettingsHelpEntry> security();
std::vector<SettingsHelpEntry> restaurant();

} // namespace SettingsHelpGroups
