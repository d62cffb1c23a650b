#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class DialogKeyboard;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class WarehouseManagementDelegate;
class WarehouseManagementModel;

// The warehouses of the business: the list with the station's active one marked, the creation
// form, and per warehouse its edit, its deletion and its choice as the active warehouse; a
// pull of the ERP's list. Every write goes through the ERP service (local table first, then the
// queued ERP operation) and the settings store; the dialog keeps nothing once closed. It asks
// no permission: its openers do. UI thread only; ERP waits run on workers.
class WarehouseManagementDialog : public PosDialogShell {
    Q_OBJECT

public:
    WarehouseManagementDialog(std::function<void()> onWarehousesChanged, QWidget* parent);
    ~WarehouseManagementDialog() override;

    // Opens the dialog modally over `parent`'s window and returns once it is closed;
    // `onWarehousesChanged` runs after each change, also once the dialog has closed.
    static void showOver(QWidget* parent, std::function<void()> onWarehousesChanged);

    QList<DolibarrWarehouse> warehouses() const { return _warehouses; }
    bool isLoading() const { return _loading; }
    bool isCreating() const { return _creating; }
    bool isSyncing() const { return _syncing; }
    std::optional<QString> statusMessage() const { return _message; }
    bool isStatusError() const { return _messageIsError; }
    qint64 activeWarehouseId() const;
    QListView* list() const { return _list; }
    WarehouseManagementDelegate* delegate() const { return _delegate; }
    QLineEdit* field(int index) const { return _fields.value(index); }
    QCheckBox* activationBox() const { return _activate; }
    QPushButton* createButton() const { return _create; }
    QPushButton* syncButton() const { return _sync; }

    // The creation fields, in their order.
    enum Field { Name, Place, Town, Phone, Address, Description };

    void loadWarehouses();
    void createWarehouse();
    void editWarehouse(const DolibarrWarehouse& warehouse);
    void deleteWarehouse(const DolibarrWarehouse& warehouse);
    void selectActiveWarehouse(const DolibarrWarehouse& warehouse);
    void syncFromDolibarr();

    // The detail line of a card.
    static QString detailsOf(const DolibarrWarehouse& warehouse);

signals:
    // An operation that waits (load, create, pull) ended.
    void loadFinished();
    void createFinished();
    void syncFinished();

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildList(QWidget* parent);
    QWidget* buildForm(QWidget* parent);
    QWidget* buildField(Field index, const QString& label, const QString& hint, const QString& icon, bool numeric, QWidget* parent);
    void setMessage(const std::optional<QString>& text, bool error);
    void redraw();
    void changed();
    // Loads the list, then runs `then` (also after a failed load), even once the dialog has closed
    // or gone: `then` guards what it does to the dialog.
    void loadThen(std::function<void()> then);
    bool isOpen() const { return !_closed; }

    std::function<void()> _onWarehousesChanged;
    QList<DolibarrWarehouse> _warehouses;
    bool _loading = true;
    bool _creating = false;
    bool _syncing = false;
    bool _closed = false;
    std::optional<QString> _message;
    bool _messageIsError = false;

    DialogKeyboard* _keyboard = nullptr;
    QLabel* _banner = nullptr;
    QBoxLayout* _panels = nullptr;
    QLabel* _heading = nullptr;
    QStackedWidget* _listBody = nullptr;
    QListView* _list = nullptr;
    QWidget* _spinner = nullptr;
    QWidget* _empty = nullptr;
    WarehouseManagementModel* _model = nullptr;
    WarehouseManagementDelegate* _delegate = nullptr;
    QList<QLineEdit*> _fields;
    QCheckBox* _activate = nullptr;
    QPushButton* _create = nullptr;
    QPushButton* _sync = nullptr;
    ButtonProgressRing* _createRing = nullptr;
    ButtonProgressRing* _syncRing = nullptr;
};
