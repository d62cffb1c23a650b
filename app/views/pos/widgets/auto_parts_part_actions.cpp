/*
 * Carries out the actions offered on a part: sale, core charge, special order, workshop order and
 * vehicle link. Each action moves its parent up to the window, then either acts on the cart at
 * once or opens a dialog through openThen(), whose callback applies the answer. Reading repair
 * orders and saving a link are asynchronous and finish in watcher callbacks. The lookup can close
 * during any such wait, so those callbacks check the state before they use it.
 */
#include "views/pos/widgets/auto_parts_part_actions.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "core/services/sound_service.h"
#include "core/utils/exception_text.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/pos/widgets/auto_parts_link_dialog.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_repair_order_dialog.h"
#include "views/pos/widgets/auto_parts_sale_consigne_dialog.h"
#include "views/pos/widgets/auto_parts_sale_order_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

namespace AutoPartsPartActions {

namespace {

using CartViews::NoticeTone;

// Callbacks pass a QPointer here, which turns null when the window is gone; the notice is then
// dropped.
void notify(QWidget* parent, const QString& text, NoticeTone tone, int milliseconds = 3000)
{
    if (parent)
        CartViews::showNotice(parent, text, tone, milliseconds);
}

// Opens `dialog` window-modal and runs `closed` once it is done, unless the lookup closed first.
template <typename Dialog, typename Closed>
void openThen(AutoPartsLookupState& state, Dialog* dialog, Closed closed)
{
    // Two separate endings are covered: the state may be destroyed while the dialog is up, or
    // still exist but be marked closed. In both cases `closed` isn't run.
    QPointer<AutoPartsLookupState> alive(&state);
    QPointer<Dialog> guard(dialog);
    // The dialog frees itself after closing, so `closed` must copy what it needs during the call
    // and not keep the reference.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [alive, guard, closed](int result) {
        if (!alive || alive->isClosed() || !guard)
            return;
        closed(*guard, result == QDialog::Accepted);
    });
    dialog->open();
    // As high as its content, within its window.
    FormLook::refitForm(dialog);
}

// A card or row that opened a dialog can be rebuilt while the dialog is up: dialogs and
// notices go over the lookup's window instead.
QWidget* hostOf(QWidget* parent)
{
    // Applying this twice is harmless, since a window's window() is itself. That lets
    // addProductToCart() pass its resolved parent on to promptConsigneAddition().
    return parent ? parent->window() : nullptr;
}

// Rounds to a whole number: 349.6 becomes "350".
QString noDecimals(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

// The cart decides whether the product can be added; a refusal shows the stock and ends there,
// without a beep. A group with a core charge opens that prompt in place of the success notice.
void addProductToCart(AutoPartsLookupState& state, const Product& product, const CompatiblePartGroup& group, QWidget* parent)
{
    parent = hostOf(parent);
    // The first OEM reference stands for the group; a group without any passes no reference.
    const std::optional<QString> oem = group.oemRefs.isEmpty() ? std::nullopt : std::optional<QString>(group.oemRefs.first());
    const std::optional<VehicleInfo>& vehicle = state.activeVehicle();
    if (!state.cart().addProductForVehicle(product, oem, vehicle)) {
        notify(parent, QStringLiteral("Stock insuffisant pour %1 (Stock: %2)").arg(product.label).arg(qint64(product.stockReel)),
            NoticeTone::error);
        return;
    }
    state.sounds().playBeep();
    // The product is already on the ticket here, so dismissing the prompt leaves it there without
    // a core charge line.
    if (group.hasConsigne) {
        promptConsigneAddition(state, group, parent);
        return;
    }
    QString text = product.label + QStringLiteral(" (") + product.ref + QStringLiteral(") ajouté au panier");
    if (vehicle)
        text += QStringLiteral(" — ") + vehicle->shortLabel();
    notify(parent, text, NoticeTone::success, 2000);
}

void promptConsigneAddition(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent)
{
    parent = hostOf(parent);
    // A group with no positive amount proposes 150; one with 200 proposes 200.
    const double fallback = group.consigneAmount > 0 ? group.consigneAmount : 150.0;
    auto* dialog = new AutoPartsSaleConsigneDialog(group.partName, fallback, state.settings().currencySymbol(), parent);
    const QString partName = group.partName;
    AutoPartsLookupState* s = &state;
    // The accepted flag is ignored because the answer itself decides. An empty answer or "none"
    // adds nothing, "refund" passes true as the last argument and other answers pass false. The
    // raw state pointer is valid here because openThen() has just checked it.
    openThen(state, dialog, [s, partName](AutoPartsSaleConsigneDialog& d, bool) {
        const QString answer = d.answer();
        if (answer.isEmpty() || answer == QLatin1String("none"))
            return;
        s->cart().addConsigneItem(partName, d.amount(), answer == QLatin1String("refund"));
    });
}

void showSpecialOrderDepositDialog(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent)
{
    parent = hostOf(parent);
    AutoPartsSaleOrderDialog::Start start;
    start.partName = group.partName;
    if (state.activeVehicle())
        start.vehicleTitle = state.activeVehicle()->displayTitle();
    // The reference proposed is the first aftermarket one as brand, space and reference, else the
    // first OEM one, else the part name, so the field doesn't start blank for a named part.
    if (!group.aftermarketRefs.isEmpty())
        start.reference = group.aftermarketRefs.first().brand + QStringLiteral(" ") + group.aftermarketRefs.first().ref;
    else if (!group.oemRefs.isEmpty())
        start.reference = group.oemRefs.first();
    else
        start.reference = group.partName;
    // The dialog takes its amounts as text; a typical price of zero or less starts at "350".
    start.total = group.typicalPriceMad > 0 ? noDecimals(group.typicalPriceMad) : QStringLiteral("350");
    start.deposit = QStringLiteral("100");
    start.currencySymbol = state.settings().currencySymbol();
    auto* dialog = new AutoPartsSaleOrderDialog(start, parent);
    AutoPartsLookupState* s = &state;
    // The notice is shown after the dialog ends, by which time the window may be gone.
    QPointer<QWidget> host(parent);
    const QString partName = group.partName;
    openThen(state, dialog, [s, host, partName](AutoPartsSaleOrderDialog& d, bool accepted) {
        if (!accepted)
            return;
        const QString reference = d.reference();
        // Reference and amounts are read back from the dialog, since they may differ from the
        // starting values.
        s->cart().addSpecialOrderPartItem(partName, reference, d.deposit(), d.total());
        notify(host, QStringLiteral("Acompte commande spéciale (") + reference + QStringLiteral(") ajouté au panier"), NoticeTone::info);
    });
}

// Works in three steps: read the repair orders on a worker thread, open the dialog on the open
// ones, then refresh the cart and confirm.
void handleAddPartToRepairOrder(AutoPartsLookupState& state, const Product& product, QWidget* parent)
{
    parent = hostOf(parent);
    QPointer<AutoPartsLookupState> alive(&state);
    QPointer<QWidget> host(parent);
    // The worker lambda captures only the database, never the state, which belongs to the
    // interface thread. The database must outlive the read.
    PosDatabase* db = &state.database();
    // It has no parent, so it survives the lookup closing during the read and frees itself in the
    // handler below, before any early return.
    auto* watcher = new QFutureWatcher<QList<RepairOrder>>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, alive, host, product, db] {
        watcher->deleteLater();
        if (!alive || alive->isClosed() || !host)
            return;
        QList<RepairOrder> orders;
        try {
            // A failure in the worker comes out of result() as an exception; it becomes a notice
            // and no dialog opens.
            orders = watcher->result();
        } catch (...) {
            notify(host, QStringLiteral("Lecture des ordres de réparation impossible : ")
                    + exceptionText(std::current_exception(), QStringLiteral("erreur inconnue.")),
                NoticeTone::error, 4000);
            return;
        }
        AutoPartsLookupState& s = *alive;
        AutoPartsRepairOrderDialog::Start start;
        start.product = product;
        start.openOrders = AutoPartsRepairOrderDialog::openOrdersOf(orders);
        const std::optional<VehicleInfo>& vehicle = s.activeVehicle();
        if (vehicle) {
            // The plate is normalised, so " 12-a-3 " becomes "12-A-3". A blank VIN is left unset
            // rather than stored as an empty string.
            start.plate = vehicle->licensePlate.trimmed().toUpper();
            start.makeModel = vehicle->displayTitle().trimmed();
            if (!vehicle->vin.trimmed().isEmpty())
                start.vehicleVin = vehicle->vin.trimmed();
        }
        const Customer customer = s.cart().selectedCustomer();
        start.client = customer.name.trimmed().isEmpty() ? QStringLiteral("Client Passager") : customer.name.trimmed();
        // The walk-in customer (id 0) is no customer file: the order keeps only the typed name.
        if (customer.id > 0)
            start.customerId = customer.id;
        auto* dialog = new AutoPartsRepairOrderDialog(*db, start, host);
        AutoPartsLookupState* state = alive;
        openThen(*state, dialog, [state, host, product, orders](AutoPartsRepairOrderDialog& d, bool accepted) {
            // Both are needed: the dialog was accepted and it names an order to report.
            if (!accepted || d.orderRef().isEmpty())
                return;
            // A ticket already carrying the order would be paid without the part. A new order is
            // on no ticket yet.
            if (const std::optional<RepairOrder>& stored = d.storedOrder()) {
                // `orders` was read before the dialog opened, so it still holds the order as it
                // was. The cart gets the stored version together with that earlier one; an order
                // not found in the list is new and is skipped.
                const auto before = std::find_if(orders.cbegin(), orders.cend(), [&stored](const RepairOrder& o) { return o.id == stored->id; });
                if (before != orders.cend())
                    state->cart().refreshLinkedRepairOrder(*stored, *before);
            }
            state->sounds().playBeep();
            notify(host, product.label + QStringLiteral(" ajouté à l'ordre atelier ") + d.orderRef() + QStringLiteral("."),
                NoticeTone::success);
        });
    });
    // Set after the connection, so that a read that ends quickly is still handled.
    watcher->setFuture(QtConcurrent::run([db] { return db->production().getRepairOrders(); }));
}

// Runs as a chain: choose an article, save the link, reload the vehicle's parts, then confirm.
void showLinkLocalProductModal(AutoPartsLookupState& state, const CompatiblePartGroup& group, QWidget* parent)
{
    parent = hostOf(parent);
    auto* dialog = new AutoPartsLinkDialog(group.partName, state.catalog().products(), parent);
    AutoPartsLookupState* s = &state;
    QPointer<QWidget> host(parent);
    openThen(state, dialog, [s, host, group](AutoPartsLinkDialog& d, bool accepted) {
        // The active vehicle is read when the dialog ends, and it may have been cleared since it
        // opened.
        if (!accepted || !d.chosen() || !s->activeVehicle())
            return;
        // Copies are taken because the steps below outlive the dialog and the active vehicle may
        // change meanwhile. The confirmation then still names the vehicle that was linked.
        const Product product = *d.chosen();
        const VehicleInfo vehicle = *s->activeVehicle();
        QPointer<AutoPartsLookupState> alive(s);
        auto* watcher = new QFutureWatcher<void>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, alive, host, product, vehicle] {
            watcher->deleteLater();
            if (!alive || alive->isClosed())
                return;
            // The notice waits for this reload, which starts after the link call has finished. The
            // state is checked again inside because the lookup may close during either wait.
            alive->loadPartsForVehicle(vehicle, [alive, host, product, vehicle](std::optional<QString>) {
                if (!alive || alive->isClosed())
                    return;
                notify(host, QStringLiteral("Compatibilité enregistrée : ") + product.ref + QStringLiteral(" (") + product.label
                        + QStringLiteral(") -> ") + vehicle.shortLabel(),
                    NoticeTone::success);
            });
        });
        watcher->setFuture(s->parts().linkProductToVehicle(group, product, vehicle));
    });
}

// Carries no OEM or aftermarket reference. Its amount is positive, so promptConsigneAddition()
// would propose these 150 rather than its own fallback.
CompatiblePartGroup manualConsigneGroup()
{
    CompatiblePartGroup group;
    group.id = QStringLiteral("CONSIGNE-MANUELLE");
    group.category = QStringLiteral("Électricité & Batterie");
    group.partName = QStringLiteral("Batterie / Alternateur / Échange Standard");
    group.mountingPosition = QStringLiteral("Véhicule");
    group.montageSystem = QStringLiteral("Standard OE");
    group.multipleMontagesWarning = false;
    group.hasConsigne = true;
    group.consigneAmount = 150.0;
    group.typicalPriceMad = 250.0;
    return group;
}

} // namespace AutoPartsPartActions
