#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"
#include "views/widgets/pos_dialog_shell.h"

class ManagementContext;
class OptionsManagerGroupDelegate;
class OptionsManagerGroupModel;
class OptionsManagerOptionDelegate;
class OptionsManagerOptionModel;
class PosDatabase;
class QBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// The options and supplements manager of a restaurant: the modifier groups on the left, the
// selected group's options on the right. Every change is saved at once through the
// hospitality store (one transaction, announced to the other screens and stations), and the
// lists are then read again from the database, never patched in place; they are read again,
// the selection kept, whenever the restaurant data change elsewhere. Products and category
// names are read once, when it opens. UI thread only.
class OptionsManagerDialog : public PosDialogShell {
    Q_OBJECT

public:
    // The modifier group editor: the group to save (not yet saved), or none when cancelled.
    using GroupEditor = std::function<std::optional<ModifierGroup>(QWidget* parent, const QStringList& categories,
                                                                   const QList<Product>& products, const std::optional<ModifierGroup>& existing)>;

    OptionsManagerDialog(PosDatabase& database, const QList<ModifierGroup>& groups, const QList<Product>& products,
                         const QStringList& categories, QWidget* parent = nullptr);
    ~OptionsManagerDialog() override;

    // Reads the groups and, for the window's lists, its products (the database's when it has
    // none yet) and categories, then shows the manager over `parent`'s window until closed. A
    // failed read says so and opens nothing.
    static void open(QWidget* parent, const ManagementContext& context);

    // Without an editor, the group buttons say this station lacks it.
    void setGroupEditor(GroupEditor editor) { _groupEditor = std::move(editor); }

    QList<ModifierGroup> groups() const { return _groups; }
    std::optional<QString> selectedGroupId() const { return _selectedId; }
    QStringList categories() const { return _categories; }
    QListView* groupList() const { return _groupList; }
    QListView* optionList() const { return _optionList; }
    OptionsManagerGroupDelegate* groupDelegate() const { return _groupDelegate; }
    OptionsManagerOptionDelegate* optionDelegate() const { return _optionDelegate; }
    bool isStacked() const { return _stacked; }

    // The actions, as the buttons run them.
    void selectGroup(const QString& id);
    void loadPresets();
    void newGroup();
    void editGroup(const QString& id);
    void deleteGroup(const QString& id);
    void addOption();
    void editOption(const QString& optionId);
    void deleteOption(const QString& optionId);

    // Reads every group again and chooses the selection: `selectId` when it exists, else the
    // current one while it exists, else the first group. False when the read failed.
    bool reloadGroups(const std::optional<QString>& selectId = std::nullopt);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    QPushButton* headerButton(const QString& name, const QString& text, const QString& icon, const QColor& colour, bool filled);
    void applyWidth();
    void render();
    const ModifierGroup* selectedGroup() const;
    // The group as stored now, the lists read again; none when the read failed or the group is
    // gone (said so).
    std::optional<ModifierGroup> reloadedGroup(const QString& id);
    // Saves through the store; a failure says so and returns false.
    bool saveGroup(const ModifierGroup& group);
    bool shown() const { return isVisible(); }
    void sayFailure(const QString& prefix, const std::exception& error);
    void openGroupEditor(const std::optional<ModifierGroup>& existing);

    PosDatabase& _database;
    QList<ModifierGroup> _groups;
    QList<Product> _products;
    QHash<qint64, Product> _productsById;
    QStringList _categories;
    std::optional<QString> _selectedId;
    GroupEditor _groupEditor;

    QBoxLayout* _panes = nullptr;
    QWidget* _left = nullptr;
    QStackedWidget* _leftStack = nullptr;
    QListView* _groupList = nullptr;
    OptionsManagerGroupModel* _groupModel = nullptr;
    OptionsManagerGroupDelegate* _groupDelegate = nullptr;
    QStackedWidget* _rightStack = nullptr;
    QLabel* _groupName = nullptr;
    QLabel* _groupDetail = nullptr;
    QPushButton* _addOption = nullptr;
    QStackedWidget* _optionStack = nullptr;
    QListView* _optionList = nullptr;
    QLabel* _noOptions = nullptr;
    OptionsManagerOptionModel* _optionModel = nullptr;
    OptionsManagerOptionDelegate* _optionDelegate = nullptr;
    QList<QPushButton*> _headerButtons;
    bool _stacked = false;
    int _leftWidth = 0;
};
