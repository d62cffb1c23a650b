/*
 * Checks what happens to a part chosen in the lookup: sold on the ticket, billed or refunded as a
 * core charge, ordered with a deposit, added to a repair order, or linked to a vehicle. Each test
 * calls the free functions of AutoPartsPartActions with the dialog's state, or clicks the header
 * button, then picks up the resulting prompt with modal<T>() and answers it. Results are read from
 * the cart, the database and the notice shown on the lookup dialog. Prompts follow one another on
 * the same lookup, so a test has to see one answered or closed before it asks for the next.
 */
#include "auto_parts_frame_fixture.h"

#include <QLabel>
#include <QListWidget>

#include <cmath>

#include "core/database/auto_parts_store.h"
#include "core/database/production_store.h"
#include "views/pos/widgets/auto_parts_link_dialog.h"
#include "views/pos/widgets/auto_parts_part_actions.h"
#include "views/pos/widgets/auto_parts_repair_order_dialog.h"
#include "views/pos/widgets/auto_parts_sale_consigne_dialog.h"
#include "views/pos/widgets/auto_parts_sale_order_dialog.h"

using namespace AutoPartsPartActions;

namespace {

// Builds an oil filter group in which the references and the typical price are the variable part.
// The default of 250 shows up again as the proposed total of a special order.
CompatiblePartGroup group(const QStringList& oem, const QList<AftermarketRef>& aftermarket = {}, double typical = 250)
{
    CompatiblePartGroup g;
    g.id = QStringLiteral("oil_filter");
    g.partName = QStringLiteral("Filtre à huile");
    g.oemRefs = oem;
    g.aftermarketRefs = aftermarket;
    g.typicalPriceMad = typical;
    return g;
}

// Finds the first line with this product id and returns a copy, which stays usable when the cart
// changes afterwards. The ids looked up here are negative: lines made by the prompts have fixed
// ids of their own, unlike stored articles.
std::optional<CartItem> lineOf(const QList<CartItem>& items, qint64 productId)
{
    for (const CartItem& item : items)
        if (item.product.id == productId)
            return item;
    return std::nullopt;
}

} // namespace

TEST_F(AutoPartsFrameTest, ASoldArticleIsTaggedWithTheVehicleAndTheFirstOemReference)
{
    const Product filter = stored(10, QStringLiteral("Filtre huile Purflux"), 89, 5);
    auto dialog = open(clio());
    // The group has two OEM references, and the note must end with the first, 8200768913. The text
    // between prefix and suffix depends on the vehicle and is left unchecked.
    addProductToCart(dialog->state(), filter, group({ QStringLiteral("8200768913"), QStringLiteral("152089599R") }), dialog.get());
    ASSERT_EQ(cart().items().size(), 1);
    const CartItem line = cart().items().first();
    ASSERT_TRUE(line.note.has_value());
    EXPECT_TRUE(line.note->startsWith(QStringLiteral("Compatibilité: ")));
    EXPECT_TRUE(line.note->endsWith(QStringLiteral(" • OEM: 8200768913")));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()),
        QStringLiteral("Filtre huile Purflux (R10) ajouté au panier — ") + dialog->state().activeVehicle()->shortLabel());
}

TEST_F(AutoPartsFrameTest, AnExchangePartEndsWithTheCoreChargePromptAndItsThreeAnswers)
{
    const Product battery = stored(11, QStringLiteral("Batterie 70Ah"), 1200, 3);
    CompatiblePartGroup exchange = group({});
    exchange.partName = QStringLiteral("Batterie");
    // This flag is what makes the sale end with the prompt; the group has no reference at all,
    // which must not prevent the sale.
    exchange.hasConsigne = true;
    auto dialog = open();
    addProductToCart(dialog->state(), battery, exchange, dialog.get());
    auto* prompt = modal<AutoPartsSaleConsigneDialog>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(cart().items().size(), 1); // the article is already there
    // While the question is open, the usual notice of an added article is held back.
    EXPECT_FALSE(CartViews::currentNoticeText(dialog.get()).contains(QStringLiteral("ajouté au panier")));
    EXPECT_EQ(prompt->amountField()->text(), QStringLiteral("150"));
    picture(prompt, QStringLiteral("auto_parts_consigne_prompt_light"));
    // A decimal comma is accepted: 80,5 is read as 80.5 and, as a refund, lands on the ticket as
    // -80.5.
    prompt->amountField()->setText(QStringLiteral("80,5"));
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("consigneRefund")), Qt::LeftButton);
    // The line is waited for, as it need not be on the ticket the moment the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().items().size() == 2; }, 2000));
    const std::optional<CartItem> refund = lineOf(cart().items(), -9902);
    ASSERT_TRUE(refund.has_value());
    EXPECT_DOUBLE_EQ(refund->totalTtc(), -80.5);
    EXPECT_EQ(refund->product.ref, QStringLiteral("CONSIGNE-RETOUR"));
    EXPECT_DOUBLE_EQ(refund->effectiveVatRate(), 0);

    // The header's button: the manual exchange part, field emptied, billed at its default.
    QTest::mouseClick(dialog->header()->consigneButton(), Qt::LeftButton);
    prompt = modal<AutoPartsSaleConsigneDialog>();
    ASSERT_NE(prompt, nullptr);
    // An emptied field is not an amount of zero: the charge falls back to 150, the value the
    // prompt first proposed.
    prompt->amountField()->clear();
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("consigneAdd")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().items().size() == 3; }, 2000));
    const std::optional<CartItem> billed = lineOf(cart().items(), -9901);
    ASSERT_TRUE(billed.has_value());
    EXPECT_DOUBLE_EQ(billed->totalTtc(), 150);
    EXPECT_EQ(billed->product.ref, QStringLiteral("CONSIGNE-FACT"));
    EXPECT_TRUE(billed->product.label.contains(QStringLiteral("Batterie / Alternateur / Échange Standard")));

    // Two ways to decline, the button and Escape; the empty name stands for Escape. Neither may
    // add a line, so the count stays at three: the battery, the refund and the billed charge.
    for (const QString& name : { QStringLiteral("consigneNone"), QString() }) {
        QTest::mouseClick(dialog->header()->consigneButton(), Qt::LeftButton);
        prompt = modal<AutoPartsSaleConsigneDialog>();
        ASSERT_NE(prompt, nullptr);
        if (name.isEmpty())
            QTest::keyClick(prompt, Qt::Key_Escape);
        else
            QTest::mouseClick(prompt->findChild<QPushButton*>(name), Qt::LeftButton);
        // Waits until another modal dialog is active, not merely until the prompt is gone. That
        // shows the lookup is still open, and the next pass needs its header button.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr
                                                && !qobject_cast<AutoPartsSaleConsigneDialog*>(QApplication::activeModalWidget()); },
            2000));
        EXPECT_EQ(cart().items().size(), 3);
    }
}

TEST_F(AutoPartsFrameTest, ASpecialOrderStartsFromTheGroupsReferenceAndPriceAndPutsADepositLine)
{
    struct Start {
        CompatiblePartGroup group;
        QString reference;
        QString total;
    };
    // The reference falls back in steps: the first aftermarket one with its brand (Bosch F026,
    // although OEM 7701 exists), then the OEM one, then the part's name. The total is the typical
    // price, and a price of 0 gives 350.
    const QList<Start> starts {
        { group({ QStringLiteral("7701") }, { AftermarketRef { QStringLiteral("Bosch"), QStringLiteral("F026"), {} } }, 420),
            QStringLiteral("Bosch F026"), QStringLiteral("420") },
        { group({ QStringLiteral("7701") }, {}, 0), QStringLiteral("7701"), QStringLiteral("350") },
        { group({}), QStringLiteral("Filtre à huile"), QStringLiteral("250") },
    };
    auto dialog = open(clio());
    for (const Start& s : starts) {
        showSpecialOrderDepositDialog(dialog->state(), s.group, dialog.get());
        auto* order = modal<AutoPartsSaleOrderDialog>();
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->referenceField()->text(), s.reference);
        EXPECT_EQ(order->totalField()->text(), s.total);
        EXPECT_EQ(order->depositField()->text(), QStringLiteral("100"));
        // Comparing addresses works because the loop variable refers to the list's own elements;
        // one picture is enough for the three starts.
        if (&s == &starts.first())
            picture(order, QStringLiteral("auto_parts_special_order_light"));
        order->reject();
    }
    EXPECT_TRUE(cart().items().isEmpty());

    showSpecialOrderDepositDialog(dialog->state(), starts.first().group, dialog.get());
    auto* order = modal<AutoPartsSaleOrderDialog>();
    ASSERT_NE(order, nullptr);
    // A deposit of 0 means the whole price is billed now. The total typed next is unreadable and
    // becomes 350, not the group's 420, so the line is 350 and its label announces an order, not a
    // deposit.
    order->depositField()->setText(QStringLiteral("0"));
    order->totalField()->setText(QStringLiteral("abc"));
    QTest::mouseClick(order->findChild<QPushButton*>(QStringLiteral("specialOrderAdd")), Qt::LeftButton);
    ASSERT_EQ(cart().items().size(), 1);
    const CartItem line = cart().items().first();
    EXPECT_EQ(line.product.id, -9903);
    EXPECT_EQ(line.product.ref, QStringLiteral("CMD-Bosch F026"));
    EXPECT_DOUBLE_EQ(line.effectiveVatRate(), 20);
    EXPECT_DOUBLE_EQ(line.totalTtc(), 350); // unreadable total: its default, the whole price
    EXPECT_TRUE(line.product.label.startsWith(QStringLiteral("COMMANDE SPÉCIALE PIÈCE : ")));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Acompte commande spéciale (Bosch F026) ajouté au panier"));

    showSpecialOrderDepositDialog(dialog->state(), starts.first().group, dialog.get());
    order = modal<AutoPartsSaleOrderDialog>();
    ASSERT_NE(order, nullptr);
    // Without a reference the label carries CMD-AUTO. The deposit keeps its proposed 100, less
    // than the total, so this line is 100 and labelled as a deposit.
    order->referenceField()->clear();
    QTest::mouseClick(order->findChild<QPushButton*>(QStringLiteral("specialOrderAdd")), Qt::LeftButton);
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_TRUE(cart().items().last().product.label.contains(QStringLiteral("(CMD-AUTO)")));
    EXPECT_DOUBLE_EQ(cart().items().last().totalTtc(), 100);
    EXPECT_TRUE(cart().items().last().product.label.startsWith(QStringLiteral("ACOMPTE COMMANDE PIÈCE : ")));
}

// An amount beyond what a ticket line may hold (a slip, a barcode scanned into the field) is
// refused in the prompt, which stays open with it typed: put on the ticket, it made a sale that
// could not be read back.
TEST_F(AutoPartsFrameTest, ACoreChargeOrADepositBeyondTheTicketsLimitIsRefusedInItsPrompt)
{
    const QString refusal = QStringLiteral("Montant invalide : saisissez un montant d'au plus 1 000 000 000.");
    auto dialog = open(clio());
    // Both answers go through the same limit, so the refund is tried as well as the charge.
    for (const QString& answer : { QStringLiteral("consigneAdd"), QStringLiteral("consigneRefund") }) {
        SCOPED_TRACE(answer.toStdString());
        QTest::mouseClick(dialog->header()->consigneButton(), Qt::LeftButton);
        auto* prompt = modal<AutoPartsSaleConsigneDialog>();
        ASSERT_NE(prompt, nullptr);
        // Thirteen digits, as a scanned barcode would give: about 6 111 billion against a limit of
        // one billion.
        prompt->amountField()->setText(QStringLiteral("6111234567890"));
        QTest::mouseClick(prompt->findChild<QPushButton*>(answer), Qt::LeftButton);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_TRUE(cart().items().isEmpty());
        auto* error = prompt->findChild<QLabel*>(QStringLiteral("consigneError"));
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->isHidden());
        EXPECT_EQ(error->text(), refusal);
        EXPECT_EQ(prompt->amountField()->text(), QStringLiteral("6111234567890"));
        // The same prompt is corrected and answered again, which shows that a refusal leaves it
        // usable.
        prompt->amountField()->setText(QStringLiteral("80,5"));
        QTest::mouseClick(prompt->findChild<QPushButton*>(answer), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cart().items().size() == 1; }, 2000));
        // The sign depends on the answer, negative for the refund, so the size alone is compared.
        EXPECT_DOUBLE_EQ(std::abs(cart().items().first().totalTtc()), 80.5);
        // The next answer expects an empty ticket after its refusal, so this line must not remain.
        cart().clearCart();
    }

    struct Typed {
        QString total;
        QString deposit;
    };
    // One field at a time is over the limit while the other holds an ordinary amount, so each is
    // shown to be checked by itself. The exponent form is read as a number: 1e10 is ten billion.
    for (const Typed& typed : { Typed { QStringLiteral("99999999999"), QStringLiteral("100") },
             Typed { QStringLiteral("350"), QStringLiteral("1e10") } }) {
        SCOPED_TRACE((typed.total + u' ' + typed.deposit).toStdString());
        showSpecialOrderDepositDialog(dialog->state(), group({ QStringLiteral("7701") }), dialog.get());
        auto* order = modal<AutoPartsSaleOrderDialog>();
        ASSERT_NE(order, nullptr);
        order->totalField()->setText(typed.total);
        order->depositField()->setText(typed.deposit);
        QTest::mouseClick(order->findChild<QPushButton*>(QStringLiteral("specialOrderAdd")), Qt::LeftButton);
        EXPECT_TRUE(order->isVisible());
        EXPECT_TRUE(cart().items().isEmpty());
        auto* error = order->findChild<QLabel*>(QStringLiteral("specialOrderError"));
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->isHidden());
        EXPECT_EQ(error->text(), refusal);
        order->reject();
        // The next pass asks for the active order dialog, and must not be handed the one just
        // rejected.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !qobject_cast<AutoPartsSaleOrderDialog*>(QApplication::activeModalWidget()); }, 2000));
    }
}

TEST_F(AutoPartsFrameTest, ThePartGoesOnAnOpenRepairOrderOrOnANewOne)
{
    const Product pads = stored(20, QStringLiteral("Plaquettes AV"), 320, 4);
    // Writes an order straight to the database and leaves it without lines. The loop below gives
    // it its status in capitals as plate, so the five orders can be told apart.
    auto order = [&](const QString& plate, const QString& status) {
        RepairOrder o;
        o.customer_name = QStringLiteral("Samir");
        o.vehicle_plate = plate;
        o.vehicle_make_model = QStringLiteral("Peugeot 208");
        o.status = status;
        o.created_at = QDateTime::currentDateTime();
        o.updated_at = o.created_at;
        return db().production().createRepairOrder(o);
    };
    for (const QString& status : { QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("ready"), QStringLiteral("invoiced"),
             QStringLiteral("cancelled") })
        order(status.toUpper(), status);

    auto dialog = open();
    handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
    auto* modalDialog = modal<AutoPartsRepairOrderDialog>();
    ASSERT_NE(modalDialog, nullptr);
    const QList<QPushButton*> entries = modalDialog->findChildren<QPushButton*>(QStringLiteral("repairOrderEntry"));
    // Five orders were stored, one for each status, and three are offered: finished or cancelled
    // work takes no more parts.
    ASSERT_EQ(entries.size(), 3);
    // Without a vehicle: empty plate and make, the walk-in client.
    EXPECT_TRUE(modalDialog->plateField()->text().isEmpty());
    EXPECT_TRUE(modalDialog->makeModelField()->text().isEmpty());
    EXPECT_EQ(modalDialog->clientField()->text(), cart().selectedCustomer().name.trimmed());
    picture(modalDialog, QStringLiteral("auto_parts_repair_order_light"));

    // A plate is the one thing a new order cannot do without: the error appears in the dialog and
    // no save starts. The client and the make have defaults.
    QTest::mouseClick(modalDialog->findChild<QPushButton*>(QStringLiteral("repairOrderCreate")), Qt::LeftButton);
    EXPECT_EQ(labelText(modalDialog, QStringLiteral("repairOrderError")),
        QStringLiteral("Veuillez saisir une immatriculation pour créer un nouvel OR."));
    EXPECT_FALSE(modalDialog->isSaving());
    // The plate is typed in small letters and found again below as AB-123-CD, so it is put in
    // capitals before it is stored. The emptied client becomes Client Passager and the empty make
    // Véhicule Atelier.
    modalDialog->plateField()->setText(QStringLiteral("ab-123-cd"));
    modalDialog->clientField()->clear();
    QTest::mouseClick(modalDialog->findChild<QPushButton*>(QStringLiteral("repairOrderCreate")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CartViews::currentNoticeText(dialog.get()).contains(QStringLiteral("ordre atelier")); }, 10000));
    // Kept in a named list because created points into it and is still read in the loop further
    // down.
    const QList<RepairOrder> all = db().production().getRepairOrders();
    const RepairOrder* created = nullptr;
    for (const RepairOrder& o : all)
        if (o.vehicle_plate == QStringLiteral("AB-123-CD"))
            created = &o;
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->customer_name, QStringLiteral("Client Passager"));
    EXPECT_EQ(created->vehicle_make_model, QStringLiteral("Véhicule Atelier"));
    EXPECT_FALSE(created->vehicle_vin.has_value());
    ASSERT_EQ(created->lines.size(), 1);
    EXPECT_EQ(created->lines.first().product_id, std::optional<qint64>(20));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()),
        QStringLiteral("Plaquettes AV ajouté à l'ordre atelier ") + created->order_ref + QStringLiteral("."));

    // Appending the same article twice gives two lines.
    const QString target = created->id;
    for (int round = 0; round < 2; ++round) {
        handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
        auto* again = modal<AutoPartsRepairOrderDialog>();
        ASSERT_NE(again, nullptr);
        QPushButton* entry = nullptr;
        for (QPushButton* e : again->findChildren<QPushButton*>(QStringLiteral("repairOrderEntry")))
            if (e->property("orderRef").toString() == created->order_ref)
                entry = e;
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry, Qt::LeftButton);
        // Waits for the dialog to close before the next round opens another, and before the order
        // is read back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !qobject_cast<AutoPartsRepairOrderDialog*>(QApplication::activeModalWidget()); }, 10000));
    }
    for (const RepairOrder& o : db().production().getRepairOrders())
        if (o.id == target) {
            // One line from the creation and two from the rounds: 3 lines of quantity 1 at 320
            // make 960. Merging them into one line of quantity 3 would give the same total, hence
            // the check on the count.
            ASSERT_EQ(o.lines.size(), 3);
            EXPECT_DOUBLE_EQ(o.lines.at(2).quantity, 1);
            EXPECT_DOUBLE_EQ(o.estimated_total_ttc, 960);
        }
}

TEST_F(AutoPartsFrameTest, TheLinkModalOffersPricedOrStockedArticlesAtMostFortyAndRemembersTheChoice)
{
    QList<Product> catalogue;
    catalogue << product(1, QStringLiteral("Article sans prix ni stock"), 0, 0);
    // Articles 2 to 46 have a price, and those whose number divides by 3 have no stock. Article 47
    // has stock but no price. Either is enough to be offered, so article 1 alone is left out and
    // 46 of 47 remain.
    for (int i = 2; i <= 46; ++i)
        catalogue << product(i, QStringLiteral("Filtre %1").arg(i), 50 + i, i % 3);
    catalogue << product(47, QStringLiteral("Bougie ZQX"), 0, 4);
    const QList<Product> candidates = AutoPartsLinkDialog::candidatesOf(catalogue);
    ASSERT_EQ(candidates.size(), 46);
    EXPECT_EQ(candidates.first().id, 2);
    const QList<Product> shown = AutoPartsLinkDialog::shownFor(candidates, QString());
    // The list is cut at forty in catalogue order: it starts at id 2 and so ends at id 41.
    ASSERT_EQ(shown.size(), 40);
    EXPECT_EQ(shown.last().id, 41);
    // Spaces around the text and letter case do not count. Article 47 lies beyond the first forty,
    // so the search must run over all candidates before the cut. The next line finds it by its
    // reference.
    EXPECT_EQ(AutoPartsLinkDialog::shownFor(candidates, QStringLiteral("  zqx ")).size(), 1);
    EXPECT_EQ(AutoPartsLinkDialog::shownFor(candidates, QStringLiteral("r47")).first().id, 47);

    // The articles go into the database first and are then loaded into the shared catalogue, which
    // happens asynchronously. Opening the link dialog before the load has ended could show an
    // incomplete list.
    db().catalog().upsertProducts(catalogue);
    QFuture<void> loaded = holders->catalog().loadCatalog(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.isFinished(); }, 10000));
    ASSERT_NE(holders->catalog().productById(47), nullptr);

    // No active vehicle: the choice is dropped.
    auto dialog = open();
    showLinkLocalProductModal(dialog->state(), group({ QStringLiteral("8200") }), dialog.get());
    auto* link = modal<AutoPartsLinkDialog>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->list()->count(), 40);
    link->searchField()->setText(QStringLiteral("bougie zqx"));
    ASSERT_EQ(link->list()->count(), 1);
    // The button sits in the widget attached to the list row, so it is reached through itemWidget
    // and not through the item itself.
    QTest::mouseClick(link->list()->itemWidget(link->list()->item(0))->findChild<QPushButton*>(QStringLiteral("linkAssociate")), Qt::LeftButton);
    EXPECT_TRUE(CartViews::currentNoticeText(dialog.get()).isEmpty());

    const VehicleInfo vehicle = clio();
    // The vehicle is set on the lookup already open, so the same action now has something to
    // attach the article to.
    dialog->state().setActiveVehicle(vehicle);
    showLinkLocalProductModal(dialog->state(), group({ QStringLiteral("8200") }), dialog.get());
    link = modal<AutoPartsLinkDialog>();
    ASSERT_NE(link, nullptr);
    link->searchField()->setText(QStringLiteral("Filtre 44"));
    picture(link, QStringLiteral("auto_parts_link_light"));
    QTest::mouseClick(link->list()->itemWidget(link->list()->item(0))->findChild<QPushButton*>(QStringLiteral("linkAssociate")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CartViews::currentNoticeText(dialog.get()).startsWith(QStringLiteral("Compatibilité")); }, 10000));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()),
        QStringLiteral("Compatibilité enregistrée : R44 (Filtre 44) -> ") + vehicle.shortLabel());
    // The link is looked up by the key of the local vehicle, the same one that was made active, so
    // it can be found again for that vehicle later.
    EXPECT_FALSE(db().autoParts().getVehiclePartLinks(vehicle.vehicleKey()).isEmpty());
}
