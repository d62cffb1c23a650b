/*
 * Shows a modal form for one option group and hands back the validated group, storing nothing
 * itself. ask() runs the dialog and reads the outcome. The constructor copies an existing group
 * into _limits and _options, or starts a new id, and from then on those two members are the truth
 * and the widgets only mirror them. Changes to the limits or to the list update that state first,
 * then call redraw(), which rewrites the switch, the two lists and the option rows. save() checks
 * the name and the options and fills _result before accepting, so a dialog closed otherwise yields
 * nothing.
 */
#include "views/management/quick_article_modifier_group_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;
using namespace ProductFormFields;
using namespace QuickArticleModifierGroupRules;

namespace {

// A free function because its value goes to the base class constructor, before any member of the
// dialog exists.
PosDialogShell::Options shellOptions(bool editing, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = editing ? QStringLiteral("Modifier les options de cet article") : QStringLiteral("Options dédiées à cet article");
    o.iconName = QStringLiteral("tune");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 540;
    // The height cap leaves 32 pixels of the usable screen but never falls under 340: 768 gives
    // 736, 360 gives 340. With no parent there is no screen to ask, and the cap keeps the shell's
    // default.
    if (const QScreen* screen = parent ? parent->screen() : nullptr)
        o.maximumHeight = std::max(screen->availableGeometry().height() - 32, 340);
    return o;
}

QPushButton* iconButton(const QString& icon, const QString& tooltip, const QColor& colour, QWidget* parent)
{
    auto* b = new QPushButton(iconText(icon), parent);
    b->setToolTip(tooltip);
    b->setFont(iconFont(20));
    b->setFixedSize(44, 44);
    // QDialog presses an auto-default button on Enter. Left on, Enter in a text field could click
    // "add" or "close" on top of the field's own returnPressed.
    b->setAutoDefault(false);
    styleButton(b, withAlpha(colour, 0.10), colour, 44, withAlpha(colour, 0.35));
    return b;
}

} // namespace

// The order matters: the keyboard must exist before buildBody() attaches fields to it, and the
// fields must exist before an existing group is written into them. redraw() comes last, once the
// limits and options are loaded.
QuickArticleModifierGroupDialog::QuickArticleModifierGroupDialog(const std::optional<ModifierGroup>& existing, QWidget* parent)
    : PosDialogShell(shellOptions(existing.has_value(), parent), parent)
{
    setObjectName(QStringLiteral("quickArticleModifierGroupDialog"));
    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{540, 680, 600, 0});
    setBody(buildBody());
    setFooter(buildFooter());
    if (existing) {
        _groupId = existing->id;
        _name->setText(existing->name);
        // The fields are assigned directly, not through the setters, so loading one value does not
        // shift another as a change in the form would.
        _limits.required = existing->is_required;
        _limits.minimum = int(existing->min_selections);
        // Held to the 1..20 the list offers, and clamped while still 64-bit so that the cast to
        // int cannot wrap: 0 loads as 1, 50 as 20.
        _limits.maximum = int(std::clamp<qint64>(existing->max_selections, 1, 20));
        _options = existing->modifiers;
    } else {
        // Chosen once, when the dialog opens, since each option added later carries it as its
        // group_id. An edited group keeps its own id for the same reason.
        _groupId = newGroupId();
    }
    redraw();
    _name->setFocus();
}

// Blocks until the dialog closes. The return code of exec() is not needed: _result is filled in
// save() alone, so cancelling gives an empty optional.
std::optional<ModifierGroup> QuickArticleModifierGroupDialog::ask(QWidget* context, const std::optional<ModifierGroup>& existing)
{
    // exec() runs a nested event loop in which the parent window may be destroyed and take the
    // dialog with it. The QPointer then reads null, which avoids both a dangling read and a second
    // delete.
    QPointer<QuickArticleModifierGroupDialog> dialog = new QuickArticleModifierGroupDialog(existing, context ? context->window() : nullptr);
    dialog->exec();
    if (!dialog)
        return std::nullopt;
    // The class's own result(), which hides the integer one of QDialog. The group is copied out
    // before the dialog is deleted.
    const std::optional<ModifierGroup> result = dialog->result();
    delete dialog.data();
    return result;
}

// Falls back to "DH" when no RootHolders is found from this widget, so the captions still name a
// currency.
QString QuickArticleModifierGroupDialog::symbol() const
{
    const RootHolders* h = RootHolders::of(this);
    return h ? h->settings().currencySymbol() : QStringLiteral("DH");
}

// Creates the widgets with their connections but leaves the limits, the price caption and the
// option rows for redraw() to fill.
QWidget* QuickArticleModifierGroupDialog::buildBody()
{
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);

    _name = lineEdit(QStringLiteral("quick_article_mod_group_name"), QStringLiteral("ex: Taille, Suppléments Tacos, Parfum..."), false, body);
    // textEdited fires for typing, not for setText(), so filling in an existing name does not
    // count as an edit. Typing removes the message of a refused save.
    connect(_name, &QLineEdit::textEdited, this, [this] {
        if (!_error->isHidden())
            setError(QString());
    });
    attachOnTap(_keyboard, _name, QStringLiteral("Nom du groupe (ex: Taille, Garniture...)"), false);
    column->addWidget(labelled(QStringLiteral("Nom du groupe *"), _name, body));

    auto* switchRow = new QHBoxLayout();
    _required = new ToggleSwitch(body);
    _required->setObjectName(QStringLiteral("quick_article_mod_required"));
    // toggled fires for changes made by code as well, which is why redraw() blocks the switch's
    // signals while setting it.
    connect(_required, &QCheckBox::toggled, this, &QuickArticleModifierGroupDialog::setRequired);
    QLabel* switchLabel = caption(QStringLiteral("Sélection obligatoire avant ajout au panier"), body);
    switchLabel->setWordWrap(true);
    switchRow->addWidget(switchLabel, 1);
    switchRow->addWidget(_required);
    column->addLayout(switchRow);

    auto* limits = new QHBoxLayout();
    limits->setSpacing(12);
    _min = comboBox(QStringLiteral("quick_article_mod_min"), body);
    // Index and number agree here, 0 to 10. The maximum list starts at 1, so its index is one less
    // than its number; redraw() counts on both.
    for (int n = 0; n <= 10; ++n)
        _min->addItem(QString::number(n), n);
    _max = comboBox(QStringLiteral("quick_article_mod_max"), body);
    for (int n = 1; n <= 20; ++n)
        _max->addItem(QString::number(n), n);
    // activated fires only when the user picks an entry, not on setCurrentIndex(), so redraw() can
    // move the lists without coming back into the setters.
    connect(_min, &QComboBox::activated, this, [this](int index) { setMinimum(_min->itemData(index).toInt()); });
    connect(_max, &QComboBox::activated, this, [this](int index) { setMaximum(_max->itemData(index).toInt()); });
    limits->addWidget(labelled(QStringLiteral("Min."), _min, body), 1);
    limits->addWidget(labelled(QStringLiteral("Max."), _max, body), 1);
    column->addLayout(limits);

    column->addWidget(caption(QStringLiteral("Choix / Options disponibles"), body));
    auto* entry = new QHBoxLayout();
    entry->setSpacing(8);
    _optionName = lineEdit(QStringLiteral("quick_article_mod_opt_name"), QStringLiteral("Option (ex: XL, + Fromage)"), false, body);
    attachOnTap(_keyboard, _optionName, QStringLiteral("Nom de l'option"), false);
    _price = lineEdit(QStringLiteral("quick_article_mod_opt_price"), QString(), true, body);
    _price->setText(QStringLiteral("0.00"));
    _price->setMaximumWidth(120);
    attachOnTap(_keyboard, _price, QStringLiteral("Supplément (") + symbol() + QLatin1Char(')'), true);
    entry->addWidget(_optionName, 1, Qt::AlignBottom);
    // The caption starts empty and its label is kept in _priceCaption, because redraw() writes it
    // with the currency.
    QWidget* priceBox = labelled(QString(), _price, body, &_priceCaption);
    entry->addWidget(priceBox, 0, Qt::AlignBottom);
    QPushButton* add = iconButton(QStringLiteral("add"), QStringLiteral("Ajouter"), AppTheme::primaryGreenOf(this), body);
    add->setObjectName(QStringLiteral("quick_article_mod_opt_add"));
    connect(add, &QPushButton::clicked, this, &QuickArticleModifierGroupDialog::addCurrentOption);
    entry->addWidget(add, 0, Qt::AlignBottom);
    // Enter in either field adds the option, so several can be entered in a row without touching
    // the button.
    connect(_optionName, &QLineEdit::returnPressed, this, &QuickArticleModifierGroupDialog::addCurrentOption);
    connect(_price, &QLineEdit::returnPressed, this, &QuickArticleModifierGroupDialog::addCurrentOption);
    column->addLayout(entry);

    _optionRows = new QVBoxLayout();
    _optionRows->setSpacing(6);
    column->addLayout(_optionRows);
    _error = new QLabel(body);
    _error->setObjectName(QStringLiteral("quick_article_mod_error"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::accentRedOf(this))));
    _error->hide();
    column->addWidget(_error);
    column->addStretch(1);
    scroll->setWidget(body);
    // Tall enough for the form and a few options before it scrolls, on a window that has room;
    // a wish, not a floor: with the keys up the body gives way and scrolls, the dialog staying
    // on the window with its answers above the keys.
    scroll->setPreferredHeight(std::min(body->sizeHint().height() + 120, 460));
    return scroll;
}

// Neither button is auto-default, so Enter in a field adds an option or does nothing, but does not
// close the form.
QWidget* QuickArticleModifierGroupDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("quick_article_mod_cancel_btn"));
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    auto* save = new QPushButton(QStringLiteral("Valider le groupe"), footer);
    save->setObjectName(QStringLiteral("quick_article_mod_save_btn"));
    styleButton(save, AppTheme::accentOrangeOf(this), Qt::white, 48, std::nullopt, true);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &QuickArticleModifierGroupDialog::save);
    row->addWidget(save);
    return footer;
}

QString QuickArticleModifierGroupDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, and a message set then would read as none.
    return _error->isHidden() ? QString() : _error->text();
}

// An empty text clears the message and hides the label, so that it takes no room in the column.
void QuickArticleModifierGroupDialog::setError(const QString& text)
{
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
}

// One change can move the other two values, so each of the three setters ends in a full redraw.
// With a maximum of 3, a minimum of 5 turns the switch on and shows 5 in both lists.
void QuickArticleModifierGroupDialog::setRequired(bool on)
{
    _limits.setRequired(on);
    redraw();
}

void QuickArticleModifierGroupDialog::setMinimum(int n)
{
    _limits.setMinimum(n);
    redraw();
}

void QuickArticleModifierGroupDialog::setMaximum(int n)
{
    _limits.setMaximum(n);
    redraw();
}

// Does nothing on a blank name, leaving the typed price in place. Otherwise it appends the option,
// empties the entry fields for the next one and clears any message, such as the one asking for an
// option.
void QuickArticleModifierGroupDialog::addCurrentOption()
{
    const QString name = _optionName->text().trimmed();
    if (name.isEmpty())
        return;
    ProductModifier option;
    // The count is taken before the append and ends the id, so two options created within the same
    // microsecond still differ.
    option.id = newOptionId(int(_options.size()));
    option.group_id = _groupId;
    option.name = name;
    // A price that cannot be read becomes 0, and the row then shows "Inclus".
    option.price_delta = parsePrice(_price->text());
    option.is_default = false;
    option.max_qty = 1;
    _options << option;
    _optionName->clear();
    _price->setText(QStringLiteral("0.00"));
    setError(QString());
    redraw();
}

// The index is a position in _options, and an index out of range is ignored. The redraw renumbers
// the remaining rows; without it their buttons would point one place too far.
void QuickArticleModifierGroupDialog::removeOption(int index)
{
    if (index < 0 || index >= _options.size())
        return;
    _options.removeAt(index);
    redraw();
}

void QuickArticleModifierGroupDialog::save()
{
    // An option typed but not yet added is taken in first, so it is not lost and may be the one
    // that meets the check below. It joins the list even if the group's name then turns out to be
    // missing.
    if (!_optionName->text().trimmed().isEmpty())
        addCurrentOption();
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        setError(QStringLiteral("Veuillez saisir un nom pour ce groupe."));
        return;
    }
    if (_options.isEmpty()) {
        setError(QStringLiteral("Ajoutez au moins une option dans ce groupe."));
        return;
    }
    ModifierGroup group;
    group.id = _groupId;
    group.name = name;
    group.is_required = _limits.required;
    // The saved bounds are used rather than the raw fields: a group that is not required stores 0
    // as its minimum.
    group.min_selections = _limits.savedMinimum();
    group.max_selections = _limits.savedMaximum();
    group.modifiers = _options;
    // Set before accept(), because ask() reads it as soon as exec() returns.
    _result = group;
    accept();
}

// Rewrites the widgets from _limits and _options, rebuilding all option rows. The name and entry
// fields are left alone, so text being typed survives.
void QuickArticleModifierGroupDialog::redraw()
{
    {
        // Without the blocker, setChecked() would emit toggled, enter setRequired() and run a
        // second redraw inside this one. The inner scope ends the block so that the user's next
        // click is heard.
        const QSignalBlocker block(_required);
        _required->setChecked(_limits.required);
    }
    _min->setCurrentIndex(std::clamp(_limits.minimum, 0, 10));
    // The list starts at 1, so a maximum of 3 sits at index 2.
    _max->setCurrentIndex(std::clamp(_limits.maximum, 1, 20) - 1);
    const QString currency = symbol();
    _priceCaption->setText(QStringLiteral("+ Prix (") + currency + QLatin1Char(')'));

    // takeAt() hands the layout item over, so it is deleted here; that does not delete the widget
    // it holds, which is dealt with separately.
    while (QLayoutItem* item = _optionRows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once (a lookup must not find it), deleted once its own click is over.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    QWidget* host = _optionRows->parentWidget();
    if (_options.isEmpty()) {
        auto* hint = new QLabel(QStringLiteral("Ajoutez les options ci-dessus (ex: Taille M +0 ") + currency + QStringLiteral(", Taille XL +10 ") + currency
                                    + QStringLiteral(")."),
                                host);
        hint->setObjectName(QStringLiteral("quick_article_mod_empty"));
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("color: %1; font-style: italic;").arg(colourText(AppTheme::textMutedOf(this))));
        _optionRows->addWidget(hint);
        return;
    }
    for (int i = 0; i < _options.size(); ++i) {
        const ProductModifier& option = _options.at(i);
        QFrame* row = card(QStringLiteral("quickArticleOption_%1").arg(i), host);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 4, 4, 4);
        auto* name = new QLabel(option.name, row);
        name->setObjectName(QStringLiteral("quick_article_mod_opt_row_name"));
        // The name's own width is ignored and it takes what the row has left, so a long name
        // cannot widen the dialog or push the price and button out.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(colourText(AppTheme::textOf(this))));
        line->addWidget(name, 1);
        const bool paid = option.price_delta > 0;
        auto* price = new QLabel(paid ? QStringLiteral("+") + AppTheme::formatCurrency(option.price_delta) : QStringLiteral("Inclus"), row);
        price->setObjectName(QStringLiteral("quick_article_mod_opt_row_price"));
        price->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                                 .arg(colourText(paid ? AppTheme::primaryGreenOf(this) : AppTheme::textMutedOf(this))));
        line->addWidget(price);
        QPushButton* remove = iconButton(QStringLiteral("close"), QStringLiteral("Retirer"), AppTheme::accentRedOf(this), row);
        remove->setObjectName(QStringLiteral("quick_article_mod_opt_remove"));
        // The position is captured by value and holds until the next redraw, which replaces the
        // row along with its button.
        connect(remove, &QPushButton::clicked, this, [this, i] { removeOption(i); });
        line->addWidget(remove);
        _optionRows->addWidget(row);
    }
}

// QDialog sends both accept() and reject() through done(), so the keyboard lets go of the three
// fields whichever way the form closes.
void QuickArticleModifierGroupDialog::done(int result)
{
    _keyboard->releaseLater({_name, _optionName, _price});
    PosDialogShell::done(result);
}
