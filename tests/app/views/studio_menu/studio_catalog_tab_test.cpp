/*
 * Exercises the catalogue tab from its search filter up to the shown widgets: paging, category
 * chips, badge pills, pictograms, the upsell card and photo import. The widget tests seed the
 * database, open the tab, act through clicks and key presses, and then read both the widgets and
 * state->draft(). Badges, pictograms and upsell choices stay in the draft, whereas an imported
 * photo goes straight to the database and is followed by a reload. The filter test alone needs
 * neither a window nor a database.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "studio_menu_fixture.h"
#include "views/restaurant/studio/studio_catalog_dish_delegate.h"
#include "views/restaurant/studio/studio_catalog_dish_model.h"
#include "views/restaurant/studio/studio_catalog_dishes.h"
#include "views/restaurant/studio/studio_catalog_filter.h"
#include "views/restaurant/studio/studio_catalog_glyph_picker.h"
#include "views/restaurant/studio/studio_catalog_glyphs.h"
#include "views/restaurant/studio/studio_catalog_photo.h"
#include "views/restaurant/studio/studio_catalog_tab.h"
#include "views/restaurant/studio/studio_catalog_upsell.h"
#include "views/widgets/toggle_switch.h"

namespace {

// Adds short ways to reach the dish section, and helpers that type and tap as a user would, so
// that the tab's own signal handling is under test too.
class StudioCatalogTabTest : public StudioMenuTest<StudioCatalogTab> {
protected:
    StudioCatalogDishSection* dishes() const { return tab->dishSection(); }

    // `count` dishes: every third a pizza, the others burgers.
    void seedMany(int count)
    {
        // Ids run from 1 to `count`, so there are count / 3 pizzas, rounded down: 31 of 95. The
        // number is padded to three digits, which keeps text order equal to number order up to
        // 999, and each label holds "Plat" for searches that must match them all.
        QList<Product> all;
        for (int i = 1; i <= count; ++i)
            all.append(dish(i, QStringLiteral("Plat %1").arg(i, 3, 10, QLatin1Char('0')), i % 3 == 0 ? QStringLiteral("Pizzas") : QStringLiteral("Burgers"),
                            8 + i % 5));
        seed(all);
    }

    int rows() const { return dishes()->model()->rowCount(); }

    void typeSearch(const QString& text)
    {
        // Goes through key presses because QLineEdit::setText() doesn't emit textEdited. Select
        // all and Backspace drop the former text; on an empty field they do nothing.
        QLineEdit* field = dishes()->searchField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        TestSupport::settleLayouts();
    }

    // Taps the pill `key` ("" for "Aucun") of the dish on row `row`.
    void tapPill(int row, const QString& key)
    {
        QListView* list = dishes()->list();
        const QRect rect = list->visualRect(dishes()->model()->index(row, 0));
        // The pills are painted, not widgets, so their places come from the delegate's own
        // geometry(). It takes the row's rectangle less 8 pixels at the bottom and the badge now
        // set, which is why both are read afresh at every tap.
        const auto g = dishes()->delegate()->geometry(rect.adjusted(0, 0, 0, -8), dishes()->model()->index(row, 0).data(StudioCatalogDishModel::badgeKeyRole).toString());
        const int at = int(StudioCatalogDishDelegate::pillKeys().indexOf(key));
        // `key` must be one of pillKeys(): indexOf() gives -1 for another, and at() doesn't accept
        // that.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, g.pills.at(at).center());
        TestSupport::settleLayouts();
    }
};

TEST(StudioCatalogFilter, MatchesLabelOrRefLowerCasedWithBlanksAsTyped)
{
    const auto p = [](qint64 id, const QString& label, const QString& ref, const QString& category) {
        Product made;
        made.id = id;
        made.label = label;
        made.ref = ref;
        made.category = category;
        return made;
    };
    const QList<Product> all = {p(1, QStringLiteral("Pizza Margherita"), QStringLiteral("A1"), QStringLiteral("Pizzas")),
                                p(2, QStringLiteral("Burger"), QStringLiteral("xPIZ-9"), QStringLiteral("Burgers")),
                                p(3, QStringLiteral("Salade"), QStringLiteral("S3"), QStringLiteral("Pizzas ")),
                                p(4, QStringLiteral("Mini pizza"), QStringLiteral("M4"), QStringLiteral("Pizzas"))};
    struct Case {
        QString query;
        std::optional<QString> category;
        QList<qint64> ids;
    };
    // No category means all of them. A query of blanks alone counts as no query, since no label
    // here holds three blanks in a row, yet " piz" keeps its blank and finds only "Mini pizza".
    // "PIZ" also finds dish 2, through its ref "xPIZ-9".
    const QList<Case> cases = {
        {QString(), std::nullopt, {1, 2, 3, 4}},
        {QStringLiteral("   "), std::nullopt, {1, 2, 3, 4}},
        {QStringLiteral("PIZ"), std::nullopt, {1, 2, 4}},
        {QStringLiteral(" piz"), std::nullopt, {4}}, // the blank is part of the query
        {QStringLiteral("piz"), QStringLiteral("Pizzas"), {1, 4}},
        {QString(), QStringLiteral("Pizzas"), {1, 4}}, // "Pizzas " is another category
        {QStringLiteral("zzz"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        QList<qint64> ids;
        for (const Product& kept : StudioCatalogFilter::matching(all, c.query, c.category))
            ids.append(kept.id);
        // The lists are compared in order, so the filter must also keep the dishes in the order
        // they came.
        EXPECT_EQ(ids, c.ids) << c.query.toStdString();
    }
    EXPECT_EQ(StudioCatalogFilter::counterText(40, 95), QStringLiteral("Affichage de 40 sur 95 plats"));
}

TEST_F(StudioCatalogTabTest, ShowsOnlyProgressWhileLoading)
{
    seedMany(3);
    // Built by hand because open() returns only once the lists are read. A new state must show
    // progress even before loadCatalogAndModifiers() is called.
    state = std::make_unique<VisualIdentityStudioState>(*settings, db(), 2);
    show();
    EXPECT_TRUE(tab->showsProgress());
    picture(tab, QStringLiteral("studio_catalog_loading"));
    state->loadCatalogAndModifiers();
    waitLoaded();
    EXPECT_FALSE(tab->showsProgress());
    EXPECT_EQ(rows(), 3);
}

TEST_F(StudioCatalogTabTest, PagesByFortyAndShowAllThenSearchOrChipBringsBackForty)
{
    seedMany(95);
    open();
    EXPECT_EQ(rows(), 40);
    EXPECT_EQ(dishes()->headerLabel()->text(), QStringLiteral("Badges Merchandising & Visuels Plats (95)"));
    EXPECT_TRUE(dishes()->footer()->isVisible());
    EXPECT_EQ(dishes()->counterLabel()->text(), QStringLiteral("Affichage de 40 sur 95 plats"));
    EXPECT_EQ(dishes()->allButton()->text(), QStringLiteral("Tout afficher (95)"));
    picture(tab, QStringLiteral("studio_catalog_95_dishes_light"));
    auto* scroll = tab->findChild<QScrollArea*>(QStringLiteral("studioCatalogScroll"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    picture(tab, QStringLiteral("studio_catalog_95_dishes_footer_light"));
    scroll->verticalScrollBar()->setValue(0);

    // 40 and 40 make 80; the next forty stop at the 95 there are, and with nothing left to show
    // the footer goes.
    QTest::mouseClick(dishes()->moreButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 80);
    EXPECT_EQ(dishes()->counterLabel()->text(), QStringLiteral("Affichage de 80 sur 95 plats"));
    QTest::mouseClick(dishes()->moreButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 95);
    EXPECT_FALSE(dishes()->footer()->isVisible());

    // The search matches all 95 labels, so the fall from 95 rows to 40 comes from the page being
    // reset, not from the filter.
    typeSearch(QStringLiteral("plat"));
    EXPECT_EQ(state->visibleProductCount(), 40);
    EXPECT_EQ(rows(), 40);
    QTest::mouseClick(dishes()->allButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), 95);

    QTest::mouseClick(dishes()->chip(QStringLiteral("Pizzas")), Qt::LeftButton);
    EXPECT_EQ(state->selectedCategory(), std::optional<QString>(QStringLiteral("Pizzas")));
    // Of the ids 1 to 95, 31 divide by three. That is under one page, so the footer is hidden as
    // well.
    EXPECT_EQ(rows(), 31);
    EXPECT_TRUE(dishes()->chip(QStringLiteral("Pizzas"))->property("selected").toBool());
    EXPECT_FALSE(dishes()->footer()->isVisible());
    for (int r = 0; r < rows(); ++r)
        EXPECT_EQ(dishes()->model()->productAt(r).category, QStringLiteral("Pizzas"));
    // A second tap on a chosen chip leaves it chosen, unlike a badge pill. Only the chip with the
    // empty key lifts the category.
    QTest::mouseClick(dishes()->chip(QStringLiteral("Pizzas")), Qt::LeftButton);
    EXPECT_TRUE(dishes()->chip(QStringLiteral("Pizzas"))->property("selected").toBool());
    QTest::mouseClick(dishes()->chip(QString()), Qt::LeftButton);
    EXPECT_FALSE(state->selectedCategory().has_value());
    EXPECT_EQ(rows(), 40);
}

TEST_F(StudioCatalogTabTest, SearchFindsLabelOrRefAndClearButtonEmptiesIt)
{
    // The burger is found by its ref "spiz-2" alone; the other two get the refs "R1" and "R3",
    // which match none of the queries.
    seed({dish(1, QStringLiteral("Pizza Margherita"), QStringLiteral("Pizzas"), 9), dish(2, QStringLiteral("Burger"), QStringLiteral("Burgers"), 8, QStringLiteral("spiz-2")),
          dish(3, QStringLiteral("Tiramisu"), QStringLiteral("Desserts"), 5)});
    open();
    typeSearch(QStringLiteral("PIZ"));
    EXPECT_EQ(rows(), 2);
    typeSearch(QStringLiteral("   "));
    EXPECT_EQ(rows(), 3);
    typeSearch(QStringLiteral("nothing"));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(dishes()->emptyBox()->isVisible());
    EXPECT_FALSE(dishes()->list()->isVisible());
    picture(tab, QStringLiteral("studio_catalog_no_match"));
    // The clear button is an action inside the line edit, so it is looked up by name and
    // triggered, not clicked. It is shown only while there is text to clear.
    auto* clear = dishes()->searchField()->findChild<QAction*>(QStringLiteral("studioDishSearchClear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    clear->trigger();
    TestSupport::settleLayouts();
    EXPECT_TRUE(dishes()->searchField()->text().isEmpty());
    EXPECT_TRUE(state->productQuery().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(rows(), 3);
}

TEST_F(StudioCatalogTabTest, BadgePillSetsAndClearsTheDraftOnly)
{
    seed({dish(7, QStringLiteral("Burger Maison"), QStringLiteral("Burgers"), 12)});
    open();
    tapPill(0, QStringLiteral("new"));
    EXPECT_EQ(state->draft().productBadges.value(7), QStringLiteral("new"));
    EXPECT_EQ(dishes()->model()->index(0, 0).data(StudioCatalogDishModel::badgeKeyRole).toString(), QStringLiteral("new"));
    picture(tab, QStringLiteral("studio_catalog_badge_new"));
    tapPill(0, QStringLiteral("spicy"));
    EXPECT_EQ(state->draft().productBadges.value(7), QStringLiteral("spicy"));
    // Tapping the pill already set takes the badge off, and the entry leaves the map instead of
    // staying with an empty value. "Aucun" further down must end the same way.
    tapPill(0, QStringLiteral("spicy"));
    EXPECT_FALSE(state->draft().productBadges.contains(7));
    tapPill(0, QStringLiteral("halal"));
    tapPill(0, QString());
    EXPECT_FALSE(state->draft().productBadges.contains(7));
    // Nothing was saved, so the stored identity still has no badge after all those taps.
    EXPECT_TRUE(settings->visualIdentity().productBadges.isEmpty());
}

TEST_F(StudioCatalogTabTest, PictogramPickerStoresTheKeyAndAutomaticRemovesIt)
{
    seed({dish(1, QStringLiteral("Reine"), QStringLiteral("Pizzas"), 9), dish(2, QStringLiteral("Coca"), QStringLiteral("Boissons"), 2)});
    open();
    StudioCatalogGlyphCard* card = tab->glyphCard();
    ASSERT_NE(card->tile(QStringLiteral("Boissons")), nullptr);
    // Kept before any choice is made, so that "automatic" can be checked against the glyph the
    // card had found by itself.
    const QString guessed = card->tileGlyph(QStringLiteral("Boissons"));
    QTest::mouseClick(card->tile(QStringLiteral("Boissons")), Qt::LeftButton);
    // The click returns with the picker still up, so it is found among the top-level windows and
    // needs no handler set beforehand.
    auto* picker = shownDialog<StudioCatalogGlyphPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->options().title, QStringLiteral("Pictogramme pour « Boissons »"));
    picture(picker, QStringLiteral("studio_catalog_glyph_picker"));
    QTest::mouseClick(picker->tile(QStringLiteral("pizza")), Qt::LeftButton);
    TestSupport::settleLayouts();
    // The draft keeps the key behind the prefix "icon:", while iconFromKey() is given the bare
    // key.
    EXPECT_EQ(state->draft().categoryEmojis.value(QStringLiteral("Boissons")), QStringLiteral("icon:pizza"));
    EXPECT_EQ(card->tileGlyph(QStringLiteral("Boissons")), RestaurantVisualIdentity::iconFromKey(QStringLiteral("pizza")).text());

    QTest::mouseClick(card->tile(QStringLiteral("Boissons")), Qt::LeftButton);
    // Looked up again because the first picker closed on its choice, and its pointer must not be
    // used any more.
    picker = shownDialog<StudioCatalogGlyphPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->tile(QStringLiteral("pizza"))->property("current").toBool());
    EXPECT_FALSE(picker->tile(QStringLiteral("burger"))->property("current").toBool());
    QTest::mouseClick(picker->automaticButton(), Qt::LeftButton);
    TestSupport::settleLayouts();
    EXPECT_FALSE(state->draft().categoryEmojis.contains(QStringLiteral("Boissons")));
    EXPECT_EQ(card->tileGlyph(QStringLiteral("Boissons")), guessed);
}

TEST_F(StudioCatalogTabTest, EmptyCatalogShowsTheNoDishBox)
{
    // Nothing is seeded, and SetUp() has emptied the catalogue, so the state is left with "Tous"
    // as its only category.
    open();
    EXPECT_EQ(state->categories(), QStringList{QStringLiteral("Tous")});
    EXPECT_TRUE(dishes()->emptyBox()->isVisible());
    EXPECT_FALSE(dishes()->footer()->isVisible());
    // "Tous" heads the list but is no chip of its own beside "Toutes les catégories".
    EXPECT_EQ(dishes()->chip(QStringLiteral("Tous")), nullptr);
    EXPECT_NE(dishes()->chip(QString()), nullptr);
    picture(tab, QStringLiteral("studio_catalog_empty"));
}

TEST_F(StudioCatalogTabTest, UpsellSwitchHidesFieldsButKeepsTheirValues)
{
    seed({dish(1, QStringLiteral("Coca"), QStringLiteral("Boissons"), 2), dish(2, QStringLiteral("Flan"), QStringLiteral("Desserts"), 3)});
    open();
    StudioCatalogUpsellCard* upsell = tab->upsellCard();
    QComboBox* box = upsell->categoryBox();
    EXPECT_EQ(box->itemText(0), QStringLiteral("Automatique (Boissons / Desserts)"));
    const int desserts = box->findText(QStringLiteral("Desserts"));
    ASSERT_GT(desserts, 0);
    box->setCurrentIndex(desserts);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(), so
    // the signal is sent by hand.
    emit box->activated(desserts);
    EXPECT_EQ(state->draft().upsellCategory, std::optional<QString>(QStringLiteral("Desserts")));
    // Emptied first so that the typed text doesn't join a title already there. The blanks around
    // it are typed on purpose: the draft must hold the trimmed title.
    upsell->titleField()->setText(QString());
    QTest::keyClicks(upsell->titleField(), QStringLiteral("  Un petit dessert ?  "));
    EXPECT_EQ(state->draft().upsellTitle, QStringLiteral("Un petit dessert ?"));

    upsell->upsellSwitch()->click();
    TestSupport::settleLayouts();
    EXPECT_FALSE(state->draft().upsellEnabled);
    EXPECT_FALSE(upsell->titleField()->isVisible());
    EXPECT_FALSE(box->isVisible());
    // Turning the upsell off only hides the fields; the values stay in the draft, ready for when
    // it is turned on again.
    EXPECT_EQ(state->draft().upsellCategory, std::optional<QString>(QStringLiteral("Desserts")));
    EXPECT_EQ(state->draft().upsellTitle, QStringLiteral("Un petit dessert ?"));
    // Item 0 is the automatic choice and is stored as no category at all, not as its label.
    emit box->activated(0);
    EXPECT_FALSE(state->draft().upsellCategory.has_value());
}

TEST_F(StudioCatalogTabTest, ImportedPhotoIsWrittenAtOnceAndReloaded)
{
    seed({dish(5, QStringLiteral("Tacos"), QStringLiteral("Tacos"), 7)});
    open();
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = source.filePath(QStringLiteral("tacos.png"));
    ASSERT_TRUE(image.save(file));
    QString failure;
    StudioCatalogPhoto::importFile(tab, *state, 5, file, [&failure](const QString& t) { failure = t; });
    // The spy inside starts listening only now, after importFile() has returned, so this relies on
    // the import finishing in a later turn of the event loop.
    waitReloaded();
    EXPECT_TRUE(failure.isEmpty());
    // Read from the database and not from the state, to show that the photo is stored without any
    // save of the studio. The state is compared with it once reloaded.
    const std::optional<QString> stored = db().catalog().getProducts().value(0).imagePath;
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(QFileInfo::exists(*stored));
    EXPECT_EQ(state->products().value(0).imagePath, stored);
    QFile::remove(*stored);

    StudioCatalogPhoto::importFile(tab, *state, 5, source.filePath(QStringLiteral("missing.png")), [&failure](const QString& t) { failure = t; });
    // Here the wait is for the message. It also keeps `failure` in scope until the callback, which
    // holds a reference to it, has run.
    KAVRI_WAIT_TRUE(!failure.isEmpty(), 10000);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Import de la photo impossible : ")));
}

TEST_F(StudioCatalogTabTest, HundredDishesInTheDarkTheme)
{
    // Installed before open(), so that the tab is built under the dark theme from the start.
    AppTheme::install(AppTheme::darkTheme());
    seedMany(100);
    open();
    tapPill(0, QStringLiteral("bestseller"));
    tapPill(1, QStringLiteral("halal"));
    // Two badges were set since the tab opened, and the page must still be at its first forty
    // dishes.
    EXPECT_EQ(rows(), 40);
    picture(tab, QStringLiteral("studio_catalog_100_dishes_dark"));
    // Only the tab shrinks, not the window, to see the layout at 520 pixels.
    tab->resize(520, 900);
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("studio_catalog_narrow_dark"));
}

} // namespace
