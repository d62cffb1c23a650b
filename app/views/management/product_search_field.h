#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QWidget>

#include "models/product.h"

class CatalogProvider;
class DialogKeyboard;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class ProductSearchFieldDelegate;
class ProductSearchFieldModel;

// A type-ahead product picker: one field for a name, a reference or a scanned barcode, with a
// list of suggestions under it. The owner gives the products offered and the product it holds as
// chosen, and hears when a product is picked and when the text no longer stands for the chosen
// one. The field keeps no product of its own beyond the suggestions it shows.
//
// Keys: Enter picks the best suggestion (a scanner's code followed by Enter), Down moves into
// the list, Enter there picks the current row, Up from the first row comes back to the field.
class ProductSearchDropdownField : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelMaxHeight = 230;

    explicit ProductSearchDropdownField(CatalogProvider& catalog, QWidget* parent = nullptr);
    ~ProductSearchDropdownField() override;

    void setProducts(const QList<Product>& products);
    void setSelectedProduct(const std::optional<Product>& product);
    void setAccentColor(const QColor& accent);
    // The dialog's on-screen keyboard, attached on a tap of the field (may be null).
    void setKeyboard(DialogKeyboard* keyboard);
    // The keyboard's hint for this field, when the dialog words it its own way.
    void setKeyboardHint(const QString& hint) { _keyboardHint = hint; }

    QLineEdit* lineEdit() const { return _field; }
    // Rewrites the text without it counting as an edit.
    void setTextQuietly(const QString& text);

    // "Vis M6 (VM6)".
    static QString selectionText(const Product& product);

    // Reading, for tests.
    bool isListVisible() const;
    QList<Product> suggestions() const;
    QString headerText() const;
    QString emptyText() const;
    QListView* list() const { return _list; }
    QAction* clearAction() const { return _clear; }
    QAction* toggleAction() const { return _toggle; }

    void pickProduct(const Product& product);
    void toggleList();

signals:
    void productSelected(const Product& product);
    void selectionCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged();
    void handleSubmitted();
    void clearSearch();
    void render();

    CatalogProvider& _catalog;
    QList<Product> _products;
    std::optional<Product> _selected;
    QColor _accent;
    DialogKeyboard* _keyboard = nullptr;
    QString _keyboardHint = QStringLiteral("Rechercher un produit...");
    bool _dropdownOpen = false;
    bool _ignoreTextChanges = false;
    bool _lastVisible = false;

    QLineEdit* _field = nullptr;
    QAction* _clear = nullptr;
    QAction* _toggle = nullptr;
    QFrame* _panel = nullptr;
    QWidget* _headerBox = nullptr;
    QLabel* _header = nullptr;
    QLabel* _touchHint = nullptr;
    QWidget* _emptyBox = nullptr;
    QLabel* _empty = nullptr;
    QListView* _list = nullptr;
    ProductSearchFieldModel* _model = nullptr;
    ProductSearchFieldDelegate* _delegate = nullptr;
};
