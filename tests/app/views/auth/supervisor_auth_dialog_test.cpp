#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWindow>

#include <string>

#include "core/hardware/barcode_scanner_service.h"
#include "view_test_support.h"
#include "views/auth/pin_dots.h"
#include "views/auth/supervisor_auth_dialog.h"

namespace {

std::optional<PosUser> gate(QWidget* context, const std::optional<QString>& permission = QStringLiteral("refundOrder"))
{
    return SupervisorAuthDialog::ensurePermission(context, QStringLiteral("REMBOURSEMENT / RETOUR CLIENT"),
        QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."), permission);
}

QString errorText(SupervisorAuthDialog* d)
{
    QLabel* l = child<QLabel>(d, "errorLabel");
    // Without the invisible direction marks that keep the French punctuation in place.
    return l->isVisible() ? l->text().remove(QChar(0x200E)) : QString();
}

} // namespace

TEST(SupervisorAuthDialog, AnOperatorHoldingThePermissionPassesWithoutADialog)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("4815")));
    bool seen = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &seen);
    const std::optional<PosUser> who = gate(&t.window);
    QTest::qWait(10);
    ASSERT_TRUE(who.has_value());
    EXPECT_EQ(who->name, QStringLiteral("Karim"));
    EXPECT_FALSE(seen);
}

TEST(SupervisorAuthDialog, ASupervisorPinTypedOnTheKeyboardAnswersWithThatSupervisor)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));

    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "titleLabel")->text(), QStringLiteral("REMBOURSEMENT / RETOUR CLIENT"));
        QTest::keyClicks(d, QStringLiteral("4815")); // accepted on its last digit
    });
    const std::optional<PosUser> who = gate(&t.window);
    ASSERT_TRUE(who.has_value());
    EXPECT_EQ(who->id, karim);
    EXPECT_EQ(t.auth->currentUser()->name, QStringLiteral("Sara"));
}

TEST(SupervisorAuthDialog, WithoutAnAuthenticationStateTheDialogShowsAndAuthorisesNobody)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    QWidget orphan;
    orphan.show();
    bool seen = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) {
        QTest::keyClicks(d, QStringLiteral("4815"));
        EXPECT_EQ(errorText(d), QStringLiteral("Code PIN Superviseur incorrect"));
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    EXPECT_FALSE(gate(&orphan).has_value());
    EXPECT_TRUE(seen);
}

TEST(SupervisorAuthDialog, AWrongPinIsRejectedAtTheLongestSupervisorLength)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        QTest::keyClicks(d, QStringLiteral("7777"));
        EXPECT_EQ(errorText(d), QStringLiteral("Code PIN incorrect (4 tentative(s) restante(s))."));
        EXPECT_EQ(d->typedLength(), 0);
        // The next digit clears the message; Enter on an empty PIN does nothing.
        QTest::keyClick(d, '3');
        EXPECT_EQ(errorText(d), QString());
        QTest::keyClick(d, Qt::Key_Backspace);
        QTest::keyClick(d, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 1);
    });
    EXPECT_FALSE(gate(&t.window, std::nullopt).has_value());
}

TEST(SupervisorAuthDialog, TypingAndErasingShorterPinsRunsIntoTheLockout)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        for (int round = 0; round < 5; ++round) {
            QTest::keyClicks(d, QStringLiteral("7777"));
            // Waits for the longer PIN: nothing is shown, but the wrong PIN was counted.
            EXPECT_EQ(d->typedLength(), 4);
            EXPECT_EQ(errorText(d), QString());
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(d, Qt::Key_Backspace);
        }
        EXPECT_TRUE(t.auth->isTerminalLockedOut());
        QTest::keyClicks(d, QStringLiteral("4815"));
        EXPECT_EQ(d->typedLength(), 4); // no quiet match while locked out
        QTest::mouseClick(child<QPushButton>(d, "validateButton"), Qt::LeftButton);
        EXPECT_TRUE(errorText(d).startsWith(QStringLiteral("Terminal temporairement verrouillé (")));
    });
    EXPECT_FALSE(gate(&t.window).has_value());
}

// Trying fifth digits one after the other behind the same four is a guess each time: the
// lockout comes as it does for whole PINs.
TEST(SupervisorAuthDialog, TypingAndErasingADigitMoreRunsIntoTheLockout)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("48159"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        QTest::keyClicks(d, QStringLiteral("2580"));
        for (const char digit : { '0', '1', '2', '3', '4' }) {
            QTest::keyClicks(d, QString(QLatin1Char(digit)));
            EXPECT_EQ(d->typedLength(), 5);
            QTest::keyClick(d, Qt::Key_Backspace);
        }
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 5);
        EXPECT_TRUE(t.auth->isTerminalLockedOut());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(gate(&t.window, std::nullopt).has_value());
}

// With a four-digit manager PIN and a six-digit administrator PIN, the start of the
// administrator's PIN matches nobody while it is typed: it is no guess, and the right PIN still
// passes after four earlier mistakes.
TEST(SupervisorAuthDialog, ARightLongerPinPassesAfterEarlierMistakes)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    const qint64 patron = t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        for (int round = 0; round < 4; ++round) {
            QTest::keyClicks(d, QStringLiteral("7777"));
            QTest::keyClick(d, Qt::Key_Return);
        }
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 4);
        QTest::keyClicks(d, QStringLiteral("913782"));
    });
    const std::optional<PosUser> who = gate(&t.window, std::nullopt);
    ASSERT_TRUE(who.has_value());
    EXPECT_EQ(who->id, patron);
    EXPECT_FALSE(t.auth->isTerminalLockedOut());
}

// A quietly verified start completed into a wrong longer PIN was a guess of its own: the
// entry counts twice.
TEST(SupervisorAuthDialog, AWrongLongerPinCountsTheStartTriedOnTheWay)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        QTest::keyClicks(d, QStringLiteral("777777"));
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 2);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(gate(&t.window, std::nullopt).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 2);
}

// A quietly verified start that is abandoned (Escape) was a guess: it counts once.
TEST(SupervisorAuthDialog, AnAbandonedVerifiedPinCountsOnce)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        QTest::keyClicks(d, QStringLiteral("77771"));
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(gate(&t.window, std::nullopt).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 1);
}

// Keys that reach the pad through its window, as the platform delivers them, with the scanner
// watching (a sales screen listens below the dialog). The clock moves first.
struct ScannerKeys {
    explicit ScannerKeys(QWidget* window)
        : window(window->windowHandle())
    {
        scanner.setClock([this] { return clock; });
        scanner.setEnabledReader([] { return true; });
        scanner.addListenerCallback(&sales, [](const QString&) {});
    }
    void key(QChar ch, int afterMs)
    {
        clock += afterMs;
        const int qtKey = ch == u'\r' ? int(Qt::Key_Return) : int(Qt::Key_0) + ch.digitValue();
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
    void type(const QString& keys, int firstGapMs, int gapMs)
    {
        for (qsizetype i = 0; i < keys.size(); ++i)
            key(keys.at(i), i == 0 ? firstGapMs : gapMs);
    }

    QWindow* window;
    qint64 clock = 1000000;
    QObject sales;
    BarcodeScannerService scanner;
};

// A fast second key makes the scanner take back the first one, which had already completed a
// PIN that the quiet match tried: that PIN was a guess all the same, so bursts bring the
// lockout as fast as whole PINs do. A scan on a pad holding too few digits for a PIN tries none.
TEST(SupervisorAuthDialog, EveryPinABurstTakesBackCountsOnce)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        ASSERT_NE(d->windowHandle(), nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_EQ(BarcodeScannerService::focusedTypedPad(), d);
        ScannerKeys keys(d);
        keys.type(QStringLiteral("6111245590012\r"), 500, 5);
        EXPECT_EQ(d->typedLength(), 0);
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);

        keys.type(QStringLiteral("481"), 500, 300);
        ASSERT_EQ(d->typedLength(), 3);
        for (const QChar last : QStringLiteral("01236")) {
            SCOPED_TRACE(QString(last).toStdString());
            keys.type(QString(2, last), 500, 5);
            EXPECT_EQ(d->typedLength(), 3);
        }
        EXPECT_EQ(t.auth->terminalFailedAttempts(), 5);
        EXPECT_TRUE(t.auth->isTerminalLockedOut());
        keys.key(u'5', 500); // the right PIN now: no quiet match while locked out
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->typedLength(), 4);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(gate(&t.window, std::nullopt).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 5);
}

// With supervisor PINs of four, five and six digits, an entry tries two starts on its way: when
// the first of them brings the lockout, the other start and the PIN itself were tried all the
// same, before it, and count too (erased with "C", or completed to six digits).
TEST(SupervisorAuthDialog, GuessesTriedBeforeTheLockoutStillCountWhenItComesInBetween)
{
    const struct {
        const char* ending;
        int failures;
    } cases[] = {{"1C", 6}, {"17", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        ViewFixture t;
        t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
        t.addUser(QStringLiteral("Lina"), QStringLiteral("manager"), QStringLiteral("26037"));
        t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
        whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
            for (int round = 0; round < 4; ++round) {
                QTest::keyClicks(d, QStringLiteral("7777"));
                QTest::keyClick(d, Qt::Key_Return);
            }
            ASSERT_EQ(t.auth->terminalFailedAttempts(), 4);
            QTest::keyClicks(d, QStringLiteral("7777"));
            for (const char key : std::string(c.ending)) {
                if (key == 'C')
                    QTest::mouseClick(child<QPushButton>(d, "key_clear"), Qt::LeftButton);
                else
                    QTest::keyClick(d, key);
            }
            EXPECT_EQ(d->typedLength(), 0);
            EXPECT_EQ(t.auth->terminalFailedAttempts(), c.failures);
            EXPECT_TRUE(t.auth->isTerminalLockedOut());
            // Typed while locked out, nothing is tried, and nothing counts when it is left.
            QTest::keyClicks(d, QStringLiteral("48159"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_FALSE(gate(&t.window, std::nullopt).has_value());
        EXPECT_EQ(t.auth->terminalFailedAttempts(), c.failures);
    }
}

TEST(SupervisorAuthDialog, TheDotsStayBetweenFourAndEightAndANinthDigitIsIgnored)
{
    ViewFixture t;
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("91378264"));
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) {
        auto* dots = child<PinDots>(d, "pinDots");
        EXPECT_EQ(dots->count(), 4);
        QTest::keyClicks(d, QStringLiteral("12"));
        EXPECT_EQ(dots->count(), 4);
        EXPECT_EQ(dots->filled(), 2);
        QTest::mouseClick(child<QPushButton>(d, "key_clear"), Qt::LeftButton);
        QTest::keyClicks(d, QStringLiteral("5555555"));
        EXPECT_EQ(dots->count(), 7);
        QTest::keyClicks(d, QStringLiteral("5"));
        EXPECT_EQ(d->typedLength(), 0); // the eighth digit reached the longest length: checked, refused
    });
    EXPECT_FALSE(gate(&t.window).has_value());
}

TEST(SupervisorAuthDialog, CallingTheManagerChangesTheButtonAndShowsTheBanner)
{
    ViewFixture t;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) {
        auto* call = child<QPushButton>(d, "callManagerButton");
        EXPECT_EQ(call->text(), QStringLiteral("Appeler le Responsable"));
        EXPECT_FALSE(child<QLabel>(d, "managerBanner")->isVisible());
        QTest::mouseClick(call, Qt::LeftButton);
        QTest::mouseClick(call, Qt::LeftButton);
        EXPECT_EQ(call->text(), QStringLiteral("Responsable appelé (Réémettre)"));
        EXPECT_TRUE(child<QLabel>(d, "managerBanner")->isVisible());
        QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(gate(&t.window).has_value());
}
