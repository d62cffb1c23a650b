#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The collapsible retail section of the product forms: minimum stock alert, wholesale price,
// carton barcode, pack quantity and pack price, with the unit price inside a pack. Closed at
// first; the minimum stock field is left out for an article without stock.
class ProductFormAdvancedSection : public QWidget {
    Q_OBJECT

public:
    explicit ProductFormAdvancedSection(const QString& currencySymbol, QWidget* parent = nullptr);

    QLineEdit* minStockField() const { return _minStock; }
    QLineEdit* wholesaleField() const { return _wholesale; }
    QLineEdit* packBarcodeField() const { return _packBarcode; }
    QLineEdit* packQtyField() const { return _packQty; }
    QLineEdit* packPriceField() const { return _packPrice; }
    QPushButton* header() const { return _header; }

    bool isOpen() const { return _open; }
    void setOpen(bool open);
    void setNoStock(bool noStock);
    // The pack unit price line follows the two pack fields.
    void refreshPackLine();
    QString packLineText() const;

signals:
    void openChanged(bool open);

private:
    QString _symbol;
    bool _open = false;
    bool _noStock = false;
    QFrame* _card = nullptr;
    QPushButton* _header = nullptr;
    QLabel* _chevron = nullptr;
    QWidget* _content = nullptr;
    QWidget* _minStockCell = nullptr;
    QLineEdit* _minStock = nullptr;
    QLineEdit* _wholesale = nullptr;
    QLineEdit* _packBarcode = nullptr;
    QLineEdit* _packQty = nullptr;
    QLineEdit* _packPrice = nullptr;
    QLabel* _packLine = nullptr;
};
