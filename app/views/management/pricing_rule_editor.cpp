/*
 * Edits one pricing rule in a modal dialog and hands it back without storing it. The constructor
 * loads the stored rule, or defaults, into members and builds the form from them; chips and combo
 * boxes write to those members as they are used, while the text fields are read only in save.
 * redraw carries the members back to the chips, the value's caption and the target blocks, so it
 * needs the form built first. save checks the input, fills _result and accepts, and ask returns
 * that result, or none when the dialog was not accepted.
 */
#include "views/management/pricing_rule_editor.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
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
#include "views/auth/left_to_right_text.h"
#include "views/management/combos_happy_hour_texts.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// The order here ties each value to its chip: buildBody, buildChoices and redraw pair these arrays
// with the texts and chip lists by index. The same strings are compared in redraw and save and
// written into the rule.
const char* const kTypes[] = {"percent", "fixed_amount", "fixed_price"};
const char* const kScopes[] = {"all", "category", "product"};
// Days are numbered 1 to 7 from Monday, so day 1 is at index 0 and day 7, "Dim", at index 6.
const char* const kDays[] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};

int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    // Leaves 32 px of the window free, within the limits: a 600 px window gives 568, a 1280 px one
    // gives 620, and a 300 px one still gives 320.
    return std::clamp(window - 32, 320, 620);
}

// Its result goes to the base constructor, before any member of the editor exists, so it works
// from the parent alone.
PosDialogShell::Options optionsFor(bool editing, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = editing ? QStringLiteral("Modifier la Règle Tarifaire") : QStringLiteral("Nouvelle Règle Happy Hour");
    o.iconName = QStringLiteral("schedule");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = widthFor(parent);
    o.maximumHeight = 680;
    o.showCloseButton = true;
    return o;
}

// Empty stands for the default window; anything else must read as a time of day at the till.
bool isClockTime(const QString& text)
{
    // The hour's leading zero is optional and the minutes need two digits: "9:05" and "23:59"
    // pass, "24:00" and "9:5" do not. Static, so the pattern is built once.
    static const QRegularExpression kTime(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]$"));
    return text.isEmpty() || kTime.match(text).hasMatch();
}

QWidget* chipRow(QWidget* parent, const QList<QPushButton*>& chips)
{
    auto* holder = new QWidget(parent);
    auto* flow = new ComboBuilderFlowLayout(holder, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* chip : chips) {
        // The chips were created under another widget; they move to the holder so that the row is
        // one widget to place in a column.
        chip->setParent(holder);
        flow->addWidget(chip);
    }
    return holder;
}

// Puts the caption and its box in one widget, so that redraw shows or hides both with a single
// call.
QWidget* choiceBlock(const QString& caption, QComboBox* choice, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* label = FormLook::caption(caption, block);
    label->setBuddy(choice);
    choice->setParent(block);
    choice->setMinimumHeight(46);
    column->addWidget(label);
    column->addWidget(choice);
    return block;
}

} // namespace

PricingRuleEditor::PricingRuleEditor(const std::optional<PricingRule>& existing, const QList<Product>& products, const QStringList& categories,
                                     QWidget* parent)
    : PosDialogShell(optionsFor(existing.has_value(), parent), parent)
    , _existing(existing)
    , _products(products)
    , _categories(categories)
{
    setObjectName(QStringLiteral("pricingRuleEditor"));
    setModal(true);
    const SettingsProvider* s = settings(parent ? parent : this);
    _currency = s ? s->currencySymbol() : QStringLiteral("DH");
    if (existing) {
        _discountType = existing->discountType;
        _targetScope = existing->targetScope;
        _isActive = existing->isActive;
        // A set, so a day stored twice counts once. A rule stored without days opens with no day
        // checked, and save then writes all seven.
        for (int day : existing->weekdays)
            _selectedDays.insert(day);
    } else {
        _selectedDays = {1, 2, 3, 4, 5, 6, 7};
    }
    // The stored target wins even when it is no longer offered; otherwise the first one offered is
    // taken, or none from an empty list. This is done whatever the scope, so that switching to
    // "Catégorie" or "Article" later starts from a choice already made.
    _category = existing && existing->targetCategory ? existing->targetCategory
                                                     : (categories.isEmpty() ? std::nullopt : std::optional<QString>(categories.first()));
    _productId = existing && existing->targetProductId ? existing->targetProductId
                                                       : (products.isEmpty() ? std::nullopt : std::optional<qint64>(products.first().id));

    const int width = widthFor(parent);
    // Has to exist before buildBody, which reaches it through attachKeyboard.
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 0, 0});
    setBody(buildBody(existing));
    _footer = ManagementForm::saveFooter(this, QStringLiteral("pricingRuleEditor"), QStringLiteral("Enregistrer la règle"));
    connect(_footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &PricingRuleEditor::save);
    // `finished` comes on accepting as well as on rejecting, so the keyboard lets go of the fields
    // either way.
    connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater(fields()); });
    // Gives the chips, the caption and the target blocks their first state; they have none of the
    // rule's values until this call.
    redraw();
    _name->setFocus();
}

PricingRuleEditor::~PricingRuleEditor() = default;

QWidget* PricingRuleEditor::buildBody(const std::optional<PricingRule>& existing)
{
    const ManagementForm::ScrolledFields scrolled = ManagementForm::scrolledFields(this);
    QWidget* body = scrolled.body;
    QVBoxLayout* column = scrolled.column;

    _name = FormLook::textField(QStringLiteral("pricing_rule_name"), existing ? existing->name : QString(), 48, body);
    _name->setPlaceholderText(QStringLiteral("ex. Happy Hour Boissons 17h-20h"));
    column->addWidget(ManagementForm::labelled(QStringLiteral("Nom de la promotion"), _name, body));
    attachKeyboard(_name, QStringLiteral("ex. Happy Hour Boissons 17h-20h"), false);

    column->addWidget(FormLook::heading(QStringLiteral("Type de remise"), body));
    const QColor orange = AppTheme::accentOrangeOf(this);
    const QStringList typeTexts{QStringLiteral("Pourcentage %"), QStringLiteral("Montant fixe (-") + _currency + u')',
                                QStringLiteral("Prix fixe (") + _currency + u')'};
    for (int i = 0; i < 3; ++i) {
        // Kept in reading order under Arabic: the "%" of "Pourcentage %" would jump before the word.
        QPushButton* chip = FormLook::choiceChip(leftToRightText(typeTexts.at(i)), orange, body);
        const QString type = QString::fromLatin1(kTypes[i]);
        // Clicking the chip already chosen unchecks it for a moment; the redraw in setDiscountType
        // checks it again, so the choice cannot be clicked away.
        connect(chip, &QPushButton::clicked, this, [this, type] { setDiscountType(type); });
        _typeChips.append(chip);
    }
    column->addWidget(chipRow(body, _typeChips));

    _value = FormLook::textField(QStringLiteral("pricing_rule_value"),
                                 existing ? CombosHappyHourTexts::editableNumber(existing->discountValue) : QStringLiteral("20"), 48, body);
    // Limits the characters, not the form of the number. Text that yields no amount counts as 0 in
    // save and is refused there.
    _value->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), _value));
    _value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QWidget* valueBlock = ManagementForm::labelled(QString(), _value, body);
    // The block is made with an empty caption; redraw writes the text, which depends on the
    // discount type and the currency.
    _valueCaption = valueBlock->findChild<QLabel*>();
    column->addWidget(valueBlock);
    attachKeyboard(_value, QStringLiteral("Valeur de la remise"), true);

    column->addWidget(buildChoices(body));

    column->addWidget(FormLook::heading(QStringLiteral("Jours actifs"), body));
    for (int day = 1; day <= 7; ++day) {
        QPushButton* chip = FormLook::choiceChip(QString::fromLatin1(kDays[day - 1]), AppTheme::accentBlueOf(this), body);
        chip->setMinimumWidth(64);
        // `toggled` also fires when redraw checks or unchecks a chip. That is harmless, as it then
        // inserts a day already in the set or removes one already absent.
        connect(chip, &QPushButton::toggled, this, [this, day](bool on) {
            if (on)
                _selectedDays.insert(day);
            else
                _selectedDays.remove(day);
        });
        _dayChips.append(chip);
    }
    column->addWidget(chipRow(body, _dayChips));

    auto* times = new QHBoxLayout();
    times->setSpacing(12);
    _start = FormLook::textField(QStringLiteral("pricing_rule_start"), existing ? existing->startTime : QStringLiteral("17:00"), 48, body);
    _start->setPlaceholderText(QStringLiteral("17:00"));
    _end = FormLook::textField(QStringLiteral("pricing_rule_end"), existing ? existing->endTime : QStringLiteral("20:00"), 48, body);
    _end->setPlaceholderText(QStringLiteral("20:00"));
    times->addWidget(ManagementForm::labelled(QStringLiteral("Heure début (HH:mm)"), _start, body), 1);
    times->addWidget(ManagementForm::labelled(QStringLiteral("Heure fin (HH:mm)"), _end, body), 1);
    // The number pad has no ":", and a time without one runs from midnight at the till.
    attachKeyboard(_start, QStringLiteral("17:00"), false);
    attachKeyboard(_end, QStringLiteral("20:00"), false);
    column->addLayout(times);

    return ManagementForm::overErrorLine(this, scrolled, _error, QStringLiteral("pricingRuleEditorErrorBox"), QStringLiteral("pricingRuleEditorError"));
}

// Builds the category and the article block alike, whatever the scope; redraw decides which one
// shows. Each box writes its choice to a member of its own, so changing the scope back and forth
// keeps both.
QWidget* PricingRuleEditor::buildChoices(QWidget* body)
{
    auto* holder = new QWidget(body);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(FormLook::heading(QStringLiteral("Portée de la règle"), holder));
    const QStringList scopeTexts{QStringLiteral("Tout le menu"), QStringLiteral("Catégorie"), QStringLiteral("Article")};
    for (int i = 0; i < 3; ++i) {
        QPushButton* chip = FormLook::choiceChip(scopeTexts.at(i), AppTheme::accentBlueOf(this), holder);
        const QString scope = QString::fromLatin1(kScopes[i]);
        connect(chip, &QPushButton::clicked, this, [this, scope] { setTargetScope(scope); });
        _scopeChips.append(chip);
    }
    column->addWidget(chipRow(holder, _scopeChips));

    // A stored target no longer offered still shows, so that what is shown is what is saved.
    _categoryChoice = new QComboBox(holder);
    _categoryChoice->setObjectName(QStringLiteral("pricing_rule_category"));
    _categoryChoice->addItems(_categories);
    if (_category && !_categories.contains(*_category))
        _categoryChoice->addItem(*_category);
    // Index -1 leaves the box without a choice when there is no category.
    _categoryChoice->setCurrentIndex(_category ? _categoryChoice->findText(*_category) : -1);
    // `activated` answers to the user's choice only, so setting the index from code does not touch
    // _category.
    connect(_categoryChoice, &QComboBox::activated, this, [this](int index) { _category = _categoryChoice->itemText(index); });
    _categoryBlock = choiceBlock(QStringLiteral("Catégorie ciblée"), _categoryChoice, holder);
    column->addWidget(_categoryBlock);

    _productChoice = new QComboBox(holder);
    _productChoice->setObjectName(QStringLiteral("pricing_rule_product"));
    // The box takes its width from 16 characters rather than from its longest label, and the open
    // list elides what does not fit, so a long product name cannot widen the form.
    _productChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _productChoice->setMinimumContentsLength(16);
    _productChoice->view()->setTextElideMode(Qt::ElideRight);
    bool found = false;
    for (const Product& product : _products) {
        // The id travels as item data and is what the selection goes by, so two products with the
        // same label stay distinct.
        _productChoice->addItem(product.label, product.id);
        found = found || (_productId && product.id == *_productId);
    }
    // A stored product missing from the list is shown by its number, such as "Article #42", and
    // keeps its id as data, so saving without touching the box leaves the target as it was.
    if (_productId && !found)
        _productChoice->addItem(QStringLiteral("Article #") + QString::number(*_productId), *_productId);
    _productChoice->setCurrentIndex(_productId ? _productChoice->findData(*_productId) : -1);
    connect(_productChoice, &QComboBox::activated, this, [this](int index) { _productId = _productChoice->itemData(index).toLongLong(); });
    _productBlock = choiceBlock(QStringLiteral("Article ciblé"), _productChoice, holder);
    column->addWidget(_productBlock);
    return holder;
}

// Enter saves from each field passed here, with or without an on-screen keyboard; the keyboard is
// attached on a tap, and only when it has a provider.
void PricingRuleEditor::attachKeyboard(QLineEdit* field, const QString& hint, bool numeric)
{
    connect(field, &QLineEdit::returnPressed, this, &PricingRuleEditor::save);
    if (!_keyboard->provider())
        return;
    _keyboard->onTap(field, [this, field, hint, numeric] { _keyboard->attach(field, hint, numeric, [this] { save(); }, true); });
}

QList<QLineEdit*> PricingRuleEditor::fields() const
{
    // The four fields given to attachKeyboard. One added there belongs here too, or closing the
    // dialog would not release it.
    return {_name, _value, _start, _end};
}

// Only the chips and the caption follow the type; the number typed stays, so 20 turns from 20 %
// into an amount of 20.
void PricingRuleEditor::setDiscountType(const QString& type)
{
    _discountType = type;
    redraw();
}

void PricingRuleEditor::setTargetScope(const QString& scope)
{
    _targetScope = scope;
    redraw();
    // Showing or hiding a block changes the height the form needs. Before the dialog is visible
    // there is nothing to refit, as showEvent does the first fit.
    if (isVisible())
        FormLook::refitForm(this);
}

void PricingRuleEditor::redraw()
{
    for (int i = 0; i < 3; ++i) {
        _typeChips.at(i)->setChecked(_discountType == QLatin1String(kTypes[i]));
        _scopeChips.at(i)->setChecked(_targetScope == QLatin1String(kScopes[i]));
    }
    for (int day = 1; day <= 7; ++day)
        _dayChips.at(day - 1)->setChecked(_selectedDays.contains(day));
    // A type other than the two fixed ones gets the percentage caption.
    if (_discountType == QLatin1String("fixed_price"))
        _valueCaption->setText(QStringLiteral("Nouveau prix fixe (") + _currency + u')');
    else if (_discountType == QLatin1String("fixed_amount"))
        _valueCaption->setText(QStringLiteral("Montant déduit (") + _currency + u')');
    else
        _valueCaption->setText(QStringLiteral("Pourcentage de réduction (%)"));
    // The caption changes with the type, so the name read out by assistive tools is renewed with
    // it.
    _value->setAccessibleName(_valueCaption->text());
    // A box with no entries stays hidden even when its scope is chosen.
    _categoryBlock->setVisible(_targetScope == QLatin1String("category") && _categoryChoice->count() > 0);
    _productBlock->setVisible(_targetScope == QLatin1String("product") && _productChoice->count() > 0);
}

void PricingRuleEditor::save()
{
    const QString name = _name->text().trimmed();
    double value = parseTypedAmount(_value->text()).value_or(0);
    // Amounts of money are rounded before the test against 0, so 0,004 becomes 0 and is refused; a
    // percentage keeps its decimals.
    if (_discountType != QLatin1String("percent"))
        value = Rounding::cents(value);
    const QString start = _start->text().trimmed();
    const QString end = _end->text().trimmed();
    QString problem;
    // The checks follow the fields from top to bottom and the first failure is the one reported.
    // `!(value > 0)` rather than `value <= 0`, so that a NaN fails as well.
    if (name.isEmpty())
        problem = QStringLiteral("Saisissez le nom de la promotion.");
    else if (!(value > 0))
        problem = QStringLiteral("Saisissez une valeur de remise supérieure à 0 (ex. 12,5).");
    else if (!isClockTime(start))
        problem = QStringLiteral("Saisissez l'heure de début au format HH:mm (ex. 17:00).");
    else if (!isClockTime(end))
        problem = QStringLiteral("Saisissez l'heure de fin au format HH:mm (ex. 20:00).");
    ManagementForm::setError(this, _error, problem);
    if (!problem.isEmpty())
        return;

    PricingRule rule;
    // An edited rule keeps its id, and further down its priority and active state, none of which
    // the form shows; a new one gets a fresh UUID and priority 0.
    rule.id = _existing ? _existing->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    rule.name = name;
    rule.discountType = _discountType;
    rule.discountValue = value;
    rule.targetScope = _targetScope;
    // Only the target that fits the scope is saved. A category picked before switching to
    // "Article" is dropped here, and for "all" both targets are empty.
    rule.targetCategory = _targetScope == QLatin1String("category") ? _category : std::nullopt;
    rule.targetProductId = _targetScope == QLatin1String("product") ? _productId : std::nullopt;
    rule.weekdays.clear();
    // Walks 1 to 7 rather than the set, which has no order, so the days come out ascending:
    // Wednesday and Monday checked give 1, 3. No day checked means every day.
    for (int day = 1; day <= 7; ++day)
        if (_selectedDays.isEmpty() || _selectedDays.contains(day))
            rule.weekdays.append(day);
    // An empty time takes the default shown as placeholder; any other is saved as typed, so "9:05"
    // gets no leading zero.
    rule.startTime = start.isEmpty() ? QStringLiteral("17:00") : start;
    rule.endTime = end.isEmpty() ? QStringLiteral("20:00") : end;
    rule.isActive = _isActive;
    rule.priority = _existing ? _existing->priority : 0;
    // Set before accept, since ask reads it once exec has returned.
    _result = rule;
    accept();
}

std::optional<PricingRule> PricingRuleEditor::ask(const std::optional<PricingRule>& existing, const QList<Product>& products,
                                                  const QStringList& categories, QWidget* parent)
{
    // Lives on the stack for the length of exec; the result is returned by value before the editor
    // is destroyed. The parent's window is used so that size and modality refer to the whole
    // window, not to an inner widget.
    PricingRuleEditor editor(existing, products, categories, parent ? parent->window() : nullptr);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.result();
}

void PricingRuleEditor::showEvent(QShowEvent* event)
{
    // The base class handles the event first; the height is then fitted to the blocks that redraw
    // left visible.
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
