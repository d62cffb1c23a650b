#pragma once

#include <QFrame>

#include "models/product.h"
#include "views/management/repair_order_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;

// One part or labour line of the repair order editor: type chip, catalogue pick, its total,
// the delete button and the four fields. Its children's names end with its position, which
// the editor renumbers when a line above goes.
class RepairOrderLineCard : public QFrame {
    Q_OBJECT

public:
    RepairOrderLineCard(const RepairOrderRules::LineDraft& draft, const QString& currencySymbol, bool compact, QWidget* parent);

    void setPosition(int position);
    void setCatalogAvailable(bool available);
    // The line takes the product: its label, price and VAT; the quantity stays.
    void takeProduct(const Product& product);
    RepairOrderRules::LineDraft draft() const;
    bool isLabor() const { return _lineType == QLatin1String("labor"); }
    double total() const;
    QList<QLineEdit*> fields() const;

signals:
    // Quantity, price or VAT typed.
    void amountsChanged();
    void catalogRequested();
    void removeRequested();

private:
    void refreshTotal();

    QString _id;
    QString _lineType;
    std::optional<qint64> _productId;
    QString _symbol;
    QPushButton* _catalog = nullptr;
    QPushButton* _delete = nullptr;
    QLabel* _total = nullptr;
    QLineEdit* _label = nullptr;
    QLineEdit* _quantity = nullptr;
    QLineEdit* _price = nullptr;
    QLineEdit* _vat = nullptr;
};
