/*
 * Exercises the customer picker through its widgets: searching, choosing, creating, editing, its
 * keyboard, and its mirrored drawing. Each test shares one store between the dialogs it opens,
 * arms failures or delays on it first, acts, then reads the outcome from the dialog's labels, the
 * cart's customer and the database. Searches answer from another thread, so rows are read after
 * waiting for loading to end. A modal question blocks the call that raises it, so its answer is
 * registered with whenModal beforehand. Notices are read through notice() once the picker has
 * closed, and from the dialog itself while it stays open.
 */
#include "test_support.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QSemaphore>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include <atomic>
#include <stdexcept>

#include "cart_panel_fixture.h"
#include "picture_ink.h"
#include "config/app_theme.h"
#include "views/widgets/customer_dialog.h"
#include "views/widgets/customer_dialog_list.h"
#include "views/widgets/customer_dialog_store.h"
#include "views/management/customer_statement_dialog.h"
#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/virtual_keyboard.h"
#include "core/database/sync_queue_store.h"
#include "core/database/audit_store.h"
#include "core/database/people_store.h"

namespace {

// How many pixels of each column of `box` hold ink (as inkColumns reads ink).
std::vector<int> inkProfile(const QImage& shot, const QColor& fill, const QRect& box)
{
    // One entry per column from left to right, so index 0 stands for box.left() and the length is
    // the box's width. An empty box gives an empty vector.
    std::vector<int> counts;
    // QRect::right() and bottom() are the last pixels inside the rectangle, hence the inclusive
    // bounds: a box at x = 10 that is 3 wide visits columns 10, 11 and 12.
    for (int x = box.left(); x <= box.right(); ++x) {
        int n = 0;
        // Each pixel is asked about alone, as a 1 by 1 rectangle; a negative first column is the
        // answer for no ink, so it adds nothing to the count.
        for (int y = box.top(); y <= box.bottom(); ++y)
            n += TestSupport::inkColumns(shot, fill, QRect(x, y, 1, 1)).first >= 0 ? 1 : 0;
        counts.push_back(n);
    }
    return counts;
}

// True when `shown` draws the text that `french` draws, read the same way: its columns of ink
// are nearer the French ones than their mirror (a mirrored or back-to-front text is the other way).
bool readsAsFrench(const std::vector<int>& french, const std::vector<int>& shown)
{
    // The two texts may differ by a column or so, so the sums run over the shorter length. The
    // mirrored index still counts from the end of the whole French profile and stays in range
    // because n never exceeds its size.
    const size_t n = std::min(french.size(), shown.size());
    int same = 0;
    int mirrored = 0;
    // With French columns {5, 0, 1}, a shown {5, 0, 1} gives same = 0 and mirrored = 8, so it
    // reads as French. A shown {1, 0, 5} gives 8 and 0, so it does not.
    for (size_t i = 0; i < n; ++i) {
        same += std::abs(french[i] - shown[i]);
        mirrored += std::abs(french[french.size() - 1 - i] - shown[i]);
    }
    // A tie counts as readable: a symmetric shape such as a dash is equally near both ways, and
    // two empty profiles give 0 and 0.
    return same <= mirrored;
}

// The local store, with failures and slow answers on demand.
class TestStore : public CustomerDialogStore {
public:
    using CustomerDialogStore::CustomerDialogStore;
    // Falls through to the real query unless a test has armed something. The order matters: the
    // block comes first, then the failure, then the query, and a search that throws is not counted
    // in answered.
    QList<Customer> search(const QString& text) override
    {
        // The semaphore starts at zero, so a search for exactly this text parks its thread until
        // the test calls slow.release(). Other texts go on being answered meanwhile, which is how
        // an old answer is made to arrive last.
        if (text == QStringLiteral("lent"))
            slow.acquire();
        // Counts down, so a value of 1 makes the next search fail and the one after it succeed, as
        // a retry needs.
        if (failSearches > 0) {
            --failSearches;
            throw std::runtime_error("base verrouillée");
        }
        QList<Customer> found = CustomerDialogStore::search(text);
        // Goes up once the rows are read but before the dialog has received them. A test that
        // waits on this counter must still process events before it looks at the list.
        ++answered;
        return found;
    }
    Customer createCustomer(const CustomerDraft& draft) override
    {
        // Counted before the write, so a creation that throws counts too: the tests that expect 1
        // prove a single attempt, not just a single row.
        ++creations;
        return CustomerDialogStore::createCustomer(draft);
    }
    void updateLocalTerms(const Customer& customer) override
    {
        // Throws before the base class writes anything, so the customer's terms stay as they were
        // in the database while the creation that preceded this call remains.
        if (failTerms > 0) {
            --failTerms;
            throw std::runtime_error("disque plein");
        }
        CustomerDialogStore::updateLocalTerms(customer);
    }
    // Atomic because the searching thread changes these two while the test's thread sets or polls
    // them. The plain counters below are read right after saveCustomer() returns.
    std::atomic<int> failSearches { 0 };
    std::atomic<int> answered { 0 };
    QSemaphore slow;
    int creations = 0;
    int failTerms = 0;
};

// Adds a picker and its store to the cart fixture, which supplies the window, the database and the
// cart. The store is kept here rather than inside open() so that a test can arm it before the
// dialog exists and still read its counters afterwards.
class CustomerDialogTest : public CartViewTest {
protected:
    std::shared_ptr<TestStore> store;

    void SetUp() override
    {
        // The base fixture goes first, since the store is built on its database and the next lines
        // use its window.
        CartViewTest::SetUp();
        store = std::make_shared<TestStore>(db());
        window->show();
    }

    // Writes the row by SQL instead of through the store, so creations does not move. An empty
    // phone is stored as NULL, not as an empty text, and a particulier of 0 makes the customer a
    // company.
    qint64 addCustomer(const QString& name, const QString& phone = QString(), qint64 particulier = 1, double points = 0)
    {
        // Static, so the numbers go on rising from 101 across the tests of one run. Tests should
        // use the returned id rather than expect a fixed one.
        static qint64 next = 100;
        db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, phone, is_particulier, loyalty_points) VALUES (?, ?, ?, ?, ?)"),
                                { ++next, name, phone.isEmpty() ? QVariant() : QVariant(phone), particulier, points });
        return next;
    }

    // Returns a picker whose first search has already been answered. The caller owns it although
    // the window is its Qt parent: the local pointer goes out of scope before the fixture is torn
    // down, and a child deleted first takes itself off its parent.
    std::unique_ptr<CustomerDialog> open()
    {
        auto d = std::make_unique<CustomerDialog>(window.get(), store);
        d->show();
        waitLoaded(d.get());
        return d;
    }

    // Waits for the search of the current text, not for older ones still running: it returns while
    // a search for "lent" is parked. Call it after each action that starts a search, or the rows
    // read are those of the previous answer.
    static void waitLoaded(CustomerDialog* d)
    {
        KAVRI_WAIT_TRUE(!d->isLoading(), 5000);
    }

    // Keeps the order of the rows, so a test that compares the joined names checks the sorting as
    // well as the matching.
    static QStringList names(CustomerDialog* d)
    {
        QStringList out;
        for (int r = 0; r < d->resultModel()->rowCount(); ++r)
            out << d->resultModel()->customer(r)->name;
        return out;
    }

    // Replaces the whole text at once, so one search is asked for instead of one per key. The wait
    // works because the dialog already reports itself as loading when setText() returns.
    static void typeSearch(CustomerDialog* d, const QString& text)
    {
        named<QLineEdit>(d, QStringLiteral("customerSearch"))->setText(text);
        waitLoaded(d);
    }

    // Finds the field by its object name and replaces its content without a click or focus, so the
    // on-screen keyboard plays no part. Nothing is validated until saveCustomer().
    static void fill(CustomerDialog* d, const char* field, const QString& text)
    {
        named<QLineEdit>(d, QString::fromLatin1(field))->setText(text);
    }
};

// The names come in pairs where one is a decoy: % and _ are wildcards in an SQL LIKE pattern, so
// unescaped they would also find the neighbour that lacks the typed character.
TEST_F(CustomerDialogTest, WhatTheCashierTypesMatchesLiterally)
{
    for (const char* n : { "Ab Traiteur", "AB Import", "Sabri", "Karim Benali", "Remise 50% SARL", "Remise 500 SARL", "Ali_Baba", "AliXBaba",
                           "Dépôt C\\D" })
        addCustomer(QString::fromUtf8(n));
    auto d = open();
    EXPECT_EQ(names(d.get()).size(), 9);
    // The outer spaces are dropped and case is ignored, so "ab" is also found inside Sabri and
    // Baba. 'X' precedes '_' in ASCII, which puts AliXBaba before Ali_Baba.
    typeSearch(d.get(), QStringLiteral("  ab "));
    EXPECT_EQ(names(d.get()).join(u','), QStringLiteral("AB Import,Ab Traiteur,AliXBaba,Ali_Baba,Sabri"));
    // Taken as a wildcard, the % would let "Remise 500 SARL" through as well, since it also
    // contains "50".
    typeSearch(d.get(), QStringLiteral("50%"));
    EXPECT_EQ(names(d.get()).join(u','), QStringLiteral("Remise 50% SARL"));
    // As a wildcard, _ would stand for the X of AliXBaba and bring back two rows.
    typeSearch(d.get(), QStringLiteral("i_B"));
    EXPECT_EQ(names(d.get()).join(u','), QStringLiteral("Ali_Baba"));
    typeSearch(d.get(), QStringLiteral("C\\D"));
    EXPECT_EQ(names(d.get()).join(u','), QStringLiteral("Dépôt C\\D"));
    // The quote must stay part of the searched text. If it ended the SQL string, the condition
    // after it would be true for each row and all nine would come back instead of none.
    typeSearch(d.get(), QStringLiteral("' OR 1=1 --"));
    EXPECT_TRUE(names(d.get()).isEmpty());
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerEmptyMessage")).toStdString(), "Aucun client trouvé pour \"' OR 1=1 --\"");
}

// An empty search over an empty book has its own message, distinct from the one for a text without
// a match. The typed text then becomes the name in the form, trimmed, so that the cashier does not
// type it twice.
TEST_F(CustomerDialogTest, AnEmptyBookAndANameToCreate)
{
    auto d = open();
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerEmptyMessage")).toStdString(), "Aucun client enregistré");
    typeSearch(d.get(), QStringLiteral("  Dupont  "));
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerCreateNow")), Qt::LeftButton);
    EXPECT_TRUE(d->isFormMode());
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerName"))->text().toStdString(), "Dupont");
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerCreditLimit"))->text().toStdString(), "0");
    EXPECT_EQ(labelText(d.get(), QStringLiteral("posDialogShellTitle")).toStdString(), "Créer un Nouveau Client");
}

TEST_F(CustomerDialogTest, AFailedSearchOffersARetryAndOnlyTheCurrentTextsAnswerShows)
{
    addCustomer(QStringLiteral("Lentille Optique"));
    addCustomer(QStringLiteral("Karim"));
    // Armed before the dialog is built, because the search made at opening is the one that has to
    // fail. The retry then finds the counter back at zero.
    store->failSearches = 1;
    auto d = std::make_unique<CustomerDialog>(window.get(), store);
    d->show();
    waitLoaded(d.get());
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerErrorMessage")).toStdString(), "Impossible de charger les clients : base verrouillée");
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("customerRetry"))->isVisible());
    picture(d.get(), QStringLiteral("customer_dialog_search_failed"));
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerRetry")), Qt::LeftButton);
    waitLoaded(d.get());
    EXPECT_EQ(names(d.get()).size(), 2);

    // A slow answer for an older text arrives after the answer for the current one.
    const int before = store->answered;
    // Not followed by a wait: this search parks on the semaphore, and the next text has to
    // overtake it.
    named<QLineEdit>(d.get(), QStringLiteral("customerSearch"))->setText(QStringLiteral("lent"));
    typeSearch(d.get(), QStringLiteral("Karim"));
    EXPECT_EQ(names(d.get()).join(u','), QStringLiteral("Karim"));
    store->slow.release();
    // The failed search was not counted, so before is 1 here and the wait is for 3: one answer for
    // "Karim" and one for "lent" once released.
    KAVRI_WAIT_EQ(store->answered.load(), before + 2, 5000);
    // Lets the late answer reach the dialog. Without this the next check could pass simply because
    // the old rows had not been delivered yet.
    QApplication::processEvents();
    EXPECT_EQ(names(d.get()).join(u','), QStringLiteral("Karim"));
}

TEST_F(CustomerDialogTest, ChoosingACustomerPutsItOnTheTicket)
{
    const qint64 karim = addCustomer(QStringLiteral("Karim Benali"), QStringLiteral(" 0661 22 33 44 "), 1, 12.96);
    addCustomer(QStringLiteral("Atlas SARL"), QString(), 0);
    auto d = open();
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("customerWalkInSelected"))->isVisible());
    picture(d.get(), QStringLiteral("customer_dialog_list"));
    // Rows are sorted by name, so Atlas SARL is row 0 and Karim, although inserted first, is row
    // 1.
    d->selectCustomer(*d->resultModel()->customer(1));
    EXPECT_EQ(cart().selectedCustomer().id, karim);
    EXPECT_FALSE(d->isVisible());

    auto again = open();
    EXPECT_FALSE(named<QWidget>(again.get(), QStringLiteral("customerWalkInSelected"))->isVisible());
    EXPECT_EQ(again->resultModel()->selectedId(), karim);
    // The walk-in is a customer with id 0 and a fixed name, not an absent one, so id 0 is what the
    // other tests check for when nobody was put on the ticket.
    again->selectWalkIn();
    EXPECT_EQ(cart().selectedCustomer().id, 0);
    EXPECT_EQ(cart().selectedCustomer().name.toStdString(), "Client Passager (Comptoir)");
}

// The search keeps the focus: the arrows choose a row (framed), Enter puts it on the ticket. At
// opening no row is chosen, so an Enter by reflex puts nobody on the ticket; a typed search
// chooses its first answer.
TEST_F(CustomerDialogTest, TheKeyboardChoosesARowAndEnterPutsItOnTheTicket)
{
    // Sorted, these three are rows 0, 1 and 2 in the order they are added, which the key presses
    // below count on.
    addCustomer(QStringLiteral("Atlas SARL"), QString(), 0);
    addCustomer(QStringLiteral("Karim Benali"));
    const qint64 zineb = addCustomer(QStringLiteral("Zineb Alaoui"));
    auto d = open();
    auto* field = named<QLineEdit>(d.get(), QStringLiteral("customerSearch"));
    QListView* list = d->resultList();
    // Gives "(none)" when the list has no current row, so that the opening state can be compared
    // like a name and no customer is read through an invalid index.
    const auto currentName = [&] {
        const QModelIndex i = list->currentIndex();
        return i.isValid() ? d->resultModel()->customer(i.row())->name.toStdString() : std::string("(none)");
    };
    ASSERT_EQ(names(d.get()).size(), 3);
    EXPECT_EQ(currentName(), "(none)");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(cart().selectedCustomer().id, 0);

    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(currentName(), names(d.get()).at(0).toStdString());
    // Three presses with just two rows left below: the current row goes 0, 1, 2 and then stays at
    // 2. It does not wrap round to the top.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(currentName(), names(d.get()).at(2).toStdString());
    QTest::keyClick(field, Qt::Key_Up);
    const std::string chosen = currentName();
    EXPECT_EQ(chosen, names(d.get()).at(1).toStdString());
    // A widget has focus only in an active window, and some test platforms never activate one; the
    // check is therefore waived when the dialog is not active.
    EXPECT_TRUE(field->hasFocus() || !d->isActiveWindow());

    // The framed row is drawn so: its edge is the accent blue, the others' is not.
    TestSupport::settleLayouts();
    const QImage shot = list->viewport()->grab().toImage();
    // Looks for the exact accent colour 2 or 3 pixels below the row's top, so the edge may fall on
    // either line. The 40 pixels in from the left keep the sample on the straight part of the top
    // edge.
    const auto framed = [&](int row) {
        const QRect r = list->visualRect(d->resultModel()->index(row));
        return shot.pixelColor(r.left() + 40, r.top() + 3) == AppTheme::accentBlueOf(list)
            || shot.pixelColor(r.left() + 40, r.top() + 2) == AppTheme::accentBlueOf(list);
    };
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(0));
    EXPECT_FALSE(framed(2));
    picture(d.get(), QStringLiteral("customer_dialog_keyboard_row"));

    // A new answer keeps the customer the keyboard was on, or takes the first one found.
    typeSearch(d.get(), QStringLiteral("a"));
    // All three names contain an "a", so Karim is still in the answer and stays chosen although he
    // is not its first row. "Zin" then drops him, and the first row found takes over.
    EXPECT_EQ(currentName(), chosen);
    typeSearch(d.get(), QStringLiteral("Zin"));
    EXPECT_EQ(currentName(), "Zineb Alaoui");
    // Key_Enter is the key of the numeric pad and Key_Return the main one used elsewhere in this
    // test; both have to choose.
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(cart().selectedCustomer().id, zineb);
    EXPECT_FALSE(d->isVisible());

    // From the list itself alike.
    auto again = open();
    again->resultList()->setFocus();
    // Starts from no current row again, so a single Down lands on row 0, even though the ticket
    // already carries Zineb.
    QTest::keyClick(again->resultList(), Qt::Key_Down);
    const qint64 first = again->resultModel()->customer(0)->id;
    QTest::keyClick(again->resultList(), Qt::Key_Return);
    EXPECT_EQ(cart().selectedCustomer().id, first);
}

// Another station paying or moving the open check while the picker waits leaves the cart on
// another ticket: the customer chosen or created goes on none.
TEST_F(CustomerDialogTest, APickerWhoseTicketWentAwayPutsTheCustomerOnNoOtherTicket)
{
    const qint64 karim = addCustomer(QStringLiteral("Karim Benali"));
    auto d = open();
    // A new tab becomes the active ticket, which stands in for the original one going away. The
    // picker must compare the active ticket with the one it was opened for before it writes to the
    // cart.
    cart().addNewTab();
    const QString other = cart().activeTab().id;
    d->selectCustomer(*d->resultModel()->customer(0));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(cart().activeTab().id, other);
    EXPECT_NE(cart().selectedCustomer().id, karim);
    EXPECT_EQ(notice().toStdString(), "Le ticket a changé entre-temps : rien n'a été modifié.");

    // The same change during a creation has a different outcome: the customer is still written to
    // the store once, and just the link to a ticket is dropped, which the notice tells apart.
    auto form = open();
    cart().addNewTab();
    form->openCreateForm();
    fill(form.get(), "customerName", QStringLiteral("Salma Idrissi"));
    form->saveCustomer();
    EXPECT_EQ(store->creations, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cart().selectedCustomer().id, 0);
    EXPECT_EQ(notice().toStdString(), "Client \"Salma Idrissi\" créé, mais le ticket a changé entre-temps : il n'y a pas été associé.");
    // Looks through all the tickets and not the active one alone, so the one the picker was opened
    // for must not have received the customer behind the scenes either.
    for (const OrderTab& tab : cart().tabs())
        EXPECT_NE(tab.selectedCustomer.name, QStringLiteral("Salma Idrissi"));
}

TEST_F(CustomerDialogTest, PointsAndDetailsLines)
{
    // Points are rounded to one decimal, and a zero decimal is dropped: 12.04 becomes 12.0 and
    // shows "12", 12.96 becomes 13.0 and shows "13". The decimal sign is a comma, and thousands
    // are not grouped.
    EXPECT_EQ(CustomerDialogListModel::formatPoints(12).toStdString(), "12");
    EXPECT_EQ(CustomerDialogListModel::formatPoints(12.04).toStdString(), "12");
    EXPECT_EQ(CustomerDialogListModel::formatPoints(12.96).toStdString(), "13");
    EXPECT_EQ(CustomerDialogListModel::formatPoints(7.5).toStdString(), "7,5");
    EXPECT_EQ(CustomerDialogListModel::formatPoints(1234.5).toStdString(), "1234,5");
    // A default customer is a private person, who gets a fixed description. A company without
    // details gives an empty line instead, and what it does have is trimmed and joined with
    // bullets.
    Customer person;
    EXPECT_EQ(CustomerDialogListModel::detailsLine(person).toStdString(), "Client particulier standard");
    Customer company;
    company.isParticulier = 0;
    EXPECT_EQ(CustomerDialogListModel::detailsLine(company).toStdString(), "");
    company.ice = QStringLiteral("001525486000078");
    company.town = QStringLiteral(" Agadir ");
    company.phone = QStringLiteral("0528000000");
    EXPECT_EQ(CustomerDialogListModel::detailsLine(company).toStdString(), "ICE: 001525486000078 • Agadir • Tél: 0528000000");
}

TEST_F(CustomerDialogTest, TheFormRefusesBadIdentifiersAndLimits)
{
    auto d = open();
    d->openCreateForm();
    // The ICE belongs to companies, so the type has to be switched before its rule can apply.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerTypeCompany")), Qt::LeftButton);
    d->saveCustomer();
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerNameError")).toStdString(), "Veuillez renseigner le nom du client.");
    fill(d.get(), "customerName", QStringLiteral("Atlas Distribution SARL"));
    // Fourteen digits, one short, which is why the message ends in 14/15. Together with the
    // negative limit it shows that one save reports all the bad fields, instead of stopping at the
    // first.
    fill(d.get(), "customerIce", QStringLiteral("00152548600007"));
    fill(d.get(), "customerCreditLimit", QStringLiteral("-10"));
    d->saveCustomer();
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerIceError")).toStdString(), "L'ICE doit comporter exactement 15 chiffres (14/15).");
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerCreditError")).toStdString(), "Veuillez saisir un plafond valide (>= 0).");
    EXPECT_EQ(store->creations, 0);
    picture(d.get(), QStringLiteral("customer_form_company_errors"));
}

TEST_F(CustomerDialogTest, CreatingAPersonWritesItOnceAndAttachesIt)
{
    auto d = open();
    d->openCreateForm();
    fill(d.get(), "customerName", QStringLiteral("  Salma Idrissi "));
    fill(d.get(), "customerPhone", QStringLiteral("0612345678"));
    d->saveCustomer();
    EXPECT_EQ(store->creations, 1);
    EXPECT_FALSE(d->isVisible());
    const Customer attached = cart().selectedCustomer();
    EXPECT_EQ(attached.name.toStdString(), "Salma Idrissi");
    // The name is stored trimmed, and the id lies in the range kept for records the ERP has not
    // numbered yet.
    EXPECT_GE(attached.id, PosDatabase::kFirstTempEntityId);
    EXPECT_EQ(notice().toStdString(), "Client \"Salma Idrissi\" créé et associé au ticket !");
    // One entry waits for the ERP: the creation and its attachment to the ticket must not queue
    // the customer twice.
    EXPECT_EQ(db().syncQueue().getPendingSyncQueueCount(), 1);
}

// A customer created at the till takes a temporary id of the clock, as every record created
// offline does: the next after the highest would be the same first number on every till (their
// customers meeting under one id on the master), and would come back once the ERP gave the
// earlier customers their own ids, the new customer inheriting what still names the old one.
// An edit of a customer re-keyed meanwhile says so instead of queuing a second ERP customer.
TEST_F(CustomerDialogTest, TemporaryIdsAreNeverHandedOutAgainAndAStaleEditIsRefused)
{
    auto d = open();
    d->openCreateForm();
    fill(d.get(), "customerName", QStringLiteral("Salma Idrissi"));
    d->saveCustomer();
    const Customer first = cart().selectedCustomer();
    ASSERT_GE(first.id, PosDatabase::kFirstTempEntityId);
    // Plays the ERP's answer: the customer moves from its temporary id to 57, and no row is left
    // under the old number. The copy in first keeps that old number on purpose.
    ASSERT_TRUE(db().people().updateCustomerIdInSales(first.id, 57));

    // The new dialog is built and loaded before the assignment destroys the former one, which is
    // already closed.
    d = open();
    d->openCreateForm();
    fill(d.get(), "customerName", QStringLiteral("Karim Bennani"));
    d->saveCustomer();
    const Customer second = cart().selectedCustomer();
    EXPECT_EQ(second.name, QStringLiteral("Karim Bennani"));
    // With the first customer now at 57, "highest id plus one" would start the temporary range
    // over and hand out the same number again.
    EXPECT_NE(second.id, first.id);

    const int queued = db().syncQueue().getPendingSyncQueueCount();
    d = open();
    d->openEditForm(first); // as listed before the ERP gave it its id
    fill(d.get(), "customerPhone", QStringLiteral("0611111111"));
    d->saveCustomer();
    EXPECT_TRUE(d->isVisible());
    // Three things must hold together after the refusal: the form stays open with its message,
    // nothing more is queued, and the row now at 57 has not received the typed phone.
    EXPECT_TRUE(CartViews::currentNoticeText(d.get()).startsWith(QStringLiteral("Erreur: cette fiche a changé de numéro")))
        << CartViews::currentNoticeText(d.get()).toStdString();
    EXPECT_EQ(db().syncQueue().getPendingSyncQueueCount(), queued);
    EXPECT_FALSE(db().people().getCustomerById(57)->phone.has_value());
}

TEST_F(CustomerDialogTest, ACustomerReKeyedWhileListedIsChosenUnderItsNewId)
{
    auto d = open();
    d->openCreateForm();
    fill(d.get(), "customerName", QStringLiteral("Atlas SARL"));
    d->saveCustomer();
    const qint64 temporary = cart().selectedCustomer().id;
    ASSERT_GE(temporary, PosDatabase::kFirstTempEntityId);
    // Puts the walk-in back on the ticket, so that an id of 0 further down proves the refused
    // choice attached nobody.
    cart().selectCustomer(CustomerDialog::walkInCustomer());

    d = open();
    ASSERT_EQ(names(d.get()), QStringList { QStringLiteral("Atlas SARL") });
    // Copied before the id changes, as the list on screen would still hold it. Choosing it must
    // fail on its old number instead of putting a customer without a row on the ticket.
    const Customer listed = *d->resultModel()->customer(0);
    ASSERT_TRUE(db().people().updateCustomerIdInSales(temporary, 57));
    d->selectCustomer(listed);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(CartViews::currentNoticeText(d.get()),
              QStringLiteral("Cette fiche a changé de numéro (synchronisée avec l'ERP) : sélectionnez-la à nouveau."));
    EXPECT_EQ(cart().selectedCustomer().id, 0);
    // The dialog reloads its list by itself after the refusal. The wait is for the row's new id
    // rather than for loading to end, because the old row is what the model shows until the answer
    // arrives.
    KAVRI_WAIT_TRUE(d->resultModel()->rowCount() == 1 && d->resultModel()->customer(0)->id == 57, 5000);
    d->selectCustomer(*d->resultModel()->customer(0));
    EXPECT_EQ(cart().selectedCustomer().id, 57);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(CustomerDialogTest, CreditAndWholesaleNeedManagementAndAreAudited)
{
    // A cashier may fill in these fields but not decide them, so saving raises the supervisor
    // dialog; the tests that log in as admin save a credit limit without it.
    login(QStringLiteral("cashier"));
    addManager();
    auto d = open();
    d->openCreateForm();
    fill(d.get(), "customerName", QStringLiteral("Épicerie Nour"));
    // Typed with a decimal comma; it has to be stored as 1500.5, neither cut to 1500 nor refused.
    fill(d.get(), "customerCreditLimit", QStringLiteral("1500,5"));
    named<QCheckBox>(d.get(), QStringLiteral("customerWholesale"))->setChecked(true);
    QString title;
    // Registered before the save, because saveCustomer() does not return until the supervisor
    // dialog is closed. Escape refuses, and nothing may have been created by then.
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* s) {
        title = labelText(s, QStringLiteral("titleLabel"));
        QTest::keyClick(s, Qt::Key_Escape);
    });
    d->saveCustomer();
    EXPECT_EQ(title.toStdString(), "CONDITIONS DU CLIENT");
    EXPECT_EQ(store->creations, 0);
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* s) { QTest::keyClicks(s, QStringLiteral("4815")); });
    // The fields are not filled again: a refusal leaves the form as it was, and the same save goes
    // through once approved.
    d->saveCustomer();
    ASSERT_EQ(store->creations, 1);
    const std::optional<Customer> stored = db().people().getCustomerById(cart().selectedCustomer().id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_DOUBLE_EQ(stored->creditLimit, 1500.5);
    EXPECT_TRUE(stored->isWholesale);
    const QList<AuditLogEntry> audit = db().audit().getAuditLogs(QStringLiteral("customer_terms"));
    ASSERT_EQ(audit.size(), 1);
    EXPECT_TRUE(audit.first().details.contains(QStringLiteral("Épicerie Nour")));
}

TEST_F(CustomerDialogTest, AfterTheFirstWriteARetryEditsThatCustomer)
{
    login(QStringLiteral("admin"));
    // Creating a customer with terms takes two writes, the customer and then its local terms. This
    // makes the second one fail after the first has succeeded.
    store->failTerms = 1;
    auto d = open();
    d->openCreateForm();
    fill(d.get(), "customerName", QStringLiteral("Garage Atlas"));
    fill(d.get(), "customerCreditLimit", QStringLiteral("5000"));
    d->saveCustomer();
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Erreur: disque plein");
    EXPECT_TRUE(d->isVisible());
    // The form now holds the customer already written and has turned into an edit of it. That is
    // why the second save leaves creations at 1 and the book with a single customer carrying the
    // limit.
    ASSERT_TRUE(d->editedCustomer().has_value());
    EXPECT_EQ(labelText(d.get(), QStringLiteral("posDialogShellTitle")).toStdString(), "Modifier le Client");
    d->saveCustomer();
    EXPECT_EQ(store->creations, 1);
    EXPECT_EQ(db().people().getCustomers().size(), 1);
    EXPECT_DOUBLE_EQ(db().people().getCustomers().first().creditLimit, 5000);
}

TEST_F(CustomerDialogTest, AnEditCanClearDetailsAndFollowsTheTicket)
{
    login(QStringLiteral("admin"));
    const qint64 id = addCustomer(QStringLiteral("Hassan"), QStringLiteral("0600000000"));
    Customer before = *db().people().getCustomerById(id);
    before.town = QStringLiteral("Oujda");
    before.address = QStringLiteral("3 rue Tlemcen");
    before.creditLimit = 2500.75;
    before.outstandingBalance = 500;
    before.loyaltyPoints = 40;
    db().people().updateCustomer(before);
    // The ticket holds this customer before the edit, with its balance of 500, so that the checks
    // at the end can tell whether the cart's copy was refreshed.
    cart().selectCustomer(before);
    auto d = open();
    d->openEditForm(before);
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerCreditLimit"))->text().toStdString(), "2500.75");
    // While the form is open the debt is settled and a sale earns points: the form's copy of
    // them is stale and must not come back.
    db().writer()->execute(QStringLiteral("UPDATE customers SET outstanding_balance = 0, loyalty_points = 55 WHERE id = ?"), { id });
    // Blank text means the detail is removed: the phone and the address must come back as absent
    // rather than as spaces or the old values.
    fill(d.get(), "customerPhone", QStringLiteral("  "));
    fill(d.get(), "customerTown", QString());
    fill(d.get(), "customerAddress", QString());
    fill(d.get(), "customerName", QStringLiteral("Hassan Tazi"));
    d->saveCustomer();
    const Customer after = *db().people().getCustomerById(id);
    EXPECT_FALSE(after.phone.has_value());
    EXPECT_FALSE(after.address.has_value());
    EXPECT_EQ(after.town.value_or(QString()).toStdString(), "");
    EXPECT_EQ(after.name.toStdString(), "Hassan Tazi");
    EXPECT_DOUBLE_EQ(after.outstandingBalance, 0);
    EXPECT_DOUBLE_EQ(after.loyaltyPoints, 55);
    EXPECT_DOUBLE_EQ(after.creditLimit, 2500.75);
    EXPECT_EQ(cart().selectedCustomer().name.toStdString(), "Hassan Tazi");
    // The cart's copy is taken from the row after the save, so it shows the settled 0 and neither
    // the 500 it held nor the form's older figure.
    EXPECT_DOUBLE_EQ(cart().selectedCustomer().outstandingBalance, 0);
    EXPECT_FALSE(d->isFormMode());
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Fiche client \"Hassan Tazi\" mise à jour !");
}

// An edit whose hand-over to the ERP cannot be queued is not kept either: the error the cashier
// reads is the whole truth, and the retry sends it once.
TEST_F(CustomerDialogTest, AnEditThatCannotBeQueuedForTheErpIsNotKept)
{
    login(QStringLiteral("admin"));
    const qint64 id = addCustomer(QStringLiteral("Hassan"), QStringLiteral("0600000000"));
    auto d = open();
    d->openEditForm(*db().people().getCustomerById(id));
    fill(d.get(), "customerName", QStringLiteral("Hassan Tazi"));
    const int queued = db().syncQueue().getPendingSyncQueueCount();
    // Makes each insert into the queue fail inside SQLite, after the edit itself could have been
    // written. The customer's row and its queue entry must therefore stand or fall together.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE INSERT ON sync_queue BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    d->saveCustomer();
    db().writer()->execute(QStringLiteral("DROP TRIGGER refuse_queue"));
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Erreur: disque plein");
    EXPECT_TRUE(d->isFormMode());
    EXPECT_EQ(db().people().getCustomerById(id)->name.toStdString(), "Hassan");
    // Retries from the same form with the trigger gone. Exactly one entry more than before proves
    // that the failed attempt left nothing behind in the queue.
    d->saveCustomer();
    EXPECT_EQ(db().people().getCustomerById(id)->name.toStdString(), "Hassan Tazi");
    EXPECT_EQ(db().syncQueue().getPendingSyncQueueCount(), queued + 1);
}

// A double tap on the form's bottom buttons: the first tap goes back to the list, whose rows now
// lie under the finger; the second tap chooses none of them.
TEST_F(CustomerDialogTest, ASecondTapOnTheFormsButtonsChoosesNoCustomerOfTheList)
{
    login(QStringLiteral("admin"));
    // Nine customers in all, and a fixed dialog size below, so that the list reaches down to where
    // the form's buttons were.
    for (int i = 1; i <= 8; ++i)
        addCustomer(QStringLiteral("Client %1").arg(i));
    const qint64 hassan = addCustomer(QStringLiteral("Hassan"));
    const Customer chosen = *db().people().getCustomerById(hassan);
    cart().selectCustomer(chosen);
    for (const char* button : { "customerBackToList", "customerSave" }) {
        SCOPED_TRACE(button);
        auto d = open();
        d->resize(900, 700);
        d->openEditForm(chosen);
        auto* tapped = named<QPushButton>(d.get(), QString::fromLatin1(button));
        // Remembered in the dialog's coordinates before the tap, since the button is hidden
        // afterwards; it is then translated into the list's viewport to aim at the same spot.
        const QPoint at = tapped->mapTo(d.get(), tapped->rect().center());
        QTest::mouseClick(tapped, Qt::LeftButton);
        waitLoaded(d.get());
        ASSERT_FALSE(d->isFormMode());
        QListView* list = d->resultList();
        const QPoint onList = list->viewport()->mapFrom(d.get(), at);
        // Without a row under that point the second tap would hit nothing, and the test would pass
        // without proving anything.
        ASSERT_TRUE(list->indexAt(onList).isValid());
        // Qt reports the second press of a quick pair as a double-click event, so this tap
        // consists of that event and its release, with no ordinary press.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onList);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, onList);
        QApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(cart().selectedCustomer().id, hassan);
        // A real tap on a row still chooses it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onList, 1000);
        EXPECT_FALSE(d->isVisible());
        EXPECT_NE(cart().selectedCustomer().id, hassan);
        // The tap chose another customer; Hassan goes back on the ticket so that the second button
        // is tested from the same start.
        cart().selectCustomer(chosen);
    }
}

// The ERP's pull rewrites a listed customer while the picker is open (the back office lowered its
// credit limit and corrected its ICE): a cashier's edit of the phone from the list's older copy
// keeps the ERP's figures, asks no supervisor, and sends the ERP its own ICE back.
TEST_F(CustomerDialogTest, AnEditFromAnOlderListKeepsWhatTheErpChangedSince)
{
    login(QStringLiteral("cashier"));
    const qint64 id = addCustomer(QStringLiteral("Atlas SARL"), QStringLiteral("0600000000"));
    Customer before = *db().people().getCustomerById(id);
    before.isParticulier = 0;
    before.ice = QStringLiteral("001525479000013");
    before.creditLimit = 5000;
    db().people().updateCustomer(before);
    auto d = open();
    ASSERT_EQ(names(d.get()), QStringList { QStringLiteral("Atlas SARL") });
    // This copy carries the limit of 5000 and the first ICE. The database moves on to 1000 and
    // then to 800, so each stage of the edit can be told by its figure.
    const Customer listed = *d->resultModel()->customer(0);
    Customer pulled = before;
    pulled.ice = QStringLiteral("001525479000110");
    pulled.creditLimit = 1000;
    db().people().updateCustomer(pulled);
    const int queued = db().syncQueue().getPendingSyncQueueCount();

    // Opened from the list's copy and saved while the ERP writes again: each read is the row's.
    d->openEditForm(listed);
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerCreditLimit"))->text().toStdString(), "1000");
    // A second write from the ERP, with the form already open and showing 1000. The save must take
    // from the form just what the cashier changed, the phone, and the rest from the row as it is
    // by then.
    pulled.name = QStringLiteral("Atlas SARL (Casablanca)");
    pulled.creditLimit = 800;
    db().people().updateCustomer(pulled);
    fill(d.get(), "customerPhone", QStringLiteral("0611223344"));
    bool asked = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* s) { QTest::keyClick(s, Qt::Key_Escape); }, &asked);
    d->saveCustomer();
    // The watch for a supervisor's question ends here, while its flag is still in scope.
    QApplication::processEvents();
    // The form says 1000 and the row 800, yet the cashier did not touch the limit, so this is no
    // change of terms: no question is asked and no audit entry is written.
    EXPECT_FALSE(asked);
    const Customer after = *db().people().getCustomerById(id);
    EXPECT_EQ(after.phone.value_or(QString()).toStdString(), "0611223344");
    EXPECT_DOUBLE_EQ(after.creditLimit, 800);
    EXPECT_EQ(after.ice.value_or(QString()).toStdString(), "001525479000110");
    EXPECT_EQ(after.name.toStdString(), "Atlas SARL (Casablanca)");
    EXPECT_EQ(db().syncQueue().getPendingSyncQueueCount(), queued + 1);
    EXPECT_TRUE(db().audit().getAuditLogs(QStringLiteral("customer_terms")).isEmpty());
}

// The picker as the till opens it, closed while its own keyboard panel is registered: the panel
// goes last and says so to the keyboard state, which must no longer reach the dialog's buttons.
TEST_F(CustomerDialogTest, ClosingThePickerWhileItsKeyboardIsRegisteredLeavesTheKeyboardSound)
{
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    bool registered = false;
    // openFor() does not return until the picker is closed, so the steps that have to happen
    // inside it are run from a timer.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<CustomerDialog*>(QApplication::activeModalWidget());
        // Waits until the picker is up, its search has been answered and its own panel is known to
        // the keyboard; closing it earlier would miss the case under test.
        if (!d || d->isLoading() || !keyboard.hasTopLocalKeyboard())
            return;
        poll.stop();
        registered = true;
        d->reject();
    });
    poll.start(10);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        // A way out after five seconds: if the panel never registers, the modal dialog is closed
        // so that the run fails on the assertion below instead of hanging.
        if (QWidget* d = QApplication::activeModalWidget())
            static_cast<QDialog*>(d)->reject();
    });
    deadline.start(5000);
    CustomerDialog::openFor(window.get());
    deadline.stop();
    ASSERT_TRUE(registered);
    EXPECT_FALSE(keyboard.hasTopLocalKeyboard());
    // Uses the keyboard once the picker has gone. Had it kept a reference to the panel or to a
    // field of the dialog, these calls would be where it is followed.
    keyboard.show();
    keyboard.insert(QStringLiteral("x"));
    keyboard.hide();
}

TEST_F(CustomerDialogTest, TheOnScreenKeyboardComesFromTheHeaderTheSearchAndEachField)
{
    // Declared before the dialog, so it is destroyed after it: the picker still lets go of its
    // fields through the keyboard while closing.
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    auto d = open();
    // Tells the dialog which screen to assume, so the result does not depend on the machine
    // running the test; the keyboard is allowed at this size.
    d->setScreenSize(QSize(1280, 800));
    d->setKeyboard(&keyboard);
    ASSERT_TRUE(d->keyboardAllowed());
    auto* header = named<QToolButton>(d.get(), QStringLiteral("customerHeaderKeyboard"));
    auto* bar = named<QToolButton>(d.get(), QStringLiteral("customerSearchKeyboard"));
    ASSERT_TRUE(header && bar);
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->toolTip(), QStringLiteral("Clavier tactile"));
    EXPECT_TRUE(bar->isVisible());
    auto* local = named<VirtualKeyboard>(d.get(), QStringLiteral("customerLocalKeyboard"));
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->isAppWide());

    // The header button brings the keyboard onto the search field; the keys search. (The
    // field's focus may have brought the keyboard already: it starts hidden here.)
    keyboard.hide();
    // The header button is a toggle: this click shows the keyboard on the search field and the
    // next one hides it. Its hint differs from that of the search bar's button, which shows which
    // of the two attached the field.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.activeController(), named<QLineEdit>(d.get(), QStringLiteral("customerSearch")));
    EXPECT_EQ(keyboard.hint().value_or(QString()), QStringLiteral("Recherche client..."));
    // Added after the dialog's first search, so it can be listed only if the inserted keys start a
    // new one.
    addCustomer(QStringLiteral("Benali Karim"));
    keyboard.insert(QStringLiteral("ben"));
    waitLoaded(d.get());
    EXPECT_EQ(names(d.get()), QStringList{QStringLiteral("Benali Karim")});
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(keyboard.isVisible());
    // The bar's button and a tap name the customer looked for.
    QTest::mouseClick(bar, Qt::LeftButton);
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.hint().value_or(QString()), QStringLiteral("Rechercher un client..."));

    // Each form field attaches with its own hint and layout.
    d->openCreateForm();
    // A company has the ICE field, and its name field is labelled as a business name. The same
    // name field gives the hint for a person once the type is switched back.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerTypeCompany")), Qt::LeftButton);
    struct Case {
        const char* field;
        const char* hint;
        bool numeric;
    };
    for (const Case& c : {Case{"customerName", "Raison Sociale", false}, Case{"customerIce", "ICE (15 chiffres)", true},
                          Case{"customerPhone", "Téléphone GSM", true}, Case{"customerTown", "Ville", false},
                          Case{"customerAddress", "Adresse", false}, Case{"customerCreditLimit", "Plafond Crédit (0 = illimité)", true}}) {
        auto* field = named<QLineEdit>(d.get(), QString::fromLatin1(c.field));
        ASSERT_TRUE(field) << c.field;
        // A real click rather than fill(), because tapping the field is what attaches it to the
        // keyboard with its hint and its numeric or letter layout.
        QTest::mouseClick(field, Qt::LeftButton);
        EXPECT_EQ(keyboard.activeController(), field) << c.field;
        EXPECT_EQ(keyboard.hint().value_or(QString()), QString::fromUtf8(c.hint)) << c.field;
        EXPECT_EQ(keyboard.isNumeric(), c.numeric) << c.field;
        EXPECT_TRUE(keyboard.isVisible()) << c.field;
    }
    // ICE keys refresh the form as they are typed.
    QTest::mouseClick(named<QLineEdit>(d.get(), QStringLiteral("customerIce")), Qt::LeftButton);
    keyboard.insert(QStringLiteral("0015"));
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerIce"))->text(), QStringLiteral("0015"));
    // Back to a private person, the ICE field leaves the keyboard.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerTypePerson")), Qt::LeftButton);
    // The field is about to be hidden, and a keyboard still attached to it would type into
    // something the cashier cannot see.
    EXPECT_NE(keyboard.activeController(), named<QLineEdit>(d.get(), QStringLiteral("customerIce")));
    QTest::mouseClick(named<QLineEdit>(d.get(), QStringLiteral("customerName")), Qt::LeftButton);
    EXPECT_EQ(keyboard.hint().value_or(QString()), QStringLiteral("Nom et Prénom"));
    picture(d.get(), QStringLiteral("customer_form_with_keyboard"));

    // Closing lets go of every field and hides the keyboard after the frame.
    d->reject();
    // The keyboard hides a turn of the event loop after the closing, so the events must run before
    // its state is read.
    QApplication::processEvents();
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(keyboard.activeController(), nullptr);
}

TEST_F(CustomerDialogTest, ASmallScreenOffersNoKeyboard)
{
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    auto d = open();
    d->setScreenSize(QSize(1024, 560));
    d->setKeyboard(&keyboard);
    EXPECT_FALSE(d->keyboardAllowed());
    EXPECT_FALSE(named<QToolButton>(d.get(), QStringLiteral("customerHeaderKeyboard"))->isVisible());
    EXPECT_FALSE(named<QToolButton>(d.get(), QStringLiteral("customerSearchKeyboard"))->isVisible());
    // The panel is not built at all on such a screen, rather than built and hidden, so looking it
    // up by name gives null.
    EXPECT_EQ(named<VirtualKeyboard>(d.get(), QStringLiteral("customerLocalKeyboard")), nullptr);
    QTest::mouseClick(named<QLineEdit>(d.get(), QStringLiteral("customerSearch")), Qt::LeftButton);
    d->openCreateForm();
    QTest::mouseClick(named<QLineEdit>(d.get(), QStringLiteral("customerPhone")), Qt::LeftButton);
    // Tapping a field attaches nothing here. The hint is the witness: had the phone field reached
    // the keyboard, its label would be there.
    EXPECT_NE(keyboard.hint().value_or(QString()), QStringLiteral("Téléphone GSM"));
}

TEST_F(CustomerDialogTest, TheNewCustomerButtonTurnsSquareOnANarrowBar)
{
    {
        // This dialog lives in its own block, so it is gone before the window is narrowed for the
        // second half.
        auto d = open();
        d->setScreenSize(QSize(1280, 800));
        EXPECT_FALSE(d->isSearchCompact());
        auto* create = named<QPushButton>(d.get(), QStringLiteral("customerNewButton"));
        EXPECT_TRUE(create->text().contains(QStringLiteral("Nouveau Client")));
        EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerSearch"))->placeholderText(),
                  QStringLiteral("Rechercher par nom, téléphone ou ICE..."));
        // A screen under 480 wide is compact whatever the bar's width.
        d->setScreenSize(QSize(470, 800));
        EXPECT_TRUE(d->isSearchCompact());
    }
    // Over a narrow window the bar is under 452 wide.
    window->resize(470, 800);
    QApplication::processEvents();
    auto d = open();
    d->setScreenSize(QSize(1280, 800));
    QApplication::processEvents();
    EXPECT_TRUE(d->isSearchCompact());
    auto* create = named<QPushButton>(d.get(), QStringLiteral("customerNewButton"));
    EXPECT_FALSE(create->text().contains(QStringLiteral("Nouveau")));
    EXPECT_EQ(create->toolTip(), QStringLiteral("Nouveau Client"));
    // The label is gone, so equal sides make it an icon button; its tooltip takes over the words.
    EXPECT_EQ(create->width(), create->height());
    EXPECT_EQ(named<QLineEdit>(d.get(), QStringLiteral("customerSearch"))->placeholderText(), QStringLiteral("Nom, tél. ou ICE..."));
    picture(d.get(), QStringLiteral("customer_dialog_compact_bar"));
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_TRUE(d->isFormMode());
}

TEST_F(CustomerDialogTest, ReleveOpensTheStatementOfThatCustomerOverThePicker)
{
    const qint64 atlas = addCustomer(QStringLiteral("Atlas SARL"), QStringLiteral("0522 11 22 33"), 0);
    auto d = open();
    ASSERT_EQ(d->resultModel()->rowCount(), 1);
    QListView* list = d->resultList();
    const QRect row = list->visualRect(d->resultModel()->index(0));
    auto* delegate = qobject_cast<CustomerDialogRowDelegate*>(list->itemDelegate());
    ASSERT_TRUE(delegate);
    EXPECT_TRUE(delegate->isWide(row));
    // Turned true by whenModal when the statement appears. Without it the checks in the callback
    // could be skipped and the test would still pass.
    bool seen = false;
    whenModal<CustomerStatementDialog>(
        [&](CustomerStatementDialog* statement) {
            EXPECT_EQ(statement->customer().id, atlas);
            EXPECT_EQ(statement->view(), 0);
            EXPECT_EQ(statement->period(), QStringLiteral("ALL"));
            // The statement may already have its answer. Waiting then for a signal that has been
            // emitted would run into the time limit, so the wait is made only while it is still
            // loading.
            if (statement->isLoading()) {
                QSignalSpy loaded(statement, &CustomerStatementDialog::loaded);
                EXPECT_TRUE(loaded.wait(5000));
            }
            EXPECT_EQ(labelText(statement, QStringLiteral("customerStatementEmpty")),
                      QStringLiteral("Aucune opération enregistrée pour ce client sur cette période."));
            EXPECT_EQ(labelText(statement, QStringLiteral("posDialogShellTitle")), QStringLiteral("Relevé Client : Atlas SARL"));
            statement->reject();
        },
        &seen);
    // Clicks at the centre of the area the delegate gives for the action, and returns once the
    // callback has closed the statement.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, delegate->statementRect(row).center());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(d->isVisible()); // the picker stays open under it
    EXPECT_FALSE(d->isFormMode());

    // Below 540 of screen the row takes two lines: Relevé, Modifier and the select action.
    delegate->setScreenWidth(530);
    EXPECT_FALSE(delegate->isWide(row));
    // A made-up row is enough here, since the areas are computed from the rectangle alone. The
    // three actions must follow each other without overlapping and lie below the first 60 pixels,
    // under the texts.
    const QRect narrow(0, 0, 520, 128);
    EXPECT_LT(delegate->statementRect(narrow).right(), delegate->editRect(narrow).left());
    EXPECT_LT(delegate->editRect(narrow).right(), delegate->selectRect(narrow).left());
    EXPECT_GT(delegate->statementRect(narrow).top(), 60);
}

// A till in Arabic shows each customer row as the French one in a mirror: the avatar at the right,
// the name and its badges beside it, the actions at the left end, the French texts still reading
// left to right and a cut name still ending in its ellipsis. A tap on an action acts where it is
// drawn.
TEST_F(CustomerDialogTest, UnderArabicTheRowsAreTheFrenchRowsInAMirrorAndTheirActionsAnswerWhereDrawn)
{
    // The three customers cover what a row can hold: a company with each detail and the wholesale
    // badge, a person with points who is on the ticket, and a name too long for its line.
    const qint64 atlas = addCustomer(QStringLiteral("Atlas Distribution SARL"), QStringLiteral("0522 11 22 33"), 0);
    Customer company = *db().people().getCustomerById(atlas);
    company.ice = QStringLiteral("001525486000078");
    company.town = QStringLiteral("Agadir");
    company.isWholesale = true;
    db().people().updateCustomer(company);
    const qint64 karim = addCustomer(QStringLiteral("Karim Benali"), QStringLiteral("0661 22 33 44"), 1, 1234.5);
    addCustomer(QString::fromUtf8("Boulangerie Pâtisserie Al Andalous du Quartier Hay Mohammadi Casablanca"), QStringLiteral("0600 00 00 00"));
    cart().selectCustomer(*db().people().getCustomerById(karim));

    struct Layout {
        const char* name;
        QSize screen;
        bool wide;
    };
    for (const Layout& layout : { Layout { "wide", QSize(1280, 800), true }, Layout { "narrow", QSize(530, 800), false } }) {
        SCOPED_TRACE(layout.name);
        // Converts both shots to one pixel format and takes them at the same declared screen size,
        // so the French and Arabic images can be compared pixel by pixel.
        const auto rowsOf = [&](CustomerDialog* d, const QString& shotName) {
            d->setScreenSize(layout.screen);
            picture(d, shotName);
            return d->resultList()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QImage french;
        {
            auto d = open();
            french = rowsOf(d.get(), QStringLiteral("customer_dialog_list_%1").arg(QString::fromLatin1(layout.name)));
        }
        // Lasts to the end of this turn of the loop, and has to be undone there because the next
        // layout draws its French reference first. The French dialog above is already destroyed.
        TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
        auto d = open();
        const QImage shown = rowsOf(d.get(), QStringLiteral("customer_dialog_list_%1_arabic").arg(QString::fromLatin1(layout.name)));
        // The walk-in row names its customer first, then the badge, as Arabic reads.
        const auto leftOf = [&](const char* name) { return named<QLabel>(d.get(), QString::fromLatin1(name))->mapTo(d.get(), QPoint(0, 0)).x(); };
        EXPECT_LT(leftOf("customerWalkInBadge"), leftOf("customerWalkInName"));
        ASSERT_EQ(shown.size(), french.size());
        // Flips left and right only: column x goes to width - 1 - x, while the rows keep their
        // height. The flipped letters are back to front, so this image tells where the ink belongs
        // and not how it reads.
        const QImage mirror = french.mirrored(true, false);
        QListView* list = d->resultList();
        auto* delegate = qobject_cast<CustomerDialogRowDelegate*>(list->itemDelegate());
        ASSERT_TRUE(delegate);
        ASSERT_EQ(d->resultModel()->rowCount(), 3);
        int atlasRow = -1;
        for (int r = 0; r < 3; ++r) {
            const QRect row = list->visualRect(d->resultModel()->index(r));
            ASSERT_EQ(delegate->isWide(row), layout.wide);
            if (d->resultModel()->customer(r)->id == atlas)
                atlasRow = r;
            // The ink lies where it lies in the French row's mirror, give or take a letter's side
            // bearing (texts and icons are drawn upright): over the row's height, for the places of
            // the avatar, the texts and the actions, and line by line over the texts.
            const QColor fill = shown.pixelColor(row.left() + 1, row.top() + 1);
            // Collects the bands that differ, as offsets from the row's top, so that one failure
            // names all the places at fault in the row.
            QStringList apart;
            const auto compare = [&](const QRect& band, bool oneLine) {
                const auto want = TestSupport::inkRuns(mirror, fill, band);
                const auto got = TestSupport::inkRuns(shown, fill, band);
                bool same = want.size() == got.size();
                for (size_t i = 0; same && i < want.size(); ++i) {
                    // Each run is a first and a last column; both ends may be off by up to 3
                    // pixels. A differing number of runs has already failed the band, so the
                    // indexes match.
                    same = std::abs(want[i].first - got[i].first) <= 3 && std::abs(want[i].second - got[i].second) <= 3;
                    if (!oneLine)
                        continue;
                    // The same text at its mirrored place, read as in French.
                    const int from = french.width() - 1 - want[i].second;
                    // Leads from the mirror back to the French image: at a width of 900, a run
                    // from 700 to 760 starts at 899 - 760 = 139 and is 61 wide, which gives the
                    // French columns 139 to 199.
                    const int width = want[i].second - want[i].first + 1;
                    same = same && readsAsFrench(inkProfile(french, fill, QRect(from, band.top(), width, band.height())),
                                                 inkProfile(shown, fill, QRect(got[i].first, band.top(), got[i].second - got[i].first + 1, band.height())));
                }
                if (!same)
                    apart << QStringLiteral("%1-%2").arg(band.top() - row.top()).arg(band.bottom() - row.top());
            };
            compare(row, false);
            // The text area in French coordinates: it starts 56 pixels in, past the avatar, and
            // ends at the edit action on a wide row. On a narrow row it has the full width but
            // stops above the line of actions.
            const QRect texts(row.left() + 56, row.top(), (layout.wide ? delegate->editRect(row).left() : row.right()) - row.left() - 56,
                              (layout.wide ? row.bottom() : delegate->selectRect(row).top()) - row.top());
            // Reflects the area inside the row: in a row 600 wide starting at 0, an area at 56
            // that is 300 wide moves to 244.
            const QRect textsShown = QStyle::visualRect(Qt::RightToLeft, row, texts);
            int lines = 0;
            // Splits the area into lines of text by looking for stretches of pixel rows with ink
            // in the mirror. A blank row leaves end equal to y and is passed over; after a
            // stretch, y jumps to the blank row that ended it.
            for (int y = textsShown.top(); y <= textsShown.bottom(); ++y) {
                int end = y;
                while (end <= textsShown.bottom() && TestSupport::inkColumns(mirror, fill, QRect(textsShown.left(), end, textsShown.width(), 1)).first >= 0)
                    ++end;
                if (end > y) {
                    compare(QRect(textsShown.left(), y, textsShown.width(), end - y), true);
                    ++lines;
                }
                y = end;
            }
            // A row cut by the edge of the viewport shows fewer lines, so the count is asked only
            // of those fully in view.
            if (list->viewport()->rect().contains(row)) {
                EXPECT_EQ(lines, 3) << "row " << r; // name, badges, details
            }
            EXPECT_TRUE(apart.isEmpty()) << "row " << r << " differs from the mirror at " << apart.join(u',').toStdString();
        }
        ASSERT_GE(atlasRow, 0);

        // The actions of the French row, in the mirror.
        const QRect row = list->visualRect(d->resultModel()->index(atlasRow));
        // The delegate gives its areas as in the French row, whatever the direction, so each point
        // to tap has to be reflected the way the drawing is.
        const auto drawn = [&](const QRect& french) { return QStyle::visualRect(Qt::RightToLeft, row, french).center(); };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, drawn(delegate->editRect(row)));
        ASSERT_TRUE(d->isFormMode());
        EXPECT_EQ(d->editedCustomer()->id, atlas);
        d->backToList();
        waitLoaded(d.get());
        if (layout.wide) {
            const QPoint at = drawn(delegate->editRect(row));
            // Sent straight to the viewport instead of hovering, which would depend on the
            // tooltip's delay. The point must be the mirrored one, or the delegate would answer
            // for another part of the row.
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &help);
            EXPECT_EQ((QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(), "Modifier la fiche client");
            QToolTip::hideText();
        }
        bool statement = false;
        whenModal<CustomerStatementDialog>([](CustomerStatementDialog* s) { s->reject(); }, &statement);
        // The delay of 1000 ms comes before the click and keeps it clear of the previous one,
        // since a quick second tap on the list is ignored as part of a double tap.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, drawn(delegate->statementRect(row)), 1000);
        EXPECT_TRUE(statement);
        ASSERT_TRUE(d->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, drawn(delegate->selectRect(row)), 1000);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(cart().selectedCustomer().id, atlas);
        // The last tap put Atlas on the ticket. Karim goes back, so that the narrow layout is
        // drawn with the same selected row as the wide one.
        cart().selectCustomer(*db().people().getCustomerById(karim));
    }
}

} // namespace
