/*
 * Drives the discount dialog with keypad, preset, mode and apply calls, then checks its entry, its
 * preview, the supervisor question and what reaches the request's callbacks. A fixture builds the
 * request, shows the dialog over the cart window and records what is applied or removed.
 * Supervisor questions are modal, so a test that expects one queues its answer before calling
 * apply(). The last test skips the dialog and calls the callback of a cart line request directly.
 */
#include <stdexcept>

#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "views/widgets/discount_dialog.h"

namespace {

class DiscountDialogTest : public CartViewTest {
protected:
    // Kept in call order across the dialogs of one test, so first() and last() tell successive
    // applies apart.
    QList<std::pair<double, DiscountType>> applied;
    int removed = 0;

    void SetUp() override
    {
        // The base set-up has to come first: window is used right after it, and open() makes it
        // the parent.
        CartViewTest::SetUp();
        window->show();
    }

    // The caller owns the dialog although window is its parent, so the pointer must go before
    // window does; Qt then detaches the child and nothing is deleted twice. The callbacks write
    // into the fixture, which outlives the test body.
    std::unique_ptr<DiscountDialog> open(double base, double current = 0, std::optional<DiscountType> type = std::nullopt, bool global = true)
    {
        DiscountDialogRequest r;
        r.title = QStringLiteral("Remise sur l'article");
        r.subtitle = QStringLiteral("Chemise lin");
        r.isGlobal = global;
        r.currentValue = current;
        r.currentType = type;
        r.baseAmount = base;
        r.onApply = [this](double v, DiscountType t) { applied.append({ v, t }); };
        r.onRemove = [this] { ++removed; };
        auto d = std::make_unique<DiscountDialog>(r, window.get());
        // Qualified because DiscountDialog has its own show(), taking a parent and a request,
        // which hides the inherited one. This call returns at once, leaving the test free to press
        // keys.
        d->QDialog::show();
        return d;
    }

    // Sends one character at a time, so the entry's rules act on each key as it arrives.
    static void type(DiscountDialog* d, const QString& keys)
    {
        for (const QChar k : keys)
            d->pressDigit(QString(k));
    }

    // The title of the supervisor question that `action` raises, answered with Escape.
    static QString questionOf(const std::function<void()>& action)
    {
        QString title = QStringLiteral("<none>");
        // Queued before action() runs, since a modal question holds that call until it is
        // answered.
        whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* s) {
            title = labelText(s, QStringLiteral("titleLabel"));
            QTest::keyClick(s, Qt::Key_Escape);
        });
        action();
        // A question that never came leaves its watcher queued: let it pass while `title` lives.
        QApplication::processEvents();
        return title;
    }
};

TEST_F(DiscountDialogTest, TheEntryStartsFromTheDiscountInForce)
{
    struct Case {
        double value;
        DiscountType type;
        const char* entry;
    };
    // Percentages drop needless decimals (10 gives "10"), while amounts show two (7.5 gives
    // "7.50").
    for (const Case& c : { Case { 12.5, DiscountType::percentage, "12.5" }, Case { 10, DiscountType::percentage, "10" },
                           Case { 7.5, DiscountType::amount, "7.50" } }) {
        auto d = open(100, c.value, c.type);
        EXPECT_EQ(d->entry().toStdString(), c.entry);
        EXPECT_EQ(d->mode(), c.type);
    }
    auto none = open(100);
    EXPECT_TRUE(none->entry().isEmpty());
    EXPECT_FALSE(named<QPushButton>(none.get(), QStringLiteral("discountRemove"))->isVisible());
    // With no discount in force, the remove button appears once something is typed.
    type(none.get(), QStringLiteral("3"));
    EXPECT_TRUE(named<QPushButton>(none.get(), QStringLiteral("discountRemove"))->isVisible());
}

TEST_F(DiscountDialogTest, TheKeypadKeepsEightCharactersAndOnePoint)
{
    auto d = open(100);
    // A lone leading zero is replaced by the next digit, not kept in front of it.
    type(d.get(), QStringLiteral("05"));
    EXPECT_EQ(d->entry().toStdString(), "5");
    type(d.get(), QStringLiteral(".."));
    EXPECT_EQ(d->entry().toStdString(), "5.");
    d->pressClear();
    // The ninth digit is dropped and the first eight stay.
    type(d.get(), QStringLiteral("123456789"));
    EXPECT_EQ(d->entry().toStdString(), "12345678");
    // A preset replaces the whole entry instead of adding to it.
    d->selectPreset(15);
    EXPECT_EQ(d->entry().toStdString(), "15");
    EXPECT_TRUE(named<QPushButton>(d.get(), QStringLiteral("discountPresetPercent_15"))->property("highlighted").toBool());
    // Changing mode empties the entry, so a typed 15 percent cannot become an amount of 15.
    d->switchMode(DiscountType::amount);
    EXPECT_TRUE(d->entry().isEmpty());
    EXPECT_FALSE(named<QPushButton>(d.get(), QStringLiteral("discountPresetAmount_20"))->property("highlighted").toBool());
}

// Under Arabic the dialog mirrors but its keypad still reads 7 8 9 from the left.
TEST_F(DiscountDialogTest, TheKeypadReadsFromTheLeftUnderArabic)
{
    // Set before the dialog is built, so that it is laid out from right to left.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto d = open(100);
    // Lets pending layout work finish before positions are read.
    QApplication::processEvents();
    ASSERT_EQ(d->layoutDirection(), Qt::RightToLeft);
    const auto left = [&d](const char* name) {
        // Mapped to the dialog's coordinates, so keys compare correctly even if their direct
        // parents differ.
        return named<QPushButton>(d.get(), QString::fromLatin1(name))->mapTo(d.get(), QPoint()).x();
    };
    EXPECT_LT(left("discountKey_7"), left("discountKey_8"));
    EXPECT_LT(left("discountKey_8"), left("discountKey_9"));
    EXPECT_LT(left("discountKey_."), left("discountKeyBackspace"));
    picture(d.get(), QStringLiteral("discount_dialog_arabic_keypad"));
}

TEST_F(DiscountDialogTest, OneQuestionDependingOnTheThreshold)
{
    login(QStringLiteral("cashier")); // holds applyDiscount, not exceedDiscountThreshold
    addManager();
    auto d = open(200);
    type(d.get(), QStringLiteral("10"));
    EXPECT_EQ(questionOf([&] { d->apply(); }).toStdString(), "<none>");
    ASSERT_EQ(applied.size(), 1);
    EXPECT_DOUBLE_EQ(applied.first().first, 10);

    d = open(200);
    // The preview follows the typed figure: 120% of 200 is 240, with the rest stopped at 0. The
    // question and the callback get the rate held to 100.
    type(d.get(), QStringLiteral("120"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("discountPreview")),
              QStringLiteral("Économie : -%1 · Reste : %2").arg(AppTheme::formatCurrency(240), AppTheme::formatCurrency(0)));
    EXPECT_EQ(questionOf([&] { d->apply(); }).toStdString(), "REMISE EXCEPTIONNELLE (100%)");
    EXPECT_EQ(applied.size(), 1); // refused: nothing applied, the dialog stays with its entry
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->entry().toStdString(), "120");
    // The typed keys are enough to accept the question; no confirming key follows.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* s) { QTest::keyClicks(s, QStringLiteral("4815")); });
    d->apply();
    ASSERT_EQ(applied.size(), 2);
    EXPECT_DOUBLE_EQ(applied.last().first, 100);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(DiscountDialogTest, AnAmountIsHeldToItsBase)
{
    // No answer is queued in this test, so apply() must go through without a supervisor question.
    login(QStringLiteral("admin"));
    auto d = open(50);
    d->switchMode(DiscountType::amount);
    // 60 is held to the base of 50, hence 100% off, nothing left to pay and 50 applied.
    type(d.get(), QStringLiteral("60"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("discountPreview")), QStringLiteral("Soit -100.0% · Reste : %1").arg(AppTheme::formatCurrency(0)));
    d->apply();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_DOUBLE_EQ(applied.first().first, 50);
    EXPECT_EQ(applied.first().second, DiscountType::amount);

    // An empty ticket: no preview, and the typed number itself meets the threshold.
    d = open(0);
    d->switchMode(DiscountType::amount);
    type(d.get(), QStringLiteral("5"));
    EXPECT_FALSE(named<QLabel>(d.get(), QStringLiteral("discountPreview"))->isVisible());
    d->apply();
    // The 5 is held to a base of 0. The earlier apply recorded 50, so a 0 here shows that a second
    // call arrived.
    EXPECT_DOUBLE_EQ(applied.last().first, 0);
}

TEST_F(DiscountDialogTest, ApplyingNothingRemovesTheDiscount)
{
    login(QStringLiteral("admin"));
    auto d = open(100);
    // An empty entry takes the removal callback instead of applying a zero discount.
    d->apply();
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(DiscountDialogTest, AFailingApplyIsReportedAndNeverRetriedAsAnotherKind)
{
    login(QStringLiteral("admin"));
    int calls = 0;
    DiscountDialogRequest r;
    r.isGlobal = true;
    r.baseAmount = 500;
    // Throws on every call, so a second attempt in another mode would show up in the count.
    r.onApply = [&](double, DiscountType) {
        ++calls;
        throw std::runtime_error("Ticket verrouillé par une autre caisse");
    };
    DiscountDialog d(r, window.get());
    d.QDialog::show();
    d.switchMode(DiscountType::amount);
    type(&d, QStringLiteral("50"));
    d.apply();
    EXPECT_EQ(calls, 1);
    // The exception stays inside apply(): the dialog remains open and shows its message as a
    // notice.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(CartViews::currentNoticeText(&d).toStdString(), "Erreur: Ticket verrouillé par une autre caisse");
}

TEST_F(DiscountDialogTest, ALineDialogWhileLineDiscountsAreOffNeverOpens)
{
    save([](SettingsUpdate& u) { u.singleItemDiscountAllowed = false; });
    bool seen = false;
    whenModal<DiscountDialog>([](DiscountDialog*) {}, &seen);
    DiscountDialogRequest r;
    r.isGlobal = false;
    DiscountDialog::show(window.get(), r);
    // Gives the queued watcher its turn while `seen` still exists, as it holds a pointer to it.
    QApplication::processEvents();
    EXPECT_FALSE(seen);
    EXPECT_EQ(notice().toStdString(), "Remise par ligne désactivée dans les paramètres");
}

} // namespace

namespace {

// An amount typed for a line comes off the whole line; when the line's quantity changed while
// the dialog was open (another station, a tablet), the amount shared over the old units would
// take more or less than typed, so nothing is applied and the cashier is told.
TEST_F(DiscountDialogTest, ALineAmountIsNotSharedOverUnitsThatChangedMeanwhile)
{
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Chemise lin"), 10, 50), 3));
    // The request is tied to the line as it stands now: 3 units at 10 make a base of 30.
    const DiscountDialogRequest request = DiscountDialog::lineRequest(cart(), 0);
    EXPECT_DOUBLE_EQ(request.baseAmount, 30);
    ASSERT_TRUE(cart().setItemQuantity(0, 4));
    // Shared over 3 units, 6 is 2 each, which would take 8 off 4 units. The callback throws before
    // touching the line, so its total stays at 40.
    EXPECT_THROW(request.onApply(6, DiscountType::amount), std::runtime_error);
    EXPECT_DOUBLE_EQ(cart().items().at(0).discountAmount, 0);
    EXPECT_NEAR(cart().items().at(0).totalTtc(), 40, 1e-9);

    // A fresh request sees the 4 units: 6 is now 1.5 each, and 40 becomes 34.
    const DiscountDialogRequest again = DiscountDialog::lineRequest(cart(), 0);
    again.onApply(6, DiscountType::amount);
    EXPECT_NEAR(cart().items().at(0).totalTtc(), 34, 1e-9);
}

} // namespace
