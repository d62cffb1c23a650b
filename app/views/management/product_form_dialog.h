#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"
#include "views/management/product_form_choices.h"
#include "views/management/product_form_photo_row.h"
#include "views/management/product_form_price_row.h"
#include "views/management/product_form_rules.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class CatalogProvider;
class DialogKeyboard;
class ProductFormAdvancedSection;
class ProductFormMarginCard;
class ProductFormOptionGroups;
class ProductFormTrackingSection;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SettingsProvider;
class ToggleSwitch;

// What the new-article and edit forms have in common: the settings they read, the values the
// form holds, and the blocks both show (identity, category path, price and margin, stock tile,
// kitchen routing, warehouse and supplier, tracking, pack data, the two answers). Each block's
// widgets are named after the form's own prefix ("createProduct…", "editProduct…").
//
// UI thread only. The choice lists are read on a worker; an answer that comes after the
// dialog closed goes nowhere.
class ProductFormDialog : public PosDialogShell {
    Q_OBJECT

public:
    ~ProductFormDialog() override;

    // Reading, for tests.
    virtual ProductFormRules::ProductDraft draft() const;
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    QList<ProductFormRules::CategoryPathItem> categoryPaths() const { return _paths; }
    QSet<QString> enabledOptionGroups() const { return _enabledGroups; }
    // The groups made for this article in the form, stored with it at save.
    QList<ModifierGroup> newArticleGroups() const { return _newArticleGroups; }

    // Validates and writes; closes with true on success.
    virtual void saveProduct() = 0;

signals:
    // The choice lists were applied (or their read failed).
    void loaded();

protected:
    // `parent` must be below a root view (RootHolders::of); `names` prefixes the widgets' names.
    ProductFormDialog(const PosDialogShell::Options& options, const QString& names, QWidget* parent);

    // Every way out lets go of the on-screen keyboard.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    struct IdentityTexts {
        QString namePlaceholder;
        QString referencePlaceholder;
        QString barcodeCaption;
        QString barcodePlaceholder;
        bool previewFollowsEachKey = false; // else once typing is done
    };
    // The scrolling body down to the margin card; the caller adds its own blocks to the column
    // it returns, then closes it with endBody.
    QVBoxLayout* beginBody(const ProductFormPhotoRow::Texts& photo, ProductFormPriceRow::Options price, const IdentityTexts& identity);
    QWidget* endBody(QVBoxLayout* column);
    QFrame* buildStockTile(QWidget* parent);
    QWidget* buildHospitality(QWidget* parent);
    QWidget* buildPlaces(QWidget* parent);
    ProductFormTrackingSection* buildTracking(const QString& imeiName, const QString& lotsName, const QString& variantsName,
                                              QWidget* parent);
    // "Annuler" and the save button, children of `footer`, not yet placed.
    void buildAnswers(QWidget* footer);
    // Name, reference, then `barcodeTap`, prices, then `stockTap` (when set), then pack data.
    void attachKeyboards(const std::function<void()>& barcodeTap, const std::function<void()>& stockTap = {});

    // Reads the choice lists on a worker, then applyChoices and loaded.
    void readChoices(const QList<ProductFormRules::CategoryPathItem>& leadingPaths, bool withNextReference);
    virtual void applyChoices(const ProductFormChoices& choices) = 0;
    void applyPath(int index);
    void fillPaths();
    void fillPlaces();
    void openCreateSupplier();
    // The category manager; once it has closed, the choice lists are read again.
    void openCategoryManager();
    virtual void reloadChoices();
    virtual void toggleOptionGroup(const QString& id);
    virtual void refreshOptionGroups() = 0;
    void setRate(double rate);
    void setNoStock(bool noStock);
    virtual void refreshStock() = 0;
    // The stock tile for the current type, with `caption`.
    void showStock(const QString& caption);
    void onBarcodeEdited(const QString& text);
    virtual void generateEan13() = 0;
    virtual void refreshPricing() = 0;
    void relayout();
    // The rows a form has beyond the shared ones, folded with them.
    virtual void foldMore(bool /*narrow*/) {}
    void say(const QString& text, bool success, int milliseconds = 4000);

    const QString _names;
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
    QList<ModifierGroup> _newArticleGroups;
    bool _loading = true;
    bool _saving = false;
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
    ProductFormTrackingSection* _tracking = nullptr;
    ProductFormAdvancedSection* _advanced = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    ButtonProgressRing* _saveRing = nullptr;

private:
    QWidget* buildIdentity(const IdentityTexts& texts, QWidget* parent);
    QWidget* buildCategoryPicker(QWidget* parent);
};
