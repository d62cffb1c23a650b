/*
 * Builds part group cards on a seeded stock and checks their references, badges, article rows and
 * candidates. The path runs from the seeded products through the lookup state to
 * AutoPartsPanelFilter::matchOf(), whose result is handed to the card. Folding of references is
 * kept in the state by group id, so a card built later from the same state shows what an earlier
 * card's link changed. The state must exist before a card is built, and a card reflects the stock
 * as it was matched at that moment.
 */
#include "auto_parts_tabs_fixture.h"
#include "views/auth/left_to_right_text.h"
#include "views/pos/widgets/auto_parts_group_card.h"
#include "views/pos/widgets/auto_parts_panel_filter.h"
#include "views/pos/widgets/auto_parts_parts_panel.h"

// Cards are built directly in the fixture's window rather than through the parts panel, so a test
// controls the width and sees one group at a time.
class AutoPartsGroupCardTest : public AutoPartsTabsTest {
protected:
    AutoPartsGroupCard* build(const CompatiblePartGroup& g, int width = 900)
    {
        // The match is computed afresh for each card, which is why a test can seed new stock and
        // simply build again. The window becomes the parent and owns the card; earlier cards stay
        // alive beside the new one.
        auto* c = new AutoPartsGroupCard(*state, g, AutoPartsPanelFilter::matchOf(*state, g), window.get());
        // The width is fixed before the first show, so wrapping is decided at the width under
        // test.
        c->setFixedWidth(width);
        window->show();
        c->show();
        TestSupport::settleLayouts();
        // Without a parent layout the card keeps the height of its first pass: fit it to its rows.
        c->adjustSize();
        // A second pass, because adjustSize() changes the height and the rows may move again
        // before their geometry is read.
        TestSupport::settleLayouts();
        return c;
    }

    // Gives predictable references: refs(2) yields Marque0 AM-0 and Marque1 AM-1, with the third
    // member left empty.
    static QList<AftermarketRef> refs(int count)
    {
        QList<AftermarketRef> list;
        for (int i = 0; i < count; ++i)
            list.append({ QStringLiteral("Marque%1").arg(i), QStringLiteral("AM-%1").arg(i), {} });
        return list;
    }
};

TEST_F(AutoPartsGroupCardTest, ReferencesFoldToThreeOfEachKindAndTheLinkUnfoldsThem)
{
    makeState(clio());
    const CompatiblePartGroup g = group(QStringLiteral("refs"), QStringLiteral("Freinage"), QStringLiteral("Disques"),
                                        { QStringLiteral("OEM1"), QStringLiteral("OEM2"), QStringLiteral("OEM3"), QStringLiteral("OEM4"), QStringLiteral("OEM5") },
                                        refs(2));
    auto* folded = build(g);
    // Five OEM references show three chips and hide two. Both aftermarket ones fit within their
    // own limit of three and hide none, hence "+2 réf." on the link.
    EXPECT_EQ(buttonTexts(folded, QStringLiteral("groupOemChip")).size(), 3);
    EXPECT_EQ(labelText(folded, QStringLiteral("groupAftermarketLine")), QStringLiteral("Équiv. : Marque0 AM-0  •  Marque1 AM-1"));
    // The expected text goes through the same helper as the label, so the comparison holds
    // whatever direction handling it adds.
    EXPECT_EQ(buttonTexts(folded, QStringLiteral("groupExpandLink")), QStringList { leftToRightText(QStringLiteral("+2 réf.")) });

    named<QPushButton>(folded, QStringLiteral("groupExpandLink"))->click();
    EXPECT_TRUE(state->expandedGroupIds().contains(QStringLiteral("refs")));
    // The click is checked in the state, then a new card is built from it: the unfolded look has
    // to come from expandedGroupIds, not from something the first card remembers.
    auto* open = build(g);
    EXPECT_EQ(buttonTexts(open, QStringLiteral("groupOemChip")).size(), 5);
    EXPECT_EQ(buttonTexts(open, QStringLiteral("groupExpandLink")), QStringList { QStringLiteral("Réduire") });
    picture(open, QStringLiteral("auto_parts_card_expanded_light"));
    named<QPushButton>(open, QStringLiteral("groupExpandLink"))->click();
    EXPECT_FALSE(state->expandedGroupIds().contains(QStringLiteral("refs")));

    // Without OEM references there is no line to carry the link: three aftermarket ones, no link.
    auto* aftermarketOnly = build(group(QStringLiteral("am"), QStringLiteral("Filtration"), QStringLiteral("Filtre"), {}, refs(5)));
    // Two separators mean three of the five references are shown.
    EXPECT_EQ(labelText(aftermarketOnly, QStringLiteral("groupAftermarketLine")).count(QStringLiteral("  •  ")), 2);
    EXPECT_TRUE(buttonTexts(aftermarketOnly, QStringLiteral("groupExpandLink")).isEmpty());
}

TEST_F(AutoPartsGroupCardTest, ConsigneWithoutAmountShowsTheUsual150)
{
    makeState(clio());
    CompatiblePartGroup g = group(QStringLiteral("bat"), QStringLiteral("Électricité & Batterie"), QStringLiteral("Batterie"));
    g.hasConsigne = true;
    // A deposit is due but its amount is zero, the case in which the card falls back to 150
    // instead of showing "+0".
    g.consigneAmount = 0;
    auto* c = build(g);
    EXPECT_EQ(labelText(c, QStringLiteral("groupConsigne")), QStringLiteral("Consigne +150 %1").arg(settings->currencySymbol()));
    EXPECT_EQ(labelText(c, QStringLiteral("groupCategory")), QStringLiteral("Électricité & Batterie • Montage OE"));
    // No article matches this group, so the badge says it is to be ordered; an article that is
    // matched but has run out gives "RUPTURE STOCK (0)" instead, as the next test shows.
    EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("groupStockBadge"))->property("badgeText").toString(), QStringLiteral("SUR COMMANDE"));
    EXPECT_NE(c->findChild<QWidget*>(QStringLiteral("groupNoArticle")), nullptr);
}

TEST_F(AutoPartsGroupCardTest, MatchedArticlesSellWhenInStockAndOrderOtherwise)
{
    // A fractional and a negative stock on purpose: 4.7 must read as 4, cut and not rounded to 5,
    // and -2 must read as 0.
    seed({ { 601, QStringLiteral("SELL-101"), QStringLiteral("Plaquettes avant"), 1250.5, 4.7 },
           { 602, QStringLiteral("SELL-102"), QStringLiteral("Plaquettes arrière"), 480.0, -2 } });
    makeState(clio());
    const CompatiblePartGroup g = group(QStringLiteral("sell"), QStringLiteral("Freinage"), QStringLiteral("Plaquettes"),
                                        { QStringLiteral("SELL-101"), QStringLiteral("SELL-102") });
    auto* c = build(g, 1100);
    // Added as they stand, 4.7 and -2 would make 2.7 and show 2. The 4 shows that a negative stock
    // takes nothing away from the other articles.
    EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("groupStockBadge"))->property("badgeText").toString(), QStringLiteral("EN STOCK (4 disp.)"));
    QWidget* sold = c->findChild<QWidget*>(QStringLiteral("autoPartsArticleRow_601"));
    QWidget* ordered = c->findChild<QWidget*>(QStringLiteral("autoPartsArticleRow_602"));
    ASSERT_TRUE(sold && ordered);
    EXPECT_EQ(labelText(sold, QStringLiteral("articleStock")), QStringLiteral("Stock : 4"));
    EXPECT_EQ(labelText(sold, QStringLiteral("articlePrice")), AppTheme::formatCurrency(1250.5));
    // Only the end of the text is compared, which leaves room for anything the button puts before
    // the word.
    EXPECT_TRUE(named<QPushButton>(sold, QStringLiteral("articleMainAction"))->text().endsWith(QStringLiteral("AJOUTER")));
    EXPECT_EQ(labelText(ordered, QStringLiteral("articleStock")), QStringLiteral("Stock : 0")); // not the negative stock
    EXPECT_TRUE(named<QPushButton>(ordered, QStringLiteral("articleMainAction"))->text().endsWith(QStringLiteral("Commander")));
    EXPECT_NE(named<QPushButton>(sold, QStringLiteral("auto_parts_add_to_or_601")), nullptr);
    // These articles already match the group by reference, so there is no link to offer; the
    // button belongs to candidates, tested below.
    EXPECT_EQ(named<QPushButton>(sold, QStringLiteral("articleLink")), nullptr);
    // Wide enough for one line: every button is whole, beside the label, inside its row.
    for (QWidget* row : { sold, ordered }) {
        const QWidget* label = row->findChild<QWidget*>(QStringLiteral("articleLabel"));
        for (QPushButton* button : row->findChildren<QPushButton*>()) {
            // mapTo() gives the button's place in the row's coordinates even if it sits inside a
            // nested container; its own geometry would be relative to its direct parent.
            const QRect box(button->mapTo(row, QPoint(0, 0)), button->size());
            EXPECT_TRUE(row->rect().contains(box)) << button->objectName().toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
            // The button must start above the bottom edge of the label. One that had wrapped onto
            // a line below would start at or under it.
            EXPECT_LT(box.top(), label->mapTo(row, QPoint(0, label->height())).y()) << button->objectName().toStdString();
        }
        const auto middle = [row](const QWidget* w) { return w->mapTo(row, QPoint(0, w->height() / 2)).y(); };
        const QWidget* main = named<QPushButton>(row, QStringLiteral("articleMainAction"));
        // Widgets of different heights are compared by their vertical middle, and two pixels are
        // allowed for rounding.
        EXPECT_LE(std::abs(middle(row->findChild<QLabel*>(QStringLiteral("articleStock"))) - middle(main)), 2);
        EXPECT_LE(std::abs(middle(row->findChild<QLabel*>(QStringLiteral("articlePrice"))) - middle(main)), 2);
    }
    picture(c, QStringLiteral("auto_parts_card_articles_light"));

    // The article is still matched but has none left. The state is kept, so the new badge also
    // shows that building a card picks up the changed stock.
    seed({ { 601, QStringLiteral("SELL-101"), QStringLiteral("Plaquettes avant"), 1250.5, 0 } });
    auto* empty = build(g);
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("groupStockBadge"))->property("badgeText").toString(), QStringLiteral("RUPTURE STOCK (0)"));
}

TEST_F(AutoPartsGroupCardTest, CandidatesOfTheSameKindFoldOpenWithALinkButtonOnlyForAVehicle)
{
    seed({ { 701, QStringLiteral("CAND-1"), QStringLiteral("Plaquettes de frein Zorbex"), 300.0, 3 },
           { 702, QStringLiteral("CAND-2"), QStringLiteral("Plaquettes de frein Norvo"), 280.0, 0 } });
    // The reference matches neither product, so both can reach the card only as candidates of the
    // same kind.
    const CompatiblePartGroup g = group(QStringLiteral("cand"), QStringLiteral("Freinage"), QStringLiteral("Plaquettes de frein"), { QStringLiteral("NOPE-999") });
    for (const bool withVehicle : { true, false }) {
        state.reset();
        makeState(withVehicle ? std::optional<VehicleInfo>(clio()) : std::nullopt);
        const PartStockMatchResult match = AutoPartsPanelFilter::matchOf(*state, g);
        // Without candidates there would be no toggle to test, so the loop stops here rather than
        // on a null button.
        ASSERT_FALSE(match.categoryCandidates.isEmpty());
        auto* c = build(g);
        auto* toggle = named<QPushButton>(c, QStringLiteral("groupCandidatesToggle"));
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->text().endsWith(QStringLiteral("Voir les autres articles \"Freinage\" en stock (%1)").arg(match.categoryCandidates.size())));
        // Rows are absent until the toggle is clicked, not just hidden, since findChild() would
        // return a hidden one.
        EXPECT_EQ(c->findChild<QWidget*>(QStringLiteral("autoPartsArticleRow_701")), nullptr);
        toggle->click();
        QWidget* available = c->findChild<QWidget*>(QStringLiteral("autoPartsArticleRow_701"));
        QWidget* out = c->findChild<QWidget*>(QStringLiteral("autoPartsArticleRow_702"));
        ASSERT_TRUE(available && out);
        EXPECT_TRUE(named<QPushButton>(available, QStringLiteral("articleMainAction"))->text().endsWith(QStringLiteral("AJOUTER")));
        EXPECT_TRUE(named<QPushButton>(out, QStringLiteral("articleMainAction"))->text().endsWith(QStringLiteral("Commander")));
        // Compares presence with the flag, so one line covers both passes: the button is required
        // with a vehicle and forbidden without one.
        EXPECT_EQ(named<QPushButton>(available, QStringLiteral("articleLink")) != nullptr, withVehicle);
        // The card was built on *state, which the next pass resets, so it is deleted while that
        // state still exists.
        delete c;
    }
}
