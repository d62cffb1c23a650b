/*
 * Holds the choices made for each step of one menu and the number of menus, without any widgets.
 * toggle and setQuantity are the ways to change it, and they keep every step within its number of
 * choices and the quantity within its limits. The satisfied checks tell whether the menu may be
 * confirmed, and result() packs the state for the caller.
 */
#include "views/restaurant/combo_builder_selection.h"

#include <algorithm>
#include <utility>

ComboBuilderSelection::ComboBuilderSelection(ComboMenu menu)
    : _menu(std::move(menu))
{
    // One empty list per step, so that a step's index is valid in both the menu and the
    // selections.
    for (std::size_t i = 0; i < _menu.comboSlots.size(); ++i)
        _selectionsBySlot.append(QList<Product>());
}

QList<Product> ComboBuilderSelection::selections(int slotIndex) const
{
    return slotIndex >= 0 && slotIndex < slotCount() ? _selectionsBySlot.at(slotIndex) : QList<Product>();
}

bool ComboBuilderSelection::isChosen(int slotIndex, qint64 productId) const
{
    const QList<Product> chosen = selections(slotIndex);
    return std::any_of(chosen.cbegin(), chosen.cend(), [productId](const Product& p) { return p.id == productId; });
}

int ComboBuilderSelection::choicesOf(const ComboSlot& slot)
{
    // The stored figure may be anything; no menu asks for a thousand choices in one step.
    return int(std::clamp<qint64>(slot.quantity, 1, 1000));
}

// A list of allowed ids takes precedence and the category is then ignored. Categories are compared
// without case or outer blanks, and a step with neither offers all products. The order of the
// product list is kept, and is86 products are not filtered out here.
QList<Product> ComboBuilderSelection::candidatesForSlot(const ComboSlot& slot, const QList<Product>& products)
{
    QList<Product> offered;
    if (!slot.allowedProductIds.isEmpty()) {
        for (const Product& product : products)
            if (slot.allowedProductIds.contains(product.id))
                offered.append(product);
        return offered;
    }
    const QString category = slot.allowedCategory.value_or(QString()).trimmed().toLower();
    if (category.isEmpty())
        return products;
    for (const Product& product : products)
        if (product.category.trimmed().toLower() == category)
            offered.append(product);
    return offered;
}

bool ComboBuilderSelection::isSlotSatisfied(int slotIndex) const
{
    if (slotIndex < 0 || slotIndex >= slotCount())
        return false;
    const ComboSlot& slot = _menu.comboSlots.at(std::size_t(slotIndex));
    // A required step needs its full number: with 2 of 3 chosen it is not satisfied. An optional
    // one passes even when empty or partly filled.
    return !slot.isRequired || _selectionsBySlot.at(slotIndex).size() >= choicesOf(slot);
}

bool ComboBuilderSelection::allRequiredSatisfied() const
{
    for (int i = 0; i < slotCount(); ++i)
        if (!isSlotSatisfied(i))
            return false;
    return true;
}

// Returns whether the selection changed. In a step of two holding A and B, C gives B and C, and
// tapping B again leaves C alone.
bool ComboBuilderSelection::toggle(int slotIndex, const Product& product)
{
    if (product.is86 || slotIndex < 0 || slotIndex >= slotCount())
        return false;
    const ComboSlot& slot = _menu.comboSlots.at(std::size_t(slotIndex));
    const int choices = choicesOf(slot);
    QList<Product> chosen = _selectionsBySlot.at(slotIndex);
    const auto same = [&product](const Product& p) { return p.id == product.id; };
    const bool already = std::any_of(chosen.cbegin(), chosen.cend(), same);
    if (choices == 1) {
        if (!already)
            chosen = {product};
        else if (slot.isRequired)
            return false;
        else
            chosen.clear();
    } else if (already) {
        chosen.removeIf(same);
    } else {
        // A full step takes the new product in place of its oldest choice.
        while (chosen.size() >= choices)
            chosen.removeFirst();
        chosen.append(product);
    }
    _selectionsBySlot[slotIndex] = chosen;
    return true;
}

void ComboBuilderSelection::setQuantity(int quantity)
{
    _quantity = std::clamp(quantity, kMinQuantity, kMaxQuantity);
}

// Joins the choices into one flat list in step order, for a single menu; the quantity is passed
// alongside and not multiplied in.
ComboSelectionResult ComboBuilderSelection::result() const
{
    ComboSelectionResult result;
    result.menu = _menu;
    for (const QList<Product>& chosen : _selectionsBySlot)
        result.products.append(chosen);
    result.quantity = _quantity;
    return result;
}
