#pragma once

#include <QString>
#include <QWidget>

#include "models/pos_category.h"

class CategoriesTabDelegate;
class CategoriesTabModel;
class CategoriesTabSummary;
class CategoryEditor;
class ManagementContext;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// The category tree of the management window ("Catégories & rayons"): rayons with their two
// levels of sub-categories and product counts, a filter, deletion, the ERP synchronisation
// of the categories, and the editor beside the tree (in its place on a narrow window). It
// reads the window's loaded lists and, after each write of its own, asks for a reload.
class CategoriesTab : public QWidget {
    Q_OBJECT

public:
    explicit CategoriesTab(ManagementContext& context, QWidget* parent = nullptr);
    ~CategoriesTab() override;

    QString filterText() const { return _filter; }
    void setFilterText(const QString& text);

    // The actions (public so that tests reach them).
    void confirmDeleteCategory(const PosCategory& category);
    void syncCategoriesWithErp();

    // Reading, for tests.
    CategoriesTabModel* model() const { return _model; }
    CategoriesTabDelegate* delegate() const { return _delegate; }
    QListView* list() const { return _list; }
    CategoryEditor* editor() const { return _editor; }
    QString countText() const;
    bool isEmptyShown() const;
    bool isTreeShown() const;
    bool isSyncing() const { return _syncing; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    QWidget* buildTreePanel();
    QWidget* buildSidePanel();
    void redraw();
    void relayout();
    void setSyncing(bool syncing);
    void notify(const QString& text, bool success);

    ManagementContext& _context;
    QString _filter;
    bool _syncing = false;
    bool _wideToolbar = true;
    QGridLayout* _toolbar = nullptr;
    QLineEdit* _search = nullptr;
    QPushButton* _newRayon = nullptr;
    QPushButton* _sync = nullptr;
    QLabel* _count = nullptr;
    QWidget* _treePanel = nullptr;
    QStackedWidget* _treeBody = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _sidePanel = nullptr;
    QStackedWidget* _side = nullptr;
    CategoriesTabSummary* _summary = nullptr;
    QWidget* _editorPage = nullptr;
    QPushButton* _back = nullptr;
    CategoryEditor* _editor = nullptr;
    CategoriesTabModel* _model = nullptr;
    CategoriesTabDelegate* _delegate = nullptr;
};
