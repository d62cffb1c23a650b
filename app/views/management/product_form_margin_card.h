#pragma once

#include <QFrame>
#include <QString>

class QBoxLayout;
class QLabel;

// The margin summary of the product forms: the other price (without tax when prices are
// entered with tax, else with tax) while VAT is on, and, when costs may be seen, the gross
// margin and the markup on cost, green from 0 up and red below.
class ProductFormMarginCard : public QFrame {
    Q_OBJECT

public:
    struct Options {
        QString currencySymbol = QStringLiteral("DH");
        bool vatDisabled = false;
        bool pricesIncludeTax = true;
        bool showCost = false;
    };

    explicit ProductFormMarginCard(Options options, QWidget* parent = nullptr);

    // Whether the card has anything to show at all under these settings.
    static bool isShown(const Options& options) { return !options.vatDisabled || options.showCost; }
    // From the typed sale price and cost and the form's rate.
    void setFigures(const QString& salePrice, const QString& cost, double rate);
    // The figures one under the other on a narrow body.
    void setNarrow(bool narrow);

private:
    Options _options;
    QLabel* _price = nullptr;
    QLabel* _margin = nullptr;
    QLabel* _markup = nullptr;
    QBoxLayout* _row = nullptr;
};
