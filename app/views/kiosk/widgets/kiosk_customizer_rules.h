#pragma once

#include <QList>
#include <QString>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"

// What the kiosk's customiser shows of a group and of the note, as plain functions of the
// customiser's state; the counting rule is the one of KioskProvider::missingRequiredModifierGroups.
namespace KioskCustomizerRules {

// The selected options of the group.
int chosenIn(const ModifierGroup& group, const QList<ProductModifier>& selected);
// min_selections when it is 1 or more; else 1 for a required group, 0 otherwise.
int neededFor(const ModifierGroup& group);
bool isSatisfied(const ModifierGroup& group, const QList<ProductModifier>& selected);
bool isShort(const ModifierGroup& group, const QList<ProductModifier>& selected);
bool isSelected(const ProductModifier& option, const QList<ProductModifier>& selected);

// "OK (1/2)", "REQUIS (0/1)" or "OPTIONNEL • MAX 3".
QString statusText(const ModifierGroup& group, const QList<ProductModifier>& selected);
// "Veuillez sélectionner au moins 1 option(s) dans Cuisson".
QString missingText(const ModifierGroup& group);

// (price + every option's change, negative ones included) × quantity.
double lineTotal(const Product& product, const QList<ProductModifier>& selected, double quantity);

// The four quick notes, in their order.
QStringList quickNotes();
// Whether the comma-separated note holds the chip's text, compared without case.
bool hasQuickNote(const QString& note, const QString& chip);
// The note with the chip's text removed (its first match) or appended; blanks around commas
// and empty parts go, the other parts keep their case.
QString toggleQuickNote(const QString& note, const QString& chip);

} // namespace KioskCustomizerRules
