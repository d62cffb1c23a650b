#pragma once

#include "models/compatible_part_group.h"
#include "models/product.h"

class AutoPartsLookupState;
class QWidget;

// What the lookup does with a part: put it on the ticket (sold now, its core charge, or
// ordered with a deposit), put it on a workshop repair order, or teach the catalogue that an
// article fits the active vehicle. Dialogs open over `parent`.
namespace AutoPartsPartActions {

void addProductToCart(AutoPartsLookupState& state, const Product& product, const CompatiblePartGroup& group, QWidget* parent);
void promptConsigneAddition(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent);
void showSpecialOrderDepositDialog(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent);
void handleAddPartToRepairOrder(AutoPartsLookupState& state, const Product& product, QWidget* parent);
void showLinkLocalProductModal(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent);

// The manual exchange part of the header's "Consigne / Échange" button.
CompatiblePartGroup manualConsigneGroup();

} // namespace AutoPartsPartActions
