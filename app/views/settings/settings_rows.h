#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class ToggleSwitch;

// The rows every tab of the settings window is built from: a labelled text field, a switch
// row, a stepper, a drop-down and a section title, each with the help bulb of its label. Rows
// keep no setting of their own: the caller gives the working value and a handler that updates
// the working copy.
namespace SettingsRows {

struct TextField {
    QWidget* row = nullptr;
    QLineEdit* field = nullptr;
};
struct TextFieldOptions {
    QString fieldKey;          // the field's objectName
    bool obscureText = false;
    bool isNumeric = false;
    std::function<void()> onSubmitted;
    QString hint;              // the on-screen keyboard's hint; empty: keyboardHint(label)
};
// Label with its bulb above a field of at least 48; a tap brings the on-screen keyboard up on
// it with the label as hint (keyboardHint).
TextField textField(const QString& label, const QString& text, const TextFieldOptions& options, QWidget* parent);
// How a bound field is typed in: the digits keyboard, or masked text.
enum class Entry { text, numeric, secret };
// A textField named `fieldKey` showing `*value`, whose every edit is written back to `*value`.
TextField boundTextField(const QString& label, QString* value, const QString& fieldKey, QWidget* parent, Entry entry = Entry::text);
// Each tap on `field` brings the on-screen keyboard up on it with `hint` (digits when
// `numeric`; masked while the field masks its text).
void keyboardOnTap(QLineEdit* field, const QString& hint, bool numeric = false);
// The keyboard's hint of a label: " :" and " *" removed, every parenthesised part removed,
// trimmed; "Saisie..." when nothing is left.
QString keyboardHint(const QString& label);

struct SwitchRow {
    QWidget* row = nullptr;
    ToggleSwitch* toggle = nullptr;
};
// A tap anywhere on the row flips the switch and calls `onChanged`; without a handler the label
// is greyed and the row inert. The bulb explains with `subtitle` when the catalogue has nothing.
SwitchRow switchRow(const QString& label, bool value, std::function<void(bool)> onChanged, QWidget* parent,
                    const std::optional<QString>& subtitle = std::nullopt, const QString& key = QString());

// "−" value "+" with a hint after it; "−" only above 0. `onChanged` gets the wanted value and
// answers the value now held (callers clamp).
QWidget* stepperRow(const QString& label, qint64 value, const QString& hint, std::function<qint64(qint64)> onChanged, QWidget* parent);

struct DropdownRow {
    QWidget* row = nullptr;
    QComboBox* box = nullptr;
};
// Shows `value` when it is an option, else the first option, without calling `onChanged`.
DropdownRow dropdownRow(const QStringList& options, const QString& label, const QString& value,
                        std::function<void(const QString&)> onChanged, QWidget* parent,
                        const QMap<QString, QString>& displayItems = {});

QWidget* sectionHeader(const QString& title, QWidget* parent);

// A row whose items stand side by side from `threshold` wide and stack below it; add them to
// its layout (a QBoxLayout).
QWidget* responsiveRow(int threshold, QWidget* parent, int spacing = 12);

// The presets plus `current` when none lies within 0.001 of it, ascending, as "20%" / "5.5%".
QStringList rateDropdownOptions(const QList<double>& presets, double current);
// The entry of those options that shows `current`: the preset it lies within 0.001 of, else its own.
QString rateDropdownValue(const QList<double>& presets, double current);
QString formatRatePercent(double rate);

} // namespace SettingsRows
