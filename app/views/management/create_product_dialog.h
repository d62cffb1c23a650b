#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "models/product.h"
#include "views/management/product_form_choices.h"
#include "views/management/product_form_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class CatalogProvider;
class DialogKeyboard;
class ProductFormAdvancedSection;
class ProductFormMarginCard;
class ProductFormOptionGroups;
class ProductFormPhotoRow;
class ProductFormPriceRow;
class ProductFormTrackingSection;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class SettingsProvider;
class ToggleSwitch;

// The form in which a manager creates one catalogue article: identity, category path, price
// and VAT, cost and margin, stock at creation, warehouse and supplier, kitchen routing in a
// hospitality trade, tracking flags, pack data and picture. It writes through the catalogue
// holder, which stores the article, records its initial stock and queues it for the ERP.
//
// UI thread only. The choice lists are read on a worker; an answer that comes after the
// dialog closed goes nowhere.
class CreateProductDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Shows the form modally over `parent`; `initialBarcode` (the code just scanned at the
    // till, trimmed) fills the barcode field. True when an article was saved; false when the
    // form was closed without one (or `parent` is below no root view with a catalogue).
    static bool open(QWidget* parent, const QString& initialBarcode = QString());

    // `parent` must be below a root view (RootHolders::of).
    CreateProductDialog(const QString& initialBarcode, QWidget* parent);
    ~CreateProductDialog() override;

    // Reading, for tests.
    ProductFormRules::ProductDraft draft() const;
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    QList<ProductFormRules::CategoryPathItem> categoryPaths() const { return _paths; }
    std::optional<Product> savedProduct() const { return _saved; }
    QList<Supplier> suppliers() const { return _suppliers; }
    QList<DolibarrWarehouse> warehouses() const { return _warehouses; }
    QSet<QString> enabledOptionGroups() const { return _enabledGroups; }

    // Validates and writes; closes with true on success.
    void saveProduct();

signals:
    // The choice lists were applied (or their read failed).
    void loaded();

protected:
    // Every way out lets go of the on-screen keyboard.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBody();
    QWidget* buildIdentity(QWidget* parent);
    QWidget* buildCategoryPicker(QWidget* parent);
    QWidget* buildStockRow(QWidget* parent);
    QWidget* buildHospitality(QWidget* parent);
    QWidget* buildPlaces(QWidget* parent);
    QWidget* buildFooter();
    void attachKeyboards();

    void initDefaults();
    void applyChoices(const ProductFormChoices& choices);
    void openCreateSupplier();
    void applyPath(int index);
    void fillPaths();
    void fillPlaces();
    void setRate(double rate);
    void setNoStock(bool noStock);
    void onBarcodeEdited(const QString& text);
    void generateEan13();
    void stepInitialStock(int step);
    void refreshPricing();
    void refreshOptionGroups();
    void refreshStockRow();
    void refreshSaveButton();
    void relayout();
    void say(const QString& text, bool success, int milliseconds = 4000);

    CatalogProvider* _catalog = nullptr;
    SettingsProvider* _settings = nullptr;
    bool _hospitality = false;
    bool _vatDisabled = false;
    bool _pricesIncludeTax = true;
    bool _showCost = false;
    QString _symbol;

    // The form's own values (the texts live in the fields).
    double _vatRate = 0;
    bool _noStock = false;
    QString _category = QStringLiteral("Général");
    QString _selectedKey = QStringLiteral("Général||||");
    QString _subcategory;
    QString _subsubcategory;
    std::optional<QString> _imagePath;
    std::optional<qint64> _warehouseId;
    std::optional<qint64> _supplierId;
    std::optional<QString> _supplierName;
    bool _trackImei = false;
    bool _trackLots = false;
    bool _hasVariants = false;
    QList<ProductFormRules::CategoryPathItem> _paths{ProductFormRules::generalPath()};
    QList<Supplier> _suppliers;
    QList<DolibarrWarehouse> _warehouses;
    QList<ModifierGroup> _optionGroups;
    QSet<QString> _enabledGroups;
    bool _loading = true;
    bool _saving = false;
    std::optional<Product> _saved;
    quint64 _generation = 0;

    DialogKeyboard* _keyboard = nullptr;
    QScrollArea* _scroll = nullptr;
    ProductFormPhotoRow* _photo = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _reference = nullptr;
    QLineEdit* _barcode = nullptr;
    QBoxLayout* _identityRow = nullptr;
    QComboBox* _pathList = nullptr;
    ProductFormPriceRow* _priceRow = nullptr;
    ProductFormMarginCard* _margin = nullptr;
    QBoxLayout* _stockRow = nullptr;
    ToggleSwitch* _stockSwitch = nullptr;
    QLabel* _stockIcon = nullptr;
    QLabel* _stockCaption = nullptr;
    QWidget* _stepper = nullptr;
    QLineEdit* _initialStock = nullptr;
    QComboBox* _station = nullptr;
    QComboBox* _course = nullptr;
    ProductFormOptionGroups* _groups = nullptr;
    QBoxLayout* _placesRow = nullptr;
    QComboBox* _warehouseList = nullptr;
    QComboBox* _supplierList = nullptr;
    ProductFormTrackingSection* _tracking = nullptr;
    ProductFormAdvancedSection* _advanced = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    ButtonProgressRing* _saveRing = nullptr;
};
