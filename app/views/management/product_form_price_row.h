#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "views/management/product_form_rules.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The price row of the product forms: the sale price, the VAT choice list while VAT is on,
// and the purchase cost when the user may see costs. The form owns the rate: the row shows
// it, and a pick is reported through rateChanged.
class ProductFormPriceRow : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString currencySymbol = QStringLiteral("DH");
        bool vatDisabled = false;
        bool pricesIncludeTax = true;
        double defaultRate = 20;
        bool showCost = false;
        // The form's current rate is offered whatever it is (the edit form).
        bool offerCurrentRate = false;
        // The sale price captions (net, with tax, without tax) and the cost ones (net, without tax).
        QString saleNet = QStringLiteral("Prix de Vente Net (%1) *");
        QString saleTtc = QStringLiteral("Prix de Vente TTC (%1) *");
        QString saleHt = QStringLiteral("Prix de Vente HT (%1) *");
        QString costNet = QStringLiteral("Prix d'Achat Net (%1)");
        QString costHt = QStringLiteral("Prix d'Achat HT (%1)");
    };

    explicit ProductFormPriceRow(Options options, QWidget* parent = nullptr);

    QLineEdit* priceField() const { return _price; }
    QLineEdit* costField() const { return _cost; } // null when costs are hidden
    QComboBox* vatList() const { return _vat; }    // null while VAT is off
    QString priceCaption() const;

    // Shows the choices for this rate; the entry shown is the one equal to it, else the first.
    void setRate(double rate);
    QList<ProductFormRules::VatChoice> choices() const { return _choices; }
    // Side by side, or one above the other on a narrow body.
    void setNarrow(bool narrow);

signals:
    void rateChanged(double rate);
    void edited();

private:
    Options _options;
    QLineEdit* _price = nullptr;
    QLineEdit* _cost = nullptr;
    QComboBox* _vat = nullptr;
    QLabel* _priceCaption = nullptr;
    QList<QWidget*> _cells;
    QList<ProductFormRules::VatChoice> _choices;
    bool _narrow = false;
    bool _filling = false;
};
