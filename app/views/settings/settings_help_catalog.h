#pragma once

#include <optional>
#include <vector>

#include <QString>

// The explanation of one setting: the heading shown, the explanation and, for some, a tip.
struct SettingsHelpEntry {
    QString title;
    QString body;
    std::optional<QString> tip;
};

// The built-in help texts of the settings window, found from a row's own label, so that a tab
// needs nothing but its labels: an exact key, else a row label mapped to its entry's title, else
// the first key in list order that is a prefix of the label's key (or extends it by a parenthesised
// qualifier only), else the row's subtitle, else a generic sentence.
class SettingsHelpCatalog {
public:
    // The catalogue key of a label: typographic quotes made straight, the trailing run of ":"
    // and "*" dropped, white space collapsed, lower case.
    static QString _normalize(const QString& text);
    // The label as a heading: without its trailing run of ":" and "*", trimmed.
    static QString displayTitle(const QString& label);
    // Always an entry; its title is the display title, or the entry's own when that is empty.
    static SettingsHelpEntry resolve(const QString& label, const std::optional<QString>& fallbackSubtitle = std::nullopt);

    static const std::vector<SettingsHelpEntry>& entries();
};
