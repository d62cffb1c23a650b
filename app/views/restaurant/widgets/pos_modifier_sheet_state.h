#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/cart_item.h"
#include "models/course_type.h"
#include "models/restaurant/modifier_group.h"

// What the modifier sheet is composing: the groups shown, the options chosen in each (one entry
// per unit, so an option taken twice is listed twice), the modifiers of an edited line that no
// shown option matches (kept on the line, priced, not shown), the course, the quantity, the
// kitchen note and the banner's error text. A plain value: the sheet draws it and plays the
// sounds; nothing here touches the cart or the database.
class PosModifierSheetState {
public:
    bool loading = true;
    QList<ModifierGroup> groups;
    QHash<QString, QList<ProductModifier>> selections;
    QList<ProductModifier> keptModifiers;
    CourseType selectedCourse = CourseType::main;
    double quantity = 1;
    QString note;
    std::optional<QString> errorText;

    // The chosen options of a new line are the groups' defaults; those of an edited line are its
    // own modifiers, matched to the shown options by id or by name.
    void _initializeSelections(const QList<ModifierGroup>& shown, const std::optional<CartItem>& existingItem);

    const ModifierGroup* group(const QString& groupId) const;
    QList<ProductModifier> selectionOf(const QString& groupId) const { return selections.value(groupId); }
    int _modifierCount(const ModifierGroup& group, const ProductModifier& option) const;
    int selectionCount(const ModifierGroup& group) const { return int(selections.value(group.id).size()); }
    bool minimumReached(const ModifierGroup& group) const { return selectionCount(group) >= effectiveMinimum(group); }

    // The kept modifiers, then each shown group's choices in display order: what the line gets.
    QList<ProductModifier> _allSelectedModifiers() const;
    double _modifiersDelta() const;

    // A tap on an option's tile; a no-op for a chosen option that steps by quantity (its
    // stepper acts instead). True when the tap did something (and so plays the click).
    bool _toggleModifier(const ModifierGroup& group, const ProductModifier& option);
    void _incrementModifier(const ModifierGroup& group, const ProductModifier& option);
    void _decrementModifier(const ModifierGroup& group, const ProductModifier& option);

    // The first group below its minimum, with the banner's sentence; none when all are met.
    std::optional<QString> validationError() const;

    static int effectiveMinimum(const ModifierGroup& group);
    static bool isSingleChoice(const ModifierGroup& group) { return group.max_selections == 1; }
    static bool isMultiQuantity(const ModifierGroup& group, const ProductModifier& option);
    // How many entries a group takes: its maximum, or 99 when it sets none.
    static int groupLimit(const ModifierGroup& group);
    // How many times one option may be taken on a line.
    static int optionLimit(const ModifierGroup& group, const ProductModifier& option);

    // The kitchen note's quick chips and its comma-separated tokens.
    static QStringList quickChips();
    static QStringList _parseNoteTokens(const QString& note);
    static bool _isQuickChipActive(const QString& note, const QString& chip);
    // The note with the chip's token taken out (its first occurrence) or appended.
    static QString _toggleQuickChip(const QString& note, const QString& chip);

    // "id:name:5.00": what identifies a chosen option on a line.
    static QString modifierKey(const ProductModifier& modifier);
    // Whether two lists carry the same options, whatever their order; repeats count.
    static bool _sameModifierList(const QList<ProductModifier>& a, const QList<ProductModifier>& b);
};
