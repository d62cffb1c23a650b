/*
 * Builds the dialog that creates or edits a combo menu and hands the result back to its caller.
 * The constructor lays out the fields and one card per choice step, and the steps are then added,
 * removed and renumbered as the user works. Saving checks the name and price, collects the slots
 * from the cards into a new combo and accepts the dialog. The list of steps and the step layout
 * are kept in the same order, which is also the order the slots are saved in.
 */
#include "views/management/combo_menu_editor.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QUuid>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/management/combo_menu_editor_step_card.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

constexpr int kCompactBelow = 560;

// Leaves 32 pixels beside the dialog and keeps the width from 320 to 680. A window of 1280 gives
// 680; one of 500 gives 468, which is under kCompactBelow and selects the narrow layout.
int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    return std::clamp(window - 32, 320, 680);
}

// A free function, because its result is an argument of the base constructor and is needed before
// the dialog exists; hence theme and width come from the parent.
PosDialogShell::Options optionsFor(bool editing, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = editing ? QStringLiteral("Modifier la Formule") : QStringLiteral("Créer une Formule / Menu");
    o.iconName = QStringLiteral("lunch_dining");
    o.accent = AppTheme::primaryGreenOf(parent);
    o.preferredWidth = widthFor(parent);
    o.maximumHeight = 680;
    o.showCloseButton = true;
    return o;
}

QString currencyOf(const QWidget* context)
{
    const SettingsProvider* s = settings(context);
    return s ? s->currencySymbol() : QStringLiteral("DH");
}

} // namespace

ComboMenuEditor::ComboMenuEditor(const std::optional<ComboMenu>& existing, const QList<Product>& products, const QStringList& categories,
                                 QWidget* parent)
    : PosDialogShell(optionsFor(existing.has_value(), parent), parent)
    , _existing(existing)
    , _products(products)
    , _categories(categories)
    , _vatRate(existing ? existing->vatRate : 10)
    , _isActive(existing ? existing->isActive : true)
    , _compact(widthFor(parent) < kCompactBelow)
{
    setObjectName(QStringLiteral("comboMenuEditor"));
    setModal(true);
    const int width = widthFor(parent);
    // Must exist before buildBody, which calls attachKeyboard for each field and reads the
    // keyboard's provider there.
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 0, 0});
    setBody(buildBody(existing));

    _footer = ManagementForm::saveFooter(this, QStringLiteral("comboEditor"), QStringLiteral("Enregistrer la formule"));
    connect(_footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &ComboMenuEditor::save);
    // The fields are listed when the dialog finishes, not now, so steps added in the meantime are
    // released and removed ones are not touched.
    connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater(fields()); });
    _name->setFocus();
}

ComboMenuEditor::~ComboMenuEditor() = default;

// Creates the fields from top to bottom and fills them from the existing combo, if there is one.
// It relies on _vatRate and _compact, set in the constructor's initialiser list, and on _keyboard.
QWidget* ComboMenuEditor::buildBody(const std::optional<ComboMenu>& existing)
{
    const ManagementForm::ScrolledFields scrolled = ManagementForm::scrolledFields(this);
    QWidget* body = scrolled.body;
    QVBoxLayout* column = scrolled.column;

    _name = FormLook::textField(QStringLiteral("combo_name"), existing ? existing->name : QString(), 48, body);
    _name->setPlaceholderText(QStringLiteral("ex. Menu Smash Signature"));
    column->addWidget(ManagementForm::labelled(QStringLiteral("Nom de la formule"), _name, body));
    attachKeyboard(_name, QStringLiteral("ex. Menu Smash Signature"), false);

    // The price and the VAT side by side, the VAT under the price on a narrow window.
    const QString priceCaption = QStringLiteral("Prix TTC (") + currencyOf(this) + u')';
    _price = FormLook::textField(QStringLiteral("combo_price"), existing ? Rounding::fixedText(existing->priceTtc, 2) : QString(), 48, body);
    // Lets only digits, dots and commas be typed. It does not ensure a well-formed amount; save
    // parses the text and decides.
    _price->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), _price));
    _price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    attachKeyboard(_price, priceCaption, true);
    _vat = new QComboBox(body);
    _vat->setObjectName(QStringLiteral("combo_vat"));
    _vat->setMinimumHeight(48);
    for (int rate : {0, 10, 20})
        _vat->addItem(QString::number(rate) + u'%', rate);
    // A rate other than the three shows no entry and is kept unless one is picked.
    _vat->setCurrentIndex(_vat->findData(int(_vatRate)) >= 0 && _vatRate == double(int(_vatRate)) ? _vat->findData(int(_vatRate)) : -1);
    // The activated signal comes from a user's pick only, so showing no entry does not overwrite
    // the stored rate. A rate of 10.5 finds 10 in the list but fails the whole-number test above,
    // shows no entry and stays 10.5.
    connect(_vat, &QComboBox::activated, this, [this](int index) { _vatRate = _vat->itemData(index).toDouble(); });
    auto* vatBlock = new QWidget(body);
    auto* vatColumn = new QVBoxLayout(vatBlock);
    vatColumn->setContentsMargins(0, 0, 0, 0);
    vatColumn->setSpacing(4);
    QLabel* vatCaption = FormLook::caption(QStringLiteral("Taux TVA"), vatBlock);
    vatCaption->setBuddy(_vat);
    vatColumn->addWidget(vatCaption);
    vatColumn->addWidget(_vat);
    auto* priceRow = new QGridLayout();
    priceRow->setHorizontalSpacing(12);
    priceRow->setVerticalSpacing(12);
    priceRow->addWidget(ManagementForm::labelled(priceCaption, _price, body), 0, 0);
    // On a compact form the VAT goes to row 1, column 0; otherwise to row 0, column 1, where the
    // columns share the spare width 3 to 2.
    priceRow->addWidget(vatBlock, _compact ? 1 : 0, _compact ? 0 : 1);
    priceRow->setColumnStretch(0, 3);
    priceRow->setColumnStretch(1, _compact ? 0 : 2);
    column->addLayout(priceRow);

    _description = FormLook::textField(QStringLiteral("combo_description"), existing ? existing->description.value_or(QString()) : QString(), 48, body);
    _description->setPlaceholderText(QStringLiteral("Burger + Frites maison + Boisson fraîche"));
    column->addWidget(ManagementForm::labelled(QStringLiteral("Description courte (optionnel)"), _description, body));
    attachKeyboard(_description, QStringLiteral("Burger + Frites maison + Boisson fraîche"), false);

    auto* stepsHeader = new QHBoxLayout();
    _stepsTitle = new QLabel(body);
    _stepsTitle->setObjectName(QStringLiteral("combo_steps_title"));
    _stepsTitle->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: %1;").arg(colourText(AppTheme::textOf(this))));
    stepsHeader->addWidget(_stepsTitle, 1);
    _addStep = new QPushButton(QStringLiteral("Ajouter une étape"), body);
    _addStep->setObjectName(QStringLiteral("combo_add_step"));
    _addStep->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::accentBlueOf(this), 20));
    styleButton(_addStep, withAlpha(AppTheme::accentBlueOf(this), 0.12), AppTheme::accentBlueOf(this), 44, std::nullopt, true);
    // The count is read at the click: with two steps present, the new one is named "Étape 3".
    connect(_addStep, &QPushButton::clicked, this, [this] { addStep(QStringLiteral("Étape ") + QString::number(_steps.size() + 1)); });
    stepsHeader->addWidget(_addStep);
    column->addLayout(stepsHeader);

    _stepColumn = new QVBoxLayout();
    _stepColumn->setSpacing(10);
    // The step layout has to join the column before any step is added, because addStep asks it for
    // its parent widget.
    column->addLayout(_stepColumn);
    if (existing && !existing->comboSlots.empty()) {
        // A slot that lists products opens in product mode, any other in category mode. Numbering
        // waits until all cards are in, since appendCard leaves it to its caller.
        for (const ComboSlot& slot : existing->comboSlots)
            appendCard(new ComboMenuEditorStepCard(slot, !slot.allowedProductIds.isEmpty(), _products, _categories, body));
        renumber();
    } else {
        // A new combo, or a stored one without slots, starts with one step, so the form is never
        // without a card.
        addStep(QStringLiteral("Choix principal"));
    }

    return ManagementForm::overErrorLine(this, scrolled, _error, QStringLiteral("comboEditorErrorBox"), QStringLiteral("comboEditorError"));
}

// Return in any of these fields saves the form. The on-screen keyboard is tied to the field only
// when it has a provider; its own callback leads to save as well.
void ComboMenuEditor::attachKeyboard(QLineEdit* field, const QString& hint, bool numeric)
{
    connect(field, &QLineEdit::returnPressed, this, &ComboMenuEditor::save);
    if (!_keyboard->provider())
        return;
    _keyboard->onTap(field, [this, field, hint, numeric] { _keyboard->attach(field, hint, numeric, [this] { save(); }, true); });
}

// Appends to the list and the layout together to keep their order equal. The caller must call
// renumber afterwards, or the new card has no caption number and the title shows the old count.
void ComboMenuEditor::appendCard(ComboMenuEditorStepCard* card)
{
    _steps.append(card);
    _stepColumn->addWidget(card);
    connect(card, &ComboMenuEditorStepCard::removeRequested, this, &ComboMenuEditor::removeStep);
    attachKeyboard(card->nameField(), QStringLiteral("Nom étape"), false);
}

void ComboMenuEditor::addStep(const QString& name)
{
    ComboSlot slot;
    slot.name = name;
    // A new step starts on the first category, or on none if the catalogue has no categories.
    slot.allowedCategory = _categories.isEmpty() ? std::nullopt : std::optional<QString>(_categories.first());
    QWidget* body = _stepColumn->parentWidget();
    appendCard(new ComboMenuEditorStepCard(slot, false, _products, _categories, body));
    renumber();
    // During construction the dialog is not visible yet, and showEvent will fit its height, so
    // only later additions refit it here.
    if (isVisible())
        FormLook::refitForm(this);
}

void ComboMenuEditor::removeStep(ComboMenuEditorStepCard* card)
{
    // Keeps at least one step. The second test ignores a card that has already left the list but
    // still awaits its deletion.
    if (_steps.size() < 2 || !_steps.contains(card))
        return;
    _steps.removeAll(card);
    // The keyboard has to let go of the name field before the field is deleted along with its
    // card.
    _keyboard->releaseLater({card->nameField()});
    // Deletion waits for the event loop, so hiding takes the card out of the layout's space at
    // once and the refit below measures without it.
    card->hide();
    // The request comes from a click on the card's own button; deleting the card directly would
    // destroy the sender while its signal is still being handled.
    card->deleteLater();
    renumber();
    if (isVisible())
        FormLook::refitForm(this);
}

void ComboMenuEditor::renumber()
{
    // Positions are shown from 1. The remove button appears on all cards from two steps up and is
    // hidden on a single one, matching the limit in removeStep.
    for (int i = 0; i < _steps.size(); ++i)
        _steps.at(i)->setPosition(i + 1, _steps.size() >= 2);
    _stepsTitle->setText(QStringLiteral("Étapes de choix (") + QString::number(_steps.size()) + u')');
}

QList<QLineEdit*> ComboMenuEditor::fields() const
{
    QList<QLineEdit*> out{_name, _price, _description};
    for (ComboMenuEditorStepCard* card : _steps)
        out.append(card->nameField());
    return out;
}

// Validates, builds the combo and closes. On a problem it returns with the dialog open and _result
// untouched. The name is checked first, so one message at most is shown.
void ComboMenuEditor::save()
{
    const QString name = _name->text().trimmed();
    // Stored to the cent, as the card and the ticket show it.
    const double price = Rounding::cents(parseTypedAmount(_price->text()).value_or(0));
    // The price is tested after rounding: 0.004 becomes 0 and is refused, as is text that does not
    // parse, which counts as 0.
    QString problem;
    if (name.isEmpty())
        problem = QStringLiteral("Saisissez le nom de la formule.");
    else if (!(price > 0))
        problem = QStringLiteral("Saisissez un prix TTC supérieur à 0 (ex. 12,50).");
    ManagementForm::setError(this, _error, problem);
    if (!problem.isEmpty())
        return;

    ComboMenu combo;
    // An edited combo keeps its id, so the opener can tell a change from a new entry.
    combo.id = _existing ? _existing->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    combo.name = name;
    combo.category = QStringLiteral("Menus & Formules");
    combo.priceTtc = price;
    combo.vatRate = _vatRate;
    combo.imagePath = std::nullopt;
    combo.colorHex = std::nullopt;
    // A card whose step name is blank returns no slot and is left out without a message.
    for (const ComboMenuEditorStepCard* card : _steps)
        if (std::optional<ComboSlot> slot = card->slotToSave())
            combo.comboSlots.push_back(*slot);
    // No control in the form changes this flag: an edited combo keeps its own, a new one is
    // active.
    combo.isActive = _isActive;
    combo.description = ManagementForm::cleaned(_description->text());
    // Must be set before accept, which ends exec and lets ask read the result.
    _result = combo;
    accept();
}

std::optional<ComboMenu> ComboMenuEditor::ask(const std::optional<ComboMenu>& existing, const QList<Product>& products,
                                              const QStringList& categories, QWidget* parent)
{
    // The dialog lives on the stack while exec blocks; the result is copied out before it is
    // destroyed.
    ComboMenuEditor editor(existing, products, categories, parent ? parent->window() : nullptr);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.result();
}

void ComboMenuEditor::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
