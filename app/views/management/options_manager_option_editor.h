#pragma once

#include <optional>

#include <QString>

#include "models/restaurant/product_modifier.h"
#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QComboBox;
class QLineEdit;
class ToggleSwitch;

// The editor of one option of a modifier group: its label, its price supplement, how many
// times it may be taken and whether it comes preselected. It writes nothing: it closes with
// the option as edited, the manager saving the group whole.
class OptionsManagerOptionEditor : public PosDialogShell {
    Q_OBJECT

public:
    OptionsManagerOptionEditor(const QString& groupId, const std::optional<ProductModifier>& existing, QWidget* parent = nullptr);
    ~OptionsManagerOptionEditor() override;

    // Modal over `parent`'s window: the option to save, or none when cancelled or closed.
    static std::optional<ProductModifier> ask(QWidget* parent, const QString& groupId, const std::optional<ProductModifier>& existing);

    std::optional<ProductModifier> result() const { return _result; }
    QString errorText() const;
    // "Enregistrer": refuses a blank label, else closes accepted with the option.
    void save();

    QLineEdit* nameField() const { return _name; }
    QLineEdit* priceField() const { return _price; }
    QComboBox* maxQtyBox() const { return _maxQty; }
    ToggleSwitch* defaultSwitch() const { return _default; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString _groupId;
    std::optional<ProductModifier> _existing;
    std::optional<ProductModifier> _result;
    QString _symbol;
    DialogKeyboard* _keyboard = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _price = nullptr;
    QComboBox* _maxQty = nullptr;
    ToggleSwitch* _default = nullptr;
    ManagementForm::ErrorLine _error;
    ManagementForm::SaveFooter _footer;
};
