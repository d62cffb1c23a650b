#pragma once

#include <optional>

#include <QSet>
#include <QString>

#include "models/product.h"
#include "views/management/product_form_dialog.h"

class PosDatabase;
class ProductEditSoldOutCard;
class QGridLayout;

// The form in which a manager changes or deletes one catalogue article. It opens on the
// article as the caller read it and keeps that record unchanged: the save writes the form's
// values over the row as it is stored then (its current stock, its colour), and refuses when
// another station changed or deleted the article meanwhile, rather than overwriting it.
//
// UI thread only. The choice lists are read on a worker; an answer that comes after the
// dialog closed goes nowhere.
class EditProductDialog : public ProductFormDialog {
    Q_OBJECT

public:
    // Shows the form modally over `parent`. True after a save or a deletion; false when closed
    // without either (or when `parent` is below no root view with a catalogue).
    static bool open(QWidget* parent, const Product& product);

    // `parent` must be below a root view (RootHolders::of).
    EditProductDialog(const Product& product, QWidget* parent);

    // Reading, for tests.
    const Product& receivedProduct() const { return _received; }
    bool isSoldOut() const { return _is86; }
    QString selectedPathKey() const { return _selectedKey; }
    QSet<QString> optionGroupsToDelete() const { return _groupsToDelete; }

    // Validates and writes; closes with true on success, else stays open with its values.
    void saveProduct() override;
    // Asks, then deletes; closes with true on success.
    void deleteProduct();

private:
    QWidget* buildBody();
    QWidget* buildTracking(QWidget* parent);
    QWidget* buildFooter();
    void placeFooter(bool narrow);
    void fillFromProduct();
    void loadChoices();
    void reloadChoices() override { loadChoices(); }

    void applyChoices(const ProductFormChoices& choices) override;
    void toggleOptionGroup(const QString& id) override;
    void generateEan13() override;
    void refreshPricing() override;
    void refreshOptionGroups() override;
    void refreshStock() override;
    void foldMore(bool narrow) override;
    void refreshButtons();
    // The writes after the article's row: option groups, then the 86 flag and its journal.
    void writeAfterRow(PosDatabase& database, const QString& name);
    // The variant editor saved: the article's stock and variants flag are now its variants'.
    void followSavedVariants();

    const Product _received;
    bool _is86 = false;
    QSet<QString> _groupsToDelete;
    bool _deleting = false;
    // What this form last stored: after a later step failed, a new try checks the row against
    // it (not against the article as received) and writes the 86 flag only if it still differs.
    // After the variant editor saved, it also carries the stock and flag that save left.
    std::optional<Product> _written;
    bool _stored86 = false;

    ProductEditSoldOutCard* _soldOut = nullptr;
    QGridLayout* _footerGrid = nullptr;
    QPushButton* _delete = nullptr;
};
