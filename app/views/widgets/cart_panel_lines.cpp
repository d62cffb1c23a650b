// The ticket column's line handlers: select, step, delete, duplicate, weigh, details, discounts.

#include "views/widgets/cart_panel.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QUuid>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/quantity_text.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"

using namespace CartViews;

namespace {

const QString kVoidItemTitle = QStringLiteral("SUPPRESSION D'ARTICLE");

// Gives the text of the permission prompt: a line labelled Pain reads "Supprimer Pain du ticket."
QString removalMessage(const CartItem& line)
{
    return QStringLiteral("Supprimer %1 du ticket.").arg(line.product.label);
}

} // namespace

void CartPanel::selectLine(int index)
{
    if (_cart)
        _cart->selectItem(index);
}

// Takes one unit off. 3 becomes 2 and is set directly; 1 would give 0 and 0.4 would give -0.6, so
// both go to handleDeleteItem instead of leaving a line at zero or below.
void CartPanel::stepDown(int index)
{
    if (!lineInRange(index))
        return;
    playClick(this);
    const double next = _cart->items().at(index).quantity - 1;
    if (next > 0)
        _cart->setItemQuantity(index, next);
    else
        // The last unit goes only with the voidItem permission, as every removal does.
        handleDeleteItem(index);
}

void CartPanel::stepUp(int index)
{
    if (!lineInRange(index))
        return;
    playClick(this);
    const CartItem line = _cart->items().at(index);
    // The index can be stale once the dialog closes, so the line is noted by reference here and
    // looked up again afterwards.
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    // The panel itself may be destroyed while the dialog is open. self is then null, and must be
    // tested before stillShown(), which is a member call.
    const QPointer<CartPanel> self(this);
    if (!OutOfStockDialog::checkAndConfirm(this, line.product, 1.0) || !self || !stillShown())
        return;
    // lineAfterDialog has already told the operator when the line changed or went, so a negative
    // index just ends the step.
    if ((index = lineAfterDialog(this, *_cart, chosen)) < 0)
        return;
    // The sum starts from the quantity the cart holds now, not from the copy taken before the
    // dialog.
    if (!_cart->setItemQuantity(index, _cart->items().at(index).quantity + 1)) {
        if (const std::optional<QString> message = _cart->lastErrorMessage())
            showNotice(this, *message, NoticeTone::error);
    }
}

// stepDown and handleSwipeDelete both end here: the line goes only once voidItem is granted and
// the same line is still found in the cart.
void CartPanel::handleDeleteItem(int index)
{
    if (!lineInRange(index))
        return;
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<CartPanel> self(this);
    if (!ask(this, kVoidItemTitle, removalMessage(line), QStringLiteral("voidItem")) || !self || !stillShown())
        return;
    // Rows may have moved during the prompt: if the chosen line went from 4 to 3, removing at the
    // old index would hit its neighbour.
    index = _cart->indexOfLine(chosen);
    if (index < 0) {
        showNotice(this, lineChangedMeanwhileText(), NoticeTone::warning);
        return;
    }
    _cart->removeItem(index);
}

void CartPanel::handleSwipeDelete(int index)
{
    // A refused swipe leaves the row where it was: the list only redraws what the cart holds.
    handleDeleteItem(index);
}

void CartPanel::handleDuplicateItem(int index)
{
    if (!lineInRange(index))
        return;
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<CartPanel> self(this);
    if (!OutOfStockDialog::checkAndConfirm(this, line.product, line.quantity) || !self || !stillShown())
        return;
    if ((index = lineAfterDialog(this, *_cart, chosen)) < 0)
        return;
    // Confirming the stock dialog does not override this setting; services are exempt from it.
    if (_settings->preventNegativeInventory() && !line.product.isService) {
        const double inCart = _cart->getProductQuantityInCart(line.product.id);
        // With stock 5, 3 in the cart and a line of 2, the sum 5 is not above 5.000001 and passes;
        // with 4 in the cart, 6 is refused. The margin keeps rounding of fractional quantities
        // from refusing an exact fit.
        if (inCart + line.quantity > line.product.stockReel + 1e-6) {
            playError(this);
            showNotice(this,
                       QStringLiteral("Stock insuffisant pour dupliquer %1 (stock disponible : %2).")
                           .arg(line.product.label, QuantityText::of(line.product.stockReel)),
                       NoticeTone::error);
            return;
        }
    }
    // The copy starts with blank serials and nothing sent to the kitchen. Its own id keeps a
    // search by lineId, as in handleWeighSelectedItem, from stopping at its twin.
    CartItem::Changes changes;
    changes.serialNumber = QString();
    changes.serialNumbers = QStringList();
    changes.sentToKitchenQty = 0.0;
    changes.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _cart->insertItem(index + 1, line.copyWith(changes));
    playBeep(this);
}

void CartPanel::handleWeighSelectedItem()
{
    // _weighing admits one reading at a time: it is set below once the reading has begun and
    // cleared when the watcher finishes.
    if (!_cart || _weighing || !_scaleReader)
        return;
    const int selected = _cart->selectedItemIndex();
    if (!lineInRange(selected))
        return;
    // The reading takes a moment, in which lines may be removed or added above, or another
    // ticket brought to the front: the weight goes to the line that was weighed, or nowhere.
    const std::optional<QString> lineId = _cart->items().at(selected).lineId;
    const QString tabId = _cart->activeTab().id;
    // Looks the target up anew at each call: once after the reading and again after the stock
    // dialog. It gives -1 when another ticket is active.
    const auto weighedLine = [this, lineId, tabId, selected]() -> int {
        if (_cart->activeTab().id != tabId)
            return -1;
        if (!lineId || lineId->isEmpty())
            return lineInRange(selected) ? selected : -1;
        const QList<CartItem>& items = _cart->activeTab().items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].lineId == lineId)
                return i;
        return -1;
    };
    QFuture<ScaleReadingResult> reading = _scaleReader();
    _weighing = true;
    auto* watcher = new QFutureWatcher<ScaleReadingResult>(this);
    // The panel is the watcher's parent and the connection's context, so this handler cannot run
    // on a destroyed panel.
    connect(watcher, &QFutureWatcher<ScaleReadingResult>::finished, this, [this, watcher, weighedLine] {
        watcher->deleteLater();
        // Cleared ahead of the early returns, or a failed reading would block weighing from then
        // on.
        _weighing = false;
        if (!stillShown())
            return;
        // A future can finish without a result, for instance when cancelled. A default reading
        // then stands in and goes through the same usability test.
        const ScaleReadingResult result = watcher->future().resultCount() > 0 ? watcher->result() : ScaleReadingResult();
        if (!result.isUsableWeight()) {
            playError(this);
            showNotice(this, result.message.trimmed().isEmpty() ? QStringLiteral("Impossible de lire le poids de la balance.") : result.message,
                       NoticeTone::error);
            return;
        }
        int index = weighedLine();
        if (index < 0)
            return;
        const double weight = *result.weightKg;
        const CartItem line = _cart->items().at(index);
        const QPointer<CartPanel> self(this);
        if (!OutOfStockDialog::checkAndConfirm(this, line.product, weight, index) || !self || !stillShown())
            return;
        index = weighedLine();
        if (index < 0)
            return;
        // The second test means the else branch is reached only when there is a message to
        // dereference.
        if (_cart->setItemQuantity(index, weight) || !_cart->lastErrorMessage()) {
            showNotice(this, QStringLiteral("Poids appliqué : %1 kg sur %2").arg(QuantityText::of(weight), line.product.label),
                       NoticeTone::success);
        } else {
            showNotice(this, *_cart->lastErrorMessage(), NoticeTone::error);
        }
    });
    // Set after finished is connected, so that a reading already complete is not missed.
    watcher->setFuture(reading);
}

void CartPanel::showItemDetailsDialog(int index)
{
    if (!lineInRange(index))
        return;
    ItemDetailsDialog::openForLine(this, index);
}

void CartPanel::removeItemDiscount(int index)
{
    if (!lineInRange(index))
        return;
    // Copied, because the prompt and the final notice both need the name, whatever happens to the
    // line between them.
    const QString label = _cart->items().at(index).product.label;
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<CartPanel> self(this);
    if (!ask(this, QStringLiteral("MODIFICATION DE REMISE"), QStringLiteral("Autorisation requise pour retirer la remise sur %1.").arg(label),
             QStringLiteral("applyDiscount"))
        || !self || !stillShown())
        return;
    if ((index = lineAfterDialog(this, *_cart, chosen)) < 0)
        return;
    playDelete(this);
    _cart->removeItemDiscount(index);
    showNotice(this, QStringLiteral("Remise retirée sur %1").arg(label), NoticeTone::neutral);
}

void CartPanel::showItemDiscountDialog(int index)
{
    if (!lineInRange(index))
        return;
    // Tested before the permission, so that nobody is asked to authorise what the settings switch
    // off.
    if (!_settings->singleItemDiscountAllowed()) {
        showNotice(this, QStringLiteral("Remise par ligne désactivée dans les paramètres"), NoticeTone::warning);
        return;
    }
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<CartPanel> self(this);
    if (!ask(this, QStringLiteral("REMISE SUR L'ARTICLE"), QStringLiteral("Autorisation requise pour appliquer ou modifier une remise sur un article."),
             QStringLiteral("applyDiscount"))
        || !self || !stillShown())
        return;
    if ((index = lineAfterDialog(this, *_cart, chosen)) < 0)
        return;
    const QString label = _cart->items().at(index).product.label;
    const QString symbol = _settings->currencySymbol();
    DiscountDialogRequest request = DiscountDialog::lineRequest(*_cart, index);
    // Saved before it is replaced: the wrapper applies the discount through it and then shows the
    // notice. Calling request.onApply from inside would call the wrapper itself.
    const auto apply = request.onApply;
    request.onApply = [this, self, apply, label, symbol](double applied, DiscountType type) {
        apply(applied, type);
        // If the panel has gone by now, the discount callback has still run and only the notice is
        // skipped.
        if (self && stillShown())
            showNotice(this, QStringLiteral("Remise de %1 appliquée sur %2").arg(discountValueText(type, applied, symbol), label),
                       NoticeTone::success);
    };
    const auto remove = request.onRemove;
    request.onRemove = [this, self, remove, label] {
        remove();
        if (self && stillShown())
            showNotice(this, QStringLiteral("Remise retirée sur %1").arg(label), NoticeTone::neutral);
    };
    DiscountDialog::show(this, request);
}

// When _imeiCapture is set, it receives the panel and this one line's index.
void CartPanel::openImeiCapture(int index)
{
    if (!lineInRange(index))
        return;
    if (!_imeiCapture) {
        // Without the capture dialog the serial is typed in the line details, under the same checks.
        showItemDetailsDialog(index);
        return;
    }
    _imeiCapture(this, { index });
}
