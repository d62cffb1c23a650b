/*
 * Shows up to three figures computed from the typed sale price, the cost and the VAT rate. The
 * options are fixed at construction and decide there which labels are visible; setFigures then
 * fills all three labels, hidden ones included, and setNarrow only changes how they are laid out.
 * The arithmetic and the reading of typed numbers come from ProductFormRules.
 */
#include "views/management/product_form_margin_card.h"

#include <QHBoxLayout>
#include <QLabel>

#include "config/app_theme.h"
#include "views/management/product_form_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

QLabel* figure(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(figuresFont(label->font(), 13, true));
    return label;
}

} // namespace

ProductFormMarginCard::ProductFormMarginCard(Options options, QWidget* parent)
    : QFrame(parent)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("productFormMarginCard"));
    setStyleSheet(QStringLiteral("#productFormMarginCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    // A plain QBoxLayout, because setNarrow turns its direction at run time.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    _row = row;
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(16);
    _price = figure(QStringLiteral("productFormMarginPrice"), this);
    _margin = figure(QStringLiteral("productFormMarginAmount"), this);
    _markup = figure(QStringLiteral("productFormMarginRate"), this);
    _price->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(this))));
    row->addWidget(_price);
    row->addWidget(_margin);
    row->addWidget(_markup);
    row->addStretch(1);
    _price->setVisible(!_options.vatDisabled);
    _margin->setVisible(_options.showCost);
    _markup->setVisible(_options.showCost);
    // With VAT off and costs hidden, no label is left to show, so the card hides itself instead of
    // leaving an empty frame.
    setVisible(isShown(_options));
}

void ProductFormMarginCard::setFigures(const QString& salePrice, const QString& cost, double rate)
{
    using namespace ProductFormRules;
    // The typed price may be with or without tax; pricesFrom yields both forms, and the label
    // below shows the one that was not typed.
    const Prices p = pricesFrom(readNumber(salePrice), rate, _options.vatDisabled, _options.pricesIncludeTax);
    const QString symbol = _options.currencySymbol;
    _price->setText(_options.pricesIncludeTax ? QStringLiteral("Prix HT : ") + AppTheme::formatCurrency(p.ht, symbol)
                                              : QStringLiteral("Prix TTC : ") + AppTheme::formatCurrency(p.ttc, symbol));
    const double c = readNumber(cost);
    // Margin and markup both start from the price without tax, whichever form was typed.
    const double margin = grossMargin(p.ht, c);
    const double markup = markupPercent(p.ht, c);
    // Zero counts as green: a margin of 0 is not a loss, while -0.01 turns red.
    const auto colour = [this](double value) {
        return QStringLiteral("color: %1;").arg(colourText(value >= 0 ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this)));
    };
    _margin->setText(QStringLiteral("Marge Brute : ") + AppTheme::formatCurrency(margin, symbol));
    _margin->setStyleSheet(colour(margin));
    // The property repeats the sign for code that asks the label by name; the colour itself is set
    // directly above.
    _margin->setProperty("negative", margin < 0);
    _markup->setText(QStringLiteral("Taux de marge : ") + percentText(markup));
    _markup->setStyleSheet(colour(markup));
    _markup->setProperty("negative", markup < 0);
}

void ProductFormMarginCard::setNarrow(bool narrow)
{
    // Stacked figures need just 2 between lines, while 16 separates them side by side. The labels
    // stay the same, so their texts survive the switch.
    _row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _row->setSpacing(narrow ? 2 : 16);
}
