/*
 * Shows one part or labour line as an editable card and turns it back into a draft on request. The
 * texts live in the fields themselves, while the id, the type and the linked product, which have
 * no field, are carried in members. The card does not know its place in the order: it only signals
 * removal, catalogue requests and changed amounts, and the editor finds the position and sums the
 * lines. The editor must give it a position after creating it, since that is what names its
 * widgets.
 */
#include "views/management/repair_order_line_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_form.h"
#include "views/management/product_form_fields.h"
#include "views/management/repair_order_dialog_frame.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Colours and wording tell the two kinds of line apart: violet for labour, blue for parts, over
// the same colour at 12% opacity.
QWidget* typeChip(bool labor, QWidget* parent)
{
    const QColor colour = labor ? ProductFormFields::violetOf(parent) : AppTheme::accentBlueOf(parent);
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("orLineTypeChip"));
    // A plain QWidget does not paint a style sheet background without this attribute.
    chip->setAttribute(Qt::WA_StyledBackground, true);
    chip->setStyleSheet(QStringLiteral("#orLineTypeChip { background: %1; border-radius: 12px; }").arg(colourText(withAlpha(colour, 0.12))));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    row->addWidget(iconLabel(labor ? QStringLiteral("engineering") : QStringLiteral("settings"), 16, colour, chip));
    auto* text = new QLabel(labor ? QStringLiteral("Main d'œuvre") : QStringLiteral("Pièce"), chip);
    text->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;").arg(colourText(colour)));
    row->addWidget(text);
    return chip;
}

} // namespace

// The draft's texts are shown as they come, without parsing, so a half-filled line can be loaded
// too. The compact flag only changes how the amounts are arranged.
RepairOrderLineCard::RepairOrderLineCard(const RepairOrderRules::LineDraft& draft, const QString& currencySymbol, bool compact,
                                         QWidget* parent)
    : QFrame(parent)
    , _id(draft.id)
    , _lineType(draft.lineType)
    , _productId(draft.productId)
    , _symbol(currencySymbol)
{
    setObjectName(QStringLiteral("orLineCard"));
    setAttribute(Qt::WA_StyledBackground, true);
    // Selecting by object name keeps the border off the labels inside, which are QFrames as well.
    setStyleSheet(QStringLiteral("#orLineCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    const bool labor = isLabor();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    top->addWidget(typeChip(labor, this));
    _catalog = new QPushButton(QStringLiteral("Catalogue"), this);
    _catalog->setAutoDefault(false);
    _catalog->setIcon(glyphIcon(QStringLiteral("search"), AppTheme::accentBlueOf(this), 18));
    styleButton(_catalog, Qt::transparent, AppTheme::accentBlueOf(this), 40, std::nullopt, true);
    // Stays hidden until setCatalogAvailable reports products.
    _catalog->setVisible(false);
    connect(_catalog, &QPushButton::clicked, this, &RepairOrderLineCard::catalogRequested);
    top->addWidget(_catalog);
    top->addStretch(1);
    _total = new QLabel(this);
    _total->setFont(figuresFont(_total->font(), 15, true));
    top->addWidget(_total);
    _delete = new QPushButton(this);
    _delete->setAutoDefault(false);
    _delete->setToolTip(QStringLiteral("Supprimer la ligne"));
    _delete->setAccessibleName(QStringLiteral("Supprimer la ligne"));
    _delete->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(this), 22));
    _delete->setIconSize(QSize(22, 22));
    styleButton(_delete, Qt::transparent, AppTheme::accentRedOf(this), 44);
    _delete->setFixedWidth(48);
    connect(_delete, &QPushButton::clicked, this, &RepairOrderLineCard::removeRequested);
    top->addWidget(_delete);
    column->addLayout(top);

    using ManagementForm::labelled;
    using GarageDialogFrame::lineField;
    // Created without a name: setPosition gives one once the line's place is known.
    _label = lineField(QString(), labor ? QStringLiteral("ex. Vidange + remplacement plaquettes") : QStringLiteral("ex. Plaquettes de frein avant"), this);
    _label->setText(draft.label);
    // A line without description is left out of the order, so of its estimate too.
    connect(_label, &QLineEdit::textChanged, this, &RepairOrderLineCard::amountsChanged);
    column->addWidget(labelled(labor ? QStringLiteral("Description prestation") : QStringLiteral("Désignation pièce"), _label, this));

    // The text is set before the connection on purpose. Otherwise the first value would call
    // refreshTotal, which reads the quantity and price fields, before those members are assigned.
    const auto amountField = [this](const QString& text) {
        QLineEdit* field = lineField(QString(), QString(), this);
        field->setText(text);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setFont(figuresFont(field->font(), 15));
        connect(field, &QLineEdit::textChanged, this, [this] {
            refreshTotal();
            emit amountsChanged();
        });
        return field;
    };
    _quantity = amountField(draft.quantity);
    _price = amountField(draft.price);
    _vat = amountField(draft.vat);
    QWidget* qty = labelled(labor ? QStringLiteral("Heures") : QStringLiteral("Qté"), _quantity, this);
    QWidget* price = labelled((labor ? QStringLiteral("Taux horaire (") : QStringLiteral("Prix unit. TTC (")) + _symbol + u')', _price, this);
    QWidget* vat = labelled(QStringLiteral("TVA %"), _vat, this);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // When compact, the VAT takes a row of its own across both columns, under quantity and price
    // at 1 to 2. Otherwise the three share one row at 2, 3 and 2: of 700 free pixels, roughly 200,
    // 300 and 200.
    if (compact) {
        grid->addWidget(qty, 0, 0);
        grid->addWidget(price, 0, 1);
        grid->addWidget(vat, 1, 0, 1, 2);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 2);
    } else {
        grid->addWidget(qty, 0, 0);
        grid->addWidget(price, 0, 1);
        grid->addWidget(vat, 0, 2);
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(2, 2);
    }
    column->addLayout(grid);
    // Filling the fields sent no signal, so the first total is written here.
    refreshTotal();
}

// Called again for each card whenever lines are added or removed, so the names count from 0
// without gaps. After the first of two lines goes, "or_line_qty_1" becomes "or_line_qty_0".
void RepairOrderLineCard::setPosition(int position)
{
    const QString n = QString::number(position);
    _catalog->setObjectName(QStringLiteral("or_line_catalog_") + n);
    _delete->setObjectName(QStringLiteral("or_line_delete_") + n);
    _label->setObjectName(QStringLiteral("or_line_label_") + n);
    _quantity->setObjectName(QStringLiteral("or_line_qty_") + n);
    _price->setObjectName(QStringLiteral("or_line_price_") + n);
    _vat->setObjectName(QStringLiteral("or_line_vat_") + n);
    _total->setObjectName(QStringLiteral("or_line_total_") + n);
}

// A labour line keeps the button hidden even when there are products.
void RepairOrderLineCard::setCatalogAvailable(bool available)
{
    _catalog->setVisible(available && !isLabor());
}

// Replaces description, price and VAT but leaves the quantity already entered. The link to the
// product is set first, so a draft read during the signals that setText sends already carries it.
void RepairOrderLineCard::takeProduct(const Product& product)
{
    _productId = product.id;
    _label->setText(product.label);
    _price->setText(RepairOrderRules::numberText(product.priceTtc));
    _vat->setText(RepairOrderRules::numberText(product.vatRate));
}

// Gives the texts exactly as typed; RepairOrderRules decides what they mean and whether the line
// is kept. The id and type return unchanged from the draft the card was made with.
RepairOrderRules::LineDraft RepairOrderLineCard::draft() const
{
    RepairOrderRules::LineDraft d;
    d.id = _id;
    d.lineType = _lineType;
    d.productId = _productId;
    d.label = _label->text();
    d.quantity = _quantity->text();
    d.price = _price->text();
    d.vat = _vat->text();
    return d;
}

// Worked out from the fields at each call, so the editor's sums do not depend on the label being
// refreshed first. The VAT is not passed on: changing it from 20 to 10 leaves the amount as it
// was.
double RepairOrderLineCard::total() const
{
    return RepairOrderRules::lineTotal(_quantity->text(), _price->text());
}

// The order matters to the editor, which focuses the first field and gives the numeric keyboard to
// the others.
QList<QLineEdit*> RepairOrderLineCard::fields() const
{
    return { _label, _quantity, _price, _vat };
}

void RepairOrderLineCard::refreshTotal()
{
    _total->setText(AppTheme::formatCurrency(total(), _symbol));
}
