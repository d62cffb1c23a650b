#pragma once

#include <optional>

#include <QString>

#include "models/restaurant/modifier_group.h"
#include "views/management/management_form.h"
#include "views/widgets/form_look.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLineEdit;
class QPushButton;

// Adds an option to a modifier group or renames and reprices one. It writes nothing: it
// closes accepted with the option to store, the caller storing the group.
class StudioModifierOptionEditor : public PosDialogShell {
    Q_OBJECT

public:
    StudioModifierOptionEditor(const ModifierGroup& group, const std::optional<ProductModifier>& existing, QWidget* parent = nullptr);

    // "2.50" for 2.5: the price as the field shows it for an existing option.
    static QString priceText(double price);
    // A comma or point decimal, blanks around ignored; empty text is 0. None when the text
    // is not a number or is below zero.
    static std::optional<double> parsePrice(const QString& text);

    std::optional<ProductModifier> result() const { return _result; }
    QLineEdit* nameField() const { return _name; }
    QLineEdit* priceField() const { return _price; }
    QPushButton* confirmButton() const { return _footer.action; }
    QString errorText() const { return ManagementForm::errorText(_error); }

    // The confirm button: a blank name does nothing, a bad price is refused with a message.
    void confirm();

private:
    ModifierGroup _group;
    std::optional<ProductModifier> _existing;
    std::optional<ProductModifier> _result;
    QLineEdit* _name = nullptr;
    QLineEdit* _price = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    ManagementForm::ErrorLine _error;
    FormLook::Footer _footer;
};
