#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QuillonSettingsDialog;
class QWidget;

// The outcome of a device test as the tab shows it.
struct SettingsDeviceResult {
    bool success = false;
    QString text;
};

// What a device tab (scale, customer display) keeps while the window is open besides its
// settings: never saved, kept across visits of other tabs, lost when the window closes.
struct SettingsDeviceSession {
    QStringList detectedPorts;
    bool detecting = false;
    // The reading, or the display's test.
    bool testing = false;
    bool taring = false;
    std::optional<SettingsDeviceResult> lastResult;
    // Runs on a worker thread; a test gives its own list.
    std::function<QStringList()> listPorts;

    SettingsDeviceSession();
};

namespace SettingsDeviceViews {

// The tab `tab` takes the session's state again when it is the one shown (its refresh slot).
void refreshShownTab(QuillonSettingsDialog* dialog, int tab);
// The window is still open to hear a late answer.
bool isListening(const QuillonSettingsDialog* dialog);
// The box under the test buttons: hidden while there is no result.
QLabel* resultBox(const QString& key, bool monospace, QWidget* parent);
void showResult(QLabel* box, const std::optional<SettingsDeviceResult>& result, bool monospace);
// A touch button of a device tab with its icon.
QPushButton* actionButton(const QString& text, const QString& icon, const QString& key, bool primary, QWidget* parent);

} // namespace SettingsDeviceViews
