#pragma once

#include <QList>

#include "models/hospitality_promotions.h"
#include "models/product.h"
#include "providers/combo_selection_result.h"

// What the cashier has chosen so far in the combo builder: the products of each step and the
// number of identical menus. It holds the rules of the choice and nothing of the screen, and it
// lives only while the builder is shown.
class ComboBuilderSelection {
public:
    static constexpr int kMinQuantity = 1;
    static constexpr int kMaxQuantity = 20;

    explicit ComboBuilderSelection(ComboMenu menu);

    const ComboMenu& menu() const { return _menu; }
    int slotCount() const { return int(_selectionsBySlot.size()); }
    // The products chosen for a step, oldest choice first; empty for an index outside the steps.
    QList<Product> selections(int slotIndex) const;
    bool isChosen(int slotIndex, qint64 productId) const;
    int quantity() const { return _quantity; }

    // How many products a step takes: its quantity, or 1 when that is below 1.
    static int choicesOf(const ComboSlot& slot);
    // The products a step offers, in the order of `products`: its listed ids when it lists some,
    // else the products of its category (case and surrounding blanks ignored), else all. Sold-out
    // products stay in the list: the builder shows them as unavailable.
    static QList<Product> candidatesForSlot(const ComboSlot& slot, const QList<Product>& products);

    bool isSlotSatisfied(int slotIndex) const;
    // True for a menu without steps.
    bool allRequiredSatisfied() const;

    // A tap on a product of a step. Sold-out products are ignored; one product is never chosen
    // twice in a step; a full step of several choices drops its oldest choice; a required single
    // choice can be replaced but not emptied. True when the step's choice changed.
    bool toggle(int slotIndex, const Product& product);
    // Clamped to 1..20.
    void setQuantity(int quantity);

    // The choices of every step joined in step order, with the quantity.
    ComboSelectionResult result() const;

private:
    ComboMenu _menu;
    QList<QList<Product>> _selectionsBySlot;
    int _quantity = kMinQuantity;
};
