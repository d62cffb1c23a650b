#pragma once

#include <optional>

#include <QModelIndex>
#include <QString>


#include "models/customer.h"
#include "views/management/customers_tab_delegate.h"
#include "views/management/management_list_tab.h"

class CustomersTabListModel;
class ManagementContext;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// The customer book of the management window: every customer with its revenue and what it
// owes on credit, a search over name, ICE, phone and town, the totals of what is shown, and
// the statement, create, edit and delete actions. It reads the window's loaded lists and, after
// each write of its own, asks the window for a reload; it never reads the lists itself.
class CustomersTab : public ManagementListTab {
    Q_OBJECT

public:
    explicit CustomersTab(ManagementContext& context, QWidget* parent = nullptr);
    ~CustomersTab() override;

    // The actions of a card (public so that the window's other parts and tests reach them).
    void openStatement(const Customer& customer, bool openOnPreview);
    void openNewCustomer();
    void editCustomer(const Customer& customer);
    void confirmDeleteCustomer(const Customer& customer);

    // Reading, for tests.
    CustomersTabListModel* model() const { return _model; }
    QString revenueTotalText() const;
    QString creditTotalText() const;
    bool isWideLayout() const { return _wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void redraw() override;
    void arrangeHeader();
    void runAction(const Customer& customer, CustomersTabDelegate::Action action);
    qint64 protectedDefaultClientId() const;

    bool _wide = true;

    QGridLayout* _headerGrid = nullptr;
    QWidget* _figures = nullptr;
    QLabel* _revenueTotal = nullptr;
    QLabel* _creditTotal = nullptr;
    QPushButton* _newCustomer = nullptr;
    CustomersTabListModel* _model = nullptr;
    CustomersTabDelegate* _delegate = nullptr;
};
