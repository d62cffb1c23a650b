/*
 * Exercises the article stock tab on three levels: the model's static stock rules and its search,
 * called directly; the tab driven by clicks, typed text and keys over a database; and grabbed
 * images whose pixels are measured. A tab test puts its articles in the database, logs in where a
 * right matters, calls open(), then acts through widgets found by object name and checks the list,
 * the notice and the database. A modal dialog holds up the call that opens it, so the answer to it
 * is set up before the click or key press that brings it up.
 */
#include "test_support.h"
#include "picture_ink.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "views/management/articles_stock_delegate.h"
#include "views/management/articles_stock_delete_dialog.h"
#include "views/management/articles_stock_model.h"
#include "views/management/articles_stock_tab.h"
#include "views/management/management_context.h"
#include "views/management/purchase_order_dialog.h"
#include "views/management/stock_entry_dialog.h"
#include "views/management/stock_exit_dialog.h"

namespace {

using Action = ArticlesStockDelegate::Action;

// Texts compared as UTF-8, so that a failure prints them readably.
std::string u8(const QString& text)
{
    return text.toStdString();
}

// Returns a vector so that a failed comparison prints the elements one by one, in order.
std::vector<std::string> u8(const QStringList& texts)
{
    std::vector<std::string> out;
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

// The rows of `box` in `shot` holding ink, as TestSupport::inkColumns tells its columns.
std::pair<int, int> inkRows(const QImage& shot, const QColor& fill, const QRect& box)
{
    // Both ends stay -1 when no row of the box holds ink. Otherwise they are the first and last
    // inked rows, both included, so last - first is one less than the height in rows; blank rows
    // in between do not split the result.
    int first = -1;
    int last = -1;
    // QRect::bottom() is the last row inside the rectangle, hence <=. Each row is probed as a box
    // one pixel high.
    for (int y = box.top(); y <= box.bottom(); ++y)
        if (TestSupport::inkColumns(shot, fill, QRect(box.left(), y, box.width(), 1)).first >= 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

// Builds a product the way a database row would, through Product::fromMap, with defaults for the
// columns a test does not care about. Entries in `more` add columns or replace the defaults.
Product article(qint64 id, const QString& label, const QString& ref, double stock, QVariantMap more = {})
{
    QVariantMap map{{"id", id}, {"ref", ref}, {"label", label}, {"price_ttc", 10.0}, {"price_ht", 8.33}, {"vat_rate", 20.0},
                    {"stock_reel", stock}, {"category", QStringLiteral("Divers")}, {"is_service", 0}};
    // Merged after the defaults, because insert() replaces the value of a key already present:
    // {"is_service", 1} has to win over the 0 above.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return Product::fromMap(map);
}

TEST(ArticlesStockModelTest, StockStatesFiltersAndPillFollowTheThreshold)
{
    // One product with the tone, filter answers and pill text expected of it at a threshold of 5.
    struct Case {
        const char* what;
        Product product;
        ArticlesStockModel::StockTone tone;
        bool stockBas;
        bool low;
        bool out;
        QString pill;
    };
    using Tone = ArticlesStockModel::StockTone;
    // The three filters differ on purpose. Stock 5 is LOW, the threshold itself included, but not
    // STOCK_BAS, as the article has no minimum of its own. Stock 8 with a minimum of 10 is the
    // reverse: amber and STOCK_BAS, yet not LOW, since 8 is above 5. Zero and negative stock count
    // as OUT and STOCK_BAS, never as LOW. A service matches none of them, even at -3. The pill
    // drops the decimals of a whole number and otherwise shows two, so 2.5 reads 2.50.
    const QList<Case> cases{
        {"empty", article(1, "A", "A", 0), Tone::red, true, false, true, QStringLiteral("Stock : 0")},
        {"at threshold", article(2, "B", "B", 5), Tone::amber, false, true, false, QStringLiteral("Stock : 5")},
        {"just above", article(3, "C", "C", 5.01), Tone::green, false, false, false, QStringLiteral("Stock : 5.01")},
        {"own minimum", article(4, "D", "D", 8, {{"min_stock_alert", 10.0}}), Tone::amber, true, false, false, QStringLiteral("Stock : 8")},
        {"negative", article(5, "E", "E", -3), Tone::red, true, false, true, QStringLiteral("Stock : -3")},
        {"fraction", article(6, "F", "F", 2.5), Tone::amber, false, true, false, QStringLiteral("Stock : 2.50")},
        {"whole", article(7, "G", "G", 12.0), Tone::green, false, false, false, QStringLiteral("Stock : 12")},
        {"service", article(8, "H", "H", -3, {{"is_service", 1}}), Tone::green, false, false, false, QStringLiteral("Service")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArticlesStockModel::stockTone(c.product, 5), c.tone);
        EXPECT_EQ(ArticlesStockModel::passesStockFilter(c.product, QStringLiteral("STOCK_BAS"), 5), c.stockBas);
        EXPECT_EQ(ArticlesStockModel::passesStockFilter(c.product, QStringLiteral("LOW"), 5), c.low);
        EXPECT_EQ(ArticlesStockModel::passesStockFilter(c.product, QStringLiteral("OUT"), 5), c.out);
        EXPECT_TRUE(ArticlesStockModel::passesStockFilter(c.product, QStringLiteral("ALL"), 5));
        EXPECT_EQ(u8(ArticlesStockModel::stockPillText(c.product)), u8(c.pill));
    }

    ArticlesStockModel model;
    QList<Product> all;
    for (const Case& c : cases)
        all << c.product;
    model.setProducts(all);
    // No threshold has been set yet, so these counts rest on the model's starting one. STOCK_BAS
    // holds "empty", "own minimum" and "negative"; LOW holds "at threshold" and "fraction"; OUT
    // holds "empty" and "negative". The service counts only in the total.
    EXPECT_EQ(model.counts().all, 8);
    EXPECT_EQ(model.counts().stockBas, 3);
    EXPECT_EQ(model.counts().low, 2);
    EXPECT_EQ(model.counts().out, 2);
    // A higher threshold makes more products low, and the counts follow at once.
    model.setThreshold(10);
    // Stocks 5, 5.01, 8 and 2.5 are now within the threshold. 12 is still above it, and 0 and -3
    // stay under OUT.
    EXPECT_EQ(model.counts().low, 4);
    EXPECT_EQ(ArticlesStockModel::stockTone(cases.at(2).product, 10), Tone::amber);
}

TEST(ArticlesStockModelTest, TheSearchNarrowsAsTypedAndWidensAgainWithTheSameAnswersAsAFullWalk)
{
    // The articles match through different fields: "cola" finds article 1 by its category and
    // article 2 by its label, while "col" also finds article 5 by its reference CHG-COL. Digits
    // find articles 2 and 5 by barcode.
    QList<Product> products{
        article(1, "Pepsi 33cl", "PEP33", 10, {{"category", QStringLiteral("Colas")}}),
        article(2, "Coca-Cola 33cl", "COC33", 10, {{"category", QStringLiteral("Boissons")}, {"barcode", QStringLiteral("5449000000996")}}),
        article(3, "Stylo bille bleu", "STY", 0),
        article(4, "Bleu de travail", "BLT", 4),
        article(5, "Chargeur", "CHG-COL", 3, {{"barcode", QStringLiteral("6111000123456")}}),
    };
    ArticlesStockModel model;
    model.setProducts(products);
    // Reads the ids in row order, so a comparison checks the order of the rows as well as their
    // presence.
    const auto shown = [&] {
        QList<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids << model.productAt(row).id;
        return ids;
    };
    // The reference answer: it goes through the whole list with the static rules and keeps nothing
    // between calls. The query is lowered here before matchesSearch, whereas the model receives it
    // as typed, "COL" included. The 5 has to equal the model's own threshold.
    const auto walk = [&](const QString& query, const QString& filter) {
        QList<qint64> ids;
        for (const Product& p : products)
            if (ArticlesStockModel::passesStockFilter(p, filter, 5) && ArticlesStockModel::matchesSearch(p, query.toLower()))
                ids << p.id;
        return ids;
    };
    struct Step {
        QString query;
        QString filter;
        QList<qint64> expected;
    };
    // Typed letter by letter, erased, a filter changed in between: the narrowing must never
    // keep a row a full walk drops, nor lose one it keeps.
    for (const Step& s : {Step{QStringLiteral("c"), QStringLiteral("ALL"), {1, 2, 5}}, Step{QStringLiteral("co"), QStringLiteral("ALL"), {1, 2, 5}},
                          Step{QStringLiteral("cola"), QStringLiteral("ALL"), {1, 2}}, Step{QStringLiteral("col"), QStringLiteral("ALL"), {1, 2, 5}},
                          Step{QStringLiteral("COL"), QStringLiteral("LOW"), {5}}, Step{QStringLiteral("co"), QStringLiteral("LOW"), {5}},
                          Step{QStringLiteral("5449"), QStringLiteral("ALL"), {2}}, Step{QStringLiteral("6111000123"), QStringLiteral("ALL"), {5}},
                          Step{QStringLiteral("sty"), QStringLiteral("OUT"), {3}}, Step{QStringLiteral(" bleu"), QStringLiteral("ALL"), {3}},
                          Step{QStringLiteral("bleu"), QStringLiteral("ALL"), {3, 4}}, Step{QString(), QStringLiteral("ALL"), {1, 2, 3, 4, 5}},
                          Step{QStringLiteral("33cl\x01""pep"), QStringLiteral("ALL"), {}}}) {
        SCOPED_TRACE(s.query.toStdString() + " / " + s.filter.toStdString());
        // The same model goes through all the steps, so their order is part of the test: after
        // "cola" has dropped article 5, "col" must bring it back. " bleu" with its leading space
        // finds only "Stylo bille bleu", not the label that starts with the word. The last query
        // joins the end of article 1's label to the start of its reference with a \x01 and must
        // find nothing, so a match cannot run from one field into the next.
        model.setStockFilter(s.filter);
        model.setSearchQuery(s.query);
        EXPECT_EQ(shown(), s.expected);
        // The list written by hand is checked as well as the walk, because the walk calls the
        // model's own rules and would repeat a mistake made in them.
        EXPECT_EQ(shown(), walk(s.query, s.filter));
    }
    // The chips count the whole catalogue, whatever is typed.
    EXPECT_EQ(model.counts().all, 5);
    // Only article 3 has no stock. The last query left no row shown, and the count still includes
    // it.
    EXPECT_EQ(model.counts().out, 1);
}

// Starts each test with an empty product table, so that ids and chip counts depend only on what
// the test puts in. The helpers reach the tab's parts by object name or through its model.
class ArticlesStockTabTest : public ManagementTabTest<ArticlesStockTab> {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the deletion below works on its database.
        ManagementTabTest::SetUp();
        // The new file's sample catalogue makes way for each test's own articles.
        db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    }

    // Writes to the database only. A tab that is already open is brought up to date by a load()
    // afterwards, as the silent reload test does.
    void put(const QList<Product>& products) { db().catalog().upsertProducts(products); }

    // A dozen articles of every kind the list shows.
    void putShowcase()
    {
        // The stocks are chosen for the chip counts, so changing one changes the expected texts.
        // At the threshold of 5, LOW is CHG65 (5), IPH13 (3) and HM530 (2.5); OUT is SID15 (0) and
        // STY (-2); STOCK_BAS is those two and YAO, whose 8 is under its own minimum of 10.
        // SRV-INST is a service, so its -3 counts nowhere but in the total of 13. BLT has an empty
        // category and therefore comes first in the loaded order.
        put({article(1, QStringLiteral("Coca-Cola 33cl"), QStringLiteral("COC33"), 48,
                     {{"category", QStringLiteral("Boissons")}, {"barcode", QStringLiteral("5449000000996")}, {"price_ttc", 6.0}, {"cost_price_ht", 3.2}}),
             article(2, QStringLiteral("Pepsi 33cl"), QStringLiteral("PEP33"), 24, {{"category", QStringLiteral("Colas")}, {"price_ttc", 5.5}}),
             article(3, QStringLiteral("Eau minérale Sidi Ali 1,5L"), QStringLiteral("SID15"), 0, {{"category", QStringLiteral("Boissons")}}),
             article(4, QStringLiteral("Chargeur USB-C 65W rapide"), QStringLiteral("CHG65"), 5,
                     {{"category", QStringLiteral("Téléphonie")}, {"barcode", QStringLiteral("6111000123456")}, {"price_ttc", 249.0}, {"cost_price_ht", 89.5}}),
             article(5, QStringLiteral("iPhone 13 128 Go"), QStringLiteral("IPH13"), 3,
                     {{"category", QStringLiteral("Téléphonie")}, {"track_imei", 1}, {"price_ttc", 8499.0}, {"cost_price_ht", 7200.0}}),
             article(6, QStringLiteral("Yaourt nature"), QStringLiteral("YAO"), 8,
                     {{"category", QStringLiteral("Frais")}, {"min_stock_alert", 10.0}, {"track_lots", 1}, {"price_ttc", 3.0}}),
             article(7, QStringLiteral("Installation logiciel"), QStringLiteral("SRV-INST"), -3,
                     {{"category", QStringLiteral("Services")}, {"is_service", 1}, {"price_ttc", 300.0}}),
             article(8, QStringLiteral("T-shirt coton"), QStringLiteral("TSH"), 12, {{"category", QStringLiteral("Textile")}, {"has_variants", 1}}),
             article(9, QStringLiteral("Huile moteur 5W30 bidon 5L"), QStringLiteral("HM530"), 2.5,
                     {{"category", QStringLiteral("Auto")}, {"price_ttc", 1234.5}, {"cost_price_ht", 980.25}}),
             article(10, QStringLiteral("Pain complet"), QStringLiteral("PAIN"), 20, {{"category", QStringLiteral("Boulangerie")}, {"is_86", 1}}),
             article(11, QStringLiteral("Bleu de travail"), QStringLiteral("BLT"), 5.01, {{"category", QString()}}),
             article(12, QStringLiteral("Coffret cadeau parfum homme édition limitée avec trousse de voyage et miroir"),
                     QStringLiteral("CADO-PARF-LTD"), 7,
                     {{"category", QStringLiteral("Parfumerie & cosmétiques")}, {"barcode", QStringLiteral("3614272049529")}, {"has_variants", 1},
                      {"track_imei", 1}, {"track_lots", 1}, {"price_ttc", 12999.99}, {"cost_price_ht", 8100.0}}),
             article(13, QStringLiteral("Stylo bille bleu"), QStringLiteral("STY"), -2, {{"category", QStringLiteral("Papeterie")}})});
    }

    // findChild returns null for a name it does not find, and callers use the result directly, so
    // the key has to be spelt as the tab spells it.
    QPushButton* chip(const QString& key) const { return tab->findChild<QPushButton*>(QStringLiteral("articlesFilter_") + key); }
    QString count() const { return tab->findChild<QLabel*>(QStringLiteral("articlesCount"))->text(); }
    QPushButton* button(const QString& name) const { return tab->findChild<QPushButton*>(name); }

    // Lists the rows left after filter and search, in model order. tap() relies on a position in
    // this list being the row number.
    QStringList shownRefs() const
    {
        QStringList refs;
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            refs << tab->model()->productAt(row).ref;
        return refs;
    }

    // A tap where the card of `ref` draws `action`.
    void tap(const QString& ref, Action action)
    {
        // An article hidden by a filter gives -1. ASSERT_GE leaves only this helper, not the test,
        // so callers check for themselves that the tap had its effect.
        const int row = int(shownRefs().indexOf(ref));
        ASSERT_GE(row, 0) << ref.toStdString();
        QListView* list = tab->list();
        const QModelIndex index = tab->model()->index(row);
        // Needed before visualRect(), which is relative to the viewport: a card further down would
        // give a point outside it, and the click would miss.
        list->scrollTo(index);
        const QRect cell = list->visualRect(index);
        // The card's buttons are painted, not widgets, so there is no child to look up. The
        // delegate's geometry gives their place, mirrored according to the layout direction, and
        // the Action value is the index of the button.
        const QRectF at = ArticlesStockDelegate::geometry(cell, list->layoutDirection()).actions[int(action)];
        // The click goes to the viewport, where an item view receives its mouse events. A dialog
        // the click brings up is opened and answered before this call returns.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center().toPoint());
    }

    void typeSearch(const QString& text)
    {
        // setText() replaces the whole text in one change, unlike typing. The layouts are settled
        // afterwards so that visibility and texts can be read at once.
        tab->searchField()->setText(text);
        TestSupport::settleLayouts();
    }
};

TEST_F(ArticlesStockTabTest, AnEmptyCatalogueShowsZerosAndTheEmptyLine)
{
    open();
    // Goes through the tab's own list of keys, so a filter added there is checked here too and
    // needs a chip with the matching name.
    for (const QString& key : ArticlesStockTab::filterKeys())
        EXPECT_TRUE(chip(key)->text().endsWith(QStringLiteral("(0)"))) << chip(key)->text().toStdString();
    EXPECT_EQ(u8(chip(QStringLiteral("LOW"))->text()), u8(QStringLiteral("Stock faible ≤ 5 (0)")));
    EXPECT_EQ(u8(count()), u8(QStringLiteral("0 article(s)")));
    auto* empty = tab->findChild<QLabel*>(QStringLiteral("articlesEmpty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(u8(empty->text()), u8(QStringLiteral("Aucun article trouvé.")));
    // The list is hidden when there are no rows, and the message is shown instead.
    EXPECT_FALSE(tab->list()->isVisible());
    EXPECT_EQ(u8(tab->searchField()->placeholderText()), u8(QStringLiteral("Filtrer par désignation, référence ou code-barres...")));
}

TEST_F(ArticlesStockTabTest, ChipsCountTheWholeCatalogueAndTheSearchNarrowsOnlyTheList)
{
    putShowcase();
    open();
    EXPECT_EQ(u8(chip(QStringLiteral("ALL"))->text()), u8(QStringLiteral("Tous (13)")));
    EXPECT_EQ(u8(chip(QStringLiteral("STOCK_BAS"))->text()), u8(QStringLiteral("Stock Bas (3)")));
    EXPECT_EQ(u8(chip(QStringLiteral("LOW"))->text()), u8(QStringLiteral("Stock faible ≤ 5 (3)")));
    EXPECT_EQ(u8(chip(QStringLiteral("OUT"))->text()), u8(QStringLiteral("En rupture (2)")));
    EXPECT_EQ(u8(count()), u8(QStringLiteral("13 article(s)")));
    // In the loaded order: by category, then label.
    EXPECT_EQ(u8(shownRefs().first()), u8(QStringLiteral("BLT")));

    // The expected references are written in alphabetical order, because the shown ones are sorted
    // before the comparison.
    struct Search {
        QString text;
        QStringList refs;
    };
    // The searches reach different fields: "cola" a label and a category, "hm530" a reference
    // whatever its case, the digits the start of a barcode, and " bleu" a word inside a label.
    for (const Search& s : {Search{QStringLiteral("cola"), {QStringLiteral("COC33"), QStringLiteral("PEP33")}},
                            Search{QStringLiteral("hm530"), {QStringLiteral("HM530")}},
                            Search{QStringLiteral("6111000123"), {QStringLiteral("CHG65")}},
                            Search{QStringLiteral(" bleu"), {QStringLiteral("STY")}}}) {
        typeSearch(s.text);
        QStringList sorted = shownRefs();
        sorted.sort();
        EXPECT_EQ(u8(sorted), u8(s.refs)) << s.text.toStdString();
        EXPECT_EQ(u8(count()), u8(QString::number(s.refs.size()) + QStringLiteral(" article(s)")));
        // Still 13 even when the list is down to a single row: the search must not touch the
        // chips.
        EXPECT_EQ(u8(chip(QStringLiteral("ALL"))->text()), u8(QStringLiteral("Tous (13)")));
    }

    // The last search, " bleu", would still apply and hide SID15 from the OUT list.
    typeSearch(QString());
    QTest::mouseClick(chip(QStringLiteral("OUT")), Qt::LeftButton);
    EXPECT_EQ(tab->stockFilter(), QStringLiteral("OUT"));
    QStringList out = shownRefs();
    out.sort();
    EXPECT_EQ(u8(out), u8((QStringList{QStringLiteral("SID15"), QStringLiteral("STY")})));
    EXPECT_TRUE(chip(QStringLiteral("OUT"))->isChecked());
    EXPECT_FALSE(chip(QStringLiteral("ALL"))->isChecked());
    typeSearch(QStringLiteral("zzz"));
    EXPECT_TRUE(tab->findChild<QLabel*>(QStringLiteral("articlesEmpty"))->isVisible());
    EXPECT_EQ(u8(count()), u8(QStringLiteral("0 article(s)")));
    // Both the filter and the text have to be undone to see 13 again: OUT without a search still
    // gives 2, and "zzz" under ALL gives none.
    QTest::mouseClick(chip(QStringLiteral("ALL")), Qt::LeftButton);
    typeSearch(QString());
    EXPECT_EQ(u8(count()), u8(QStringLiteral("13 article(s)")));

    // A new threshold is taken at once: more low products, a new chip label.
    save([](SettingsUpdate& u) { u.lowStockThreshold = 10; });
    // YAO (8), BLT (5.01) and CADO-PARF-LTD (7) join the three that were low at 5. The label
    // carries the new threshold along with the new count.
    EXPECT_EQ(u8(chip(QStringLiteral("LOW"))->text()), u8(QStringLiteral("Stock faible ≤ 10 (6)")));
}

TEST_F(ArticlesStockTabTest, CostsShowOnlyWithTheRightOrOnceTheReportsGateWasPassed)
{
    putShowcase();
    login(QStringLiteral("cashier"));
    open();
    EXPECT_FALSE(tab->costsVisible());
    picture(tab, QStringLiteral("articles_stock_costs_hidden_1440"));
    // The unlock belongs to the context, not to the user: the cashier is still logged in, and the
    // open tab shows costs without being rebuilt.
    context->setCostAndProfitUnlocked();
    EXPECT_TRUE(tab->costsVisible());

    // The first context stays unlocked from above and would show costs to anyone. A new one proves
    // that the admin's right is enough by itself. It is declared before the tab built on it, so
    // the tab is destroyed first.
    auto other = std::make_unique<ManagementContext>();
    other->setWindow(window.get());
    people.auth->logout();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    ArticlesStockTab fresh(*other, window.get());
    EXPECT_TRUE(fresh.costsVisible());
    // The flag alone decides what costText() shows, whoever is logged in: false gives the mask
    // instead of the amount.
    EXPECT_EQ(u8(ArticlesStockDelegate::costText(tab->model()->productAt(0), false)), u8(QStringLiteral("• Coût : ••••")));
    Product costly = article(99, QStringLiteral("X"), QStringLiteral("X"), 1, {{"cost_price_ht", 1234.5}});
    EXPECT_EQ(u8(ArticlesStockDelegate::costText(costly, true)), u8(QStringLiteral("• Coût HT : 1 234,50 DH")));
}

TEST_F(ArticlesStockTabTest, DeletingAsksFirstAndOnlyAYesRemovesTheArticle)
{
    putShowcase();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open();

    // Cancel, and Enter on the question (a scanner's Enter), both keep the article.
    bool seen = false;
    // Copied out while the dialog exists and compared after it has closed.
    QString message;
    whenModal<ArticlesStockDeleteDialog>([&](ArticlesStockDeleteDialog* d) {
        message = d->findChild<QLabel*>(QStringLiteral("articleDeleteMessage"))->text();
        EXPECT_EQ(u8(d->windowTitle()), u8(QStringLiteral("Supprimer l'article ?")));
        d->findChild<QPushButton*>(QStringLiteral("articleDeleteCancel"))->click();
    }, &seen);
    tap(QStringLiteral("TSH"), Action::remove);
    ASSERT_TRUE(seen);
    EXPECT_EQ(u8(message), u8(QStringLiteral("Voulez-vous vraiment supprimer \"T-shirt coton\" (TSH) ?\nCette action est irréversible en base locale.")));
    // Cleared so that the next check speaks of the second question and not of the first.
    seen = false;
    whenModal<ArticlesStockDeleteDialog>([](ArticlesStockDeleteDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, &seen);
    tap(QStringLiteral("TSH"), Action::remove);
    ASSERT_TRUE(seen);
    // Id 8 is the article TSH. The database is asked, as the list alone could lag behind it.
    EXPECT_TRUE(db().catalog().getProductById(8).has_value());
    EXPECT_TRUE(notice().isEmpty());

    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    whenModal<ArticlesStockDeleteDialog>([](ArticlesStockDeleteDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("articleDeleteAccept"))->click();
    }, &seen);
    tap(QStringLiteral("TSH"), Action::remove);
    ASSERT_TRUE(seen);
    // The article has already left the database when tap() returns, but the list follows only with
    // the reload. That is why the row and the chip are checked after loadFinished.
    EXPECT_FALSE(db().catalog().getProductById(8).has_value());
    EXPECT_EQ(u8(notice()), u8(QStringLiteral("Article \"T-shirt coton\" supprimé.")));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(shownRefs().contains(QStringLiteral("TSH")));
    EXPECT_EQ(u8(chip(QStringLiteral("ALL"))->text()), u8(QStringLiteral("Tous (12)")));
}

// The Delete key's question stays open while a reload replaces the list under it: the answer
// still deletes the article that was asked about.
TEST_F(ArticlesStockTabTest, TheDeleteKeyActsOnTheAskedArticleThoughTheListWasReloaded)
{
    putShowcase();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open();
    const int row = int(shownRefs().indexOf(QStringLiteral("TSH")));
    ASSERT_GE(row, 0);
    // The Delete key acts on the list's current row, so both the focus and the current index are
    // set first.
    tab->list()->setFocus();
    tab->list()->setCurrentIndex(tab->model()->index(row));
    bool seen = false;
    whenModal<ArticlesStockDeleteDialog>([&](ArticlesStockDeleteDialog* d) {
        // Changes another article, so that the reload has something new to bring and the rows are
        // replaced while the question is open.
        db().writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 40 WHERE id = 1"));
        QSignalSpy changed(context.get(), &ManagementContext::dataChanged);
        context->loadData(true);
        // wait() runs an event loop of its own, which lets the reload finish before the question
        // is answered.
        EXPECT_TRUE(changed.wait(10000));
        d->findChild<QPushButton*>(QStringLiteral("articleDeleteAccept"))->click();
    }, &seen);
    QTest::keyClick(tab->list(), Qt::Key_Delete);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(db().catalog().getProductById(8).has_value());
    // Article 1 is the one changed during the reload; it must not be the one deleted in place of
    // article 8.
    EXPECT_TRUE(db().catalog().getProductById(1).has_value());
    EXPECT_EQ(u8(notice()), u8(QStringLiteral("Article \"T-shirt coton\" supprimé.")));
}

TEST_F(ArticlesStockTabTest, AFailedDeletionIsSaidInRedAndTheArticleStays)
{
    putShowcase();
    open();
    // RAISE(ABORT) makes SQLite refuse any DELETE on products from here on, with the given text as
    // its error. Reads and other writes still work, so only the deletion fails.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER keep_products BEFORE DELETE ON products BEGIN SELECT RAISE(ABORT, 'verrou'); END"), {});
    bool seen = false;
    whenModal<ArticlesStockDeleteDialog>([](ArticlesStockDeleteDialog* d) { d->accept(); }, &seen);
    tap(QStringLiteral("PAIN"), Action::remove);
    ASSERT_TRUE(seen);
    // Only the beginning is compared, because the rest is the error's own text.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur lors de la suppression : "))) << notice().toStdString();
    EXPECT_TRUE(db().catalog().getProductById(10).has_value());
    // A failed deletion changes nothing, so it must not start a reload either.
    EXPECT_FALSE(context->isLoadInFlight());
}

TEST_F(ArticlesStockTabTest, StockActionsAskTheStockRightFirstAndARefusalDoesNothing)
{
    putShowcase();
    login(QStringLiteral("cashier"));
    open();
    struct Gate {
        QString button;
        QString title;
    };
    for (const Gate& g : {Gate{QStringLiteral("articlesStockEntry"), QStringLiteral("Entrée de Stock")},
                          Gate{QStringLiteral("articlesStockExit"), QStringLiteral("Sortie de Stock / Casse")},
                          Gate{QStringLiteral("articlesAudit"), QStringLiteral("Inventaire Physique (Audit)")},
                          Gate{QStringLiteral("articlesTransfer"), QStringLiteral("Transfert Inter-Dépôts")}}) {
        // Declared inside the loop, so each button has to bring up its own question.
        bool asked = false;
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); }, &asked);
        button(g.button)->click();
        EXPECT_TRUE(asked) << g.button.toStdString();
        EXPECT_TRUE(notice().isEmpty()) << g.button.toStdString();
        EXPECT_FALSE(context->isLoadInFlight());
    }

    // The card's menu offers entry and exit; the entry's gate names the article. The gate
    // opens once the menu's own loop has ended, so it is answered by a watch, not a one-shot.
    QStringList menuTexts;
    QString gateText;
    QTimer watch;
    watch.setInterval(10);
    // Ticks inside the menu's loop and then inside the gate's. The menu is answered only while
    // menuTexts is empty, that is once, so later ticks go on to look for the gate.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menuTexts.isEmpty()) {
            for (QAction* a : menu->actions())
                menuTexts << a->text();
            // Down highlights the first entry of the menu and Return picks it, which is the stock
            // entry. The gate's text about adding stock confirms the choice.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else if (auto* gate = qobject_cast<SupervisorAuthDialog*>(QApplication::activeModalWidget())) {
            // The gate has several labels, so the wanted one is recognised by how its text starts.
            for (QLabel* l : gate->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("Autorisation requise")))
                    gateText = l->text();
            gate->reject();
        }
    });
    watch.start();
    tap(QStringLiteral("YAO"), Action::stock);
    // Both the menu and the gate have been answered inside tap(), so the timer has nothing left to
    // do.
    watch.stop();
    EXPECT_EQ(u8(menuTexts), u8((QStringList{QStringLiteral("Entrée de stock"), QStringLiteral("Sortie / Casse")})));
    EXPECT_EQ(u8(gateText), u8(QStringLiteral("Autorisation requise pour ajouter du stock à Yaourt nature.")));
    EXPECT_TRUE(notice().isEmpty());
}

TEST_F(ArticlesStockTabTest, WithTheStockRightTheStockDialogsOpenAndTheMissingScreensAreSaidAsSuch)
{
    putShowcase();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open();
    EXPECT_FALSE(button(QStringLiteral("articlesOptions"))->isVisible());
    bool ordersSeen = false;
    whenModal<PurchaseOrderDialog>([](PurchaseOrderDialog* d) { d->reject(); }, &ordersSeen);
    // Set before the click, since the reload may end during the click or after it. For the same
    // reason the check below looks at the count first and waits only if it is still zero.
    QSignalSpy reloaded(context.get(), &ManagementContext::loadFinished);
    button(QStringLiteral("articlesPurchaseOrders"))->click();
    EXPECT_TRUE(ordersSeen);
    // Closing the orders reloads the window silently.
    EXPECT_TRUE(reloaded.count() > 0 || reloaded.wait(10000));
    // A stock dialog closed without recording anything reloads nothing.
    CartViews::hideNotice(window.get());
    bool entrySeen = false;
    whenModal<StockEntryDialog>([](StockEntryDialog* d) { d->reject(); }, &entrySeen);
    button(QStringLiteral("articlesStockEntry"))->click();
    EXPECT_TRUE(entrySeen);
    bool exitSeen = false;
    whenModal<StockExitDialog>([](StockExitDialog* d) { d->reject(); }, &exitSeen);
    // Calls the tab directly with "out", which leads to the exit dialog without going through a
    // card's menu.
    tab->moveStock(tab->model()->productAt(0), QStringLiteral("out"));
    EXPECT_TRUE(exitSeen);
    EXPECT_FALSE(context->isLoadInFlight());
    // The notice was hidden just before the two stock dialogs, so an empty one here means that
    // neither of them left a message.
    EXPECT_TRUE(notice().isEmpty());
    // The options button was hidden at the start. Saving the restaurant mode must show it in the
    // open tab, without building it again.
    save([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::restaurant; });
    EXPECT_TRUE(button(QStringLiteral("articlesOptions"))->isVisible());
}

TEST_F(ArticlesStockTabTest, TheNewArticleFormOpensAndClosingItWithoutSavingReloadsNothing)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open();
    bool seen = false;
    // Looks for a plain QDialog, so the check is that some modal dialog opens, whatever its class.
    whenModal<QDialog>([](QDialog* d) { d->reject(); }, &seen);
    button(QStringLiteral("articlesNew"))->click();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(context->isLoadInFlight());
    EXPECT_TRUE(notice().isEmpty());
}

TEST_F(ArticlesStockTabTest, ASilentReloadKeepsTheListWhereTheManagerLeftIt)
{
    QList<Product> many;
    // The numbers are padded to three digits so that label order is number order. Article 301,
    // added later in the same category, then lands at the end and does not move the rows above it.
    for (int i = 1; i <= 300; ++i)
        many << article(i, QStringLiteral("Article %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("A%1").arg(i), i % 7);
    put(many);
    open(1100, 700);
    QScrollBar* bar = tab->list()->verticalScrollBar();
    // A scroll bar limits a value to its range. With a shorter list, 2000 would never be reached
    // and the comparison at the end would fail for another reason.
    ASSERT_GT(bar->maximum(), 2000);
    bar->setValue(2000);
    put({article(301, QStringLiteral("Article 301"), QStringLiteral("A301"), 4)});
    load();
    EXPECT_EQ(tab->model()->rowCount(), 301);
    EXPECT_EQ(bar->value(), 2000);
}

TEST_F(ArticlesStockTabTest, PicturesAtAWideAndANarrowWidth)
{
    putShowcase();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(1440, 900);
    auto* buttons = tab->findChild<QScrollArea*>(QStringLiteral("articlesButtons"));
    // Wide: search, buttons and count on one line.
    EXPECT_EQ(buttons->geometry().top(), tab->searchField()->geometry().top());
    picture(tab, QStringLiteral("articles_stock_1440"));

    window->resize(600, 1000);
    tab->resize(600, 1000);
    // The new size moves the buttons only once the layouts have run, so their geometry is read
    // after this.
    TestSupport::settleLayouts();
    // Narrow: the buttons drop to a line of their own under the search field.
    EXPECT_GT(buttons->geometry().top(), tab->searchField()->geometry().bottom());
    // They scroll sideways, each whole ("Bons de Comma" otherwise).
    for (QPushButton* b : buttons->widget()->findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    picture(tab, QStringLiteral("articles_stock_600"));
    tab->list()->scrollToBottom();
    picture(tab, QStringLiteral("articles_stock_600_end"));

    window->resize(980, 900);
    tab->resize(980, 900);
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("articles_stock_980"));

    // In Arabic the whole application turns, and the tab is built after it as at start-up.
    delete tab;
    // Set to null until open() stores the new tab, so that nothing meets the deleted one in
    // between.
    tab = nullptr;
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    open(980, 900);
    picture(tab, QStringLiteral("articles_stock_980_rtl"));

    // The bullet parting the cost from the stock pill stays between them: "Coût HT : 0,00 DH •"
    // ends the meta line on the left, the words first (a bullet is far shorter than a letter).
    QListView* list = tab->list();
    const QModelIndex index = tab->model()->index(int(shownRefs().indexOf(QStringLiteral("BLT"))));
    ASSERT_TRUE(index.isValid());
    list->scrollTo(index);
    TestSupport::settleLayouts();
    const ArticlesStockDelegate::RowGeometry g = ArticlesStockDelegate::geometry(list->visualRect(index), Qt::RightToLeft);
    // Grabs the viewport and not the list, so that the image has the same origin as visualRect()
    // and the geometry computed from it.
    const QImage shot = list->viewport()->grab().toImage();
    const QRect meta = g.info.toAlignedRect().adjusted(0, 28, 0, 0); // below the label line
    // The background is taken from a pixel just left of the text box instead of a fixed colour, so
    // the test does not depend on the theme.
    const QColor ground = shot.pixelColor(meta.left() - 4, meta.center().y());
    const auto [first, last] = TestSupport::inkColumns(shot, ground, meta);
    ASSERT_GE(first, 0);
    int end = first; // the first piece of ink from the left, up to a blank column
    // Moves right one column at a time until a column has no ink, which leaves `end` on the last
    // column of the leftmost piece.
    while (TestSupport::inkColumns(shot, ground, QRect(end + 1, meta.top(), 1, meta.height())).first >= 0)
        ++end;
    const auto [top, bottom] = inkRows(shot, ground, QRect(first, meta.top(), end - first + 1, meta.height()));
    // A difference above 6 means a piece at least 8 rows high, which a letter reaches and the
    // small bullet does not.
    EXPECT_GT(bottom - top, 6) << "the meta line opens on the far left with the cost's bullet";

    // A French label cut short ends with its ellipsis, on the right: the line's last piece of
    // ink is a dot, not a letter.
    const QModelIndex gift = tab->model()->index(int(shownRefs().indexOf(QStringLiteral("CADO-PARF-LTD"))));
    ASSERT_TRUE(gift.isValid());
    list->scrollTo(gift);
    TestSupport::settleLayouts();
    const QRect giftInfo = ArticlesStockDelegate::geometry(list->visualRect(gift), Qt::RightToLeft).info.toAlignedRect();
    const QImage giftShot = list->viewport()->grab().toImage();
    // Covers only the top 22 pixels of the text box, where the label is drawn, so the meta line
    // below adds no ink.
    const QRect labelLine(giftInfo.left(), giftInfo.top(), giftInfo.width(), 22);
    const QColor card = giftShot.pixelColor(giftInfo.left() - 4, labelLine.center().y());
    const auto [from, to] = TestSupport::inkColumns(giftShot, card, labelLine);
    ASSERT_GE(to, 0);
    int start = to; // the last piece of ink, back to a blank column
    // The same search in the other direction: from the rightmost ink back to the first blank
    // column, leaving `start` on the left edge of the last piece.
    while (TestSupport::inkColumns(giftShot, card, QRect(start - 1, labelLine.top(), 1, labelLine.height())).first >= 0)
        --start;
    const auto [dotTop, dotBottom] = inkRows(giftShot, card, QRect(start, labelLine.top(), to - start + 1, labelLine.height()));
    // A difference under 5 means at most 5 rows, the height of a dot. A letter there would show
    // that the ellipsis had gone to the other end.
    EXPECT_LT(dotBottom - dotTop, 5) << "the ellipsis opens the label, as if its start were cut";
}

} // namespace
