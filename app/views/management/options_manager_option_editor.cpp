/*
 * A modal form that creates or edits one option and hands it back without touching the database.
 * The caller goes through ask(), which runs the form and returns the option, or nothing if it was
 * not accepted. The constructor fills the fields from the existing option or from defaults, and
 * save() is the single way to acceptance, reached from the button, the Return key or the on-screen
 * keyboard. Storing the option in its group is left to the caller.
 */
#include "views/management/options_manager_option_editor.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/management/options_manager_rules.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/field_suffix.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    // Leaves 32 pixels of the window free, within 320 to 480. A window of 1280 gives 480, one of
    // 400 gives 368, and one of 300 gives 320, the lower bound winning over the margin.
    return std::clamp(window - 32, 320, 480);
}

// A free function because its result goes to the base class constructor, before the editor's own
// members exist.
PosDialogShell::Options optionsFor(bool editing, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = editing ? QStringLiteral("Modifier l'Option") : QStringLiteral("Nouvelle Option / Supplément");
    o.iconName = QStringLiteral("tune");
    o.accent = ProductFormFields::violetOf(parent);
    o.preferredWidth = widthFor(parent);
    o.showCloseButton = true;
    return o;
}

} // namespace

OptionsManagerOptionEditor::OptionsManagerOptionEditor(const QString& groupId, const std::optional<ProductModifier>& existing,
                                                       QWidget* parent)
    : PosDialogShell(optionsFor(existing.has_value(), parent), parent)
    , _groupId(groupId)
    , _existing(existing)
{
    setObjectName(QStringLiteral("optionEditorDialog"));
    setModal(true);
    SettingsProvider* found = settings(parent ? parent : this);
    // Without a settings provider the form still opens, with "DH" as its currency symbol.
    _symbol = found ? found->currencySymbol() : QStringLiteral("DH");

    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);

    _name = ProductFormFields::lineEdit(QStringLiteral("optionEditorName"), QStringLiteral("ex: + Double Cheddar, Saignant, SANS Oignon"), false,
                                        body);
    _name->setText(existing ? existing->name : QString());
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Libellé de l'option *"), _name, body));

    // Kept in a variable because the on-screen keyboard shows the same caption as the field.
    const QString priceCaption = QStringLiteral("Supplément prix (") + _symbol + u')';
    _price = ProductFormFields::lineEdit(QStringLiteral("optionEditorPrice"), QString(), true, body);
    _price->setText(OptionsManagerRules::priceFieldText(existing ? existing->price_delta : 0));
    // This is only a hint for input methods and does not filter what is typed; save() passes the
    // text through readPrice().
    _price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLabel* suffix = FieldSuffix::attach(_price, _symbol, 12);
    suffix->setObjectName(QStringLiteral("optionEditorPriceSuffix"));
    suffix->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(ProductFormFields::labelled(priceCaption, _price, body));

    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    _maxQty = ProductFormFields::comboBox(QStringLiteral("optionEditorMaxQty"), body);
    for (int n = 1; n <= 10; ++n)
        _maxQty->addItem(QString::number(n), n);
    // The entries 1 to 10 sit at indexes 0 to 9, hence the - 1: a maximum of 3 selects index 2.
    // The clamped value has to stay within 1 to 10 for the index to exist. A new option starts at
    // 1.
    _maxQty->setCurrentIndex(OptionsManagerRules::clampMaxQty(existing ? existing->max_qty : 1) - 1);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Qté Max"), _maxQty, body), 1);
    // The switch draws no text: its caption stands beside it, on the combo's line.
    auto* preset = new QWidget(body);
    preset->setMinimumHeight(44);
    auto* presetRow = new QHBoxLayout(preset);
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(10);
    auto* presetCaption = new QLabel(QStringLiteral("Présélectionné par défaut"), preset);
    presetCaption->setWordWrap(true);
    presetCaption->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(colourText(AppTheme::textOf(this))));
    presetRow->addWidget(presetCaption, 1);
    _default = new ToggleSwitch(preset);
    _default->setObjectName(QStringLiteral("optionEditorDefault"));
    _default->setAccessibleName(presetCaption->text());
    // A new option starts unselected; existing is tested first because it may be empty.
    _default->setChecked(existing && existing->is_default);
    presetRow->addWidget(_default);
    row->addWidget(preset, 1, Qt::AlignBottom);
    column->addLayout(row);

    _error = ManagementForm::errorLine(body, QStringLiteral("optionEditorErrorBox"), QStringLiteral("optionEditorError"), true);
    column->addWidget(_error.box);
    column->addStretch(1);
    scroll->setWidget(body);
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("optionEditor"), QStringLiteral("Enregistrer"));
    // Cancelling rejects the dialog, which makes ask() return nothing.
    connect(_footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &OptionsManagerOptionEditor::save);
    connect(_name, &QLineEdit::returnPressed, this, &OptionsManagerOptionEditor::save);
    connect(_price, &QLineEdit::returnPressed, this, &OptionsManagerOptionEditor::save);
    // The name is the one field save() can refuse, so editing it takes the message down.
    connect(_name, &QLineEdit::textEdited, this, [this] { ManagementForm::setError(this, _error, QString()); });

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 640), 600, 0});
    // The on-screen keyboard is tied to the fields only when it has a provider; without one they
    // remain ordinary line edits.
    if (_keyboard->provider()) {
        _keyboard->onTap(_name, [this] { _keyboard->attach(_name, QStringLiteral("Libellé de l'option"), false, [this] { save(); }, true); });
        // priceCaption is captured by value since the handler runs long after the constructor's
        // local variable is gone. The keyboard's callback calls save(), so validating there
        // follows the same path as the button.
        _keyboard->onTap(_price, [this, priceCaption] { _keyboard->attach(_price, priceCaption, true, [this] { save(); }, true); });
    }
    // Whatever way it closes, the keyboard lets go of both fields.
    connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater({_name, _price}); });
    _name->setFocus();
}

OptionsManagerOptionEditor::~OptionsManagerOptionEditor() = default;

QString OptionsManagerOptionEditor::errorText() const
{
    return ManagementForm::errorText(_error);
}

// Checks the name, builds the option from the fields and closes the form. When the name is refused
// the form stays open with its other fields untouched.
void OptionsManagerOptionEditor::save()
{
    // Trimmed before the test, so a name made only of spaces is refused as empty.
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        ManagementForm::setError(this, _error, QStringLiteral("Veuillez saisir le libellé de l'option."));
        _name->setFocus();
        return;
    }
    ProductModifier option;
    // An edited option keeps its id so the caller can find the entry to replace in the group; only
    // a new one receives a fresh id.
    option.id = _existing ? _existing->id : OptionsManagerRules::newOptionId();
    option.group_id = _groupId;
    option.name = name;
    option.price_delta = OptionsManagerRules::readPrice(_price->text());
    option.is_default = _default->isChecked();
    // Reads the number attached to the entry rather than parsing its label.
    option.max_qty = _maxQty->currentData().toInt();
    // Has to be set before accept(), which ends the exec() in ask(), where the result is then
    // collected.
    _result = option;
    accept();
}

// Blocks until the form closes. An empty existing option asks for a new one, and an empty return
// means that nothing should be saved.
std::optional<ProductModifier> OptionsManagerOptionEditor::ask(QWidget* parent, const QString& groupId,
                                                               const std::optional<ProductModifier>& existing)
{
    OptionsManagerOptionEditor editor(groupId, existing, parent ? parent->window() : nullptr);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.result();
}

void OptionsManagerOptionEditor::showEvent(QShowEvent* event)
{
    // The base class handles the event first; the height is then fitted at showing time, once the
    // constructor has built the whole form.
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
