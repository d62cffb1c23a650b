/*
 * Carries the studio's edits of modifier groups to the database. The dialog functions return as
 * soon as their dialog is open; its finished signal later passes the outcome to saveGroup,
 * changeGroup or deleteGroup. These all go through writeThenReload, which writes on a worker and
 * then reloads the studio's lists or reports the failure. Option edits use changeGroup, which
 * starts from the stored group under a lock, while the group editor's result is written whole. As
 * the tab or the studio may vanish while a dialog or a write is pending, the callbacks hold
 * guarded pointers and test them first.
 */
#include "views/restaurant/studio/studio_modifier_actions.h"

#include <stdexcept>

#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "views/management/dialog_write.h"
#include "views/restaurant/studio/studio_modifier_option_editor.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/widgets/modifier_group_editor_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

namespace StudioModifierActions {

namespace {

// Parenting on the window rather than on the tab lets an open dialog outlive a tab that is
// deleted. A null host gives a dialog without a parent.
QWidget* dialogParent(QWidget* host)
{
    return host ? host->window() : nullptr;
}

// Option edits are made on the group as stored, not on the copy the tab drew: two quick taps
// must not each write back a list that the other has already changed.
QMutex& groupEdits()
{
    // One mutex serves the whole process, so edits of different groups wait for one another too.
    static QMutex mutex;
    return mutex;
}

// Runs `write` on a worker; the studio's lists are reloaded while the studio is open (the
// tab may have been switched away meanwhile), and a failure is told while the tab stands.
template <typename Write>
void writeThenReload(QWidget* host, VisualIdentityStudioState& state, Write write, const Failure& onFailure)
{
    QPointer<VisualIdentityStudioState> live(&state);
    QPointer<QWidget> self(host);
    writeOnWorker(
        dialogParent(host),
        [write]() {
            // The writes return nothing, so `true` stands for done. The callback tests whether the
            // optional holds a value, not the bool inside it.
            write();
            return true;
        },
        [live, self, onFailure](const std::optional<bool>& stored, const QString& failure) {
            if (!live)
                return;
            if (!stored) {
                if (self && onFailure)
                    onFailure(QStringLiteral("Enregistrement impossible : ") + failure);
                return;
            }
            // Reached after a successful write only; a failed one leaves the lists as they were.
            live->loadCatalogAndModifiers();
        });
}

} // namespace

// Works on a copy, so `group` is untouched. Appending does not look for an option with the same
// id. Replacing with an id the group lacks changes nothing: options a and b with a replacement c
// stay a and b.
ModifierGroup withOption(const ModifierGroup& group, const ProductModifier& option, bool replace)
{
    ModifierGroup next = group;
    if (!replace) {
        next.modifiers.append(option);
        return next;
    }
    for (ProductModifier& each : next.modifiers) {
        if (each.id == option.id)
            each = option;
    }
    return next;
}

// An id the group does not have gives back an equal copy, so removing twice is harmless.
ModifierGroup withoutOption(const ModifierGroup& group, const QString& optionId)
{
    ModifierGroup next = group;
    next.modifiers.removeIf([&optionId](const ProductModifier& each) { return each.id == optionId; });
    return next;
}

// Writes `group` whole, as the caller holds it. Changes to a single option go through changeGroup,
// which begins with what is stored.
void saveGroup(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group, const Failure& onFailure)
{
    // The pointer is taken here on the calling thread so that the worker never touches `state`,
    // which may be gone by then. The database itself has to outlive the write.
    PosDatabase* db = &state.database();
    writeThenReload(host, state, [db, group] { db->hospitality().saveModifierGroup(group); }, onFailure);
}

// `change` is run on the worker, possibly after the tab has gone, so it must own what it uses and
// stay away from widgets. The callers in this namespace capture plain values.
void changeGroup(QWidget* host, VisualIdentityStudioState& state, const QString& groupId,
                 const std::function<ModifierGroup(const ModifierGroup&)>& change, const Failure& onFailure)
{
    PosDatabase* db = &state.database();
    writeThenReload(
        host, state,
        [db, groupId, change] {
            // The lock covers both the read and the save. Removing a and b from a, b, c in two
            // quick taps then goes from b, c to c; with unlocked reads both could start from a, b,
            // c and the later save would bring one option back.
            const QMutexLocker locked(&groupEdits());
            for (const ModifierGroup& stored : db->hospitality().getModifierGroups()) {
                if (stored.id == groupId) {
                    db->hospitality().saveModifierGroup(change(stored));
                    return;
                }
            }
            // Reached when no stored group has the id. Throwing skips the worker's `return true`,
            // so a vanished group is not counted as stored.
            throw std::runtime_error("ce groupe n'existe plus.");
        },
        onFailure);
}

// If the option has already gone from the stored group, the group is saved again unchanged and no
// failure is raised here.
void removeOption(QWidget* host, VisualIdentityStudioState& state, const QString& groupId, const QString& optionId,
                  const Failure& onFailure)
{
    changeGroup(host, state, groupId, [optionId](const ModifierGroup& stored) { return withoutOption(stored, optionId); }, onFailure);
}

void deleteGroup(QWidget* host, VisualIdentityStudioState& state, const QString& groupId, const Failure& onFailure)
{
    PosDatabase* db = &state.database();
    writeThenReload(host, state, [db, groupId] { db->hospitality().deleteModifierGroup(groupId); }, onFailure);
}

void openGroupEditor(QWidget* host, VisualIdentityStudioState& state, const std::optional<ModifierGroup>& existing,
                     const Failure& onFailure)
{
    QPointer<ModifierGroupEditorDialog> editor =
        new ModifierGroupEditorDialog(state.categories(), state.products(), existing, dialogParent(host));
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> self(host);
    QPointer<VisualIdentityStudioState> live(&state);
    // finished is emitted before the deferred deletion set up by WA_DeleteOnClose, so the editor
    // can still be asked for its result. With `host` as context, a tab that has been destroyed
    // gets no call at all.
    QObject::connect(editor, &QDialog::finished, host, [editor, self, live, onFailure](int code) {
        if (code != QDialog::Accepted || !editor || !self || !live)
            return;
        if (const std::optional<ModifierGroup> group = editor->result())
            saveGroup(self, *live, *group, onFailure);
    });
    editor->open();
}

void openOptionEditor(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group,
                      const std::optional<ProductModifier>& existing, const Failure& onFailure)
{
    QPointer<StudioModifierOptionEditor> editor = new StudioModifierOptionEditor(group, existing, dialogParent(host));
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> self(host);
    QPointer<VisualIdentityStudioState> live(&state);
    // Settled when the editor opens: an option handed in is replaced by its id, otherwise the
    // result is appended.
    const bool replace = existing.has_value();
    QObject::connect(editor, &QDialog::finished, host, [editor, self, live, group, replace, onFailure](int code) {
        if (code != QDialog::Accepted || !editor || !self || !live)
            return;
        if (const std::optional<ProductModifier> option = editor->result()) {
            const ProductModifier chosen = *option;
            // Only the id of `group` is used from here on; the copy the editor was opened with is
            // not written back. If the option was removed in the meantime, the replacement finds
            // no match and the removal stands.
            changeGroup(
                self, *live, group.id, [chosen, replace](const ModifierGroup& stored) { return withOption(stored, chosen, replace); },
                onFailure);
        }
    });
    editor->open();
}

void confirmDeleteGroup(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group, const Failure& onFailure)
{
    QPointer<PosDialogShell> dialog = new PosDialogShell(
        {QStringLiteral("Supprimer le groupe « ") + group.name + QStringLiteral(" » ?"), QString(), QStringLiteral("delete"),
         QColor(0xFFDC2626), 480, std::nullopt, true},
        dialogParent(host));
    dialog->setObjectName(QStringLiteral("studioDeleteGroupDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The count comes from the group as passed in; the store is not asked again.
    auto* text = new QLabel(QStringLiteral("Ce groupe et ses ") + QString::number(group.modifiers.size())
                                + QStringLiteral(" option(s) ne seront plus proposés sur la Borne et la Caisse."),
                            dialog);
    text->setObjectName(QStringLiteral("studioDeleteGroupText"));
    text->setWordWrap(true);
    text->setContentsMargins(18, 14, 18, 14);
    dialog->setBody(text);
    auto* footer = new QWidget(dialog);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 10, 18, 10);
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("studioDeleteGroupCancel"));
    CartViews::styleButton(cancel, Qt::transparent, AppTheme::textOf(dialog), 48, AppTheme::borderOf(dialog));
    auto* remove = new QPushButton(QStringLiteral("Supprimer"), footer);
    remove->setObjectName(QStringLiteral("studioDeleteGroupConfirm"));
    CartViews::styleButton(remove, QColor(0xFFDC2626), Qt::white, 48, std::nullopt, true);
    cancel->setMinimumWidth(120);
    remove->setMinimumWidth(140);
    row->addWidget(cancel);
    row->addWidget(remove);
    dialog->setFooter(footer);
    // The buttons merely close the dialog with a code. The deletion hangs on finished, so closing
    // with any code other than Accepted deletes nothing.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer<QWidget> self(host);
    QPointer<VisualIdentityStudioState> live(&state);
    // The id is copied because `group` is a reference that may no longer be valid when the dialog
    // closes.
    const QString id = group.id;
    QObject::connect(dialog, &QDialog::finished, host, [self, live, id, onFailure](int code) {
        if (code == QDialog::Accepted && self && live)
            deleteGroup(self, *live, id, onFailure);
    });
    dialog->open();
}

} // namespace StudioModifierActions
