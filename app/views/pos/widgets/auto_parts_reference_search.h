#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class AutoPartsLookupState;

// The direct reference and part-name search: the internet answer, then the equivalents of the
// reference, merged by group id.
namespace AutoPartsReferenceSearch {

QStringList quickAccessChips();
// `query` (a quick-access chip) or the search field's text; fewer than 2 characters do nothing.
void run(AutoPartsLookupState& state, const std::optional<QString>& query = std::nullopt);

} // namespace AutoPartsReferenceSearch
