// The widgets the stock dialogs share: the product search and card, the quantity with its
// stepper, the warehouse list, the preview line and the footer.

#include "views/management/stock_dialog_base.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/app_theme.h"
#include "providers/catalog_provider.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_search_field.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/layout_aligned_label.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/product_image_widget.h"

using namespace CartViews;

// Must run from the derived constructor or later: offeredProducts() is pure virtual here, and
// _catalog is dereferenced at once, so it has to be set by then.
QWidget* StockDialogBase::buildSearch(const QString& caption, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(ProductFormFields::caption(caption, box));
    _search = new ProductSearchDropdownField(*_catalog, box);
    _search->setAccentColor(_look.accent);
    _search->setKeyboard(_keyboard);
    _search->setProducts(offeredProducts());
    connect(_search, &ProductSearchDropdownField::productSelected, this, &StockDialogBase::onProductPicked);
    connect(_search, &ProductSearchDropdownField::selectionCleared, this, [this] {
        // A clear with no product chosen changes nothing. The selection is reset before the field
        // is told, so a second clear signal raised by setSelectedProduct() would stop at this
        // test.
        if (!_selected)
            return;
        _selected.reset();
        _search->setSelectedProduct(std::nullopt);
        refresh();
    });
    // The catalogue may change while the dialog is open (a sale, a silent reload).
    connect(_catalog, &CatalogProvider::changed, this, [this] {
        // The field works from the list it was last handed, so the offer is built anew at each
        // change of the catalogue, filter and order included.
        _search->setProducts(offeredProducts());
        refresh();
    });
    column->addWidget(_search);
    return box;
}

// Builds an empty card: the picture on the left, the title and details stacked beside it. The
// labels and the picture are its children, so hiding or showing the card takes them along.
QFrame* StockDialogBase::buildCard(QWidget* parent)
{
    _card = ProductFormFields::card(_look.prefix + QStringLiteral("Card"), parent, withAlpha(_look.accent, 0.45));
    auto* row = new QHBoxLayout(_card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    ProductImageWidget::Options picture;
    picture.width = 52;
    picture.height = 52;
    picture.fallbackIcon = MaterialIcons::named(QStringLiteral("inventory_2"));
    _picture = new ProductImageWidget(picture, _card);
    _picture->setFixedSize(52, 52);
    row->addWidget(_picture, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(3);
    _cardTitle = new QLabel(_card);
    _cardTitle->setObjectName(_look.prefix + QStringLiteral("CardTitle"));
    _cardTitle->setWordWrap(true);
    _cardTitle->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700; color: %1;").arg(colourText(AppTheme::textOf(this))));
    lines->addWidget(_cardTitle);
    _cardDetails = new QLabel(_card);
    _cardDetails->setObjectName(_look.prefix + QStringLiteral("CardDetails"));
    _cardDetails->setWordWrap(true);
    lines->addWidget(_cardDetails);
    // Against the picture on either side: a French label would otherwise keep to the left,
    // across the card from it, under Arabic.
    alignAlongLayout(_cardTitle, Qt::AlignLeading | Qt::AlignVCenter);
    alignAlongLayout(_cardDetails, Qt::AlignLeading | Qt::AlignVCenter);
    row->addLayout(lines, 1);
    // No product is chosen yet, and an empty frame would otherwise show under the search.
    _card->hide();
    return _card;
}

// The steps and chips are signed amounts handed to stepQuantity(), while typing goes straight into
// the field; both end in the field's text, which is the only place the quantity is kept. `initial`
// is put in as it is given, without a check.
QWidget* StockDialogBase::buildQuantity(const QString& caption, const QString& initial, const QString& keyboardHint, const QList<double>& chips,
                                        QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(ProductFormFields::caption(caption, box));
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    const auto stepper = [this, box](const QString& name, const QString& icon, double step) {
        auto* button = new QPushButton(box);
        button->setObjectName(_look.prefix + name);
        button->setText(iconText(icon));
        button->setFont(iconFont(22));
        // In a QDialog, Return would also press an auto-default button. Here Return in a field
        // already submits, so a stepper must not react to it as well.
        button->setAutoDefault(false);
        button->setFixedSize(48, 48);
        styleButton(button, withAlpha(_look.accent, 0.12), _look.accent, 48, withAlpha(_look.accent, 0.35), true);
        // The step is captured by value, since the parameter is gone by the time the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, step] { stepQuantity(step); });
        return button;
    };
    row->addWidget(stepper(QStringLiteral("Minus"), QStringLiteral("remove"), -1));
    _quantity = ProductFormFields::lineEdit(_look.prefix + QStringLiteral("Quantity"), QString(), true, box);
    // Set before textChanged is connected: the preview label may not exist yet at this point, as
    // the entry dialog calls buildPreview() after this method.
    _quantity->setText(initial);
    _quantity->setAlignment(Qt::AlignCenter);
    _quantity->setMinimumHeight(48);
    // Only a hint to the system's input method: other text can still be typed or pasted, so the
    // reader of the field has to cope with it.
    _quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_quantity, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    connect(_quantity, &QLineEdit::returnPressed, this, [this] { submit(); });
    ProductFormFields::attachOnTap(_keyboard, _quantity, keyboardHint, true);
    row->addWidget(_quantity, 1);
    row->addWidget(stepper(QStringLiteral("Plus"), QStringLiteral("add"), 1));
    column->addLayout(row);
    // Without amounts no row is made, so no spacing is left under the field. A chip takes the same
    // path as the plus button with a larger step: 25 gives a chip "+25" which, under the prefix
    // "stockEntry", is named "stockEntryChip25".
    if (!chips.isEmpty()) {
        auto* chipRow = new QHBoxLayout();
        chipRow->setSpacing(6);
        for (double amount : chips) {
            const QString text = QStringLiteral("+") + QString::number(amount);
            auto* chip = new QPushButton(text, box);
            chip->setObjectName(_look.prefix + QStringLiteral("Chip") + QString::number(amount));
            chip->setAutoDefault(false);
            styleButton(chip, withAlpha(_look.accent, 0.10), _look.accent, 40, withAlpha(_look.accent, 0.30), true);
            connect(chip, &QPushButton::clicked, this, [this, amount] { stepQuantity(amount); });
            chipRow->addWidget(chip, 1);
        }
        column->addLayout(chipRow);
    }
    return box;
}

// Returns the list without rows; fillWarehouseList() is called separately once the dialog is
// built. The choice lives in _warehouseId, not in the list's current row.
QComboBox* StockDialogBase::buildWarehouseList(QWidget* parent)
{
    _warehouseList = ProductFormFields::comboBox(_look.prefix + QStringLiteral("Warehouse"), parent);
    _warehouseList->setPlaceholderText(QStringLiteral("Sélectionner un entrepôt"));
    // activated comes from the user's choice alone, unlike currentIndexChanged, so filling the
    // list or setting its row in code does not overwrite _warehouseId.
    connect(_warehouseList, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _warehouseList->itemData(index);
        // A row without an id leaves the earlier warehouse in place rather than turning it into 0,
        // which toLongLong() would give.
        if (index >= 0 && id.isValid())
            _warehouseId = id.toLongLong();
    });
    return _warehouseList;
}

QLabel* StockDialogBase::buildPreview(QWidget* parent)
{
    _preview = new QLabel(parent);
    _preview->setObjectName(_look.prefix + QStringLiteral("Preview"));
    // Whatever is put in this label is read as HTML, so a plain text holding "<" or "&" has to be
    // escaped first.
    _preview->setTextFormat(Qt::RichText);
    _preview->setWordWrap(true);
    _preview->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 10px 12px; font-size: 14px; }")
                                .arg(colourText(AppTheme::panelRecessedOf(this))));
    _preview->hide();
    return _preview;
}

// Wraps the finished content in a scroll area, so a body taller than the window stays reachable
// while the footer, set apart from it, keeps its place.
void StockDialogBase::assemble(QWidget* content, const QString& validateText, const QColor& validateColour)
{
    auto* scroll = new FormScroll(this);
    scroll->setWidget(content);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(_look.prefix + QStringLiteral("Cancel"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    // reject() ends in the virtual done(), so cancelling passes through the same override as
    // accepting.
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _validate = new QPushButton(footer);
    _validate->setObjectName(_look.prefix + QStringLiteral("Validate"));
    _validate->setAutoDefault(false);
    useIconFallback(_validate);
    styleButton(_validate, validateColour, Qt::white, 48, std::nullopt, true);
    _ring = new ButtonProgressRing(_validate, Qt::white);
    connect(_validate, &QPushButton::clicked, this, [this] { submit(); });
    // The stretches share the width 2 to 3: in a footer 510 wide, 10 go to the spacing, 200 to the
    // cancel button and 300 to the validate button.
    row->addWidget(_cancel, 2);
    row->addWidget(_validate, 3);
    setFooter(footer);
    // Comes last because the validate button and its ring must exist. The button was made without
    // a text and gets it here as the idle one; the busy text is empty as nothing is being written.
    setSubmitting(false, validateText, QString());
}
