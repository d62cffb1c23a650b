/*
 * Edits an item details dialog and checks which price, note and serial changes leave it, and what
 * it refuses. Most tests open the dialog without blocking on a line built by hand, call save()
 * themselves and read the results from two lists that its callbacks fill. The serial test goes
 * through openForLine on lines of the real cart instead. That call runs modally, so what to type
 * is queued with whenModal before it. Supervisor questions raised inside save() are answered the
 * same way.
 */
#include <QLineEdit>

#include "cart_panel_fixture.h"
#include "utils/figure_limits.h"
#include "views/widgets/item_details_dialog.h"

namespace {

// `prices` and `saves` grow over a whole test, across all the dialogs it opens, so a count covers
// the earlier ones too unless the test clears the list.
class ItemDetailsTest : public CartViewTest {
protected:
    QList<double> prices;
    QList<std::pair<std::optional<QString>, std::optional<QString>>> saves;

    void SetUp() override
    {
        CartViewTest::SetUp();
        window->show();
    }

    // The dialog is shown and not executed, so the test goes on at once and can call save()
    // directly. The caller owns it, and it must go before the fixture does, because both callbacks
    // write into the fixture's lists.
    std::unique_ptr<ItemDetailsDialog> open(const CartItem& line)
    {
        auto d = std::make_unique<ItemDetailsDialog>(
            line, [this](const std::optional<QString>& serial, const std::optional<QString>& note) { saves.append({ serial, note }); },
            [this](double price) { prices.append(price); }, window.get());
        d->show();
        return d;
    }

    static void setField(ItemDetailsDialog* d, const char* name, const QString& text)
    {
        named<QLineEdit>(d, QString::fromLatin1(name))->setText(text);
    }

    // The line is never put in the cart: these tests look only at what the dialog reports, not at
    // what the cart then holds.
    CartItem line(double price = 10, const std::optional<QString>& note = std::nullopt)
    {
        CartItem item(product(1, QStringLiteral("Coque silicone"), price, 10), 1);
        item.note = note;
        return item;
    }
};

TEST_F(ItemDetailsTest, APriceTypedWithACommaIsReadAndTinyChangesAreNone)
{
    login(QStringLiteral("admin"));
    auto d = open(line());
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("itemDetailsPrice"))->text().toStdString(), "10.00");
    // Read with the comma as a decimal point this is 10.004, less than a cent from the line's 10,
    // so it counts as no change and the price callback stays silent.
    setField(d.get(), "itemDetailsPrice", QStringLiteral("10,004"));
    setField(d.get(), "itemDetailsNote", QStringLiteral(" Garantie 12 mois "));
    d->save();
    EXPECT_TRUE(prices.isEmpty());
    ASSERT_EQ(saves.size(), 1);
    // A serial left blank is reported as no value, not as an empty text.
    EXPECT_FALSE(saves.first().first.has_value());
    EXPECT_EQ(saves.first().second.value_or(QString()).toStdString(), "Garantie 12 mois");

    // A pack's unit price (15.00 for 8) is shown to the cent; left as shown it is not changed.
    d = open(line(15.0 / 8));
    // 15 / 8 is 1.875, so the field shows 0.005 more than the line holds. Comparing the two
    // exactly would report a price change nobody typed.
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("itemDetailsPrice"))->text().toStdString(), "1.88");
    setField(d.get(), "itemDetailsNote", QStringLiteral("Carton"));
    d->save();
    EXPECT_TRUE(prices.isEmpty());
    // The pack's save is dropped here, so the count of one below belongs to the third dialog
    // alone.
    saves.clear();

    d = open(line());
    setField(d.get(), "itemDetailsPrice", QStringLiteral("12,5"));
    d->save();
    // `prices` was never cleared: holding only 12.5 also shows that the two dialogs before added
    // nothing.
    EXPECT_EQ(prices, QList<double>({ 12.5 }));
    EXPECT_EQ(saves.size(), 1);
}

// One dialog is saved four times, each attempt getting one check further: a price that is no
// number, one too large, one refused by the supervisor, one granted. Until the last, both lists
// must stay empty.
TEST_F(ItemDetailsTest, APriceChangeNeedsChangePriceAndABadPriceSavesNothing)
{
    login(QStringLiteral("cashier"));
    addManager();
    auto d = open(line());
    setField(d.get(), "itemDetailsPrice", QStringLiteral("abc"));
    d->save();
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Veuillez saisir un prix unitaire TTC valide.");
    EXPECT_TRUE(saves.isEmpty());
    // A price the cart cannot hold is refused before any supervisor is asked, the dialog kept.
    setField(d.get(), "itemDetailsPrice", QStringLiteral("2000000000"));
    bool asked = false;
    // Armed although no question is expected: if one came up, Escape would close it, so save()
    // could return and `asked` would tell.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* s) { QTest::keyClick(s, Qt::Key_Escape); }, &asked);
    d->save();
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(CartViews::currentNoticeText(d.get()), FigureLimits::amountRefusal(2000000000).value_or(QString()));
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_TRUE(d->isVisible());

    setField(d.get(), "itemDetailsPrice", QStringLiteral("9.99"));
    QString title;
    // The title is copied inside the handler, since the question is on screen only while save()
    // waits for its answer.
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* s) {
        title = labelText(s, QStringLiteral("titleLabel"));
        QTest::keyClick(s, Qt::Key_Escape);
    });
    d->save();
    EXPECT_EQ(title.toStdString(), "MODIFICATION DU PRIX");
    EXPECT_TRUE(prices.isEmpty());
    // The refusal holds back the serial and note as well as the price: nothing is saved in part.
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_TRUE(d->isVisible());
    // The four digits are enough to grant the change; no confirming key follows them.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* s) { QTest::keyClicks(s, QStringLiteral("4815")); });
    d->save();
    EXPECT_EQ(prices, QList<double>({ 9.99 }));
    EXPECT_EQ(saves.size(), 1);
}

TEST_F(ItemDetailsTest, QuickNotesAndClearingTheInfos)
{
    // A note of spaces counts as empty, so no separator is put before the quick note. In the next
    // check the old note is trimmed, then joined with a bullet.
    EXPECT_EQ(ItemDetailsDialog::quickNoteAppended(QStringLiteral("   "), QStringLiteral("Garantie 6 mois")).toStdString(), "Garantie 6 mois");
    EXPECT_EQ(ItemDetailsDialog::quickNoteAppended(QStringLiteral(" Neuf "), QStringLiteral("Garantie 6 mois")).toStdString(),
              "Neuf • Garantie 6 mois");
    auto plain = open(line());
    EXPECT_EQ(named<QPushButton>(plain.get(), QStringLiteral("itemDetailsClearInfos")), nullptr);
    auto noted = open(line(10, QStringLiteral("Rayure au dos")));
    picture(noted.get(), QStringLiteral("item_details_dialog_with_note"));
    // A price typed but not saved, to show that clearing the infos leaves the price alone.
    setField(noted.get(), "itemDetailsPrice", QStringLiteral("99"));
    QTest::mouseClick(named<QPushButton>(noted.get(), QStringLiteral("itemDetailsClearInfos")), Qt::LeftButton);
    EXPECT_TRUE(prices.isEmpty());
    ASSERT_EQ(saves.size(), 1);
    EXPECT_FALSE(saves.first().first || saves.first().second);

    // A menu's components marker is not text to edit: the line keeps it whatever is typed.
    auto menu = open(line(10, QStringLiteral("Burger + Frites [COMBO_IDS:12,34]")));
    // The marker goes from the field together with the space before it.
    EXPECT_EQ(named<QLineEdit>(menu.get(), QStringLiteral("itemDetailsNote"))->text().toStdString(), "Burger + Frites");
}

TEST_F(ItemDetailsTest, ASerialForAPhoneLinePassesTheImeiChecks)
{
    login(QStringLiteral("admin"));
    Product phone = product(5, QStringLiteral("iPhone 13 128 Go"), 6500, 5);
    phone.trackImei = true;
    ASSERT_TRUE(cart().addProduct(phone));
    ASSERT_TRUE(cart().addProduct(phone));
    cart().setItemSerialNumbers(0, { QStringLiteral("490154203237518") });
    // An IMEI already sold on an earlier ticket.
    db().writer()->execute(QStringLiteral("INSERT INTO product_serials (id, product_id, serial_number, status, created_at) VALUES ('s1', 5, '356938035643809', 'sold', '2026-01-05T10:00:00.000')"));

    struct Case {
        const char* serial;
        const char* refusal;
    };
    // The Luhn sum of 490154203237518 is 60, a multiple of ten; ending in 9 it is 61 and fails.
    // The last two numbers pass that check, so each reaches a later one: the serials of the cart,
    // then those already sold.
    const Case cases[] = {
        { "12345", "IMEI invalide (15 chiffres + clé Luhn requise)" },
        { "490154203237519", "IMEI invalide (15 chiffres + clé Luhn requise)" },
        { "490154203237518", "Cet IMEI est déjà dans le panier" },
        { "356938035643809", "Cet IMEI a déjà été vendu" },
    };
    for (const Case& c : cases) {
        bool shown = false;
        whenModal<ItemDetailsDialog>([&](ItemDetailsDialog* d) {
            // Without this flag a dialog that never opened would skip the checks in the handler
            // unnoticed.
            shown = true;
            setField(d, "itemDetailsSerial", QString::fromLatin1(c.serial));
            d->save();
            EXPECT_EQ(labelText(d, QStringLiteral("itemDetailsSerialError")).toStdString(), c.refusal) << c.serial;
            EXPECT_TRUE(d->isVisible());
        });
        ItemDetailsDialog::openForLine(window.get(), 1);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(cart().items().at(1).effectiveSerialNumbers().isEmpty()) << c.serial;
    }
    whenModal<ItemDetailsDialog>([&](ItemDetailsDialog* d) {
        // The dashes are dropped before the check and before storing, leaving fifteen digits.
        setField(d, "itemDetailsSerial", QStringLiteral("35-209900-176148-1"));
        d->save();
    });
    ItemDetailsDialog::openForLine(window.get(), 1);
    // Kept as the IMEI dialog keeps it: the register of sold serials finds it again, typed
    // plain, at the next sale.
    EXPECT_EQ(cart().items().at(1).serialNumber().value_or(QString()).toStdString(), "352099001761481");

    // Taken whatever its writing: line 1's serial typed plain on line 0, and the second serial
    // of line 0 (two phones) typed in place of its first.
    ASSERT_TRUE(cart().setItemQuantity(0, 2));
    cart().setItemSerialNumbers(0, { QStringLiteral("490154203237518"), QStringLiteral("356938035643817") });
    for (const char* serial : { "352099001761481", "356938035643817" }) {
        whenModal<ItemDetailsDialog>([&](ItemDetailsDialog* d) {
            setField(d, "itemDetailsSerial", QString::fromLatin1(serial));
            d->save();
            EXPECT_EQ(labelText(d, QStringLiteral("itemDetailsSerialError")).toStdString(), "Cet IMEI est déjà dans le panier") << serial;
            // The refused save leaves the dialog open, so it is dismissed here without saving.
            d->reject();
        });
        ItemDetailsDialog::openForLine(window.get(), 0);
        EXPECT_EQ(cart().items().at(0).effectiveSerialNumbers(), (QStringList { QStringLiteral("490154203237518"), QStringLiteral("356938035643817") }));
    }
}

} // namespace
