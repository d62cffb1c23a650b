/*
 * Runs the actions behind the options manager: opening it, picking a group, loading the presets,
 * and creating, editing or deleting groups and options. Actions on an existing item look it up in
 * _groups, copy what they need, run a modal dialog, then write through the store and call
 * reloadGroups(). That method is the one place here that replaces _groups, and it settles
 * _selectedId against the new list before render() draws both. An option has no write of its own:
 * adding, editing or removing one saves its whole group again.
 */
#include "views/management/options_manager_dialog.h"

#include <algorithm>
#include <exception>

#include <QPointer>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/management_context.h"
#include "views/management/options_manager_option_editor.h"
#include "views/management/options_manager_rules.h"
#include "views/restaurant/widgets/modifier_group_editor_dialog.h"
#include "views/widgets/cart_panel_support.h"

// What the manager's buttons do: each change is saved whole through the store and the
// groups are then read again. A failed read or write stops the action with a red notice and
// leaves the lists as they were. While an editor or a confirmation is open, another station or
// screen may change or delete the group: the change is applied to the group as read again
// afterwards, never to the copy shown when the editor opened.

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 4000;

// Blocks until the dialog closes. Closing it in a way other than accepting counts as a refusal.
bool confirmDeletion(QWidget* parent, const QString& title, const QString& message)
{
    CustomersTabDeleteDialog dialog(title, message, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Reads all it needs before building the window, so a failed read gives a notice over the parent
// and no half-filled manager appears. The call returns once the manager is closed.
void OptionsManagerDialog::open(QWidget* parent, const ManagementContext& context)
{
    RootHolders* found = holders(parent);
    if (!found) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::warning, 3000);
        return;
    }
    PosDatabase& database = found->database();
    QList<ModifierGroup> groups;
    // The products already loaded in the context are preferred; the catalog is queried only when
    // that list is empty.
    QList<Product> products = context.data().products;
    try {
        groups = database.hospitality().getModifierGroups();
        if (products.isEmpty())
            products = database.catalog().getProducts();
    } catch (const std::exception& error) {
        showNotice(parent, QStringLiteral("Erreur lors de la lecture des options : ") + QString::fromUtf8(error.what()), NoticeTone::error,
                   kNoticeMs);
        return;
    }
    const QStringList categories = OptionsManagerRules::availableCategories(context.data().categories, products);
    OptionsManagerDialog dialog(database, groups, products, categories, parent ? parent->window() : nullptr);
    // The group editor is handed in as a function. Without it openGroupEditor() can only show its
    // "not available" notice.
    dialog.setGroupEditor(&ModifierGroupEditorDialog::ask);
    dialog.exec();
}

void OptionsManagerDialog::sayFailure(const QString& prefix, const std::exception& error)
{
    showNotice(this, prefix + QString::fromUtf8(error.what()), NoticeTone::error, kNoticeMs);
}

// Returns false when the read failed, after telling the user, so callers need no notice of their
// own. selectId is the group the caller would like selected afterwards.
bool OptionsManagerDialog::reloadGroups(const std::optional<QString>& selectId)
{
    // Read into a local list first: if the store throws, _groups and _selectedId still match what
    // is on screen.
    QList<ModifierGroup> groups;
    try {
        groups = _database.hospitality().getModifierGroups();
    } catch (const std::exception& error) {
        sayFailure(QStringLiteral("Erreur lors de la lecture des options : "), error);
        return false;
    }
    _groups = groups;
    // The choice is made against the new list, so _groups must be assigned first; the old
    // selection may be gone from it.
    _selectedId = OptionsManagerRules::chooseSelection(_groups, selectId, _selectedId);
    render();
    return true;
}

// Gives the group as stored now, or nothing when the read failed or the group no longer exists.
// Both cases have already shown a notice, so callers just return. The result is a copy because the
// next reload replaces the list that findGroup() points into.
std::optional<ModifierGroup> OptionsManagerDialog::reloadedGroup(const QString& id)
{
    if (!reloadGroups(id))
        return std::nullopt;
    const ModifierGroup* group = OptionsManagerRules::findGroup(_groups, id);
    if (!group) {
        showNotice(this, QStringLiteral("Ce groupe a été supprimé sur un autre poste."), NoticeTone::warning, kNoticeMs);
        return std::nullopt;
    }
    return *group;
}

// Only writes: the lists on screen stay as they were until the caller reloads them.
bool OptionsManagerDialog::saveGroup(const ModifierGroup& group)
{
    try {
        _database.hospitality().saveModifierGroup(group);
    } catch (const std::exception& error) {
        sayFailure(QStringLiteral("Erreur lors de l'enregistrement : "), error);
        return false;
    }
    return true;
}

// An id that is not in the current list is ignored, which keeps _selectedId on a group that can be
// drawn.
void OptionsManagerDialog::selectGroup(const QString& id)
{
    if (!OptionsManagerRules::findGroup(_groups, id))
        return;
    _selectedId = id;
    render();
}

void OptionsManagerDialog::loadPresets()
{
    const QList<ModifierGroup> presets = ModifierGroup::defaultRestaurantPresets();
    // Each preset is a separate save and the first failure ends the loop. If the third one fails,
    // the first two are stored and the rest are not attempted.
    for (const ModifierGroup& preset : presets) {
        if (!saveGroup(preset)) {
            // The presets saved before the failure stand: show them.
            reloadGroups();
            return;
        }
    }
    // The success notice needs the reload to work too; otherwise it would follow the red notice of
    // the failed read.
    if (reloadGroups(presets.first().id) && shown())
        showNotice(this, QStringLiteral("Préréglages Restaurant (Cuissons, Sauces, Suppléments, Retraits) chargés."), NoticeTone::success, kNoticeMs);
}

// Serves both creation and editing: with no existing group the edited one is saved as it comes,
// otherwise it is merged with the stored group first.
void OptionsManagerDialog::openGroupEditor(const std::optional<ModifierGroup>& existing)
{
    if (!_groupEditor) {
        showNotice(this, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::warning, 3000);
        return;
    }
    // The editor runs its own event loop, during which this dialog can be destroyed. The QPointer
    // then turns null, which a plain this would not show.
    QPointer<OptionsManagerDialog> self(this);
    const std::optional<ModifierGroup> edited = _groupEditor(this, _categories, _products, existing);
    // self has to be tested first, since shown() and everything below use the dialog itself. An
    // empty result means the editor was cancelled.
    if (!self || !edited || !shown())
        return;
    ModifierGroup toSave = *edited;
    if (existing) {
        // The editor changes the group's own fields; its options are those stored now.
        const std::optional<ModifierGroup> fresh = reloadedGroup(existing->id);
        if (!fresh)
            return;
        // Example: the group had options A and B when the editor opened and another station added
        // C meanwhile. The new name is saved with A, B and C; keeping the editor's list would
        // erase C.
        toSave.modifiers = fresh->modifiers;
    }
    if (saveGroup(toSave))
        reloadGroups(toSave.id);
}

void OptionsManagerDialog::newGroup()
{
    openGroupEditor(std::nullopt);
}

void OptionsManagerDialog::editGroup(const QString& id)
{
    // Passing *group builds a temporary optional holding a copy, so the editor does not depend on
    // _groups staying unchanged while it is open.
    if (const ModifierGroup* group = OptionsManagerRules::findGroup(_groups, id))
        openGroupEditor(*group);
}

void OptionsManagerDialog::deleteGroup(const QString& id)
{
    const ModifierGroup* found = OptionsManagerRules::findGroup(_groups, id);
    if (!found)
        return;
    // found points into _groups, which a reload during the confirmation would replace, hence the
    // copy.
    const ModifierGroup group = *found;
    QPointer<OptionsManagerDialog> self(this);
    const bool confirmed = confirmDeletion(this, QStringLiteral("Supprimer \"") + group.name + QStringLiteral("\" ?"),
                                           QStringLiteral("Toutes les options de ce groupe (") + QString::number(group.modifiers.size())
                                               + QStringLiteral(") seront supprimées."));
    if (!self || !confirmed || !shown())
        return;
    try {
        // Deletion goes by id alone, so the group is not read again first as it is for the option
        // changes.
        _database.hospitality().deleteModifierGroup(group.id);
    } catch (const std::exception& error) {
        sayFailure(QStringLiteral("Erreur lors de la suppression : "), error);
        return;
    }
    reloadGroups();
}

// The group is read twice after the editor closes: before the save, to add the option to its
// current content, and after it, to show what was stored.
void OptionsManagerDialog::addOption()
{
    const ModifierGroup* found = selectedGroup();
    if (!found)
        return;
    const ModifierGroup group = *found;
    QPointer<OptionsManagerDialog> self(this);
    const std::optional<ProductModifier> option = OptionsManagerOptionEditor::ask(this, group.id, std::nullopt);
    if (!self || !option || !shown())
        return;
    const std::optional<ModifierGroup> fresh = reloadedGroup(group.id);
    // The steps are chained: a vanished group prevents the save, and a failed save prevents the
    // second reload.
    if (fresh && saveGroup(OptionsManagerRules::withOptionAdded(*fresh, *option)))
        reloadGroups(group.id);
}

void OptionsManagerDialog::editOption(const QString& optionId)
{
    const ModifierGroup* found = selectedGroup();
    if (!found)
        return;
    const ModifierGroup group = *found;
    // The search runs in the local copy, so the iterator stays valid while the editor is open
    // whatever happens to _groups.
    const auto existing = std::find_if(group.modifiers.cbegin(), group.modifiers.cend(), [&](const ProductModifier& o) { return o.id == optionId; });
    if (existing == group.modifiers.cend())
        return;
    QPointer<OptionsManagerDialog> self(this);
    const std::optional<ProductModifier> option = OptionsManagerOptionEditor::ask(this, group.id, *existing);
    if (!self || !option || !shown())
        return;
    const std::optional<ModifierGroup> fresh = reloadedGroup(group.id);
    // The editor hands back the option under its original id, which is what ties it to its entry
    // in the fresh group.
    if (fresh && saveGroup(OptionsManagerRules::withOptionReplaced(*fresh, *option)))
        reloadGroups(group.id);
}

void OptionsManagerDialog::deleteOption(const QString& optionId)
{
    const ModifierGroup* found = selectedGroup();
    if (!found)
        return;
    const ModifierGroup group = *found;
    const auto option = std::find_if(group.modifiers.cbegin(), group.modifiers.cend(), [&](const ProductModifier& o) { return o.id == optionId; });
    if (option == group.modifiers.cend())
        return;
    QPointer<OptionsManagerDialog> self(this);
    const bool confirmed = confirmDeletion(this, QStringLiteral("Supprimer l'option \"") + option->name + QStringLiteral("\" ?"),
                                           QStringLiteral("Cette option sera retirée du groupe \"") + group.name + QStringLiteral("\"."));
    if (!self || !confirmed || !shown())
        return;
    const std::optional<ModifierGroup> fresh = reloadedGroup(group.id);
    // Removal is applied to the fresh group by id, so options added elsewhere during the
    // confirmation are kept.
    if (fresh && saveGroup(OptionsManagerRules::withOptionRemoved(*fresh, optionId)))
        reloadGroups(group.id);
}
