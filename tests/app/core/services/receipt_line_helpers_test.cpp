/*
 * Runs the receipt helpers on small hand-built carts and checks which lines fold into one printed
 * line, which label a service channel code gives, and how e-mail addresses and HTML text are
 * handled. The merge tests build their input with one helper and reduce the result to short
 * strings of id and quantity, so a failure shows order and amounts at once.
 */
#include <gtest/gtest.h>

#include "core/services/receipt_line_helpers.h"
#include "models/cart_item.h"

namespace {

// Two lines built with the same id get the same label, VAT rate and price, so apart from quantity
// only what init sets can keep them apart.
CartItem line(qint64 id, double quantity, CartItem::Init init = {})
{
    Product p;
    p.id = id;
    p.label = QStringLiteral("Article %1").arg(id);
    p.vatRate = 20;
    p.priceTtc = 12;
    return CartItem(p, quantity, init);
}

QStringList summary(const QList<CartItem>& items)
{
    QStringList result;
    for (const CartItem& item : items)
        result << QStringLiteral("%1x%2").arg(item.product.id).arg(item.quantity);
    return result;
}

} // namespace

TEST(ReceiptLineHelpers, IdenticalLinesMergeAtTheFirstPlace)
{
    CartItem::Init seat2;
    seat2.seatNumber = 2;
    seat2.lineId = QStringLiteral("second");
    const QList<CartItem> items{line(1, 1), line(2, 1), line(1, 2, seat2)};
    const QList<CartItem> merged = ReceiptLineHelpers::prepareReceiptItems(items, true);
    // The third line's 2 is added to the first line's 1, giving 3 at position 0; a different seat
    // and line id do not prevent the merge.
    EXPECT_EQ(summary(merged), (QStringList{"1x3", "2x1"}));
    EXPECT_FALSE(merged[0].seatNumber.has_value()); // the first line's other fields stay
    EXPECT_EQ(summary(items), (QStringList{"1x1", "2x1", "1x2"}));
    EXPECT_EQ(summary(ReceiptLineHelpers::prepareReceiptItems(items, false)), summary(items));
    EXPECT_EQ(summary(ReceiptLineHelpers::prepareReceiptItems({line(1, 1)}, true)), QStringList{"1x1"});
    // Quantities 2 and -2 sum to 0, and the line stays in the list with that zero instead of being
    // dropped.
    EXPECT_EQ(summary(ReceiptLineHelpers::prepareReceiptItems({line(1, 2), line(1, -2)}, true)), QStringList{"1x0"});
}

TEST(ReceiptLineHelpers, MergeKeyTellsLinesApart)
{
    CartItem::Init spaced;
    spaced.note = QStringLiteral("  sans sel ");
    CartItem::Init plain;
    plain.note = QStringLiteral("sans sel");
    // Notes are compared without their outer spaces.
    EXPECT_EQ(summary(ReceiptLineHelpers::prepareReceiptItems({line(1, 1, spaced), line(1, 1, plain)}, true)), QStringList{"1x2"});

    ProductModifier cheese;
    cheese.id = QStringLiteral("m1");
    cheese.price_delta = 5;
    CartItem::Init withCheese;
    withCheese.selectedModifiers = {cheese};
    // selectedModifiers already holds its own copy of cheese, so this change reaches the second
    // line only: same modifier id, price 5 against 6.
    cheese.price_delta = 6;
    CartItem::Init dearerCheese;
    dearerCheese.selectedModifiers = {cheese};
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({line(1, 1, withCheese), line(1, 1, dearerCheese)}, true).size(), 2);

    CartItem::Init comp;
    comp.isComp = true;
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({line(1, 1, comp), line(1, 1)}, true).size(), 2);

    CartItem::Init discounted;
    discounted.discountPercent = 10;
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({line(1, 1, discounted), line(1, 1)}, true).size(), 2);

    CartItem::Init rate10;
    rate10.vatRateOverride = 10;
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({line(1, 1, rate10), line(1, 1)}, true).size(), 2);
}

TEST(ReceiptLineHelpers, LinesWithSerialNumbersNeverMerge)
{
    CartItem::Init imeiA;
    imeiA.serialNumbers = {QStringLiteral("356938035643809")};
    CartItem::Init imeiB;
    imeiB.serialNumber = QStringLiteral("356938035643817");
    EXPECT_EQ(ReceiptLineHelpers::prepareReceiptItems({line(1, 1, imeiA), line(1, 1, imeiB)}, true).size(), 2);
    CartItem blank = line(1, 1);
    // A serial made only of spaces does not count as one, so this line still merges: 1 + 1 = 2.
    blank.serialNumbers = {QStringLiteral("   ")};
    EXPECT_EQ(summary(ReceiptLineHelpers::prepareReceiptItems({blank, line(1, 1)}, true)), QStringList{"1x2"});
}

TEST(ReceiptLineHelpers, ServiceChannelLabels)
{
    const struct { const char* code; const char* label; } cases[] = {
        {" Dine_In ", "Sur Place"}, {"dinein", "Sur Place"}, {"TABLE", "Sur Place"}, {"surplace", "Sur Place"},
        {"takeaway", "À Emporter"}, {"emporter", "À Emporter"}, {"delivery", "Livraison"}, {"livraison", "Livraison"},
        {"kiosk", "Borne"}, {"borne", "Borne"}, {"counter", "Comptoir"}, {"comptoir", "Comptoir"}, {"pickup", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiptLineHelpers::formatServiceChannelLabel(QString::fromUtf8(c.code)), QString::fromUtf8(c.label)) << c.code;
    EXPECT_EQ(ReceiptLineHelpers::formatServiceChannelLabel(QString()), QString());
}

TEST(ReceiptLineHelpers, EmailAddressesAndHtmlEscaping)
{
    // Outer spaces are tolerated, inner ones and line breaks are not; the part after a single @
    // needs a dot with text on both sides.
    const struct { const char* address; bool valid; } cases[] = {
        {"  gerant@boutique.ma ", true}, {"a@b.c", true}, {"a@b.c.d", true}, {"gerant@boutique", false},
        {"ge rant@boutique.ma", false}, {"a@b@c.ma", false}, {"@boutique.ma", false}, {"a@.ma", false},
        {"a@b.", false}, {"", false}, {"a@b.ma\nx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiptLineHelpers::isValidEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
    // Replacing the ampersand after the other characters would also hit the ones that open their
    // entities; here each character is escaped once, and accented letters pass through unchanged.
    EXPECT_EQ(ReceiptLineHelpers::_escapeHtml(QStringLiteral("<a href=\"x\">l'été & co</a>")),
              "&lt;a href=&quot;x&quot;&gt;l&#39;été &amp; co&lt;&#47;a&gt;");
}
