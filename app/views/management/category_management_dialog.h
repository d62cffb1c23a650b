#pragma once

#include "views/widgets/pos_dialog_shell.h"

class CatalogProvider;
class CategoryManagementForm;
class CategoryManagementTreeDelegate;
class CategoryManagementTreeModel;
class DialogKeyboard;
class QListView;
class QStackedWidget;

// The three-level category manager: the tree of main categories, sub-categories and
// sub-sub-categories on one side, the form of the chosen or new category on the other. It
// keeps no copy of the tree: it draws the catalogue holder's categories and redraws at each
// of its changes. UI thread only.
class CategoryManagementDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Shows the manager modally over `parent` until it is closed (nothing when `parent` is
    // below no root view with a catalogue).
    static void open(QWidget* parent);

    // `parent` must be below a root view (RootHolders::of).
    explicit CategoryManagementDialog(QWidget* parent);

    // Reading, for tests.
    CategoryManagementForm* form() const { return _form; }
    CategoryManagementTreeModel* treeModel() const { return _model; }
    CategoryManagementTreeDelegate* treeDelegate() const { return _delegate; }
    QListView* tree() const { return _tree; }
    bool isEmptyShown() const;

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    QWidget* buildTreePanel(QWidget* parent);
    void redraw();

    CatalogProvider& _catalog;
    DialogKeyboard* _keyboard = nullptr;
    QStackedWidget* _treeBody = nullptr;
    QListView* _tree = nullptr;
    QWidget* _empty = nullptr;
    CategoryManagementForm* _form = nullptr;
    CategoryManagementTreeModel* _model = nullptr;
    CategoryManagementTreeDelegate* _delegate = nullptr;
    class QBoxLayout* _panels = nullptr;
};
