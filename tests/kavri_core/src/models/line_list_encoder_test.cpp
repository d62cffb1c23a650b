/*
 * Checks LineListEncoder, which keeps state between calls, against CartItem::encodeLineList, which
 * encodes a whole list at once. A test gives the encoder a list, changes that list, encodes again
 * and compares the two texts. The first encoding matters: without it the encoder would have
 * nothing to reuse and the change would prove nothing. The helpers derive a line's contents from
 * its position, so a piece of text reused for the wrong line shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <functional>

#include "models/line_list_encoder.h"

namespace {

// Ref, label and price all follow from the id: article(3) is A-3 at 15.5. The guillemets put
// non-ASCII text into the label of each line.
Product article(qint64 id)
{
    Product p;
    p.id = id;
    p.ref = QStringLiteral("A-%1").arg(id);
    p.label = QStringLiteral("Plat %1 « maison »").arg(id);
    p.category = QStringLiteral("Cuisine");
    p.priceTtc = 12.5 + double(id);
    p.vatRate = 10;
    return p;
}

// Line i holds article i + 1 with quantity 1 + i % 3, so a ticket of eight has quantities 1, 2, 3,
// 1, 2, 3, 1, 2.
QList<CartItem> ticket(int count)
{
    QList<CartItem> lines;
    for (int i = 0; i < count; ++i) {
        CartItem::Init init;
        init.lineId = QStringLiteral("L%1").arg(i);
        // Odd lines get a note containing quotes, even lines none, so both forms sit side by side
        // in one list.
        init.note = i % 2 ? std::optional<QString>(QStringLiteral("sans \"sel\"")) : std::nullopt;
        lines << CartItem(article(i + 1), 1 + i % 3, init);
    }
    return lines;
}

// The id doubles as the name. fromLatin1 turns each byte into one character, so keep ids ASCII or
// a UTF-8 letter comes out as two.
ProductModifier option(const char* id, double delta)
{
    ProductModifier m;
    m.id = QString::fromLatin1(id);
    m.group_id = QStringLiteral("g");
    m.name = QString::fromLatin1(id);
    m.price_delta = delta;
    return m;
}

} // namespace

// Every value a stored line carries, changed on one line of a ticket already encoded once: the
// encoder's text must be the full encoding's, byte for byte (peers and stored rows compare it).
TEST(LineListEncoder, EveryChangeOfOneLineGivesTheFullEncoding)
{
    using Edit = std::function<void(CartItem&)>;
    const std::pair<const char*, Edit> edits[] = {
        { "quantity", [](CartItem& l) { l.quantity += 1; } },
        { "negative zero quantity", [](CartItem& l) { l.quantity = -0.0; } },
        { "unit price", [](CartItem& l) { l.unitPriceTtc = 99.95; } },
        { "discount percent", [](CartItem& l) { l.setDiscount(DiscountType::percentage, 10); } },
        { "discount amount", [](CartItem& l) { l.setDiscount(DiscountType::amount, 2); } },
        { "vat override", [](CartItem& l) { l.vatRateOverride = 20.0; } },
        { "product vat", [](CartItem& l) { l.product.vatRate = 7; } },
        { "product label", [](CartItem& l) { l.product.label = QStringLiteral("Tajine"); } },
        { "product ref", [](CartItem& l) { l.product.ref = QStringLiteral("T-1"); } },
        { "product category", [](CartItem& l) { l.product.category = QStringLiteral("Bar"); } },
        { "product id", [](CartItem& l) { l.product.id = 777; } },
        { "service flag", [](CartItem& l) { l.product.isService = 1; } },
        { "serial", [](CartItem& l) { l.setSerialNumber(QStringLiteral("SN-1")); } },
        { "serial list", [](CartItem& l) { l.serialNumbers = { QStringLiteral("A"), QStringLiteral("B") }; } },
        { "variant", [](CartItem& l) { l.variantId = 4; l.variantLabel = QStringLiteral("XL"); } },
        { "lot", [](CartItem& l) { l.lotId = 9; l.lotNumber = QStringLiteral("LOT-9"); } },
        { "note", [](CartItem& l) { l.note = QStringLiteral("bien cuit"); } },
        { "note removed", [](CartItem& l) { l.note.reset(); } },
        { "note beyond ASCII", [](CartItem& l) { l.note = QStringLiteral("بدون بصل, crème brûlée ☕"); } },
        { "course", [](CartItem& l) { l.course = CourseType::dessert; } },
        { "sent to kitchen", [](CartItem& l) { l.sentToKitchenQty = 1; } },
        { "held", [](CartItem& l) { l.isHeld = true; } },
        { "seat", [](CartItem& l) { l.seatNumber = 3; } },
        { "offered", [](CartItem& l) { l.isComp = true; l.compReason = QStringLiteral("Anniversaire"); } },
        { "line id", [](CartItem& l) { l.lineId = QStringLiteral("other"); } },
        { "modifier added", [](CartItem& l) { l.selectedModifiers << option("frites", 5); } },
        { "modifier price", [](CartItem& l) { l.selectedModifiers = { option("frites", 5.5) }; } },
    };
    for (const auto& [name, edit] : edits) {
        QList<CartItem> lines = ticket(8);
        // Gives "modifier price" an existing option to change, from 5 to 5.5, while "modifier
        // added" appends a second, identical one.
        lines[3].selectedModifiers = { option("frites", 5) };
        // A new encoder per edit, so what it remembers comes from this ticket and not from the
        // previous edit.
        LineListEncoder encoder;
        // Also fills the encoder's state. It is an ASSERT because the comparison after the edit
        // means little if the starting text is already wrong.
        ASSERT_EQ(encoder.encode(lines), CartItem::encodeLineList(lines)) << name;
        edit(lines[3]);
        EXPECT_EQ(encoder.encode(lines), CartItem::encodeLineList(lines)) << name;
    }
}

TEST(LineListEncoder, AddsRemovalsAndMovesKeepTheFullEncoding)
{
    using Change = std::function<void(QList<CartItem>&)>;
    // These changes move lines to other indexes or alter the count: removing the first shifts the
    // nine others, while swapping and reversing keep the length at ten.
    const std::pair<const char*, Change> changes[] = {
        { "line added", [](QList<CartItem>& l) { l << CartItem(article(50), 2); } },
        { "first line removed", [](QList<CartItem>& l) { l.removeFirst(); } },
        { "middle line removed", [](QList<CartItem>& l) { l.removeAt(4); } },
        { "line inserted in the middle", [](QList<CartItem>& l) { l.insert(2, CartItem(article(60), 1)); } },
        { "two lines swapped", [](QList<CartItem>& l) { l.swapItemsAt(1, 6); } },
        { "reversed", [](QList<CartItem>& l) { std::reverse(l.begin(), l.end()); } },
        { "all removed", [](QList<CartItem>& l) { l.clear(); } },
        { "same line twice", [](QList<CartItem>& l) { l.insert(3, l.at(3)); } },
    };
    for (const auto& [name, change] : changes) {
        QList<CartItem> lines = ticket(10);
        LineListEncoder encoder;
        // The result is dropped on purpose; the call is there to make the encoder remember the ten
        // lines before they change.
        encoder.encode(lines);
        change(lines);
        EXPECT_EQ(encoder.encode(lines), CartItem::encodeLineList(lines)) << name;
        // And again from the state it now remembers.
        lines << CartItem(article(70), 1);
        // After "all removed" this step goes from an empty list to one line.
        EXPECT_EQ(encoder.encode(lines), CartItem::encodeLineList(lines)) << name;
    }
    LineListEncoder empty;
    EXPECT_EQ(empty.encode({}), QStringLiteral("[]"));
}

// A check grows and shrinks at its end one line at a time (the usual service), with an edit in
// the middle now and then: every text is the full encoding's, and a text handed out before
// stays as it was when the encoder changes its own in place afterwards.
TEST(LineListEncoder, GrowingAndShrinkingAtTheEndKeepsEveryTextHandedOut)
{
    LineListEncoder encoder;
    QList<CartItem> lines;
    QList<std::pair<QString, QString>> handedOut; // what the encoder gave, what it had to be
    // A failed ASSERT leaves just this lambda, not the test: the text is then not recorded and the
    // loops below carry on.
    const auto save = [&] {
        const QString text = encoder.encode(lines);
        ASSERT_EQ(text, CartItem::encodeLineList(lines)) << lines.size() << " lines";
        // QString shares its buffer between copies, so an in-place change that failed to detach
        // would alter the recorded text too. The expected side comes from a separate call.
        handedOut.append({ text, CartItem::encodeLineList(lines) });
    };
    save();
    for (int i = 0; i < 30; ++i) {
        lines << CartItem(article(100 + i), 1 + i % 2);
        save();
        // Runs at i = 6, 13, 20 and 27. The list is shorter than i by then because of the removals
        // below, yet i / 2 stays in range: at i = 6 there are five lines and index 3 is edited.
        if (i % 7 == 6) {
            lines[i / 2].quantity += 1;
            save();
        }
        // Two removals for five additions, each saved on its own, leave 18 lines when the loop
        // ends.
        if (i % 5 == 4) {
            lines.removeLast();
            save();
            lines.removeLast();
            save();
        }
    }
    save(); // nothing changed
    while (!lines.isEmpty()) {
        lines.removeLast();
        save();
    }
    lines << CartItem(article(1), 1) << CartItem(article(2), 3);
    save();
    // Compared last, once all later edits had their chance to damage an earlier text.
    for (const auto& [given, expected] : std::as_const(handedOut))
        EXPECT_EQ(given, expected);
}
