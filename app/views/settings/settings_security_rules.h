#pragma once

#include <optional>

#include <QString>

// The value rules of the store security sub-tab: pure functions.
namespace SettingsSecurityRules {

// "15" for a whole number, else one decimal with a point ("12.5").
QString formatThresholdPercent(double percent);
// The typed threshold ("," read as "."), clamped to 0..100; none when it does not read.
std::optional<double> readThreshold(const QString& text);
// A slider position to the nearest 0.5, clamped to 0..100.
double snapThreshold(double percent);

} // namespace SettingsSecurityRules
