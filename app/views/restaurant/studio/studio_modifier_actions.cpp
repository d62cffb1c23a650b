#include "views/restaurant/studio/studio_modifier_actions.h"

#include <QHBoxLayout>
#include <QLabel>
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

QWidget* dialogParent(QWidget* host)
{
    return host ? host->window() : nullptr;
}

// Runs `write` on a worker; while `host` is shown, reloads the studio's lists or tells the failure.
template <typename Write>
void writeThenReload(QWidget* host, VisualIdentityStudioState& state, Write write, const Failure& onFailure)
{
    QPointer<VisualIdentityStudioState> live(&state);
    writeOnWorker(
        host,
        [write]() {
            write();
            return true;
        },
        [live, onFailure](const std::optional<bool>& stored, const QString& failure) {
            if (!live)
                return;
            if (!stored) {
                if (onFailure)
                    onFailure(QStringLiteral("Enregistrement impossible : ") + failure);
                return;
            }
            live->loadCatalogAndModifiers();
        });
}

} // namespace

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

ModifierGroup withoutOption(const ModifierGroup& group, const QString& optionId)
{
    ModifierGroup next = group;
    next.modifiers.removeIf([&optionId](const ProductModifier& each) { return each.id == optionId; });
    return next;
}

void saveGroup(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group, const Failure& onFailure)
{
    PosDatabase* db = &state.database();
    writeThenReload(host, state, [db, group] { db->hospitality().saveModifierGroup(group); }, onFailure);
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
    const bool replace = existing.has_value();
    QObject::connect(editor, &QDialog::finished, host, [editor, self, live, group, replace, onFailure](int code) {
        if (code != QDialog::Accepted || !editor || !self || !live)
            return;
        if (const std::optional<ProductModifier> option = editor->result())
            saveGroup(self, *live, withOption(group, *option, replace), onFailure);
    });
    editor->open();
}

void confirmDeleteGroup(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group, const Failure& onFailure)
{
    QPointer<PosDialogShell> dialog = new PosDialogShell(
        {QStringLiteral("Supprimer le groupe « ") + group.name + QStringLiteral(" » ?"), QString(), QStringLiteral("delete"),
         QColor(0xFFDC2626), 480},
        dialogParent(host));
    dialog->setObjectName(QStringLiteral("studioDeleteGroupDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer<QWidget> self(host);
    QPointer<VisualIdentityStudioState> live(&state);
    const QString id = group.id;
    QObject::connect(dialog, &QDialog::finished, host, [self, live, id, onFailure](int code) {
        if (code == QDialog::Accepted && self && live)
            deleteGroup(self, *live, id, onFailure);
    });
    dialog->open();
}

} // namespace StudioModifierActions
