/*
 * Runs the refund dialog's exchange mode against a real database: a ticket is sold, opened,
 * switched to exchange and given replacement articles, and in most tests validated. While choices
 * are made the checks read the dialog state and the footer, whose amount is replacements minus
 * returned goods, so a negative figure goes back to the customer and a positive one is paid. After
 * validation they read the database rows. An accepted exchange writes a sale under an ECH-
 * reference, paid by voucher up to the returned value. The expected amounts build on the fixture's
 * phone at 120 DH and cover at 30 DH.
 */
#include "refund_dialog_fixture.h"

#include <QListView>

#include "core/database/catalog_store.h"
#include "core/database/database_settings.h"
#include "views/refund/refund_details_view.h"
#include "views/refund/refund_exchange_panel.h"
#include "views/refund/refund_replacement_list.h"
#include "views/refund/refund_voucher_card.h"

namespace {

// Widgets are looked up by object name on each call, in whatever dialog the fixture holds at that
// moment, so no widget pointer is kept between calls.
class RefundExchangeTest : public RefundDialogTest {
protected:
    RefundExchangePanel* panel() { return named<RefundExchangePanel>(dialog.get(), QStringLiteral("refundExchangePanel")); }
    // Needs an opened dialog. The ASSERT leaves this helper but not the calling test, which then
    // runs on outside exchange mode.
    void enterExchange()
    {
        QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("refundModeExchange")), Qt::LeftButton);
        ASSERT_TRUE(state().isExchangeMode());
        // Later clicks aim at item rectangles, which are right once the layout has settled.
        TestSupport::settleLayouts();
    }
    QString footerAmount() { return labelText(dialog.get(), QStringLiteral("refundSummaryAmount")); }
    QString footerCaption() { return labelText(dialog.get(), QStringLiteral("refundSummaryCaption")); }
};

} // namespace

TEST_F(RefundExchangeTest, ReplacementsAreAddedByCodeOrNameMergedPerArticleAndTheBalanceFollows)
{
    // Product 2 sells at 30 DH; it gets a barcode here so that scans can find it.
    db().writer()->execute(QStringLiteral("UPDATE products SET barcode = '6111234567890' WHERE id = 2"));
    const Product bag = stored(3, QStringLiteral("Sacoche cuir"), 150, 4);
    Product flagged = stored(4, QStringLiteral("Écouteurs sans fil"), 80, 4);
    const SaleOrder sale = sell(QStringLiteral("TK-2026-002001"), { CartItem(phone, 1) });
    open(sale);
    enterExchange();
    EXPECT_EQ(state().returnReason(), QStringLiteral("Échange produit"));
    // The sold line is already selected, but an exchange without a replacement cannot be
    // validated.
    EXPECT_FALSE(validateButton()->isEnabled());
    EXPECT_TRUE(validateButton()->text().endsWith(QStringLiteral("VALIDER L'ÉCHANGE")));

    // A scan through an AZERTY layout finds the same article as the digits; twice makes 2.
    dialog->handleScan(QStringLiteral("6111234567890"));
    // On the unshifted AZERTY digit row - is 6, & is 1, é is 2, and so on up to à for 0, which
    // spells 6111234567890 again.
    dialog->handleScan(QStringLiteral("-&&&é\"'(-è_çà"));
    ASSERT_EQ(state().replacementItems().size(), 1);
    EXPECT_EQ(state().replacementItems().first().quantity, 2);
    EXPECT_EQ(footerCaption(), QStringLiteral("DIFFÉRENCE ÉCHANGE • À REMBOURSER / AVOIR"));
    // Two at 30 against the phone: 60 - 120 = -60, owed to the customer.
    EXPECT_EQ(footerAmount(), QStringLiteral("-60,00 DH"));

    // A name lists the articles; choosing one adds it and empties the list.
    panel()->searchReplacementProducts(QStringLiteral("sacoche"));
    ASSERT_EQ(panel()->results().size(), 1);
    auto* results = named<QListView>(dialog.get(), QStringLiteral("refundReplacementResults"));
    // The click goes to the viewport because visualRect() gives viewport coordinates.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualRect(results->model()->index(0, 0)).center());
    EXPECT_TRUE(panel()->results().isEmpty());
    ASSERT_EQ(state().replacementItems().size(), 2);
    EXPECT_EQ(state().replacementItems().at(1).product.id, bag.id);
    EXPECT_EQ(footerCaption(), QStringLiteral("DIFFÉRENCE ÉCHANGE • CLIENT PAIE"));
    // 60 + 150 - 120 = +90: the sign flips, and the choice of how the customer pays the complement
    // appears.
    EXPECT_EQ(footerAmount(), QStringLiteral("+90,00 DH"));
    EXPECT_TRUE(named<QComboBox>(dialog.get(), QStringLiteral("refundComplementCombo"))->isVisible());
    picture(dialog.get(), QStringLiteral("refund_dialog_exchange_customer_pays"));

    // Minus on a line of 1 removes it; a product flagged 86 is refused.
    auto* list = named<RefundReplacementList>(dialog.get(), QStringLiteral("refundReplacementLines"));
    // Index 1 is the bag, added last. The line left over holds the two scanned articles.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->areaRect(1, RefundReplacementList::Area::minus).center());
    EXPECT_EQ(state().replacementItems().size(), 1);
    // The flag is set on this local copy after the product was stored, so the refusal rests on the
    // product handed in, not on a fresh read of the catalogue.
    flagged.is86 = true;
    panel()->addReplacementProduct(flagged);
    EXPECT_EQ(state().replacementItems().size(), 1);

    // Leaving the mode keeps the lines; loading another ticket empties them.
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("refundModeReturn")), Qt::LeftButton);
    EXPECT_FALSE(state().isExchangeMode());
    // A filled replacement list therefore does not mean that exchange mode is on; isExchangeMode()
    // has to be asked separately.
    EXPECT_EQ(state().replacementItems().size(), 1);
    const SaleOrder other = sell(QStringLiteral("TK-2026-002002"), { CartItem(cover, 1) });
    dialog->searchTicket(other.localRef);
    EXPECT_TRUE(state().replacementItems().isEmpty());
}

TEST_F(RefundExchangeTest, AnExchangePaidByCardWritesTheRefundTheExchangeSaleAndTheShiftTakings)
{
    // The card takings checked below are read from this shift's row.
    openShift();
    const Product bag = stored(3, QStringLiteral("Sacoche cuir"), 150, 4);
    const SaleOrder sale = sell(QStringLiteral("TK-2026-002101"), { CartItem(phone, 1) });
    open(sale);
    enterExchange();
    panel()->addReplacementProduct(bag);
    // Index 1 is the card entry; the ASSERT below stops the test if the order of the combo
    // changes.
    named<QComboBox>(dialog.get(), QStringLiteral("refundComplementCombo"))->setCurrentIndex(1);
    ASSERT_EQ(state().exchangeComplementMethod(), QStringLiteral("card"));
    validate();

    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_EQ(notice(), QStringLiteral("Échange direct validé avec succès (stocks mis à jour) !"));
    // The exchange reference carries a suffix after the ticket's own, so it is matched by prefix.
    // Exactly one row means the sale was not written twice.
    const QList<QVariantMap> rows = db().writer()->query(QStringLiteral("SELECT * FROM sales WHERE local_ref LIKE 'ECH-TK-2026-002101-%'"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& ech = rows.first();
    EXPECT_EQ(ech.value("payment_method").toString(), QStringLiteral("card"));
    // The bag's 150 splits into 30 by card and 120 by voucher, the value of the returned phone.
    // The voucher code is the credit note's reference, which ties the two records together.
    EXPECT_DOUBLE_EQ(ech.value("card_amount").toDouble(), 30);
    EXPECT_DOUBLE_EQ(ech.value("voucher_amount").toDouble(), 120);
    EXPECT_EQ(ech.value("voucher_code").toString(), QStringLiteral("AV-TK-2026-002101"));
    // The shift counts the 30 really taken by card, not the 150 of the whole sale.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT total_card_sales FROM shifts WHERE id = 'shift-1'")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(stockOf(3), 3);
    // The receipt reaches the printer later, hence the wait. The text starts after the accented
    // capital, so the match does not depend on how that letter is encoded.
    KAVRI_WAIT_TRUE(printer->bytes.contains("hange direct : "), 20000);
}

// A 17.60 strap against a 30 cover leaves 12.40 to give back. Cash writes one movement when a
// shift is open and none without a shift; voucher stores a voucher and shows its card, even with
// no shift.
TEST_F(RefundExchangeTest, ACheaperReplacementGivesTheRestBackByTheMethodChosen)
{
    const Product strap = stored(5, QStringLiteral("Bracelet"), 17.6, 10);
    struct Case {
        const char* method;
        bool shiftOpen;
        int cashMovements;
        bool voucher;
    };
    int n = 0;
    for (const Case& c : { Case { "cash", true, 1, false }, Case { "cash", false, 0, false }, Case { "voucher", false, 0, true } }) {
        if (c.shiftOpen)
            openShift();
        else
            db().writer()->execute(QStringLiteral("DELETE FROM shifts"));
        // Movements are counted per pass, so those of the pass before must go.
        db().writer()->execute(QStringLiteral("DELETE FROM cash_movements"));
        // Each pass gets its own ticket, 002201 to 002203, so a lookup by reference finds that
        // pass alone.
        const SaleOrder sale = sell(QStringLiteral("TK-2026-00220%1").arg(++n), { CartItem(cover, 1) });
        open(sale);
        enterExchange();
        setMethod(QString::fromLatin1(c.method));
        panel()->addReplacementProduct(strap);
        EXPECT_EQ(footerAmount(), QStringLiteral("-12,40 DH"));
        bool cardShown = false;
        // Registered before validate(), which brings the card up. The callback does nothing; the
        // flag is what counts, and it stays false in the cash passes.
        whenModal<RefundVoucherCard>([](RefundVoucherCard*) {}, &cardShown);
        validate();
        ASSERT_TRUE(dialog->refundTicket()) << c.method;
        EXPECT_EQ(cardShown, c.voucher) << c.method;
        const QList<QVariantMap> moves = db().writer()->query(QStringLiteral("SELECT * FROM cash_movements"));
        ASSERT_EQ(moves.size(), c.cashMovements) << c.method;
        if (!moves.isEmpty()) {
            EXPECT_DOUBLE_EQ(moves.first().value("amount").toDouble(), 12.4);
            EXPECT_EQ(moves.first().value("reason").toString(), QStringLiteral("Rendu échange ") + sale.localRef);
        }
        if (c.voucher) {
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT original_amount FROM store_vouchers WHERE source_sale_ref = ?"), { sale.localRef }).toDouble(), 12.4);
        }
        if (!cardShown) {
            ASSERT_TRUE(TestSupport::flushPostedEvents());
        }
    }
}

// The replacement costs the same 30 as the cover but has zero stock. The same dialog is validated
// twice: refused first, then accepted once the article is in stock.
TEST_F(RefundExchangeTest, AnEvenExchangeSettlesNothingAndARefusedReplacementWritesNothing)
{
    const Product same = stored(6, QStringLiteral("Coque rigide"), 30, 0);
    const SaleOrder sale = sell(QStringLiteral("TK-2026-002301"), { CartItem(cover, 1) });
    open(sale);
    enterExchange();
    panel()->addReplacementProduct(same);
    EXPECT_EQ(footerCaption(), QStringLiteral("ÉCHANGE À L'IDENTIQUE"));
    EXPECT_EQ(footerAmount(), QStringLiteral("0,00 DH"));
    EXPECT_TRUE(named<QComboBox>(dialog.get(), QStringLiteral("refundMethodCombo"))->isVisible());
    // Forbidding negative inventory is what turns the zero stock into a refusal.
    struct StockGuard : DatabaseSettings {
        qint64 warehouseId() const override { return 1; }
        void saveDolibarrWarehouseId(qint64) override {}
        bool preventNegativeInventory() const override { return true; }
    } guard;
    DatabaseSettings* before = db().settings();
    db().setSettings(&guard);
    // With restocking on, a return that went through would raise the cover's stock, so an
    // unchanged figure below shows that it was not kept.
    state().setRestockToStock(true);
    openShift();
    const double coverStock = scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = %1").arg(cover.id)).toDouble();
    validate();
    // Restored before the ASSERT further down, which can leave the test early: guard lives in this
    // function, and the database would otherwise keep a pointer to a dead object.
    db().setSettings(before);
    // Out of stock: the exchange is refused with its credit note, so nothing came back (no
    // stock, no return to follow) and the ticket can be exchanged again once the article is there.
    EXPECT_FALSE(dialog->refundTicket());
    EXPECT_TRUE(CartViews::currentNoticeText(dialog.get()).startsWith(QStringLiteral("Erreur retour: ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-TK-2026-002301%'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM product_returns WHERE original_ticket_ref = 'TK-2026-002301'")).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = %1").arg(cover.id)).toDouble(), coverStock);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT total_voucher_sales FROM shifts WHERE id = 'shift-1'")).toDouble(), 0);
    db().writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 5 WHERE id = 6"));
    // Nothing is chosen again: the ticket, the mode and the replacement outlast the refusal.
    validate();
    ASSERT_TRUE(dialog->refundTicket());
    // With equal values the voucher covers the full 30 and no other payment method is recorded.
    EXPECT_EQ(scalar(QStringLiteral("SELECT payment_method FROM sales WHERE local_ref LIKE 'ECH-TK-2026-002301-%'")).toString(), QStringLiteral("voucher"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT voucher_amount FROM sales WHERE local_ref LIKE 'ECH-TK-2026-002301-%'")).toDouble(), 30);
}

TEST_F(RefundExchangeTest, ASizeSwapOffersTheActiveVariantsOfTheSelectedLineAndAScanOfAVariantTakesItsPrice)
{
    db().writer()->execute(QStringLiteral("UPDATE products SET has_variants = 1 WHERE id = 2"));
    ProductVariant small;
    small.parent_product_id = 2;
    small.size_label = QStringLiteral("S");
    small.barcode = QStringLiteral("6110000000011");
    small.stock_reel = 3;
    // Copies share the parent and the stock of 3. S has no price of its own and sells at the
    // parent's 30, L overrides it with 35, and XL is inactive.
    ProductVariant large = small;
    large.size_label = QStringLiteral("L");
    large.barcode = QStringLiteral("6110000000028");
    large.price_ttc_override = 35;
    ProductVariant gone = small;
    gone.size_label = QStringLiteral("XL");
    gone.barcode = QStringLiteral("6110000000035");
    gone.is_active = false;
    const QList<ProductVariant> saved = db().catalog().saveProductVariantsBatch(2, { small, large, gone });
    ASSERT_EQ(saved.size(), 3);
    // Read after the flag and the variants are saved, so the sold product carries has_variants,
    // which the fixture's earlier copy may lack.
    Product withVariants = *db().catalog().getProductById(2);
    CartItem::Init sold;
    // The saved variants are used by position: 0 is S, the size sold, and 1 is L, the size picked
    // below.
    sold.variantId = saved.at(0).id;
    sold.variantLabel = QStringLiteral("S");
    const SaleOrder sale = sell(QStringLiteral("TK-2026-002401"), { CartItem(phone, 1), CartItem(withVariants, 1, sold) });
    open(sale);
    enterExchange();
    auto* swap = named<QPushButton>(dialog.get(), QStringLiteral("exchange_variant_shortcut_btn"));
    EXPECT_TRUE(swap->isVisible());

    bool seen = false;
    QStringList tiles;
    // Must be registered before the click: the picker is handled while the click is still being
    // processed, as the ASSERT on seen right after it requires.
    whenModal<QDialog>([&](QDialog* picker) {
        EXPECT_EQ(picker->objectName(), QStringLiteral("variant_exchange_picker_dialog"));
        for (QPushButton* b : picker->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QStringLiteral("exchange_variant_option_")))
                tiles << b->text().section(QLatin1Char('\n'), 0, 0);
        picture(picker, QStringLiteral("refund_dialog_variant_picker"));
        named<QPushButton>(picker, QStringLiteral("exchange_variant_option_%1").arg(*saved.at(1).id))->click();
    }, &seen);
    QTest::mouseClick(swap, Qt::LeftButton);
    ASSERT_TRUE(seen);
    // The size sold stays on offer, marked as the current one, while the inactive XL is absent.
    EXPECT_EQ(tiles, (QStringList { QStringLiteral("L"), QStringLiteral("S  [Actuelle]") }));
    ASSERT_EQ(state().replacementItems().size(), 1);
    EXPECT_EQ(state().replacementItems().first().variantLabel, QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(state().replacementItems().first().unitPriceTtc, 35);

    // The same variant scanned adds to that line; the other size is a line of its own.
    dialog->handleScan(QStringLiteral("6110000000028"));
    dialog->handleScan(QStringLiteral("6110000000011"));
    ASSERT_EQ(state().replacementItems().size(), 2);
    EXPECT_EQ(state().replacementItems().first().quantity, 2);
    // Two L at 35 and one S at the parent's 30 make 100.
    EXPECT_DOUBLE_EQ(state().totalReplacementAmount(), 35 * 2 + 30);
}
