#pragma once

#include <functional>
#include <optional>

#include "models/restaurant/modifier_group.h"

class QWidget;
class VisualIdentityStudioState;

// What the studio's modifier editors do to the database: each change is stored at once
// (off the UI thread), then the studio reads its lists again. `host` is the tab asking: a
// result that comes back once it is gone is dropped, and a failure is told on `onFailure`.
namespace StudioModifierActions {

// The group carrying `option` after its options, or in place of the options of its id.
ModifierGroup withOption(const ModifierGroup& group, const ProductModifier& option, bool replace);
// The group without the options of `optionId`.
ModifierGroup withoutOption(const ModifierGroup& group, const QString& optionId);

using Failure = std::function<void(const QString&)>;

void saveGroup(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group, const Failure& onFailure);
// Applies `change` to the group `groupId` as stored (edits are taken one at a time), a failure
// when the group is gone.
void changeGroup(QWidget* host, VisualIdentityStudioState& state, const QString& groupId,
                 const std::function<ModifierGroup(const ModifierGroup&)>& change, const Failure& onFailure);
// The stored group `groupId` without the option `optionId`.
void removeOption(QWidget* host, VisualIdentityStudioState& state, const QString& groupId, const QString& optionId,
                  const Failure& onFailure);
void deleteGroup(QWidget* host, VisualIdentityStudioState& state, const QString& groupId, const Failure& onFailure);

// The group editor over `host`'s window, creating (none) or editing; stores what it returns.
void openGroupEditor(QWidget* host, VisualIdentityStudioState& state, const std::optional<ModifierGroup>& existing,
                     const Failure& onFailure);
// The option editor for `group`, adding (none) or editing; stores the group with the result.
void openOptionEditor(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group,
                      const std::optional<ProductModifier>& existing, const Failure& onFailure);
// Asks "Supprimer le groupe « … » ?" and deletes on "Supprimer" only.
void confirmDeleteGroup(QWidget* host, VisualIdentityStudioState& state, const ModifierGroup& group, const Failure& onFailure);

} // namespace StudioModifierActions
