#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QStringList>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"
#include "views/management/management_form.h"
#include "views/restaurant/widgets/modifier_group_editor_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class ComboBuilderFlowLayout;
class DialogKeyboard;
class ModifierGroupEditorArticleModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class ToggleSwitch;

// Creates a modifier group or edits one: its name, where it applies (every article, chosen
// categories, chosen articles or both) and its choice rules. It writes nothing and leaves the
// group's options as they came: it closes with the group to save, the caller saving it.
class ModifierGroupEditorDialog : public PosDialogShell {
    Q_OBJECT

public:
    ModifierGroupEditorDialog(const QStringList& categories, const QList<Product>& products, const std::optional<ModifierGroup>& existing,
                              QWidget* parent = nullptr);
    ~ModifierGroupEditorDialog() override;

    // Modal over `parent`'s window: the group to save, or none when closed any other way.
    static std::optional<ModifierGroup> ask(QWidget* parent, const QStringList& categories, const QList<Product>& products,
                                            const std::optional<ModifierGroup>& existing);

    std::optional<ModifierGroup> result() const { return _result; }
    const ModifierGroupEditorRules::Scope& scope() const { return _scope; }
    QString errorText() const;
    QString targetText() const;
    QStringList categoryOptions() const { return _categoryOptions; }
    QPushButton* tabButton(ModifierGroupEditorRules::ScopeTab tab) const;
    QLineEdit* nameField() const { return _name; }
    QLineEdit* searchField() const { return _search; }
    QComboBox* articleCategoryBox() const { return _articleCategory; }
    QListView* articleList() const { return _articleList; }
    ModifierGroupEditorArticleModel* articleModel() const { return _articleModel; }
    ToggleSwitch* requiredSwitch() const { return _required; }
    QComboBox* minimumBox() const { return _minimum; }
    QComboBox* maximumBox() const { return _maximum; }

    // "Enregistrer": refused with a message in the banner, else closes with the group.
    void save();
    void openTab(ModifierGroupEditorRules::ScopeTab tab);
    void toggleCategory(const QString& name);
    void toggleProduct(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildScopeTabs(QWidget* parent);
    QWidget* buildCategoriesPanel(QWidget* parent);
    QWidget* buildArticlesPanel(QWidget* parent);
    QWidget* buildChoiceRules(QWidget* parent);
    void setError(const QString& text);
    // Draws everything that follows the scope and the rules again.
    void render();
    void renderTabs();
    void renderCategories();
    void renderArticles();
    void renderRules();
    QPushButton* chip(const QString& text, bool on, const QColor& accent, QWidget* parent);

    std::optional<ModifierGroup> _existing;
    std::optional<ModifierGroup> _result;
    ModifierGroupEditorRules::Scope _scope;
    QStringList _categoryOptions;
    QList<Product> _sortedProducts;
    QHash<qint64, Product> _productsById;
    QString _articleCategoryChoice = ModifierGroupEditorRules::kAllCategories;

    DialogKeyboard* _keyboard = nullptr;
    QLineEdit* _name = nullptr;
    QPushButton* _tabs[3] = {nullptr, nullptr, nullptr};
    QWidget* _allPanel = nullptr;
    QWidget* _categoriesPanel = nullptr;
    QLabel* _categoriesHint = nullptr;
    QPushButton* _clearCategories = nullptr;
    QWidget* _categoryChips = nullptr;
    ComboBuilderFlowLayout* _categoryFlow = nullptr;
    QWidget* _articlesPanel = nullptr;
    QLabel* _selectionHeader = nullptr;
    QPushButton* _removeAll = nullptr;
    QWidget* _articleChips = nullptr;
    ComboBuilderFlowLayout* _articleFlow = nullptr;
    QLineEdit* _search = nullptr;
    QComboBox* _articleCategory = nullptr;
    QListView* _articleList = nullptr;
    ModifierGroupEditorArticleModel* _articleModel = nullptr;
    QLabel* _articlesEmpty = nullptr;
    QLabel* _targetIcon = nullptr;
    QLabel* _target = nullptr;
    ToggleSwitch* _required = nullptr;
    QComboBox* _minimum = nullptr;
    QComboBox* _maximum = nullptr;
    ManagementForm::ErrorLine _error;
    ManagementForm::SaveFooter _footer;
};
