#include "views/pos/widgets/auto_parts_part_actions.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

namespace AutoPartsPartActions {

void addProductToCart(AutoPartsLookupState& state, const Product& product, const CompatiblePartGroup& group, QWidget* parent)
{
    Q_UNUSED(state);
    Q_UNUSED(product);
    Q_UNUSED(group);
    Q_UNUSED(parent);
}

void promptConsigneAddition(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent)
{
    Q_UNUSED(state);
    Q_UNUSED(group);
    Q_UNUSED(parent);
}

void showSpecialOrderDepositDialog(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent)
{
    Q_UNUSED(state);
    Q_UNUSED(group);
    Q_UNUSED(parent);
}

void handleAddPartToRepairOrder(AutoPartsLookupState& state, const Product& product, QWidget* parent)
{
    Q_UNUSED(state);
    Q_UNUSED(product);
    Q_UNUSED(parent);
}

void showLinkLocalProductModal(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent)
{
    Q_UNUSED(state);
    Q_UNUSED(group);
    Q_UNUSED(parent);
}

CompatiblePartGroup manualConsigneGroup()
{
    CompatiblePartGroup group;
    group.id = QStringLiteral("CONSIGNE-MANUELLE");
    return group;
}

} // namespace AutoPartsPartActions
