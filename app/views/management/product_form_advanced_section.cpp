/*
 * Builds a card with a clickable header above a block of retail fields, and shows or hides that
 * block. The fields are plain line edits that the owning form reads and fills through the
 * accessors, so their values survive closing the section. Edits to the pack quantity or pack price
 * lead to refreshPackLine, which recomputes the unit price line. A click on the header goes
 * through setOpen and then emits openChanged; a direct call to setOpen emits nothing.
 */
#include "views/management/product_form_advanced_section.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/ean_barcode_helper.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// The symbol is stored before the body runs, because the price captions and the pack line are
// built from it.
ProductFormAdvancedSection::ProductFormAdvancedSection(const QString& currencySymbol, QWidget* parent)
    : QWidget(parent)
    , _symbol(currencySymbol)
{
    setObjectName(QStringLiteral("productFormAdvanced"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _card = ProductFormFields::card(QStringLiteral("productFormAdvancedCard"), this);
    outer->addWidget(_card);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(12, 4, 12, 8);
    column->setSpacing(8);

    _header = new QPushButton(_card);
    _header->setObjectName(QStringLiteral("productFormAdvancedHeader"));
    _header->setFlat(true);
    // Inside a dialog, a push button with autoDefault can be pressed by Enter from a text field;
    // here that would fold the section during typing.
    _header->setAutoDefault(false);
    _header->setMinimumHeight(52);
    _header->setCursor(Qt::PointingHandCursor);
    _header->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; } QPushButton:focus { border: 2px solid %1; border-radius: 8px; }")
                               .arg(colourText(AppTheme::accentBlueOf(this))));
    // The icon, the texts and the chevron are laid out inside the button itself, so the whole row
    // acts as one control.
    auto* headerRow = new QHBoxLayout(_header);
    headerRow->setContentsMargins(0, 6, 0, 6);
    headerRow->setSpacing(10);
    headerRow->addWidget(iconLabel(QStringLiteral("inventory_2"), 22, ProductFormFields::tealOf(this), _header));
    auto* titles = new QVBoxLayout();
    titles->setSpacing(1);
    auto* title = new QLabel(QStringLiteral("Stock Min, Tarif Gros & Pack Carton"), _header);
    title->setStyleSheet(QStringLiteral("font-weight: 800; color: %1;").arg(colourText(AppTheme::textOf(this))));
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Seuil de réapprovisionnement, prix gros B2B et code-barres carton"), _header);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    _chevron = iconLabel(QStringLiteral("expand_more"), 24, AppTheme::textMutedOf(this), _header);
    headerRow->addWidget(_chevron);
    // The labels would otherwise sit between the pointer and the button. The loop covers the
    // children that exist at this point, so it must stay after the last widget added to the
    // header.
    for (QWidget* w : _header->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The header's own height follows its wrapped subtitle.
    _header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    column->addWidget(_header);
    connect(_header, &QPushButton::clicked, this, [this] {
        playClick(this);
        // The state is flipped first, so the signal below carries the new value.
        setOpen(!_open);
        emit openChanged(_open);
    });

    _content = new QWidget(_card);
    auto* grid = new QGridLayout(_content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto* divider = new QFrame(_content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colourText(AppTheme::borderOf(this))));
    grid->addWidget(divider, 0, 0, 1, 2);

    _minStock = ProductFormFields::lineEdit(QStringLiteral("productFormMinStock"), QStringLiteral("Ex: 5"), true, _content);
    // The caption and the field are kept as one cell, so that setNoStock can hide both together.
    _minStockCell = ProductFormFields::labelled(QStringLiteral("Seuil alerte stock min"), _minStock, _content);
    _wholesale = ProductFormFields::lineEdit(QStringLiteral("productFormWholesale"), QStringLiteral("0.00"), true, _content);
    auto* row1 = new QHBoxLayout();
    row1->setSpacing(10);
    row1->addWidget(_minStockCell, 1);
    row1->addWidget(ProductFormFields::labelled(QStringLiteral("Prix Gros B2B TTC (%1)").arg(_symbol), _wholesale, _content), 1);
    grid->addLayout(row1, 1, 0, 1, 2);

    _packBarcode = ProductFormFields::lineEdit(QStringLiteral("productFormPackBarcode"), QStringLiteral("Scanner le carton ou générer..."),
                                               false, _content);
    ProductFormFields::scannerEnterMovesOn(_packBarcode);
    auto* ean = new QPushButton(QStringLiteral("EAN"), _content);
    ean->setObjectName(QStringLiteral("productFormPackEan"));
    // Kept off for the same reason as on the header: Enter in a field must not replace the
    // barcode.
    ean->setAutoDefault(false);
    styleButton(ean, withAlpha(ProductFormFields::tealOf(this), 0.12), ProductFormFields::tealOf(this), 44,
                withAlpha(ProductFormFields::tealOf(this), 0.35), true);
    connect(ean, &QPushButton::clicked, this, [this] {
        playClick(this);
        // The generated code replaces whatever the field held, including a scanned one.
        _packBarcode->setText(EanBarcodeHelper::generateValidEan13(QStringLiteral("612")));
    });
    auto* row2 = new QHBoxLayout();
    row2->setSpacing(8);
    row2->addWidget(ProductFormFields::labelled(QStringLiteral("Code-barres Pack / Carton"), _packBarcode, _content), 1);
    // Aligned to the bottom so the button lines up with the input, not with the caption above it.
    row2->addWidget(ean, 0, Qt::AlignBottom);
    grid->addLayout(row2, 2, 0, 1, 2);

    _packQty = ProductFormFields::lineEdit(QStringLiteral("productFormPackQty"), QStringLiteral("Ex: 6, 12, 24"), true, _content);
    _packPrice = ProductFormFields::lineEdit(QStringLiteral("productFormPackPrice"), QStringLiteral("0.00"), true, _content);
    auto* row3 = new QHBoxLayout();
    row3->setSpacing(10);
    row3->addWidget(ProductFormFields::labelled(QStringLiteral("Qté par Pack"), _packQty, _content), 1);
    row3->addWidget(ProductFormFields::labelled(QStringLiteral("Prix Pack TTC (%1)").arg(_symbol), _packPrice, _content), 1);
    grid->addLayout(row3, 3, 0, 1, 2);

    _packLine = new QLabel(_content);
    _packLine->setObjectName(QStringLiteral("productFormPackUnitPrice"));
    _packLine->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(AppTheme::accentBlueOf(this))));
    grid->addWidget(_packLine, 4, 0, 1, 2);
    column->addWidget(_content);

    // textChanged also fires when code calls setText, so the line follows when a form fills the
    // fields from an article, not just when someone types.
    connect(_packQty, &QLineEdit::textChanged, this, &ProductFormAdvancedSection::refreshPackLine);
    connect(_packPrice, &QLineEdit::textChanged, this, &ProductFormAdvancedSection::refreshPackLine);
    // The number fields start on zero texts, not blank, so a form that reads them untouched gets a
    // number.
    _minStock->setText(QStringLiteral("0"));
    _wholesale->setText(QStringLiteral("0.00"));
    _packQty->setText(QStringLiteral("0"));
    _packPrice->setText(QStringLiteral("0.00"));
    // The flag is already false, but the call is still needed: it hides the content and sets the
    // matching chevron and border. It uses the card, the chevron and the content, so it must come
    // after all three are created.
    setOpen(false);
    refreshPackLine();
}

// Brings the flag, the content, the chevron and the border colour in line together. Calling it
// with the current state is harmless.
void ProductFormAdvancedSection::setOpen(bool open)
{
    _open = open;
    _content->setVisible(open);
    _chevron->setText(iconText(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more")));
    ProductFormFields::setCardBorder(_card, open ? ProductFormFields::tealOf(this) : AppTheme::borderOf(this));
}

void ProductFormAdvancedSection::setNoStock(bool noStock)
{
    _noStock = noStock;
    // Hiding the cell leaves its text alone, so minStockField() still returns the last value while
    // the cell is out of sight.
    _minStockCell->setVisible(!noStock);
}

void ProductFormAdvancedSection::refreshPackLine()
{
    // The rule gives no value when there is no unit price to show. The text is then cleared and
    // the label hidden, so an old price cannot linger after the fields change.
    const std::optional<QString> line = ProductFormRules::packUnitPriceText(_packQty->text(), _packPrice->text(), _symbol);
    _packLine->setText(line.value_or(QString()));
    _packLine->setVisible(line.has_value());
}

QString ProductFormAdvancedSection::packLineText() const
{
    // isVisible() is false for a label inside a closed section, even when it holds a price. The
    // second test makes the text available in that case too.
    return _packLine->isVisible() || !_packLine->text().isEmpty() ? _packLine->text() : QString();
}
