/*
 * Builds the price, VAT and cost cells the options ask for and lays them out in a row or a column.
 * The cells are created once and kept in _cells, which setNarrow places again on each change of
 * width. _choices mirrors the entries of the VAT list, so a picked index leads back to its rate;
 * the list stays empty until setRate is called.
 */
#include "views/management/product_form_price_row.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "views/management/product_form_fields.h"

ProductFormPriceRow::ProductFormPriceRow(Options options, QWidget* parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("productFormPriceRow"));
    const QString symbol = _options.currencySymbol;
    _price = ProductFormFields::lineEdit(QStringLiteral("productFormSalePrice"), QStringLiteral("0.00"), true, this);
    // Set before the signal is connected, so the starting text does not emit edited.
    _price->setText(QStringLiteral("0.00"));
    // With VAT off the net caption wins whatever pricesIncludeTax says.
    QString saleCaption = _options.vatDisabled ? _options.saleNet : (_options.pricesIncludeTax ? _options.saleTtc : _options.saleHt);
    _cells << ProductFormFields::labelled(saleCaption.arg(symbol), _price, this, &_priceCaption);
    connect(_price, &QLineEdit::textChanged, this, &ProductFormPriceRow::edited);
    if (!_options.vatDisabled) {
        _vat = ProductFormFields::comboBox(QStringLiteral("productFormVatRate"), this);
        _cells << ProductFormFields::labelled(QStringLiteral("Taux TVA"), _vat, this);
        // activated fires on a user's pick only, so refilling the list in setRate does not report
        // a rate back to the form.
        connect(_vat, &QComboBox::activated, this, [this](int index) {
            if (index >= 0 && index < _choices.size())
                emit rateChanged(_choices.at(index).rate);
        });
    }
    if (_options.showCost) {
        _cost = ProductFormFields::lineEdit(QStringLiteral("productFormCostPrice"), QStringLiteral("0.00"), true, this);
        _cost->setText(QStringLiteral("0.00"));
        const QString costCaption = _options.vatDisabled ? _options.costNet : _options.costHt;
        _cells << ProductFormFields::labelled(costCaption.arg(symbol), _cost, this);
        connect(_cost, &QLineEdit::textChanged, this, &ProductFormPriceRow::edited);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Must come last: it needs the grid installed as this widget's layout and the complete list of
    // cells.
    setNarrow(false);
}

QString ProductFormPriceRow::priceCaption() const
{
    return _priceCaption->text();
}

void ProductFormPriceRow::setRate(double rate)
{
    if (!_vat)
        return;
    // Replaced together with the list entries, since the pick handler looks the rate up by index.
    _choices = ProductFormRules::vatChoices(_options.defaultRate, rate, _options.offerCurrentRate);
    _filling = true;
    _vat->clear();
    for (const ProductFormRules::VatChoice& c : std::as_const(_choices))
        _vat->addItem(c.label, c.rate);
    _vat->setCurrentIndex(ProductFormRules::vatChoiceIndex(_choices, rate));
    _filling = false;
}

void ProductFormPriceRow::setNarrow(bool narrow)
{
    _narrow = narrow;
    auto* grid = static_cast<QGridLayout*>(layout());
    // removeWidget only takes the cell out of the grid; it stays a child of this row and can be
    // added again.
    for (QWidget* cell : std::as_const(_cells))
        grid->removeWidget(cell);
    for (int i = 0; i < _cells.size(); ++i) {
        if (narrow)
            grid->addWidget(_cells.at(i), i, 0);
        else
            grid->addWidget(_cells.at(i), 0, i);
    }
    // Covers the three possible cells. Stretches left from the wide layout are reset to 0 when
    // narrow, and a column without a cell gets none.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, !narrow && c < _cells.size() ? 1 : 0);
}
