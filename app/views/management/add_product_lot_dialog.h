#pragma once

#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>

#include "models/product.h"
#include "models/product_lot.h"
#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// Records one stock lot of a product (number, expiry, quantity, cost) in a warehouse, or
// corrects an existing one. It writes the lot row only: stock, movements and the catalogue stay
// as they are, and no stock notification follows, so the opener reloads on a true answer.
class AddProductLotDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Modal. True after a save, false on "Annuler", nothing when closed otherwise.
    static std::optional<bool> ask(QWidget* parent, const std::optional<Product>& initialProduct,
                                   const std::optional<ProductLot>& existingLot = std::nullopt,
                                   const std::optional<QList<Product>>& products = std::nullopt);

    AddProductLotDialog(QWidget* parent, const std::optional<Product>& initialProduct, const std::optional<ProductLot>& existingLot,
                        const std::optional<QList<Product>>& products);
    ~AddProductLotDialog() override;

    std::optional<bool> answer() const { return _answer; }
    bool isLoading() const { return _loading; }
    QDateTime expiryDate() const { return _expiryDate; }
    std::optional<qint64> selectedProductId() const { return _selectedId; }
    void setExpiryDate(const QDateTime& expiry);
    void saveLot();
    // The calendar over the dialog; a picked day replaces the expiry.
    void pickExpiryDate();

signals:
    // The products are in the list (or their read failed).
    void productsLoaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Loaded {
        QList<Product> products;
    };
    QWidget* buildForm();
    QPushButton* quickChip(const QString& label, int days, const QColor& colour, QWidget* parent);
    void startLoading(const std::optional<QList<Product>>& products);
    void applyProducts(const QList<Product>& products);
    void onProductPicked(int index);
    void setSaving(bool saving);
    QList<QLineEdit*> fields() const;

    std::optional<Product> _initialProduct;
    std::optional<ProductLot> _existingLot;
    QList<Product> _products;
    QHash<qint64, Product> _productsById;
    std::optional<qint64> _selectedId;
    QDateTime _expiryDate;
    bool _loading = true;
    bool _saving = false;
    std::optional<bool> _answer;
    QFuture<QList<Product>> _read;

    QStackedWidget* _pages = nullptr;
    QComboBox* _product = nullptr;
    QLineEdit* _lotNumber = nullptr;
    QLineEdit* _quantity = nullptr;
    QLineEdit* _cost = nullptr;
    QPushButton* _expiryButton = nullptr;
    ManagementForm::SaveFooter _footer;
    DialogKeyboard* _keyboard = nullptr;
};
