#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "views/settings/settings_help_catalog.h"

class QToolButton;

// The explanation of one setting over the settings window: heading, explanation, the tip in a
// green box when there is one, and "Compris". A tap outside it closes it, as Escape does.
class SettingsHelpDialog : public QDialog {
    Q_OBJECT

public:
    SettingsHelpDialog(const SettingsHelpEntry& entry, QWidget* parent = nullptr);

    // Plays the click, resolves the label's entry and shows it over `context`'s window until closed.
    static void showFor(QWidget* context, const QString& label, const std::optional<QString>& fallbackSubtitle);

    // The round "?" of a row (or, larger, of a section title) that opens the label's help.
    static QToolButton* bulb(const QString& label, const std::optional<QString>& fallbackSubtitle, bool isSection, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
