#pragma once

#include <QString>


#include "app/models/supplier.h"
#include "views/management/management_list_tab.h"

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
class SuppliersTab : public ManagementListTab {
    Q_OBJECT

public:
    explicit SuppliersTab(ManagementContext& context, QWidget* parent = nullptr);
    ~SuppliersTab() override;

    // The actions (public so that tests reach them).
    void openNewSupplier();
    void editSupplier(const Supplier& supplier);
    void confirmDeleteSupplier(const Supplier& supplier);

    // Reading, for tests.
    SuppliersTabListModel* model() const { return _model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void redraw() override;

    QPushButton* _newSupplier = nullptr;
    SuppliersTabListModel* _model = nullptr;
    SuppliersTabDelegate* _delegate = nullptr;
};
