/*
 * Builds the form for the operator held in SettingsUsersEditor and passes what is typed or pressed
 * back to it. Values are read from the editor during construction, and the form keeps no copy
 * apart from its widgets. Typing reaches the setters without a redraw, while only the PIN block
 * refreshes itself in place. Nothing here listens to changed(): values replaced by an action, such
 * as a role template, show once a form is built again from the editor.
 */
#include "views/settings/settings_users_form.h"

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/auth_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_users_editor.h"
#include "views/settings/settings_users_permissions.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

// Administrator is tested first, so an account that answers yes to both tests gets the
// administrator's red. Other roles share the green.
QColor roleColour(const PosUser& user, const QWidget* context)
{
    return user.isAdmin() ? AppTheme::accentRedOf(context) : user.isManager() ? AppTheme::accentBlueOf(context) : AppTheme::primaryGreenOf(context);
}

QLabel* badgeLabel(const PosUser& user, QWidget* parent)
{
    // One colour serves twice, full for the text and at 0.16 opacity behind it, so the badge stays
    // tied to the role in either theme.
    const QColor colour = roleColour(user, parent);
    auto* badge = new QLabel(user.roleBadge(), parent);
    badge->setObjectName(QStringLiteral("settingsUserBadge"));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 2px 8px; font-size: 11px; font-weight: 800;")
                             .arg(colourText(colour), colourText(withAlpha(colour, 0.16))));
    return badge;
}

// Enter in the field stores the operator only: the window's default button must not save
// every setting too.
class SubmitKey : public QObject {
public:
    // Parented to the field, so callers need not keep the pointer: the filter lives exactly as
    // long as the field it watches.
    SubmitKey(QLineEdit* field, std::function<void()> action)
        : QObject(field)
        , _action(std::move(action))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Return is the main key, Enter the one on the numeric pad; both must submit.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        _action();
        // Consuming the key stops it before the line edit and the dialog see it. Other keys get
        // false and reach the field as usual.
        return true;
    }

private:
    std::function<void()> _action;
};

} // namespace

// Rows are added top to bottom in display order. The dialog and the editor are held by reference
// and must outlive the form.
SettingsUsersForm::SettingsUsersForm(QuillonSettingsDialog& dialog, SettingsUsersEditor& editor, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
    , _editor(editor)
{
    setObjectName(QStringLiteral("settingsUsersForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildTitle());

    QWidget* identity = SettingsRows::responsiveRow(580, this);
    SettingsRows::TextFieldOptions nameOptions;
    nameOptions.fieldKey = QStringLiteral("settings_user_name_field");
    // Starts from the editor's text, not the stored name, so unsaved typing survives a rebuild of
    // the form.
    const SettingsRows::TextField name = SettingsRows::textField(QStringLiteral("Nom & Prénom / Identifiant :"), _editor.name(), nameOptions, identity);
    new SubmitKey(name.field, [this] { _editor.saveUser(); });
    // A caption with a buddy takes a single "&" for a shortcut mark and hides it.
    for (QLabel* caption : name.row->findChildren<QLabel*>())
        if (caption->buddy() == name.field)
            caption->setText(literalAmpersands(caption->text()));
    // textEdited fires for the user's input and not for setText, so filling the field from code
    // does not echo back into the editor.
    connect(name.field, &QLineEdit::textEdited, this, [this](const QString& t) { _editor.setName(t); });
    identity->layout()->addWidget(name.row);
    QWidget* pinBlock = buildPinBlock(identity);
    identity->layout()->addWidget(pinBlock);
    // The PIN block can grow by a status line; without top alignment the name field beside it
    // would shift when that line appears.
    for (int i = 0; i < identity->layout()->count(); ++i)
        identity->layout()->itemAt(i)->setAlignment(Qt::AlignTop);
    column->addWidget(identity);

    QWidget* contact = SettingsRows::responsiveRow(520, this);
    SettingsRows::TextFieldOptions emailOptions;
    emailOptions.fieldKey = QStringLiteral("settings_user_email_field");
    const SettingsRows::TextField email = SettingsRows::textField(QStringLiteral("Email :"), _editor.email(), emailOptions, contact);
    connect(email.field, &QLineEdit::textEdited, this, [this](const QString& t) { _editor.setEmail(t); });
    contact->layout()->addWidget(email.row);
    const QString role = _editor.role();
    // A role outside these three is shown as cashier, since the box has no entry for it. The
    // editor keeps the original role until another is chosen here.
    const bool known = role == u"admin" || role == u"manager" || role == u"cashier";
    // Choosing an entry applies that role's whole template, so permissions switched by hand are
    // replaced along with the role.
    const SettingsRows::DropdownRow roles = SettingsRows::dropdownRow(
        { QStringLiteral("admin"), QStringLiteral("manager"), QStringLiteral("cashier") }, QStringLiteral("Rôle :"),
        known ? role : QStringLiteral("cashier"), [this](const QString& chosen) { _editor.applyRoleTemplate(chosen); }, contact,
        { { QStringLiteral("admin"), QStringLiteral("Administrateur") }, { QStringLiteral("manager"), QStringLiteral("Responsable") },
          { QStringLiteral("cashier"), QStringLiteral("Caissier") } });
    roles.box->setObjectName(QStringLiteral("settingsUserRoleBox"));
    contact->layout()->addWidget(roles.row);
    column->addWidget(contact);

    column->addWidget(SettingsRows::switchRow(QStringLiteral("Compte actif (autorisé à se connecter au POS)"), _editor.isActive(),
                                              [this](bool on) { _editor.setActive(on); }, this, std::nullopt, QStringLiteral("settingsUserActiveRow"))
                          .row);
    column->addWidget(buildTemplates());

    // The switches follow the section table, so a flag added there appears here without further
    // code, provided its name is a key of the permission map.
    for (const SettingsUsersPermissions::Section& section : SettingsUsersPermissions::sections()) {
        column->addWidget(SettingsRows::sectionHeader(section.title, this));
        for (const SettingsUsersPermissions::Flag& flag : section.flags) {
            const QString key = flag.name;
            // The key is captured by copy because the loop's flag is gone when the switch is used.
            // The result of setPermission is not needed: a refusal emits changed(), from which the
            // views restore the switch.
            const SettingsRows::SwitchRow row = SettingsRows::switchRow(
                flag.label, _editor.permission(key), [this, key](bool on) { _editor.setPermission(key, on); }, this, std::nullopt,
                QStringLiteral("settingsPermission_") + key);
            column->addWidget(row.row);
        }
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* save = new QPushButton(QStringLiteral("Enregistrer l'utilisateur"), this);
    save->setObjectName(QStringLiteral("settingsUserSave"));
    // Buttons inside a dialog are auto-default unless told otherwise, and Enter elsewhere in the
    // window could then press this one.
    save->setAutoDefault(false);
    save->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 20));
    styleButton(save, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    // The lambda drops the bool carried by clicked, which would otherwise land in the silent
    // parameter of saveUser.
    connect(save, &QPushButton::clicked, this, [this] { _editor.saveUser(); });
    buttons->addWidget(save, 1);
    // Deletion needs a loaded operator, so the button is absent while one is being created or none
    // is selected.
    if (_editor.selected() && !_editor.isCreating()) {
        auto* remove = new QPushButton(QStringLiteral("Supprimer"), this);
        remove->setObjectName(QStringLiteral("settingsUserDelete"));
        remove->setAutoDefault(false);
        remove->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(this), 20));
        styleButton(remove, AppTheme::surfaceOf(this), AppTheme::accentRedOf(this), 48, AppTheme::accentRedOf(this), true);
        connect(remove, &QPushButton::clicked, this, [this] { _editor.deleteUser(); });
        buttons->addWidget(remove);
    }
    column->addLayout(buttons);
}

// Shows the name as loaded or last saved, not the one being typed, so the title stays still during
// an edit.
QWidget* SettingsUsersForm::buildTitle()
{
    auto* title = new QWidget(this);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    const std::optional<PosUser> selected = _editor.selected();
    // No selection counts as creating. The code below relies on this when it dereferences selected
    // only in the other case.
    const bool creating = _editor.isCreating() || !selected;
    auto* text = new QLabel(creating ? QStringLiteral("Nouvel Utilisateur") : QStringLiteral("Édition : ") + selected->name, title);
    text->setObjectName(QStringLiteral("settingsUserEditorTitle"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    row->addWidget(text, 0);
    if (!creating)
        row->addWidget(badgeLabel(*selected, title), 0, Qt::AlignVCenter);
    // The stretch takes the spare width, keeping the badge right beside the name.
    row->addStretch(1);
    return title;
}

// Builds the PIN field, its show or hide link and the status line, then brings all three in step
// with the editor. Called once from the constructor, where it also sets the members used by the
// refresh methods.
QWidget* SettingsUsersForm::buildPinBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    SettingsRows::TextFieldOptions options;
    options.fieldKey = QStringLiteral("settings_user_pin_field");
    options.isNumeric = true;
    // The text can only be what was typed in this session, since loading an operator blanks the
    // PIN. It is put back so that a rebuild does not lose it.
    const SettingsRows::TextField pin = SettingsRows::textField(QStringLiteral("Code PIN (4 à 8 chiffres) :"), _editor.pin(), options, block);
    _pinField = pin.field;
    new SubmitKey(_pinField, [this] { _editor.saveUser(); });
    _pinField->setMaxLength(8);
    // Zero to eight digits, so an empty or half-typed PIN stays possible. The lower limit of 4 is
    // left to the save: "12" can be typed but not stored.
    _pinField->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), _pinField));
    // Blank keeps the PIN of an existing operator; for a new one saveUser asks for a PIN.
    _pinField->setPlaceholderText(QStringLiteral("Laisser vide pour conserver"));
    // Hints for on-screen keyboards: show digits, and neither remember nor suggest what is typed.
    _pinField->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The label row of the field carries the show / hide link at its end.
    if (auto* labelRow = qobject_cast<QBoxLayout*>(static_cast<QBoxLayout*>(pin.row->layout())->itemAt(0)->layout())) {
        // The link is created only if the field's row starts with a nested label layout.
        // refreshMask therefore tests the pointer, and the PIN field works without the link.
        _maskLink = new QLabel(pin.row);
        _maskLink->setObjectName(QStringLiteral("settingsUserPinMaskLink"));
        _maskLink->setCursor(Qt::PointingHandCursor);
        _maskLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The link leads nowhere; its activation is used as a button press that keyboard users can
        // reach too.
        connect(_maskLink, &QLabel::linkActivated, this, [this] {
            _editor.togglePinMasked();
            refreshMask();
        });
        labelRow->addWidget(_maskLink);
    }
    connect(_pinField, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The editor must receive the text first, because the status below is computed from the
        // editor's PIN and not from the field.
        _editor.setPin(t);
        refreshPinStatus();
    });
    column->addWidget(pin.row);
    _pinStatus = new QLabel(block);
    _pinStatus->setObjectName(QStringLiteral("settingsUserPinStatus"));
    _pinStatus->setWordWrap(true);
    column->addWidget(_pinStatus);
    // Both refreshes come last, as they write to the field and the status label made above.
    refreshMask();
    refreshPinStatus();
    return block;
}

// The link names what a press will do, not the present state: a masked PIN offers "Afficher", a
// visible one "Masquer".
void SettingsUsersForm::refreshMask()
{
    _pinField->setEchoMode(_editor.isPinMasked() ? QLineEdit::Password : QLineEdit::Normal);
    if (_maskLink)
        _maskLink->setText(QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:none; font-weight:700;\">%2</a>")
                               .arg(colourText(AppTheme::accentBlueOf(this)), _editor.isPinMasked() ? QStringLiteral("Afficher") : QStringLiteral("Masquer")));
}

// Runs on each edit of the PIN and once at construction. One status drives the label, the border
// and the leading icon, so they cannot disagree.
void SettingsUsersForm::refreshPinStatus()
{
    using Tone = SettingsUsersEditor::PinStatus::Tone;
    const SettingsUsersEditor::PinStatus status = _editor.pinStatus();
    const QColor colour = status.tone == Tone::conflict ? AppTheme::accentRedOf(this)
                        : status.tone == Tone::weak ? AppTheme::accentOrangeOf(this)
                                                    : AppTheme::primaryGreenOf(this);
    // A blank PIN has nothing to report, so the label is hidden instead of leaving an empty line.
    _pinStatus->setVisible(status.tone != Tone::none);
    _pinStatus->setText(status.text);
    // Publishes the tone as a number in enum order: none 0, conflict 1, weak 2, valid 3.
    // Reordering the enum changes what readers of the property see.
    _pinStatus->setProperty("tone", int(status.tone));
    _pinStatus->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(colourText(colour)));
    // The border has no orange: a weak PIN gets orange text but the same red border as a conflict,
    // since both are refused on save.
    const QColor border = status.tone == Tone::none ? AppTheme::borderStrongOf(this) : status.tone == Tone::valid ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this);
    // The placeholders are numbered, not in order of appearance: %3 is the border colour and %4
    // its width, 1 px while blank and 2 px once judged. A judged field keeps its colour on focus;
    // a blank one turns blue.
    _pinField->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: %4px solid %3; border-radius: 10px; padding: 0 12px; font-size: 14px; }"
                                            "QLineEdit:focus { border: 2px solid %5; }")
                                 .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::textOf(this)), colourText(border),
                                      status.tone == Tone::none ? QStringLiteral("1") : QStringLiteral("2"),
                                      colourText(status.tone == Tone::none ? AppTheme::accentBlueOf(this) : border)));
    const bool failing = status.tone == Tone::conflict || status.tone == Tone::weak;
    // Works on its own list because removing an action changes the field's. Without the removal,
    // each keystroke would add one more icon to the field.
    const QList<QAction*> actions = _pinField->actions();
    for (QAction* a : actions)
        _pinField->removeAction(a);
    _pinField->addAction(glyphIcon(failing ? QStringLiteral("error") : QStringLiteral("lock"), failing ? AppTheme::accentRedOf(this) : AppTheme::textMutedOf(this), 18),
                         QLineEdit::LeadingPosition);
}

// Offers the same three role templates as the dropdown, one press each, with the current role
// filled in.
QWidget* SettingsUsersForm::buildTemplates()
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("settingsUserTemplates"));
    // The selector must match the object name set above. It limits the border to this box; a bare
    // rule would be inherited by the widgets inside.
    box->setStyleSheet(QStringLiteral("#settingsUserTemplates { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(12, 8, 12, 8);
    QWidget* row = SettingsRows::responsiveRow(460, box, 8);
    auto* caption = new QLabel(QStringLiteral("Gabarits rapides : "), row);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; border: none; background: transparent;").arg(colourText(AppTheme::textMutedOf(this))));
    row->layout()->addWidget(caption);
    struct Template {
        const char* label;
        const char* role;
        QColor colour;
    };
    const Template templates[] = {
        { "Caissier", "cashier", AppTheme::primaryGreenOf(this) },
        { "Responsable", "manager", AppTheme::accentBlueOf(this) },
        { "Admin", "admin", AppTheme::accentRedOf(this) },
    };
    for (const Template& t : templates) {
        const QString role = QString::fromLatin1(t.role);
        // Compares the role alone, so a button stays marked even after single permissions were
        // changed by hand.
        const bool current = _editor.role() == role;
        auto* button = new QPushButton(QString::fromUtf8(t.label), row);
        button->setObjectName(QStringLiteral("settingsUserTemplate_") + role);
        button->setAutoDefault(false);
        button->setCheckable(true);
        button->setChecked(current);
        button->setIcon(glyphIcon(QStringLiteral("shield"), current ? Qt::white : t.colour, 18));
        styleButton(button, current ? t.colour : AppTheme::surfaceOf(this), current ? QColor(Qt::white) : t.colour, 44, t.colour);
        // Pressing the button of the current role is useful too: it puts that role's permissions
        // back to the template. The role is captured by copy because the table is local to this
        // method.
        connect(button, &QPushButton::clicked, this, [this, role] { _editor.applyRoleTemplate(role); });
        row->layout()->addWidget(button);
    }
    outer->addWidget(row);
    return box;
}
