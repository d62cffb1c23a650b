/*
 * Holds the values being typed for one operator and turns them into a stored account. Selecting or
 * creating an operator fills the fields, the setters and templates alter them, and saveUser checks
 * them, compares the loaded row with the stored one, hands a record to AuthProvider and selects
 * the result again. _selected is the row as loaded and the baseline for spotting edits, while the
 * typed fields stand apart from it. Actions end in changed() so that the views redraw. Storing,
 * deleting and modal questions can outlast the window that owns this object, so a QPointer is
 * tested after them before members are used.
 */
#include "views/settings/settings_users_editor.h"

#include <QPointer>
#include <QTimer>

#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_users_permissions.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The same spelling is a key of _permissions and the argument of hasPermission; if the two drifted
// apart, the guard in setPermission would no longer match the switch it protects.
const QString kManageUsers = QStringLiteral("manageUsers");

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Checks the form of a PIN: 4 to 8 characters, each from 0 to 9. "0420" passes, "042" and "04a0"
// do not. The range is compared directly because QChar::isDigit also accepts digits of other
// scripts.
bool isDecimalPin(const QString& pin)
{
    if (pin.size() < 4 || pin.size() > 8)
        return false;
    return std::all_of(pin.cbegin(), pin.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// What another station may have changed of a row since it was loaded here.
bool sameStoredAccount(const PosUser& a, const PosUser& b)
{
    // A missing email equals an empty one, so that difference alone is no conflict. The hash is
    // compared because a PIN changed on another station must count as a change. Badge, avatar and
    // the forced PIN change are left out: they may differ without stopping a save.
    return a.name == b.name && a.email.value_or(QString()) == b.email.value_or(QString()) && a.role == b.role && a.isActive == b.isActive
           && a.permissions == b.permissions && a.pinHash == b.pinHash;
}

} // namespace

// Being a child of the dialog, the editor is destroyed with it. The dialog's working copy must
// already be usable here, since the template reads it; the permissions then agree with the default
// role, "cashier".
SettingsUsersEditor::SettingsUsersEditor(QuillonSettingsDialog& dialog)
    : QObject(&dialog)
    , _dialog(dialog)
{
    _permissions = currentStoreCashierTemplate().toMap();
}

AuthProvider* SettingsUsersEditor::auth() const
{
    return AuthProvider::of(&_dialog);
}

// Without an AuthProvider the list is empty, which selectInitialUser treats as nothing to select.
QList<PosUser> SettingsUsersEditor::users() const
{
    const AuthProvider* a = auth();
    return a ? a->users() : QList<PosUser>();
}

// Raises a notice over the window, whereas refuse writes into the window's own message area; both
// play the error sound first.
void SettingsUsersEditor::warn(const QString& text)
{
    playError(&_dialog);
    showNotice(&_dialog, text, NoticeTone::warning, 4000);
}

void SettingsUsersEditor::refuse(const QString& text, int ms)
{
    playError(&_dialog);
    _dialog.showMessage(text, true, ms);
}

void SettingsUsersEditor::togglePinMasked()
{
    _pinMasked = !_pinMasked;
    emit changed();
}

// Reads the working copy rather than the saved settings, so a PIN rule just switched in the
// security tab already shapes the template. A rule that demands the manager's PIN takes the
// matching right from the cashier.
PosPermissions SettingsUsersEditor::currentStoreCashierTemplate() const
{
    const SettingsWorkingCopy& d = _dialog.draft();
    SettingsUsersPermissions::CashierRules rules;
    rules.voidOrder = d.managerPinRequiredOnVoidOrder;
    rules.voidItem = d.managerPinRequiredOnVoidItem;
    rules.priceChange = d.managerPinRequiredOnPriceChange;
    rules.refund = d.managerPinRequiredOnRefund;
    rules.openDrawer = d.managerPinRequiredOnOpenDrawer;
    return SettingsUsersPermissions::storeCashierTemplate(rules);
}

// Replaces the whole permission map, so flags set by hand are lost. The rules are recovered by
// negating the cashier's rights: if the cashier may not void an order, voidOrder is false there
// and the rule becomes true.
void SettingsUsersEditor::applyRoleTemplate(const QString& role)
{
    _role = role;
    const PosPermissions cashier = currentStoreCashierTemplate();
    SettingsUsersPermissions::CashierRules rules;
    rules.voidOrder = !cashier.voidOrder;
    rules.voidItem = !cashier.voidItem;
    rules.priceChange = !cashier.changePrice;
    rules.refund = !cashier.refundOrder;
    rules.openDrawer = !cashier.openDrawerNoSale;
    _permissions = SettingsUsersPermissions::roleTemplate(role, rules);
    emit changed();
}

// Guards a single case, switching manageUsers off for an existing operator; other changes go
// straight into the map. Nothing is stored until saveUser.
bool SettingsUsersEditor::setPermission(const QString& flag, bool on)
{
    if (flag == kManageUsers && !on && _selected && !_creating) {
        const qint64 id = _selected->id;
        const QList<PosUser> all = users();
        // The operator being edited is left out and inactive holders do not count. With holders A
        // (edited, active) and B (inactive), nobody else qualifies and the change is refused.
        const bool otherHolder = std::any_of(all.cbegin(), all.cend(), [&](const PosUser& u) { return u.id != id && u.isActive && u.hasPermission(kManageUsers); });
        if (!otherHolder) {
            warn(QStringLiteral("Au moins un utilisateur actif doit conserver la permission « Gérer les comptes utilisateurs et permissions » pour éviter tout blocage."));
            // The switch on screen has already flipped, so the views must redraw from the
            // unchanged map to show it on again.
            emit changed();
            return false;
        }
        const AuthProvider* a = auth();
        if (a && a->currentUser() && a->currentUser()->id == id) {
            warn(QStringLiteral("Vous ne pouvez pas retirer votre propre permission « Gérer les comptes utilisateurs et permissions »."));
            emit changed();
            return false;
        }
    }
    // No changed() here: the switch already shows the new state and a redraw would gain nothing.
    _permissions[flag] = on;
    return true;
}

// Computed from the typed text on each call, without storing anything. A PIN that is both taken
// and weak is reported as taken, because the conflict is looked for first; a blank field gives the
// default tone, none.
SettingsUsersEditor::PinStatus SettingsUsersEditor::pinStatus() const
{
    const QString typed = _pin.trimmed();
    if (typed.isEmpty())
        return {};
    const AuthProvider* a = auth();
    // The operator's own id is skipped, so retyping the PIN already held does not conflict with
    // itself. A new operator has no id to skip.
    const std::optional<qint64> skip = _selected && !_creating ? std::optional<qint64>(_selected->id) : std::nullopt;
    if (a) {
        if (const std::optional<PosUser> other = a->findConflictingPinUserSync(typed, skip))
            return { PinStatus::Tone::conflict,
                     QStringLiteral("Ce code PIN est déjà utilisé par ") + quoted(other->name) + QStringLiteral(". Choisissez un code PIN unique.") };
    }
    if (PosUser::isWeakPin(typed))
        return { PinStatus::Tone::weak, QStringLiteral("Code PIN trop faible ou interdit (4 à 8 chiffres non triviaux requis).") };
    return { PinStatus::Tone::valid, QStringLiteral("Code PIN unique et valide") };
}

// Tells whether leaving this operator would lose something. Names and emails are compared trimmed,
// so "Marc " against "Marc" is no change. The stored PIN cannot be read back for comparison, so a
// non-empty PIN field counts as an edit. An operator still being created answers false.
bool SettingsUsersEditor::hasUnsavedUserChanges() const
{
    if (!_selected || _creating)
        return false;
    const PosUser& s = *_selected;
    return _name.trimmed() != s.name || _email.trimmed() != s.email.value_or(QString()) || !_pin.isEmpty() || _role != s.role
           || _active != s.isActive || _permissions != s.permissions.toMap();
}

// Makes the row both the baseline and the typed values, with the PIN left blank in both. It does
// not emit changed(); the caller does so once the state is complete.
void SettingsUsersEditor::load(const PosUser& user)
{
    _selected = user;
    _selected->pin.clear();
    _creating = false;
    _pin.clear();
    _name = user.name;
    _email = user.email.value_or(QString());
    _role = user.role;
    _active = user.isActive;
    _permissions = user.permissions.toMap();
}

// Leaves nothing selected and nothing being created, which is what lets selectInitialUser choose
// again later.
void SettingsUsersEditor::resetEmpty()
{
    _selected.reset();
    _creating = false;
    _name.clear();
    _email.clear();
    _pin.clear();
    _role = QStringLiteral("cashier");
    _active = true;
    _permissions = currentStoreCashierTemplate().toMap();
}

// Stores the pending edits of the operator being left, then loads the target, or empties the
// fields when there is none.
void SettingsUsersEditor::selectUserToEdit(const std::optional<PosUser>& target)
{
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    if (_selected && !_creating) {
        const QString name = _name.trimmed();
        const QString pin = _pin.trimmed();
        std::optional<PosUser> conflict;
        if (!pin.isEmpty() && auth())
            conflict = auth()->findConflictingPinUserSync(pin, _selected->id);
        // A blank PIN means "keep the stored one" and never blocks the automatic save; a typed one
        // must be neither weak nor taken.
        const bool pinAcceptable = pin.isEmpty() || (!PosUser::isWeakPin(pin) && !conflict);
        if (!name.isEmpty() && pinAcceptable && hasUnsavedUserChanges()) {
            // Silent, so no success notice appears for a save nobody asked for. This object
            // belongs to the dialog, so if the dialog went away meanwhile no member may be
            // touched.
            saveUser(true);
            if (!dialog)
                return;
        } else if (conflict && _dialog.isVisible()) {
            // The conflict is explained here because the save that would have reported it was not
            // tried.
            refuse(QStringLiteral("Modification du PIN annulée : ce code PIN est déjà utilisé par ") + quoted(conflict->name) + QStringLiteral("."));
        }
    }
    if (target)
        load(*target);
    else
        resetEmpty();
    emit changed();
}

// Clears the selection, so saveUser takes the path for new accounts and demands a PIN. The
// prefilled name already passes the empty-name test.
void SettingsUsersEditor::startCreateUser()
{
    _selected.reset();
    _creating = true;
    _name = QStringLiteral("Nouvel Opérateur");
    _email.clear();
    _pin.clear();
    _role = QStringLiteral("cashier");
    _active = true;
    _permissions = currentStoreCashierTemplate().toMap();
    emit changed();
}

// Leaves a selection or a creation in progress alone, so calling it again does not discard what is
// being typed.
void SettingsUsersEditor::selectInitialUser()
{
    if (_selected || _creating)
        return;
    const QList<PosUser> all = users();
    if (all.isEmpty())
        return;
    const AuthProvider* a = auth();
    std::optional<PosUser> target = a ? a->currentUser() : std::nullopt;
    if (target) {
        // The logged-in record as listed now, not as it was at login.
        const qint64 id = target->id;
        const auto listed = std::find_if(all.cbegin(), all.cend(), [id](const PosUser& u) { return u.id == id; });
        target = listed != all.cend() ? std::optional<PosUser>(*listed) : std::nullopt;
    }
    // Falls back to the first listed operator when nobody is logged in or the logged-in one is no
    // longer in the list.
    selectUserToEdit(target ? target : std::optional<PosUser>(all.first()));
}

// Compares the database row with the one loaded here just before a save, so that two stations
// editing the same operator do not silently overwrite each other. On true after a successful read,
// _selected is the fresh row.
bool SettingsUsersEditor::checkNotChangedElsewhere()
{
    AuthProvider* a = auth();
    if (!a || !_selected)
        return true;
    std::optional<PosUser> stored;
    try {
        // Reads the database itself instead of users(), which returns the provider's list and may
        // predate another station's change.
        for (const PosUser& u : a->database().people().getUsers())
            if (u.id == _selected->id)
                stored = u;
    } catch (const std::exception& e) {
        // A failed read is logged and does not hold up the save; _selected then stays as loaded.
        qWarning().noquote() << "[SettingsUsersEditor] could not read the operator back:" << e.what();
        return true;
    }
    if (!stored) {
        refuse(QStringLiteral("Cet utilisateur a été supprimé sur un autre poste : il n'a pas été recréé."));
        // Refreshes the list and empties the form, so the deleted operator can no longer be picked
        // or saved from here.
        a->refreshUsers();
        resetEmpty();
        emit changed();
        return false;
    }
    if (!sameStoredAccount(*stored, *_selected)) {
        // What was typed here stays; what was left as loaded takes the other station's value,
        // so that a second press stores only this operator's own edits over the new row.
        const PosUser before = *_selected;
        if (_name == before.name)
            _name = stored->name;
        if (_email == before.email.value_or(QString()))
            _email = stored->email.value_or(QString());
        if (_role == before.role)
            _role = stored->role;
        if (_active == before.isActive)
            _active = stored->isActive;
        // Merges flag by flag. Loaded refund on and still on here, stored off: it becomes off.
        // Loaded discount off, switched on here: it stays on, whatever the other station stored.
        const QVariantMap loaded = before.permissions.toMap();
        const QVariantMap now = stored->permissions.toMap();
        for (auto it = _permissions.begin(); it != _permissions.end(); ++it)
            if (it.value() == loaded.value(it.key()))
                it.value() = now.value(it.key());
        // The new row becomes the baseline, so pressing save again passes the comparison unless
        // the row changes once more.
        _selected = *stored;
        _selected->pin.clear();
        refuse(QStringLiteral("Cet utilisateur a été modifié sur un autre poste entre-temps. Vérifiez puis enregistrez à nouveau."));
        a->refreshUsers();
        emit changed();
        return false;
    }
    // The fields this form does not show (badge, avatar, forced PIN change) as stored now.
    _selected = *stored;
    _selected->pin.clear();
    return true;
}

// Checks first, writes after: name, PIN, own rights, then the stored row. False means nothing was
// stored through this call. The silent flag drops the empty-name message and the success notice;
// the other refusals still appear.
bool SettingsUsersEditor::saveUser(bool silent)
{
    AuthProvider* a = auth();
    if (!a)
        return false;
    const QString name = _name.trimmed();
    const QString pin = _pin.trimmed();
    if (name.isEmpty()) {
        if (!silent)
            refuse(QStringLiteral("Le nom de l'utilisateur ne peut pas être vide."));
        return false;
    }
    // An id below 1 marks a record that has not been stored yet.
    const bool isNew = _creating || !_selected || _selected->id < 1;
    if (isNew && pin.isEmpty()) {
        refuse(QStringLiteral("Veuillez saisir un code PIN unique (4 à 8 chiffres) pour ce nouvel utilisateur."));
        return false;
    }
    const std::optional<qint64> excluded = isNew ? std::nullopt : std::optional<qint64>(_selected->id);
    // An existing operator with a blank PIN skips these tests and keeps the stored hash. Otherwise
    // form comes first, then weakness, then uniqueness, so the message names the most basic
    // problem.
    if (isNew || !pin.isEmpty()) {
        if (!isDecimalPin(pin)) {
            refuse(QStringLiteral("Le code PIN doit comporter entre 4 et 8 chiffres."));
            return false;
        }
        if (PosUser::isWeakPin(pin)) {
            refuse(QStringLiteral("Code PIN trop faible ou interdit. Choisissez 4 à 8 chiffres non triviaux (hors 1234, 5678, 0000, 1111 ou chiffres répétés)."));
            return false;
        }
        if (const std::optional<PosUser> other = a->findConflictingPinUser(pin, excluded)) {
            refuse(QStringLiteral("Code PIN refusé : ce code PIN est déjà utilisé par ") + quoted(other->name)
                   + QStringLiteral(". Chaque utilisateur doit avoir un code PIN unique."));
            return false;
        }
    }
    const PosPermissions permissions = PosPermissions::fromMap(_permissions);
    // A blank email is stored as absent, not as an empty string.
    const std::optional<QString> email = _email.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(_email.trimmed());

    if (!isNew) {
        const std::optional<PosUser> current = a->currentUser();
        // Tested again here because applyRoleTemplate replaces the map without passing through
        // setPermission; choosing "cashier" for oneself would otherwise drop the right.
        if (current && current->id == _selected->id && a->hasPermission(kManageUsers) && !permissions.manageUsers) {
            refuse(QStringLiteral("Vous ne pouvez pas retirer votre propre permission « Gérer les comptes utilisateurs et permissions »."));
            return false;
        }
        // Must run before the record is built: it refreshes _selected, from which the fields not
        // shown in the form are copied.
        if (!checkNotChangedElsewhere())
            return false;
    }

    // Three ways to the record: a copy that keeps the hash, a new account made from the typed PIN,
    // or the existing row with a new PIN. The form's values are then laid over whichever was made.
    PosUser record;
    if (!isNew && pin.isEmpty()) {
        record = *_selected;
    } else if (isNew) {
        record = PosUser::withPin(_selected ? _selected->id : 0, name, email, _role, pin, _active, permissions,
                                  _selected ? _selected->nfcBadgeUid : std::nullopt, _selected ? _selected->avatar : std::nullopt);
    } else {
        record = _selected->withNewPin(pin);
        // Choosing a new PIN here settles any pending demand to change it.
        record.mustChangePin = false;
    }
    record.name = name;
    record.email = email;
    record.role = _role;
    record.isActive = _active;
    record.permissions = permissions;
    // The plain PIN is wiped before the record is handed over.
    record.pin.clear();

    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    // Read before the write, because storing one's own account as inactive logs out and
    // currentUser() would then be empty.
    const bool ownAccount = a->currentUser() && a->currentUser()->id == record.id;
    try {
        a->saveUser(record);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        refuse(text.isEmpty() ? QStringLiteral("Erreur lors de la sauvegarde du code PIN.") : text);
        return false;
    }
    // The account is stored, so the answer is true, but this object went with its window and
    // nothing more may be read.
    if (!dialog)
        return true;
    // Switched off, the logged-in account was logged out.
    if (ownAccount && !a->currentUser())
        lockWhenClosed();
    if (!silent) {
        playSuccess(&_dialog);
        showNotice(&_dialog, QStringLiteral("Opérateur ") + quoted(name) + QStringLiteral(" enregistré avec succès !"), NoticeTone::success, 3000);
    }

    const QList<PosUser> all = users();
    std::optional<PosUser> found;
    // A new account gets its id when stored, so it is found by name. The search runs from the end:
    // with two operators called "Marc", the later one in the list is taken.
    const auto lastNamed = [&] {
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->name == name)
                return std::optional<PosUser>(*it);
        return std::optional<PosUser>();
    };
    if (!_selected || _selected->id < 1) {
        found = lastNamed();
    } else {
        const qint64 id = _selected->id;
        const auto byId = std::find_if(all.cbegin(), all.cend(), [id](const PosUser& u) { return u.id == id; });
        found = byId != all.cend() ? std::optional<PosUser>(*byId) : lastNamed();
    }
    // Falls back to the record just written when the list does not hold it, so the form never ends
    // without a selection after a save.
    _selected = found ? *found : record;
    _selected->pin.clear();
    _permissions = _selected->permissions.toMap();
    _creating = false;
    // Blanking the PIN ends the edit; left in place, it would count as an unsaved change.
    _pin.clear();
    emit changed();
    return true;
}

// Asks, deletes, then empties the form. The provider answers false for the last administrator and
// throws on failure, and each case has its own message.
void SettingsUsersEditor::deleteUser()
{
    AuthProvider* a = auth();
    if (!_selected || !a)
        return;
    // A copy, because events handled while the question is open may change the selection.
    const PosUser target = *_selected;
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    {
        CustomersTabDeleteDialog confirm(QStringLiteral("Confirmer la suppression"),
                                         QStringLiteral("Voulez-vous vraiment supprimer l'utilisateur ") + quoted(target.name) + QStringLiteral(" ?"),
                                         &_dialog);
        confirm.setObjectName(QStringLiteral("settingsUserDeleteDialog"));
        // exec() runs its own event loop, during which the window may close or vanish. The pointer
        // is tested before isVisible(), which needs a living window.
        if (confirm.exec() != QDialog::Accepted || !dialog || !_dialog.isVisible())
            return;
    }
    // Read before deletion, which may log this account out.
    const bool ownAccount = a->currentUser() && a->currentUser()->id == target.id;
    bool removed = false;
    try {
        removed = a->deleteUser(target.id);
    } catch (const std::exception& e) {
        qWarning().noquote() << "[SettingsUsersEditor] delete failed:" << e.what();
        refuse(QStringLiteral("La suppression a échoué : ") + QString::fromUtf8(e.what()));
        return;
    }
    if (!dialog)
        return;
    if (!removed) {
        _dialog.showMessage(QStringLiteral("Impossible de supprimer le dernier administrateur du système !"), true, 4000);
        return;
    }
    playSuccess(&_dialog);
    _dialog.showMessage(QStringLiteral("Utilisateur ") + quoted(target.name) + QStringLiteral(" supprimé."), false);
    resetEmpty();
    emit changed();
    if (ownAccount && !a->currentUser())
        lockWhenClosed();
}

// Deleting or switching off the logged-in account logs out, and nobody else opens a lock screen
// for that: the till would stay on sale under nobody once this window is gone. The window
// itself stays up for whatever was being done in it.
void SettingsUsersEditor::lockWhenClosed()
{
    // Without a parent there is no window to lock.
    const QPointer<QWidget> till(_dialog.parentWidget());
    if (!till)
        return;
    // Taken now, because the dialog may no longer exist when the delayed function needs the
    // settings.
    const QPointer<SettingsProvider> settings(&_dialog.settings());
    // With the till as context the connection dies with it, and the single-shot type keeps a later
    // closing of the same window from running it again.
    connect(&_dialog, &QDialog::finished, till, [till, settings] {
        // The zero timer waits for the event loop, so the lock screen opens after the closing
        // window has finished its own handling.
        QTimer::singleShot(0, till, [till, settings] {
            AuthProvider* auth = AuthProvider::of(till);
            // Somebody may have logged in before the window closed; an unlocked session needs no
            // lock screen.
            if (!till || !auth || (auth->currentUser() && !auth->isLocked()))
                return;
            // A kitchen display, a kiosk or a calling board works without anyone logged in.
            if (settings && (settings->isKdsMode() || settings->isKioskMode() || settings->isOrderCallingMode()))
                return;
            LockScreenDialog::show(till, std::nullopt);
        });
    }, Qt::SingleShotConnection);
}
