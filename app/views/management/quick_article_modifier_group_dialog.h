#pragma once

#include <optional>

#include "models/restaurant/modifier_group.h"
#include "views/management/quick_article_modifier_group_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;

// A group of options made for one article from its product form: name, whether a choice is
// required, the limits and the options. It writes nothing: the group comes back to the form,
// which stores it with the article. Editing works on a copy, so "Annuler" leaves it unchanged.
class QuickArticleModifierGroupDialog : public PosDialogShell {
    Q_OBJECT

public:
    QuickArticleModifierGroupDialog(const std::optional<ModifierGroup>& existing, QWidget* parent = nullptr);

    // Modal over `context`'s window: the group, or none when closed without validating.
    static std::optional<ModifierGroup> ask(QWidget* context, const std::optional<ModifierGroup>& existing = std::nullopt);

    std::optional<ModifierGroup> result() const { return _result; }
    QList<ProductModifier> modifiers() const { return _options; }
    QuickArticleGroupLimits limits() const { return _limits; }
    QString errorText() const;

    void addCurrentOption();
    void removeOption(int index);
    void save();
    void setRequired(bool on);
    void setMinimum(int n);
    void setMaximum(int n);

    void done(int result) override;

private:
    QWidget* buildBody();
    QWidget* buildFooter();
    void redraw();
    void setError(const QString& text);
    QString symbol() const;

    QString _groupId;
    QList<ProductModifier> _options;
    QuickArticleGroupLimits _limits;
    std::optional<ModifierGroup> _result;

    DialogKeyboard* _keyboard = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _optionName = nullptr;
    QLineEdit* _price = nullptr;
    QLabel* _priceCaption = nullptr;
    ToggleSwitch* _required = nullptr;
    QComboBox* _min = nullptr;
    QComboBox* _max = nullptr;
    QVBoxLayout* _optionRows = nullptr;
    QLabel* _error = nullptr;
};
