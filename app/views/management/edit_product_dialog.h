#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"
#include "views/management/product_form_choices.h"
#include "views/management/product_form_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class CatalogProvider;
class DialogKeyboard;
class PosDatabase;
class ProductEditSoldOutCard;
class ProductFormAdvancedSection;
class ProductFormMarginCard;
class ProductFormOptionGroups;
class ProductFormPhotoRow;
class ProductFormPriceRow;
class ProductFormTrackingSection;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class SettingsProvider;
class ToggleSwitch;

// The form in which a manager changes or deletes one catalogue article. It opens on the
// article as the caller read it and keeps that record unchanged: the save writes the form's
// values over the row as it is stored then (its current stock, its colour), and refuses when
// another station changed or deleted the article meanwhile, rather than overwriting it.
//
// UI thread only. The choice lists are read on a worker; an answer that comes after the
// dialog closed goes nowhere.
class EditProductDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Shows the form modally over `parent`. True after a save or a deletion; false when closed
    // without either (or when `parent` is below no root view with a catalogue).
    static bool open(QWidget* parent, const Product& product);

    // `parent` must be below a root view (RootHolders::of).
    EditProductDialog(const Product& product, QWidget* parent);
    ~EditProductDialog() override;

    // Reading, for tests.
    ProductFormRules::ProductDraft draft() const;
    const Product& receivedProduct() const { return _received; }
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    bool isSoldOut() const { return _is86; }
    QString selectedPathKey() const { return _selectedKey; }
    QList<ProductFormRules::CategoryPathItem> categoryPaths() const { return _paths; }
    QSet<QString> enabledOptionGroups() const { return _enabledGroups; }
    QSet<QString> optionGroupsToDelete() const { return _groupsToDelete; }

    // Validates and writes; closes with true on success, else stays open with its values.
    void saveProduct();
    // Asks, then deletes; closes with true on success.
    void deleteProduct();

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
    QWidget* buildStockTile(QWidget* parent);
    QWidget* buildHospitality(QWidget* parent);
    QWidget* buildPlaces(QWidget* parent);
    QWidget* buildTracking(QWidget* parent);
    QWidget* buildFooter();
    void placeFooter(bool narrow);
    void attachKeyboards();
    void fillFromProduct();

    void loadChoices();
    void applyChoices(const ProductFormChoices& choices);
    void applyPath(int index);
    void openCreateSupplier();
    void toggleOptionGroup(const QString& id);
    void setRate(double rate);
    void setNoStock(bool noStock);
    void onBarcodeEdited(const QString& text);
    void generateEan13();
    void refreshPricing();
    void refreshOptionGroups();
    void refreshStockTile();
    void refreshButtons();
    void relayout();
    void say(const QString& text, bool success, int milliseconds = 4000);
    // The writes after the article's row: option groups, then the 86 flag and its journal.
    void writeAfterRow(PosDatabase& database, const QString& name);

    const Product _received;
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
    bool _is86 = false;
    QString _category;
    QString _subcategory;
    QString _subsubcategory;
    QString _selectedKey;
    std::optional<QString> _imagePath;
    std::optional<qint64> _warehouseId;
    std::optional<qint64> _supplierId;
    std::optional<QString> _supplierName;
    bool _trackImei = false;
    bool _trackLots = false;
    bool _hasVariants = false;
    QList<ProductFormRules::CategoryPathItem> _paths;
    QList<Supplier> _suppliers;
    QList<DolibarrWarehouse> _warehouses;
    QList<ModifierGroup> _optionGroups;
    QSet<QString> _enabledGroups;
    QSet<QString> _groupsToDelete;
    bool _loading = true;
    bool _saving = false;
    bool _deleting = false;
    // What this form last stored: after a later step failed, a new try checks the row against
    // it (not against the article as received) and writes the 86 flag only if it still differs.
    std::optional<Product> _written;
    bool _stored86 = false;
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
    ToggleSwitch* _stockSwitch = nullptr;
    QLabel* _stockIcon = nullptr;
    QLabel* _stockCaption = nullptr;
    QComboBox* _station = nullptr;
    QComboBox* _course = nullptr;
    ProductFormOptionGroups* _groups = nullptr;
    QBoxLayout* _placesRow = nullptr;
    QComboBox* _warehouseList = nullptr;
    QComboBox* _supplierList = nullptr;
    ProductEditSoldOutCard* _soldOut = nullptr;
    ProductFormTrackingSection* _tracking = nullptr;
    ProductFormAdvancedSection* _advanced = nullptr;
    QGridLayout* _footerGrid = nullptr;
    QPushButton* _delete = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    ButtonProgressRing* _saveRing = nullptr;
};
