#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QSize>

#include "models/customer.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/pos_dialog_shell.h"

class CartProvider;
class CustomerDialogListModel;
class CustomerDialogRowDelegate;
class CustomerDialogStore;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class VirtualKeyboard;

// The customer picker of the ticket: search and choose a stored customer or the walk-in one,
// or create or edit a customer in its form mode. Its only effect on the sale is the customer
// it sets on the current ticket.
class CustomerDialog : public PosDialogShell {
    Q_OBJECT

public:
    // The dialog's height cap, and the pages' least height, while its keys are down (the list
    // and the form scroll by themselves when the keys take their room).
    static constexpr int kHeightCap = 680;
    static constexpr int kPagesHeight = 460;

    // Opens the picker over `context`'s window; modal, returns when it has closed.
    static void openFor(QWidget* context);

    // A null store means the local store over the holders' database.
    explicit CustomerDialog(QWidget* parent = nullptr, std::shared_ptr<CustomerDialogStore> store = nullptr);
    ~CustomerDialog() override;

    // The walk-in customer this picker puts on a ticket.
    static Customer walkInCustomer();
    // The credit limit as the edit form shows it: "5000", "1234.50", "0".
    static QString creditLimitText(double limit);

    // List mode.
    void search(const QString& text);
    void selectCustomer(const Customer& customer);
    void selectWalkIn();
    bool isLoading() const { return _loading; }
    bool isFormMode() const { return _formMode; }
    QListView* resultList() const { return _list; }
    CustomerDialogListModel* resultModel() const { return _model; }

    // Form mode.
    void openCreateForm(const QString& initialName = QString());
    void openEditForm(const Customer& customer);
    void backToList();
    void saveCustomer();
    std::optional<Customer> editedCustomer() const { return _editing; }

    // The on-screen keyboard state; when none is given, the root view's is looked up the first
    // time the dialog is shown. The dialog works without one.
    void setKeyboard(VirtualKeyboardProvider* keyboard);
    VirtualKeyboardProvider* keyboard() const { return _keyboard; }
    // The screen the dialog fits (its own screen unless a test gives one).
    void setScreenSize(QSize size);
    QSize screenSize() const;
    // The on-screen keyboard is offered only with a keyboard state and a screen whose shortest
    // side is at least 600.
    bool keyboardAllowed() const;
    // The search bar's short form (square "Nouveau Client", short hint, no keyboard button).
    bool isSearchCompact() const { return _searchCompact; }
    // The statement of a listed customer, over the picker.
    void openStatement(const Customer& customer);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void installKeyboardHooks();
    void attachField(QLineEdit* field, bool autoShow, const QString& hint = QString());
    void updateKeyboardButtons();
    void updateSearchBar();

    void buildList(QWidget* page);
    void buildForm(QWidget* page);
    void loadCustomers(const QString& text);
    // The row the keyboard is on (the list's current row, framed): kept across a new answer,
    // moved by the arrow and page keys, chosen by Enter. False when there was nothing to do.
    void keepKeyboardRow(const QList<Customer>& customers);
    bool moveKeyboardRow(int key);
    bool chooseKeyboardRow();
    void showResults();
    void setTitle(const QString& title);
    void refreshForm();
    bool validateForm();
    // Reads the customer's row as stored now into `stored` (none when the ERP re-keyed it);
    // false, the error shown, when it cannot be read.
    bool readStored(qint64 id, std::optional<Customer>& stored);
    // The cart for the ticket the picker was opened on, none once another ticket is active.
    CartProvider* ticketCart() const;

    std::shared_ptr<CustomerDialogStore> _store;
    // Another station can pay or move the open check while the picker waits, the cart then
    // showing another one.
    QString _ticketId;

    // List.
    QStackedWidget* _pages = nullptr;
    QLineEdit* _searchField = nullptr;
    QPushButton* _searchClear = nullptr;
    QPushButton* _newCustomer = nullptr;
    QToolButton* _searchKeyboard = nullptr;
    QToolButton* _headerKeyboard = nullptr;
    VirtualKeyboard* _localKeyboard = nullptr;
    QPointer<VirtualKeyboardProvider> _keyboard;
    bool _keyboardLookedUp = false;
    bool _keysShown = false; // the local keyboard's keys were up at the last fit
    std::optional<QSize> _screenSize;
    bool _searchCompact = false;
    QPushButton* _walkInChoose = nullptr;
    QLabel* _walkInSelected = nullptr;
    QStackedWidget* _results = nullptr;
    QWidget* _loadingView = nullptr;
    QWidget* _emptyView = nullptr;
    QLabel* _emptyMessage = nullptr;
    QWidget* _errorView = nullptr;
    QLabel* _errorMessage = nullptr;
    QListView* _list = nullptr;
    CustomerDialogListModel* _model = nullptr;
    CustomerDialogRowDelegate* _delegate = nullptr;
    quint64 _generation = 0;
    bool _loading = true;
    bool _failed = false;

    // Form.
    bool _formMode = false;
    std::optional<Customer> _editing;
    int _type = 1;
    bool _saving = false;
    QPushButton* _typePerson = nullptr;
    QPushButton* _typeCompany = nullptr;
    QLabel* _nameLabel = nullptr;
    QLineEdit* _nameField = nullptr;
    QLabel* _nameError = nullptr;
    QWidget* _iceBlock = nullptr;
    QLineEdit* _iceField = nullptr;
    QLabel* _iceCheck = nullptr;
    QLabel* _iceCounter = nullptr;
    QLabel* _iceError = nullptr;
    QLabel* _iceWarning = nullptr;
    QLineEdit* _phoneField = nullptr;
    QLineEdit* _townField = nullptr;
    QLineEdit* _addressField = nullptr;
    QLineEdit* _creditField = nullptr;
    QLabel* _creditError = nullptr;
    QCheckBox* _wholesale = nullptr;
    QPushButton* _saveButton = nullptr;
    QWidget* _formContent = nullptr;
};
