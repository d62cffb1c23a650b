#pragma once

#include <QString>
#include <QWidget>

#include "app/models/supplier.h"

class ManagementContext;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class SuppliersTabDelegate;
class SuppliersTabListModel;

// The suppliers of the management window: a filter over name, code, ICE, town and phone, the
// supplier cards, and the create, edit and delete actions. It reads the window's loaded list
// and, after each write of its own, asks the window for a reload.
class SuppliersTab : public QWidget {
    Q_OBJECT

public:
    explicit SuppliersTab(ManagementContext& context, QWidget* parent = nullptr);
    ~SuppliersTab() override;

    // The filter text; it lives as long as the tab (the window keeps one tab per window).
    QString filterText() const { return _filter; }
    void setFilterText(const QString& text);

    // The actions (public so that tests reach them).
    void openNewSupplier();
    void editSupplier(const Supplier& supplier);
    void confirmDeleteSupplier(const Supplier& supplier);

    // Reading, for tests.
    QListView* list() const { return _list; }
    SuppliersTabListModel* model() const { return _model; }
    QString countText() const;
    bool isEmptyShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void redraw();
    void showNotice(const QString& text, bool success);
    // The window the dialogs open over: the management window, else this tab's window.
    QWidget* dialogParent();

    ManagementContext& _context;
    QString _filter;

    QLineEdit* _search = nullptr;
    QPushButton* _newSupplier = nullptr;
    QLabel* _count = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    SuppliersTabListModel* _model = nullptr;
    SuppliersTabDelegate* _delegate = nullptr;
    QWidget* _empty = nullptr;
};
