/*
 * Drives StandardOrderView the way a cashier does, with keys in the search field and clicks on
 * ticket rows and shortcuts, then checks the cart, the notices and the journal. The fixture adds
 * five products and a window that is really shown, because click points are taken from the
 * laid-out geometry. Questions the view would put to the cashier are answered by OrderViewHooks
 * callbacks. Several of these change the cart or the catalogue before they answer, to check that
 * the result still lands on the right line and ticket. After a direct change to the cart, events
 * are processed so that the view catches up before it is clicked or read.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/database/audit_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "config/app_theme.h"
#include "product_grid_test_support.h"
#include "views/widgets/product_grid_notice.h"
#include "utils/ean_barcode_helper.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/standard_order_view.h"
#include "views/widgets/standard_order_view_suggestion_model.h"
#include "views/widgets/standard_order_view_ticket_model.h"

namespace {

using Part = StandardOrderTicketDelegate::Part;

// The view is a child of the window, so the inherited TearDown() deletes it together with the
// window and this class needs none of its own.
class StandardOrderViewTest : public OrderViewFixture {
protected:
    StandardOrderView* view = nullptr;
    int resumed = 0;

    void SetUp() override
    {
        OrderViewFixture::SetUp();
        Product phone = article(7, QStringLiteral("Smartphone Galaxy A15"), 5, 1899, QStringLiteral("Téléphones"), QStringLiteral("6111000000079"));
        // Makes checkout ask for an IMEI before payment.
        phone.trackImei = true;
        // The first seven digits, 2000456, are those of the weight label scanned in the pending
        // weight test, which finds this article through them.
        Product cheese = article(8, QStringLiteral("Fromage à la coupe"), 12, 98, QStringLiteral("Crèmerie"), QStringLiteral("2000456000000"));
        // A second VAT rate beside the 20 % of the others, so a ticket can mix rates.
        cheese.vatRate = 5.5;
        stock({article(1, QStringLiteral("Coca-Cola 33cl"), 24, 8, QStringLiteral("Boissons"), QStringLiteral("6111000000017")),
               article(2, QStringLiteral("Eau minérale 1.5L"), 3, 6, QStringLiteral("Boissons"), QStringLiteral("6111000000024")),
               article(3, QStringLiteral("Chips paprika"), 0, 12.5, QStringLiteral("Snacks"), QStringLiteral("6111000000031")), phone, cheese});
        // The callback stands for the screen of parked tickets. Passing one is what enables the
        // resume shortcut; a view built without it shows the shortcut disabled.
        view = new StandardOrderView([this] { ++resumed; }, window.get());
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the view is exactly as wide as the window, which the tests of width
        // limits rely on.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window->resize(1200, 760);
        window->show();
        // The clicks and visibility checks need a window that is on screen with its layout done.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    // Enters a text in one go, presses Return and waits until the view has dealt with it. Use
    // keyClicks() instead when the suggestions or the scan check during typing are the subject.
    void submit(const QString& text)
    {
        {
            // The field is silent while the text is set, so neither suggestions nor the ticket
            // scan check start. The inner block ends the silence before Return is pressed.
            const QSignalBlocker quiet(view->searchField());
            view->searchField()->setText(text);
        }
        QSignalSpy routed(view, &StandardOrderView::submitRouted);
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        // The submission may be finished before keyClick() returns. Waiting for another signal
        // would then time out, so the count is looked at first.
        ASSERT_TRUE(routed.count() >= 1 || routed.wait(5000));
    }

    // Returns a copy, which stays valid when the catalogue is reloaded. An unknown id fails the
    // test and gives an empty product.
    Product byId(qint64 id)
    {
        for (const Product& p : catalog().products())
            if (p.id == id)
                return p;
        ADD_FAILURE() << "no product " << id;
        return Product();
    }

    // Searches all levels below the view by object name and gives null when there is no match of
    // that type.
    template <typename W = QWidget>
    W* find(const char* name)
    {
        return view->findChild<W*>(QString::fromLatin1(name));
    }

    // An empty string means that no notice is on screen, whether none exists or the last one is
    // hidden.
    QString notice() const
    {
        FloatingNotice* n = FloatingNotice::current(view);
        return n && n->isVisible() ? n->text() : QString();
    }

    // Row buttons are areas the delegate reports inside cells, not widgets of their own. The
    // columns are tried in turn until one has a valid area for the part, and the click goes to its
    // centre in the viewport.
    void press(Part part, int row)
    {
        QTableView* table = view->ticketTable();
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QModelIndex index = table->model()->index(row, column);
            const QRect rect = view->tableDelegate()->partRect(index, table->visualRect(index), part);
            if (rect.isValid()) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
                return;
            }
        }
        FAIL() << "no such part on row " << row;
    }
};

TEST(StandardOrderViewTexts, NumbersVatAndCustomerLines)
{
    using D = StandardOrderTicketDelegate;
    EXPECT_EQ(D::formatTableQuantity(2), QStringLiteral("2"));
    // A whole quantity has no decimals. A fraction gets three in the table, enough for grams, and
    // two in the compact form.
    EXPECT_EQ(D::formatTableQuantity(1.25), QStringLiteral("1.250"));
    EXPECT_EQ(D::formatCompactQuantity(1.5), QStringLiteral("1.50"));
    EXPECT_EQ(D::formatDiscountValue(5.5, DiscountType::amount, QStringLiteral("DH")), QStringLiteral("5.50 DH"));
    EXPECT_EQ(D::formatDiscountValue(5, DiscountType::amount, QStringLiteral("DH")), QStringLiteral("5 DH"));
    EXPECT_EQ(D::formatDiscountValue(10, DiscountType::percentage, QStringLiteral("DH")), QStringLiteral("10%"));

    const auto line = [](double rate) {
        Product p;
        p.vatRate = rate;
        return CartItem(p, 1);
    };
    // An empty ticket shows the default rate passed in, lines that agree show their own rate, and
    // mixed rates show none, since no single figure would be true.
    EXPECT_EQ(StandardOrderView::formatVatLabel({}, 20), QStringLiteral("TVA (20%)"));
    EXPECT_EQ(StandardOrderView::formatVatLabel({line(20), line(10)}, 20), QStringLiteral("TVA"));
    EXPECT_EQ(StandardOrderView::formatVatLabel({line(5.5), line(5.5)}, 20), QStringLiteral("TVA (5.5%)"));

    Customer company;
    company.isParticulier = 0;
    EXPECT_EQ(StandardOrderView::customerSubtitle(company), QStringLiteral("Société B2B"));
    company.ice = QStringLiteral("001234567000089");
    company.town = QStringLiteral("Casablanca");
    EXPECT_EQ(StandardOrderView::customerSubtitle(company), QStringLiteral("ICE: 001234567000089 • Casablanca"));
    Customer person;
    // The blanks around the number are dropped in the subtitle.
    person.phone = QStringLiteral(" 0612345678 ");
    person.town = QStringLiteral("Rabat");
    EXPECT_EQ(StandardOrderView::customerSubtitle(person), QStringLiteral("Tél: 0612345678 • Rabat"));
    Customer walkIn;
    // A town that is present but empty differs from no town at all: the first gives an empty
    // subtitle, the second the standard walk-in text.
    walkIn.town = QString();
    EXPECT_EQ(StandardOrderView::customerSubtitle(walkIn), QString());
    walkIn.town.reset();
    EXPECT_EQ(StandardOrderView::customerSubtitle(walkIn), QStringLiteral("Client comptoir standard"));

    EXPECT_EQ(StandardOrderView::searchPlaceholderForFilter(QStringLiteral("Code"), false),
              QStringLiteral("Rechercher par référence ou code SKU..."));
    // The same filter as above, but with the flag set the text no longer depends on it in this
    // case.
    EXPECT_EQ(StandardOrderView::searchPlaceholderForFilter(QStringLiteral("Code"), true), QStringLiteral("Nom, réf. ou code-barres..."));
}

TEST_F(StandardOrderViewTest, TheOfferedWidthChoosesTheLayout)
{
    // 899 and 900 are the two sides of the limit between the layouts. The side panel is measured
    // in the wide layout alone, so the 0 is a filler.
    for (const auto& [width, compact, panel] : {std::tuple{899, true, 0}, {900, false, 272}, {1140, false, 330}}) {
        window->resize(width, 760);
        QApplication::processEvents();
        EXPECT_EQ(view->isCompactLayout(), compact) << width;
        if (!compact) {
            EXPECT_EQ(find("standardOrderSidePanel")->width(), panel) << width;
        }
    }
    window->resize(479, 800);
    QApplication::processEvents();
    // A minimum size above 479 would hold the view wider than asked, and the checks below would
    // then test the wrong width.
    ASSERT_EQ(view->width(), 479) << view->minimumSizeHint().width();
    EXPECT_TRUE(find("standardOrderSearchBar")->property("compactForm").toBool());
    EXPECT_TRUE(find("standardOrderEmptyState")->property("compactForm").toBool());
    // One pixel more and both parts leave their compact form: 480 is the first width of the normal
    // one.
    window->resize(480, 800);
    QApplication::processEvents();
    EXPECT_FALSE(find("standardOrderSearchBar")->property("compactForm").toBool());
    EXPECT_FALSE(find("standardOrderEmptyState")->property("compactForm").toBool());
}

// The suggestions read the catalogue in place: a product that moves every position while they
// are shown makes them be taken again for the same text, and a tap then adds what is listed.
TEST_F(StandardOrderViewTest, SuggestionsFollowACatalogueThatMovedUnderThem)
{
    QTest::keyClicks(view->searchField(), QStringLiteral("eau"));
    ASSERT_EQ(view->suggestionModel()->rowCount(), 1);
    // Kept to notice the move: the number differs once the positions of the products have changed.
    const quint64 layout = catalog().productLayout();
    db().catalog().upsertProducts({article(9, QStringLiteral("Ananas frais"), 5, 15, QStringLiteral("Boissons"))});
    catalog().refreshProducts({9});
    // The refresh ends later, through the event loop, so the test waits for the new layout before
    // it looks at the suggestions.
    KAVRI_WAIT_TRUE(catalog().productLayout() != layout, 5000);
    EXPECT_TRUE(view->suggestionModel()->isCurrent());
    ASSERT_EQ(view->suggestionModel()->rowCount(), 1);
    // productAt() gives a pointer that may be null, so it is checked before the next line reads
    // through it.
    ASSERT_TRUE(view->suggestionModel()->productAt(0));
    EXPECT_EQ(view->suggestionModel()->productAt(0)->id, 2);
    QListView* list = view->suggestionView();
    // visualRect() is in viewport coordinates, which is why the click is sent to the viewport and
    // not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 2);
}

// The stock check may wait in its dialog while the catalogue is reloaded (the ERP's stock pulse):
// the tapped suggestion is the article added, not the freed list it was read from.
TEST_F(StandardOrderViewTest, ASuggestionTappedAddsItsArticleWhenTheCatalogueReloadsDuringTheStockCheck)
{
    OrderViewHooks hooks;
    // Called in place of the stock dialog. It reloads the catalogue with a new label and price for
    // the tapped article, then agrees to the sale.
    hooks.checkStock = [this](QWidget*, const Product&, double, std::optional<int>) {
        db().catalog().upsertProducts({article(1, QStringLiteral("Coca-Cola 33cl (promo)"), 24, 7, QStringLiteral("Boissons"))});
        EXPECT_TRUE(settle(catalog().loadCatalog()));
        return true;
    };
    view->setHooks(hooks);
    QTest::keyClicks(view->searchField(), QStringLiteral("coca"));
    ASSERT_EQ(view->suggestionModel()->rowCount(), 1);
    QListView* list = view->suggestionView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 1);
    // The new label and the price of 7, not 8, show that the article was looked up again after the
    // question.
    EXPECT_EQ(cart().items().at(0).product.label, QStringLiteral("Coca-Cola 33cl (promo)"));
    EXPECT_DOUBLE_EQ(cart().items().at(0).unitPriceTtc, 7);
}

// The stock question runs the event loop: the article may be marked sold out, or another ticket
// brought forward, before the cashier answers. Neither gets the article, and the cashier is told.
TEST_F(StandardOrderViewTest, WhatChangedDuringTheStockQuestionDecidesWhetherTheArticleIsAdded)
{
    struct Case {
        const char* name;
        bool soldOut;
        QString said;
    };
    // Both cases answer yes to the stock question, so it is the check made after the answer that
    // must refuse the article.
    for (const Case& c : { Case { "sold out meanwhile", true, QStringLiteral("Article épuisé (86 Cuisine) : \"Chips paprika\".") },
             Case { "another ticket meanwhile", false, QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié.") } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cart().addProduct(byId(1)));
        const QString asked = cart().activeTab().id;
        OrderViewHooks hooks;
        hooks.checkStock = [&](QWidget*, const Product&, double, std::optional<int>) {
            if (!c.soldOut) {
                cart().addNewTab();
                // Agrees only if the new ticket really came to the front; otherwise the case would
                // not test what it claims to.
                return cart().activeTab().id != asked;
            }
            db().hospitality().setProduct86(3, true);
            // The mark is written to the database and reaches the catalogue later. The product is
            // fetched anew at each try, because a reload can free the one a previous try pointed
            // to.
            return QTest::qWaitFor([&] {
                const Product* held = catalog().productById(3);
                return held && held->is86;
            }, 5000);
        };
        view->setHooks(hooks);
        submit(QStringLiteral("6111000000031"));
        // All tickets are searched, as the article must have landed neither on the one it was
        // asked for nor on the one now in front.
        for (const OrderTab& tab : cart().tabs())
            for (const CartItem& line : tab.items)
                EXPECT_NE(line.product.id, 3) << tab.title.toStdString();
        EXPECT_EQ(notice(), c.said);
        // The hook refers to variables of this loop round, so it is taken off before they go out
        // of scope.
        view->setHooks(OrderViewHooks());
        db().hospitality().setProduct86(3, false);
    }
}

TEST_F(StandardOrderViewTest, SuggestionsFollowTheTextAndASubmitAddsTheFirst)
{
    QTest::keyClicks(view->searchField(), QStringLiteral("eau"));
    ASSERT_TRUE(view->suggestionView()->isVisible());
    EXPECT_EQ(view->suggestionModel()->rowCount(), 1);
    savePicture(window.get(), QStringLiteral("standard_order_view_suggestions.png"));
    QSignalSpy routed(view, &StandardOrderView::submitRouted);
    QTest::keyClick(view->searchField(), Qt::Key_Return);
    ASSERT_TRUE(routed.wait(5000));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 2);
    // A successful submission empties the field for the next scan and closes the list.
    EXPECT_TRUE(view->searchField()->text().isEmpty());
    EXPECT_FALSE(view->suggestionView()->isVisible());

    submit(QStringLiteral("   "));
    // A text of blanks counts as nothing typed and adds no line.
    EXPECT_EQ(cart().items().size(), 1);
    // AZERTY-shifted digits that match nothing name the decoded digits and the typed text.
    submit(QStringLiteral("é&&&&&&&&&&&é"));
    // On the top row of an AZERTY keyboard é is the 2 key and & the 1 key, so é, eleven & and é
    // are read as 2111111111112.
    EXPECT_EQ(notice(), QStringLiteral("Aucun article trouvé pour \"2111111111112 (é&&&&&&&&&&&é)\""));
    // The text stays when nothing was found, so the cashier can correct it.
    EXPECT_EQ(view->searchField()->text(), QStringLiteral("é&&&&&&&&&&&é"));
}

TEST_F(StandardOrderViewTest, ATicketScanOpensTheRefundWithoutEnterAndAProductCodeWins)
{
    QStringList opened;
    OrderViewHooks hooks;
    hooks.openRefund = [&opened](QWidget*, const std::optional<SaleOrder>&, const QString& ref) { opened << ref; };
    view->setHooks(hooks);
    // No Return is pressed in this part: the check starts by itself once the typing has paused.
    QSignalSpy checked(view, &StandardOrderView::ticketScanChecked);
    QTest::keyClicks(view->searchField(), QStringLiteral("TK-0002-00017"));
    ASSERT_TRUE(checked.wait(2000));
    EXPECT_EQ(checked.count(), 1); // one check for the whole burst
    EXPECT_EQ(opened, QStringList{QStringLiteral("TK-0002-00017")});
    EXPECT_TRUE(view->searchField()->text().isEmpty());

    // While a refund dialog is open anywhere, a refund attempt is swallowed.
    RefundDialogFlag::setOpen(true);
    submit(QStringLiteral("TK-0002-00018"));
    // The flag is shared by the whole process, so it is lowered again before the checks; left up,
    // it would swallow refunds in later tests.
    RefundDialogFlag::setOpen(false);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(cart().items().isEmpty());
}

// A word that begins as a ticket reference does is searched, typed or submitted; a reference
// still opens the refund.
TEST_F(StandardOrderViewTest, AWordThatBeginsLikeATicketReferenceIsSearchedAsAWord)
{
    stock({article(11, QStringLiteral("Avocat Hass"), 10, 4.5, QStringLiteral("Fruits"), QStringLiteral("6111000000116"))});
    QStringList opened;
    OrderViewHooks hooks;
    hooks.openRefund = [&opened](QWidget*, const std::optional<SaleOrder>&, const QString& ref) { opened << ref; };
    view->setHooks(hooks);
    for (const QString& word : {QStringLiteral("avocat"), QStringLiteral("Posters"), QStringLiteral("tchibo"), QStringLiteral("FACTURE")}) {
        view->searchField()->clear();
        QTest::keyClicks(view->searchField(), word);
        // Read right after the last key: a word must not even start the wait that leads to the
        // refund check.
        EXPECT_FALSE(find<QTimer>("ticketScanDebounce")->isActive()) << word.toStdString();
        QSignalSpy routed(view, &StandardOrderView::submitRouted);
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        ASSERT_TRUE(routed.count() >= 1 || routed.wait(5000));
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
    // Of the four words just "avocat" matches an article, so one line is expected.
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.label, QStringLiteral("Avocat Hass"));
    submit(QStringLiteral("TC-000123"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("TC-000123")});
}

TEST_F(StandardOrderViewTest, APendingWeightGoesToTheNextProductButNotToAWeightLabel)
{
    double next = 0.75;
    // The reading is a future that is already finished, so its effect can be checked right after
    // handleScaleWeigh(). The weight is captured by reference and can be changed between
    // weighings.
    view->setScaleReader([&next] {
        ScaleReadingResult r;
        r.ok = true;
        r.weightKg = next;
        return QtFuture::makeReadyFuture(r);
    });
    view->handleScaleWeigh();
    // No line is selected yet, so the weight is kept for the next article instead of being
    // applied.
    ASSERT_EQ(view->pendingWeight(), 0.75);
    EXPECT_EQ(notice(), QStringLiteral("Poids lu : 0.750 kg — Ajoutez ou sélectionnez un article."));
    // A weight label of 0.5 kg adds its own weight and keeps the pending one.
    submit(QStringLiteral("2000456005003"));
    // In 2000456005003 the digits 2000456 lead to the cheese and the following 00500 are grams,
    // which gives 0.5 kg.
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 0.5);
    EXPECT_EQ(view->pendingWeight(), 0.75);
    // A product chosen among the suggestions takes the pending weight and clears it.
    QTest::keyClicks(view->searchField(), QStringLiteral("coca"));
    QListView* list = view->suggestionView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 0.75);
    EXPECT_FALSE(view->pendingWeight().has_value());

    // With a line selected the reading becomes its quantity; a failed reading says why.
    cart().selectItem(0);
    next = 1.25;
    view->handleScaleWeigh();
    // The selected line is set to the reading, not raised by it: 0.5 becomes 1.25.
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1.25);
    EXPECT_EQ(notice(), QStringLiteral("Poids appliqué à Fromage à la coupe : 1.250 kg"));
    // A default result is not a successful reading and brings no reason of its own, so the general
    // text is shown.
    view->setScaleReader([] { return QtFuture::makeReadyFuture(ScaleReadingResult()); });
    view->handleScaleWeigh();
    EXPECT_EQ(notice(), QStringLiteral("Aucun poids stable détecté sur la balance."));
    // A pan still moving: neither applied nor kept for the next article.
    cart().selectItem(-1);
    // The frame goes through the real parser, so this also covers how an unstable weight of 2.4 kg
    // is recognised and reported.
    view->setScaleReader([] { return QtFuture::makeReadyFuture(ScaleService::parseWeightFrame(QStringLiteral("US,GS,+  2.400kg"), QString())); });
    view->handleScaleWeigh();
    EXPECT_EQ(notice(), QStringLiteral("Poids lu : 2.400 kg (instable)"));
    EXPECT_FALSE(view->pendingWeight().has_value());
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1.25);
}

// A typed code of 20 to 29 that is an article's own barcode is that article at its price, not a
// weight label of 0,001 kg.
TEST_F(StandardOrderViewTest, AnArticlesOwnBarcodeOfTwentyIsNoWeightLabel)
{
    // The second one's digits, read as a label, name article 11 by its reference.
    for (const QString& digits : {QStringLiteral("200000000001"), QStringLiteral("200001234567")}) {
        SCOPED_TRACE(digits.toStdString());
        cart().clearCart();
        // The loop holds twelve digits; the computed check digit completes them to a valid EAN-13
        // code.
        const QString code = digits + QString::number(EanBarcodeHelper::calculateCheckDigit(digits));
        Product milk = article(11, QStringLiteral("Lait frais"), 500, 8, QStringLiteral("Snacks"));
        // Read as a label, 200001234567 splits into 20, 00012 and 34567. The middle part would
        // match this reference and sell 34.567 kg of milk.
        milk.ref = QStringLiteral("12");
        stock({article(10, QStringLiteral("Sac cabas"), 50, 15, QStringLiteral("Snacks"), code), milk});
        submit(code);
        ASSERT_EQ(cart().items().size(), 1);
        EXPECT_EQ(cart().items().at(0).product.id, 10);
        // One piece, where reading 200000000001 as a label would have given 00001, a single gram.
        EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
        EXPECT_NEAR(cart().items().at(0).unitPriceTtc, 15, 1e-9);
    }
}

// What Qt delivers for a double tap: press, release, double click, release.
TEST_F(StandardOrderViewTest, ADoubleTapOnARowButtonActsOnceAndOnItsOwnLine)
{
    // Three lines, so that when one is removed another moves up under the same point.
    for (qint64 id : { 1, 2, 8 })
        ASSERT_TRUE(cart().addProduct(byId(id)));
    QApplication::processEvents();
    OrderViewHooks hooks;
    // The check agrees each time, so a second step caused by the double tap would show in the
    // quantity.
    hooks.checkStock = [](QWidget*, const Product&, double, std::optional<int>) { return true; };
    view->setHooks(hooks);
    QTableView* table = view->ticketTable();
    // Finds the same spot as press() but returns it, since these tests need control over the
    // single mouse events.
    const auto pointOf = [&](Part part, int row) {
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QModelIndex index = table->model()->index(row, column);
            const QRect rect = view->tableDelegate()->partRect(index, table->visualRect(index), part);
            if (rect.isValid())
                return rect.center();
        }
        ADD_FAILURE() << "no such part on row " << row;
        return QPoint();
    };
    const auto doubleTap = [&](QPoint at) {
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
        // The second press of a double tap reaches the widget as a double click event, so that
        // event is built here and sent to the viewport directly.
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, table->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &twice);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
    };

    doubleTap(pointOf(Part::plus, 0));
    // From 1 to 2. A 3 would mean that the double click counted as a second tap.
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
    // The administrator holds voidItem: the bin asks nothing, and removes only its own line.
    doubleTap(pointOf(Part::remove, 0));
    // After the first tap the next line lies under the finger. With the second tap counted too,
    // one line would be left.
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(0).product.id, 2);
    // A finger that slides from one line's "+" to another's before lifting taps neither.
    const QPoint from = pointOf(Part::plus, 0);
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, from);
    // The press falls on row 0 and the release on row 1. Both quantities stay at 1, as a tap needs
    // both on the same button.
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, pointOf(Part::plus, 1));
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 1);
}

TEST_F(StandardOrderViewTest, RowButtonsStepTheQuantityUnderTheStockCheckAndThePermission)
{
    ASSERT_TRUE(cart().addProduct(byId(1)));
    QApplication::processEvents();
    // Captured by reference, so one hook first refuses and later agrees.
    bool allow = false;
    OrderViewHooks hooks;
    hooks.checkStock = [&allow](QWidget*, const Product&, double, std::optional<int> excluded) {
        // The plus button leaves no line out of the stock check, unlike the quantity dialog, which
        // names the line being edited.
        EXPECT_FALSE(excluded.has_value());
        return allow;
    };
    view->setHooks(hooks);
    press(Part::plus, 0);
    // A refused check leaves the quantity as it was.
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    allow = true;
    press(Part::plus, 0);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
    savePicture(window.get(), QStringLiteral("standard_order_view_regular.png"));
    press(Part::minus, 0);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    // The last unit goes only with voidItem, which the administrator holds.
    press(Part::minus, 0);
    // Taking one from a quantity of 1 removes the line instead of leaving it at 0.
    EXPECT_TRUE(cart().items().isEmpty());
}

// An amount typed for a line comes off the whole line, as on every other opener of a line
// discount; opened again, the dialog shows the amount as typed.
TEST_F(StandardOrderViewTest, AnAmountTypedForALineComesOffTheWholeLine)
{
    ASSERT_TRUE(cart().addProduct(byId(1)));
    ASSERT_TRUE(cart().addProduct(byId(1)));
    ASSERT_TRUE(cart().addProduct(byId(1)));
    QApplication::processEvents();
    // The three additions of the same article were joined in a single line.
    ASSERT_DOUBLE_EQ(cart().items().at(0).quantity, 3);
    QList<OrderViewHooks::DiscountRequest> asked;
    OrderViewHooks hooks;
    hooks.askDiscount = [&asked](QWidget*, const OrderViewHooks::DiscountRequest& request) {
        asked << request;
        OrderViewHooks::DiscountChoice choice;
        choice.value = 6;
        choice.type = DiscountType::amount;
        return std::optional<OrderViewHooks::DiscountChoice>(choice);
    };
    view->setHooks(hooks);
    press(Part::discount, 0);
    ASSERT_EQ(asked.size(), 1);
    // The dialog gets the price of the whole line, 3 x 8 = 24, as the base of the discount.
    EXPECT_DOUBLE_EQ(asked.at(0).baseAmount, 24);
    EXPECT_NEAR(cart().items().at(0).totalTtc(), 18, 1e-9); // 3 x 8 less 6, not 3 x (8 - 6)
    QApplication::processEvents();
    press(Part::discount, 0);
    ASSERT_EQ(asked.size(), 2);
    // The line's 6 comes back, not the share of one piece, 6 / 3 = 2.
    EXPECT_NEAR(asked.at(1).currentValue, 6, 1e-9);
}

// The discount dialog stays open a while; a line put in front meanwhile (another station, a
// tablet) does not take the discount meant for the line it was opened on.
TEST_F(StandardOrderViewTest, ALineDiscountGoesToTheLineItWasAskedFor)
{
    ASSERT_TRUE(cart().addProduct(byId(1), 3));
    QApplication::processEvents();
    // The line's position will change, so its identity is noted before the dialog opens.
    const QString chosen = cart().items().at(0).lineId.value_or(QString());
    OrderViewHooks hooks;
    hooks.askDiscount = [this](QWidget*, const OrderViewHooks::DiscountRequest&) {
        // The new line takes position 0 and pushes the chosen one to 1. A discount applied by the
        // old position would hit the wrong line.
        cart().insertItem(0, CartItem(byId(3), 1));
        OrderViewHooks::DiscountChoice choice;
        choice.value = 6;
        choice.type = DiscountType::amount;
        return std::optional<OrderViewHooks::DiscountChoice>(choice);
    };
    view->setHooks(hooks);
    press(Part::discount, 0);
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_DOUBLE_EQ(cart().items().at(0).discountAmount, 0) << "the line put in front takes nothing";
    ASSERT_EQ(cart().items().at(1).lineId.value_or(QString()), chosen);
    // 3 x 8 less 6 is 18, on the line that has moved to position 1.
    EXPECT_NEAR(cart().items().at(1).totalTtc(), 18, 1e-9);
}

// A line discount waits for a supervisor when the cashier may not; a line put in
// front meanwhile keeps its own discount when the tapped line's is taken off, and the dialog that
// follows the PIN is about the tapped line.
TEST_F(StandardOrderViewTest, AfterTheSupervisorsPinALineDiscountGoesToTheLineTapped)
{
    PosUser cashier = PosUser::withPin(0, QStringLiteral("Sara"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("2580"), true,
                                       PosPermissions::cashier());
    cashier.permissions.applyDiscount = false;
    db().people().insertUser(cashier);
    // The new user was written straight to the database; the login finds it after the users are
    // read again.
    people.auth->reloadUsers();
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    ASSERT_TRUE(cart().addProduct(byId(1), 3));
    // Set on the cart directly, which asks for no permission; the supervisor is needed when the
    // button in the view is pressed.
    cart().setItemDiscount(0, DiscountType::percentage, 10);
    QApplication::processEvents();
    bool asked = false;
    // Queued before the press, because press() does not return while the PIN dialog is open. The
    // timer fires inside the dialog's own event loop and plays both the other station and the
    // supervisor.
    QTimer::singleShot(0, [this, &asked] {
        auto* d = qobject_cast<SupervisorAuthDialog*>(QApplication::activeModalWidget());
        // Notes whether the PIN dialog was in front and gives up if it was not; the test checks
        // the note after the press.
        if (!(asked = d != nullptr))
            return;
        CartItem::Init init;
        // A discount of its own, different from the tapped line's 10 %, shows which of the two was
        // cleared.
        init.discountPercent = 5;
        init.lineId = QStringLiteral("put-in-front");
        cart().insertItem(0, CartItem(byId(3), 1, init));
        // The PIN of the administrator created by the base fixture.
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    press(Part::discountRemove, 0);
    ASSERT_TRUE(asked);
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_DOUBLE_EQ(cart().items().at(0).discountPercent, 5) << "the line put in front keeps its discount";
    EXPECT_DOUBLE_EQ(cart().items().at(1).discountPercent, 0);

    // The same wait before a line's discount dialog: the dialog is about the line tapped.
    QStringList subtitles;
    OrderViewHooks hooks;
    hooks.askDiscount = [&subtitles](QWidget*, const OrderViewHooks::DiscountRequest& request) {
        subtitles << request.subtitle;
        // An empty choice stands for a cancelled dialog: the subtitle is recorded and no discount
        // changes.
        return std::optional<OrderViewHooks::DiscountChoice>();
    };
    view->setHooks(hooks);
    QApplication::processEvents();
    asked = false;
    QTimer::singleShot(0, [this, &asked] {
        auto* d = qobject_cast<SupervisorAuthDialog*>(QApplication::activeModalWidget());
        if (!(asked = d != nullptr))
            return;
        // The tapped line stood at position 1 and is now at 2, with the earlier inserted line at
        // 1. The subtitle must still name the tapped article.
        cart().insertItem(0, CartItem(byId(2), 1));
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    press(Part::discount, 1);
    ASSERT_TRUE(asked);
    EXPECT_EQ(subtitles, QStringList{byId(1).label});
}

// The ticket's discount is measured against what is owed, as in the ticket column: an offered
// dish counted at its price made 10,00 off an owed 12,50 read as 8 %, under the supervisor's 10 %.
TEST_F(StandardOrderViewTest, TheTicketsDiscountIsMeasuredAgainstWhatIsOwed)
{
    ASSERT_TRUE(cart().addProduct(byId(3)));
    ASSERT_TRUE(cart().addProduct(byId(1), 14));
    cart().markItemAsComp(1, QStringLiteral("Admin"), QStringLiteral("Geste commercial"));
    QApplication::processEvents();
    // Fourteen drinks at 8 make 112, but they are offered and count for nothing, so the 12.50 of
    // the other line is all that is owed.
    ASSERT_NEAR(cart().totalTtc(), 12.5, 1e-9);
    QList<OrderViewHooks::DiscountRequest> asked;
    OrderViewHooks hooks;
    hooks.askDiscount = [&asked](QWidget*, const OrderViewHooks::DiscountRequest& request) {
        asked << request;
        return std::optional<OrderViewHooks::DiscountChoice>();
    };
    view->setHooks(hooks);
    QTest::mouseClick(find<QPushButton>("standardOrderShortcutDiscount"), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).isGlobal);
    // With the offered line counted, the base would be 124.50 and a discount of 10 would pass for
    // about 8 %. Against 12.50 it is 80 %.
    EXPECT_DOUBLE_EQ(asked.at(0).baseAmount, 12.5);
}

TEST_F(StandardOrderViewTest, ShortcutsFollowTheTicketAndTheGlobalDiscount)
{
    // The default discount type decides the wording of the button while the ticket has no
    // discount.
    change([](SettingsUpdate& u) { u.defaultDiscountType = QStringLiteral("Amount"); });
    EXPECT_FALSE(find<QPushButton>("standardOrderShortcutPark")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("standardOrderShortcutVoid")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("standardOrderShortcutQuantity")->isEnabled());
    // Parking, voiding and changing a quantity need a line; fetching a parked ticket makes sense
    // on an empty one too.
    EXPECT_TRUE(find<QPushButton>("standardOrderShortcutResume")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("standardOrderShortcutDiscount")->text().endsWith(QStringLiteral("Remise DH")));
    EXPECT_FALSE(find<QPushButton>("standardOrderPayButton")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("standardOrderPayButton")->text().endsWith(QStringLiteral("Encaisser")));
    EXPECT_EQ(find<QLabel>("standardOrderItemCount")->text(), QStringLiteral("0 article"));
    EXPECT_EQ(find<QLabel>("standardOrderVatLabel")->text(), QStringLiteral("TVA (20%)"));
    savePicture(window.get(), QStringLiteral("standard_order_view_empty.png"));

    QTest::mouseClick(find<QPushButton>("standardOrderShortcutResume"), Qt::LeftButton);
    EXPECT_EQ(resumed, 1);

    ASSERT_TRUE(cart().addProduct(byId(1), 1.5));
    cart().setGlobalDiscount(DiscountType::percentage, 10);
    QApplication::processEvents();
    EXPECT_TRUE(find<QPushButton>("standardOrderShortcutDiscount")->text().endsWith(QStringLiteral("Remise (-10%)")));
    EXPECT_TRUE(find<QPushButton>("standardOrderDiscountLabel")->text().endsWith(QStringLiteral("Remise (-10%)")));
    EXPECT_EQ(find<QToolButton>("standardOrderDiscountRemove")->toolTip(), QStringLiteral("Supprimer la remise globale"));
    // The counter shows whole articles: a quantity of 1.5 reads as 2.
    EXPECT_EQ(find<QLabel>("standardOrderItemCount")->text(), QStringLiteral("2 articles"));
    EXPECT_TRUE(find<QPushButton>("standardOrderPayButton")->text().endsWith(AppTheme::formatCurrency(cart().totalTtc())));
    cart().setGlobalDiscount(DiscountType::amount, 5);
    QApplication::processEvents();
    EXPECT_TRUE(find<QPushButton>("standardOrderShortcutDiscount")->text().endsWith(QStringLiteral("Remise (-5 DH)")));
    // The tooltip follows the type of discount: for a percentage it speaks of the global one, for
    // an amount of all discounts.
    EXPECT_EQ(find<QToolButton>("standardOrderDiscountRemove")->toolTip(), QStringLiteral("Supprimer toutes les remises"));

    // Removing it from the strip clears the line discounts too.
    QTest::mouseClick(find<QToolButton>("standardOrderDiscountRemove"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cart().totalDiscount(), 0);
    // With no discount left the strip is hidden, not shown with a zero.
    EXPECT_FALSE(find("standardOrderDiscountStrip")->isVisible());

    // Turning off the tax breakdown for printing also hides the HT and VAT rows on screen.
    change([](SettingsUpdate& u) { u.printTaxBreakdown = false; });
    EXPECT_FALSE(find("standardOrderTotalHt")->isVisible());
    EXPECT_FALSE(find("standardOrderVatLabel")->isVisible());
}

// "Vider" is journaled as the ticket's close is, with the lines it gave up and its total, the
// delivery fee in it.
TEST_F(StandardOrderViewTest, VoidingTheTicketIsJournaled)
{
    ASSERT_TRUE(cart().addProduct(byId(1), 2));
    cart().setDeliveryDetails(QString(), QString(), QString(), QString(), 15);
    QApplication::processEvents();
    // The id and total are read before the ticket is emptied, as the cart could no longer give
    // them afterwards.
    const QString ticket = cart().activeTab().id;
    const double total = cart().totalTtc();
    // 2 x 8 and the fee of 15 make 31, which is the amount the journal must carry.
    ASSERT_NEAR(total, cart().activeTab().items.first().totalTtc() + 15, 1e-9) << "the fee counts in the ticket's total";
    QTest::mouseClick(find<QPushButton>("standardOrderShortcutVoid"), Qt::LeftButton);
    EXPECT_TRUE(cart().items().isEmpty());
    const QList<AuditLogEntry> voids = db().audit().getAuditLogs(QStringLiteral("void_order"));
    ASSERT_EQ(voids.size(), 1);
    EXPECT_EQ(voids.first().entity_id, ticket);
    // The administrator is logged in and may void, so no PIN is asked and the entry names that
    // user as the one who authorised it.
    EXPECT_EQ(voids.first().authorized_by, QStringLiteral("Admin"));
    EXPECT_NEAR(voids.first().amount.value_or(0), total, 1e-9);
    // The text counts units, not lines: one line of 2 reads as 2 art.
    EXPECT_TRUE(voids.first().details.contains(QStringLiteral("Ticket vidé avec 2 art.")));
}

TEST_F(StandardOrderViewTest, CheckoutCapturesMissingImeisFirst)
{
    ASSERT_TRUE(cart().addProduct(byId(7)));
    int payments = 0;
    bool captured = false;
    OrderViewHooks hooks;
    hooks.captureImei = [&captured](QWidget*, const QList<int>& lines) {
        // The hook gets the positions of the lines that still lack an IMEI; here the phone is the
        // first and only line.
        EXPECT_EQ(lines, QList<int>{0});
        return captured;
    };
    hooks.openPayment = [&payments](QWidget*) { ++payments; };
    view->setHooks(hooks);
    QApplication::processEvents();
    savePicture(window.get(), QStringLiteral("standard_order_view_phone_line.png"));
    view->handleCheckout();
    // An answer of false means that the capture was given up, and payment must not open.
    EXPECT_EQ(payments, 0);
    captured = true;
    view->handleCheckout();
    // The hook agrees without storing an IMEI, so the phone still lacks one and the next checkout
    // asks again.
    EXPECT_EQ(payments, 1);

    // Another ticket put in front during the questions is not the one to pay.
    hooks.captureImei = [this](QWidget*, const QList<int>&) {
        cart().addNewTab();
        return true;
    };
    view->setHooks(hooks);
    view->handleCheckout();
    // The hook agreed, but a new ticket came to the front meanwhile, so no second payment opens.
    EXPECT_EQ(payments, 1);
}

TEST_F(StandardOrderViewTest, TheCompactColumnShowsRowsPillsAndFooter)
{
    ASSERT_TRUE(cart().addProduct(byId(1), 1.5));
    ASSERT_TRUE(cart().addProduct(byId(7)));
    // The 0.5 is the discount on one unit: 1.5 x (8 - 0.5) = 11.25. With the phone's 1,899 the
    // ticket comes to 1,910.25.
    cart().setItemDiscount(0, DiscountType::amount, 0.5);
    window->resize(600, 760);
    QApplication::processEvents();
    ASSERT_TRUE(view->isCompactLayout());
    EXPECT_TRUE(view->compactList()->isVisible());
    // 1.5 and 1 make 2.5, which is shown as 3.
    EXPECT_EQ(find<QLabel>("standardOrderCompactCount")->text(), QStringLiteral("3 articles"));
    EXPECT_TRUE(find<QPushButton>("standardOrderCompactPay")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("standardOrderShortcutDetails")->text().endsWith(QStringLiteral("Prix / Note")));
    // 1 591,875 HT and 318,375 VAT: each rounded alone they would read a centime over the total.
    EXPECT_TRUE(find<QLabel>("standardOrderCompactSummary")->text().contains(QStringLiteral("HT 1 591,88 DH · TVA (20%) 318,37 DH")))
        << find<QLabel>("standardOrderCompactSummary")->text().toStdString();
    EXPECT_EQ(find<QLabel>("standardOrderCompactTotal")->text(), QStringLiteral("1 910,25 DH"));
    savePicture(window.get(), QStringLiteral("standard_order_view_compact.png"));
    // A short column scrolls as a whole, the rows laid out at their full height.
    window->resize(600, 420);
    QApplication::processEvents();
    // At least as high as its two rows together, so the list has nothing to scroll inside the
    // column that scrolls.
    EXPECT_GE(view->compactList()->height(), view->compactList()->sizeHintForRow(0) + view->compactList()->sizeHintForRow(1));
}

} // namespace

namespace {

TEST_F(StandardOrderViewTest, TheQuantityDialogReadsACommaChecksARiseAndVoidsAtZero)
{
    ASSERT_TRUE(cart().addProduct(byId(1)));
    cart().selectItem(0);
    QList<std::optional<int>> excluded;
    OrderViewHooks hooks;
    // Records which line each check leaves out; the number of records also tells whether a check
    // was made at all.
    hooks.checkStock = [&excluded](QWidget*, const Product&, double, std::optional<int> line) {
        excluded << line;
        return true;
    };
    view->setHooks(hooks);
    QApplication::processEvents();
    const auto enter = [this](const QString& text) {
        QTest::mouseClick(find<QPushButton>("standardOrderShortcutQuantity"), Qt::LeftButton);
        // The dialog deletes itself after closing. The guarded pointer turns null when that
        // happens, so the checks below never touch a freed dialog.
        QPointer<QDialog> dialog = view->findChild<QDialog*>(QStringLiteral("standardOrderQuantityDialog"));
        EXPECT_TRUE(dialog && dialog->isVisible());
        if (!dialog)
            return;
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("standardOrderQuantityField"));
        field->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("standardOrderQuantityConfirm")), Qt::LeftButton);
        QApplication::processEvents();
        // It closed and is deleted on closing.
        EXPECT_TRUE(!dialog || !dialog->isVisible()) << text.toStdString();
        // A closed dialog may still exist until its deletion is carried out. Without its name it
        // cannot be mistaken for the new one at the next findChild().
        if (dialog)
            dialog->setObjectName(QString());
    };
    enter(QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1.5);
    // The entered quantity replaces the line's old one. Counting the line as well would charge its
    // units to the stock twice.
    EXPECT_EQ(excluded, (QList<std::optional<int>>{0})); // the line itself is left out of the check
    enter(QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    EXPECT_EQ(excluded.size(), 1); // a lowered quantity needs no check
    enter(QStringLiteral("beaucoup"));
    // Text that is no number closes the dialog and leaves the quantity alone.
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    enter(QStringLiteral("0"));
    // Zero voids the line, as the minus button does at the last unit.
    EXPECT_TRUE(cart().items().isEmpty());
}

} // namespace

namespace {

TEST_F(StandardOrderViewTest, TheDarkThemePicture)
{
    AppTheme::install(AppTheme::darkTheme());
    // The theme belongs to the whole process. The guard puts the light one back even when an
    // assertion leaves the test early.
    const auto restore = qScopeGuard([] { AppTheme::install(AppTheme::lightTheme()); });
    // Built after the dark theme is in place, and with no callback for the parked tickets.
    auto* fresh = new StandardOrderView({}, window.get());
    window->layout()->removeWidget(view);
    delete view;
    // The fixture's helpers go through this pointer, so it must name the new view once the old one
    // is deleted.
    view = fresh;
    window->layout()->addWidget(view);
    view->show();
    ASSERT_TRUE(cart().addProduct(byId(1), 3));
    ASSERT_TRUE(cart().addProduct(byId(8), 0.75));
    cart().setItemDiscount(0, DiscountType::percentage, 10);
    QApplication::processEvents();
    // Without an opener of the parked tickets the resume shortcut is disabled.
    EXPECT_FALSE(find<QPushButton>("standardOrderShortcutResume")->isEnabled());
    // The cheese at 5.5 % beside the drinks at 20 % leaves no single rate to show.
    EXPECT_EQ(find<QLabel>("standardOrderVatLabel")->text(), QStringLiteral("TVA"));
    savePicture(window.get(), QStringLiteral("standard_order_view_dark.png"));
    // Below the 480 px limit, so the second picture shows the dark theme in the narrowest form.
    window->resize(460, 700);
    QApplication::processEvents();
    savePicture(window.get(), QStringLiteral("standard_order_view_dark_narrow.png"));
}

} // namespace
