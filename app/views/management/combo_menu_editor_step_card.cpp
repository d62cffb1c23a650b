/*
 * Edits one choice step of a combo: its name, whether it is required, and whether it allows a
 * category or a set of products. The controls write into the card's members as the user acts,
 * except the name, which is read from its field when the slot is built. Both modes keep their own
 * data while the card is open, and slotToSave passes on only that of the mode in force. Removal is
 * merely requested by signal; the owner carries it out and sets the number shown.
 */
#include "views/management/combo_menu_editor_step_card.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// A choice of the category names that also shows a stored name no longer among them, so that
// what the step shows is what it saves.
void fillChoice(QComboBox* choice, const QStringList& names, const std::optional<QString>& current)
{
    // With names A and B and a stored C, the list becomes A, B, C with C selected. Without a
    // stored name the first entry is shown, and an empty list selects nothing.
    choice->addItems(names);
    if (current && !names.contains(*current))
        choice->addItem(*current);
    const int at = current ? choice->findText(*current) : -1;
    choice->setCurrentIndex(at >= 0 ? at : (choice->count() > 0 ? 0 : -1));
}

} // namespace

ComboMenuEditorStepCard::ComboMenuEditorStepCard(const ComboSlot& slot, bool useSpecificProducts, const QList<Product>& products,
                                                 const QStringList& categories, QWidget* parent)
    : QWidget(parent)
    , _quantity(slot.quantity)
    , _required(slot.isRequired)
    , _specific(useSpecificProducts)
    , _category(slot.allowedCategory)
    , _productIds(slot.allowedProductIds)
{
    setObjectName(QStringLiteral("comboStepCard"));
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // selector by object name keeps the border off the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#comboStepCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::borderOf(parent))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    auto* nameBlock = new QVBoxLayout();
    nameBlock->setSpacing(4);
    _caption = FormLook::caption(QString(), this);
    _name = FormLook::textField(QStringLiteral("combo_step_name"), slot.name, 46, this);
    _caption->setBuddy(_name);
    nameBlock->addWidget(_caption);
    nameBlock->addWidget(_name);
    top->addLayout(nameBlock, 1);
    _remove = new QPushButton(this);
    _remove->setObjectName(QStringLiteral("combo_step_remove"));
    _remove->setToolTip(QStringLiteral("Supprimer étape"));
    _remove->setAccessibleName(QStringLiteral("Supprimer étape"));
    _remove->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(this), 22));
    styleButton(_remove, withAlpha(AppTheme::accentRedOf(this), 0.12), AppTheme::accentRedOf(this), 46);
    _remove->setFixedWidth(46);
    connect(_remove, &QPushButton::clicked, this, [this] { emit removeRequested(this); });
    top->addWidget(_remove, 0, Qt::AlignBottom);
    column->addLayout(top);

    auto* chipsHolder = new QWidget(this);
    auto* chips = new ComboBuilderFlowLayout(chipsHolder, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    const QColor blue = AppTheme::accentBlueOf(this);
    _byCategory = FormLook::choiceChip(QStringLiteral("Par catégorie"), blue, chipsHolder);
    _byProducts = FormLook::choiceChip(QStringLiteral("Articles spécifiques"), blue, chipsHolder);
    _requiredChip = FormLook::choiceChip(QStringLiteral("Obligatoire"), AppTheme::primaryGreenOf(this), chipsHolder);
    _requiredChip->setChecked(_required);
    chips->addWidget(_byCategory);
    chips->addWidget(_byProducts);
    chips->addWidget(_requiredChip);
    // The two mode chips listen to clicked, which setChecked does not emit, so showMode can set
    // their state without calling back into itself.
    connect(_byCategory, &QPushButton::clicked, this, [this] { setUseSpecificProducts(false); });
    connect(_byProducts, &QPushButton::clicked, this, [this] { setUseSpecificProducts(true); });
    connect(_requiredChip, &QPushButton::toggled, this, [this](bool on) { _required = on; });
    column->addWidget(chipsHolder);

    // Page order matters: showMode takes index 0 for the category and 1 for the products.
    _modes = new QStackedWidget(this);
    auto* categoryPage = new QWidget(_modes);
    auto* categoryColumn = new QVBoxLayout(categoryPage);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(4);
    _categoryChoice = new QComboBox(categoryPage);
    _categoryChoice->setObjectName(QStringLiteral("combo_step_category"));
    _categoryChoice->setMinimumHeight(44);
    fillChoice(_categoryChoice, categories, _category);
    connect(_categoryChoice, &QComboBox::activated, this, [this](int index) { _category = _categoryChoice->itemText(index); });
    auto* categoryCaption = FormLook::caption(QStringLiteral("Catégorie autorisée"), categoryPage);
    categoryCaption->setBuddy(_categoryChoice);
    categoryColumn->addWidget(categoryCaption);
    categoryColumn->addWidget(_categoryChoice);
    // With neither catalogue categories nor a stored one there is nothing to pick, so the choice
    // and its caption are hidden.
    _categoryChoice->setVisible(_categoryChoice->count() > 0);
    categoryCaption->setVisible(_categoryChoice->count() > 0);
    _modes->addWidget(categoryPage);
    _modes->addWidget(buildProducts(products));
    column->addWidget(_modes);
    // Comes last because it uses the mode chips and both pages.
    showMode();
}

// Returns the second page of the stack: a notice if there are no products, otherwise one chip for
// each of the first products up to kProductChips. Ids in _productIds without a chip stay there and
// are saved again: with 3 and 900 stored and only 3 shown, unchecking 3 leaves 900.
QWidget* ComboMenuEditorStepCard::buildProducts(const QList<Product>& products)
{
    if (products.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucun article dans le catalogue."), _modes);
        none->setObjectName(QStringLiteral("combo_step_no_products"));
        none->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(this))));
        return none;
    }
    auto* holder = new QWidget(_modes);
    auto* flow = new ComboBuilderFlowLayout(holder, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const int shown = std::min<int>(kProductChips, int(products.size()));
    for (int i = 0; i < shown; ++i) {
        const Product& product = products.at(i);
        auto* chip = FormLook::choiceChip(product.label, AppTheme::accentOrangeOf(this), holder);
        QFont small = chip->font();
        small.setPixelSize(12);
        chip->setFont(small);
        // Set before the connection, so restoring the stored choice does not run the handler.
        chip->setChecked(_productIds.contains(product.id));
        // Copied, because the handler runs long after the loop's reference has gone.
        const qint64 id = product.id;
        // Keeps _productIds free of a second copy of an id when a chip is checked; new ids go to
        // the end, in the order picked.
        connect(chip, &QPushButton::toggled, this, [this, id](bool on) {
            if (on && !_productIds.contains(id))
                _productIds.append(id);
            else if (!on)
                _productIds.removeAll(id);
        });
        flow->addWidget(chip);
        _chips.append({id, chip});
    }
    return holder;
}

// Called by the owner whenever the steps change. The caption text also serves as accessible name
// and keyboard hint, so all three carry the same number.
void ComboMenuEditorStepCard::setPosition(int position, bool removable)
{
    _caption->setText(QStringLiteral("Nom étape ") + QString::number(position));
    _name->setAccessibleName(_caption->text());
    _name->setProperty("keyboardHint", _caption->text());
    _remove->setVisible(removable);
}

void ComboMenuEditorStepCard::setUseSpecificProducts(bool specific)
{
    _specific = specific;
    showMode();
}

// Brings chips and page in line with _specific. Setting both chips each time also checks the
// current one again when it is clicked and would otherwise switch off.
void ComboMenuEditorStepCard::showMode()
{
    _byCategory->setChecked(!_specific);
    _byProducts->setChecked(_specific);
    _modes->setCurrentIndex(_specific ? 1 : 0);
    // The stack is as high as the shown page, not the taller of the two.
    for (int i = 0; i < _modes->count(); ++i)
        _modes->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == _modes->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    _modes->adjustSize();
    updateGeometry();
}

// Null for a product without a chip, whether unknown or beyond the number shown.
QPushButton* ComboMenuEditorStepCard::productChip(qint64 productId) const
{
    for (const auto& [id, chip] : _chips)
        if (id == productId)
            return chip;
    return nullptr;
}

// Builds the slot from the card's present state, or returns none if the name is blank after
// trimming, by which the form drops the step.
std::optional<ComboSlot> ComboMenuEditorStepCard::slotToSave() const
{
    const QString name = _name->text().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    ComboSlot slot;
    slot.name = name;
    // The card has no control for the quantity; the stored one is carried over within 1 to 10, so
    // 0 becomes 1 and 25 becomes 10.
    slot.quantity = std::clamp<qint64>(_quantity, 1, 10);
    slot.isRequired = _required;
    // Exactly one kind of restriction is written. Products picked before switching to category
    // mode are not saved, but remain in the card if the user switches back.
    if (_specific) {
        slot.allowedCategory = std::nullopt;
        slot.allowedProductIds = _productIds;
    } else {
        slot.allowedCategory = _category;
        slot.allowedProductIds.clear();
    }
    return slot;
}
