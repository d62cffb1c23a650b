#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "app/models/supplier.h"
#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class CatalogProvider;
class DialogKeyboard;
class PosDatabase;
class ProductImageWidget;
class ProductSearchDropdownField;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsProvider;

// What the stock entry and exit dialogs share: the product search and the chosen product's
// card, the quantity with its stepper, the warehouse list read on a worker and settled, the
// preview line, the footer and the notices. Each dialog adds its own fields and its submit.
// Opened over the management window's holders; UI thread only.
class StockDialogBase : public PosDialogShell {
    Q_OBJECT

public:
    struct Look {
        QString title;
        QString subtitle;
        QString icon;
        QColor accent;
        QString prefix; // of the object names
    };

    ~StockDialogBase() override;

    // Whether `parent`'s window holds what the dialogs need; when not, says so over it.
    static bool canOpenOver(QWidget* parent);

    std::optional<Product> selectedProduct() const { return _selected; }
    std::optional<qint64> selectedWarehouseId() const { return _warehouseId; }
    QList<DolibarrWarehouse> warehouses() const { return _warehouses; }
    bool isSubmitting() const { return _submitting; }
    ProductSearchDropdownField* searchField() const { return _search; }
    QLineEdit* quantityField() const { return _quantity; }
    QString previewText() const;
    // The shown card's lines, empty without a product.
    QString cardText() const;

    void stepQuantity(double step);
    virtual void submit() = 0;

signals:
    // The lists of the dialog were read (or their read failed) and applied.
    void listsLoaded();

protected:
    struct Lists {
        bool ok = false;
        QList<Supplier> suppliers;
        QList<DolibarrWarehouse> warehouses;
    };

    StockDialogBase(const Look& look, QWidget* parent);

    // The body, the footer and the keyboard; called once by the dialog's constructor after it
    // made its own fields, `fields` being the text fields the keyboard may hold.
    void assemble(QWidget* content, const QString& validateText, const QColor& validateColour);
    QWidget* buildSearch(const QString& caption, QWidget* parent);
    QFrame* buildCard(QWidget* parent);
    QWidget* buildQuantity(const QString& caption, const QString& initial, const QString& keyboardHint, const QList<double>& chips,
                           QWidget* parent);
    QComboBox* buildWarehouseList(QWidget* parent);
    QLabel* buildPreview(QWidget* parent);
    void startLoad(bool withSuppliers);
    void fillWarehouseList();
    // The quantity as typed, 0 when unreadable.
    double quantity() const;
    // The quantity to record once a product is chosen and the quantity is positive; else says
    // what is missing and none.
    std::optional<double> checkedQuantity();
    // The preview shows only with a product; true when it is to be written.
    bool showsPreview();
    void writePreview(const QString& beforeCaption, double before, const QString& afterCaption, double after, const QColor& afterColour);
    qint64 settingsWarehouse() const;
    QString operatorName() const;
    void setSubmitting(bool submitting, const QString& idleText, const QString& busyText);
    // Runs `write` with the dialog busy; when it throws, says `errorPrefix` and the error, and false.
    bool writeWhileBusy(const QString& idleText, const QString& busyText, const QString& errorPrefix, const std::function<void()>& write);
    void refresh();
    void fail(const QString& text);
    // The window the success notice is shown over once the dialog is closed.
    QWidget* noticeHost() const;
    void releaseKeyboard();
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

    // The products the search offers, the card's second line and the preview.
    virtual QList<Product> offeredProducts() const = 0;
    virtual QString cardDetails(const Product& product) const = 0;
    virtual QColor cardDetailsColour() const = 0;
    virtual void refreshPreview() = 0;
    virtual void applyLists(const Lists& lists);
    virtual void onProductPicked(const Product& product);
    virtual QList<QLineEdit*> keyboardFields() const;
    // Side by side from a body of 490 up, else one above the other.
    QList<QBoxLayout*> _splitRows;

    Look _look;
    CatalogProvider* _catalog = nullptr;
    SettingsProvider* _settings = nullptr;
    PosDatabase* _database = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    std::optional<Product> _selected;
    std::optional<qint64> _warehouseId;
    QList<DolibarrWarehouse> _warehouses;
    bool _submitting = false;
    quint64 _generation = 0;

    ProductSearchDropdownField* _search = nullptr;
    QFrame* _card = nullptr;
    ProductImageWidget* _picture = nullptr;
    QLabel* _cardTitle = nullptr;
    QLabel* _cardDetails = nullptr;
    QLineEdit* _quantity = nullptr;
    QComboBox* _warehouseList = nullptr;
    QLabel* _preview = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _validate = nullptr;
    ButtonProgressRing* _ring = nullptr;
};
