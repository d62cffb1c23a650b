// The modifier sheet's taps on options and chips, and the confirmation that writes the line:
// the minimums, the guard of a line the kitchen already has, the stock, then the cart.

#include "views/restaurant/widgets/pos_modifier_sheet.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <QLineEdit>
#include <QPointer>

#include "config/root_holders.h"
#include "core/database/hospitality_store.h"
#include "core/database/hospitality_void.h"
#include "core/database/pos_database.h"
#include "providers/catalog_provider.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/out_of_stock_dialog.h"

using namespace CartViews;

namespace {

constexpr double kTiny = 0.000001;

// Copies of the tapped option and its group: the state's lists change under the call made
// with them. None when either is gone.
std::optional<std::pair<ModifierGroup, ProductModifier>> choiceOf(const PosModifierSheetState& state, const QString& groupId,
                                                                  const QString& optionId)
{
    const ModifierGroup* group = state.group(groupId);
    if (!group)
        return std::nullopt;
    for (const ProductModifier& option : group->modifiers)
        if (option.id == optionId)
            return std::make_pair(*group, option);
    return std::nullopt;
}

// "Table 4" for a table's check (its title without a name), else its call number or title.
QString orderReference(const OrderTab& tab)
{
    if (tab.isTableOrder())
        return QStringLiteral("Table ") + (tab.tableName && !tab.tableName->isEmpty() ? *tab.tableName : tab.title);
    return tab.callNumber && !tab.callNumber->isEmpty() ? *tab.callNumber : tab.title;
}

} // namespace

void PosModifierSheet::_toggleModifier(const QString& groupId, const QString& optionId)
{
    const auto choice = choiceOf(_state, groupId, optionId);
    if (!choice || !_state._toggleModifier(choice->first, choice->second))
        return;
    playClick(this);
    _refresh();
}

void PosModifierSheet::_incrementModifier(const QString& groupId, const QString& optionId)
{
    const auto choice = choiceOf(_state, groupId, optionId);
    if (!choice)
        return;
    playClick(this);
    _state._incrementModifier(choice->first, choice->second);
    _refresh();
}

void PosModifierSheet::_decrementModifier(const QString& groupId, const QString& optionId)
{
    const auto choice = choiceOf(_state, groupId, optionId);
    if (!choice)
        return;
    playClick(this);
    _state._decrementModifier(choice->first, choice->second);
    _refresh();
}

void PosModifierSheet::_toggleQuickChip(const QString& chip)
{
    playClick(this);
    // The field's change sets the note and redraws the chips.
    _noteField->setText(PosModifierSheetState::_toggleQuickChip(_state.note, chip));
    _noteField->setCursorPosition(int(_noteField->text().size()));
}

void PosModifierSheet::_handleConfirm()
{
    if (_state.loading || _confirming || !stillOpen())
        return;
    if (const std::optional<QString> missing = _state.validationError()) {
        playError(this);
        _state.errorText = missing;
        _refresh();
        return;
    }
    CartProvider* theCart = cart(this);
    if (!theCart)
        return;
    // The questions below run the event loop: a second Enter must not confirm twice.
    _confirming = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_confirming};

    const QPointer<PosModifierSheet> self(this);
    const QList<ProductModifier> modifiers = _state._allSelectedModifiers();
    const QString note = _state.note.trimmed();
    double quantity = _state.quantity;
    std::optional<int> index;
    if (_existingIndex) {
        index = editedLineNow();
        if (*index < 0)
            return;
    } else if (!sameTicketAfterDialog(parentWidget(), *theCart, _tabId)) {
        // The check the dish was chosen for is no longer the one on screen.
        closeWith(false);
        return;
    }

    // The trace of a change to food the kitchen has is written once the change is made: a
    // declined stock question or a refused update leaves none.
    bool logsSentChange = false;
    if (index && _existingItem->sentToKitchenQty > kTiny) {
        const CartItem line = theCart->items().at(*index);
        const bool lowers = quantity < line.sentToKitchenQty - kTiny;
        const bool changes = !_sameModifierList(line.selectedModifiers, modifiers);
        if (lowers || changes) {
            if (!ask(this, QStringLiteral("MODIFICATION APRÈS ENVOI CUISINE"),
                     QStringLiteral("Modifier un article déjà envoyé en cuisine (") + _product.label + QStringLiteral(")."), QStringLiteral("voidItem"))
                || !self || !stillOpen())
                return;
            index = editedLineNow();
            if (*index < 0)
                return;
            if (lowers) {
                theCart->reduceSentItemQtyWithKitchenAlert(*index, operatorName(this),
                                                           QStringLiteral("Réduction quantité après envoi cuisine (Options)"), quantity);
                if (!self || !stillOpen())
                    return;
                if (quantity <= kTiny || *index >= theCart->items().size()) {
                    closeWith(true);
                    return;
                }
            } else {
                logsSentChange = true;
            }
        }
    }

    const double previous = _existingItem ? _existingItem->quantity : 0;
    if (quantity > previous + kTiny) {
        const double asked = index ? quantity : quantity - previous;
        if (!OutOfStockDialog::checkAndConfirm(this, _product, asked, index) || !self || !stillOpen())
            return;
        if (index) {
            index = editedLineNow();
            if (*index < 0)
                return;
        } else if (!sameTicketAfterDialog(parentWidget(), *theCart, _tabId)) {
            closeWith(false);
            return;
        }
    }

    bool written = false;
    if (index) {
        const CartItem before = theCart->items().at(*index);
        written = theCart->updateItemModifiersAndCourse(*index, _state.selectedCourse, modifiers, note, quantity);
        if (written && logsSentChange)
            _logSentLineChange(*theCart, before);
    } else {
        // The kitchen may have marked the dish sold out while the sheet was open: the catalogue's
        // copy of now is added, and the cart refuses it with its own words when it is 86.
        Product fresh = _product;
        if (RootHolders* root = holders(this); root && root->hasCatalog()) {
            if (const Product* held = root->catalog().productById(_product.id))
                fresh = *held;
        }
        written = theCart->addHospitalityProduct(fresh, _state.selectedCourse, modifiers, note, quantity);
    }
    if (!self)
        return;
    if (written) {
        closeWith(true);
        return;
    }
    _state.errorText = theCart->lastErrorMessage().value_or(QString());
    if (_state.errorText->isEmpty())
        _state.errorText = QStringLiteral("Impossible d'ajouter cet article.");
    _refresh();
}

void PosModifierSheet::_logSentLineChange(const CartProvider& theCart, const CartItem& before)
{
    const OrderTab& tab = theCart.activeTab();
    HospitalityVoid entry;
    entry.operatorName = operatorName(this);
    entry.reason = QStringLiteral("Modification options après envoi cuisine");
    entry.tableId = tab.tableId;
    entry.tableName = tab.tableName;
    entry.voidType = QStringLiteral("modify_sent_item");
    entry.amountTtc = before.unitPriceDiscountedTtc() * before.quantity;
    entry.quantity = before.sentToKitchenQty;
    entry.orderRef = orderReference(tab);
    entry.productId = _product.id;
    entry.productLabel = _product.label;
    entry.wasSentToKitchen = true;
    try {
        if (RootHolders* root = holders(this))
            root->database().hospitality().logHospitalityVoid(entry);
    } catch (const std::exception& error) {
        // The trace is lost, not the change the supervisor allowed.
        qWarning().noquote() << "[PosModifierSheet] Void log not written:" << error.what();
    }
}
