/*
 * Exercises the lock screen in its two forms: embedded in the window, where it stays up after a
 * login, and as a dialog opened by show(), which closes on success. Digits arrive from the
 * on-screen pad or the keyboard, and are submitted by themselves once the entry is as long as the
 * longest PIN among the users. The tests follow an entry from there to the error text, the audit
 * log, the cart's cashier name and the callbacks. They also cover lockout, PIN recovery,
 * right-to-left layout and typing by touch.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <array>

#include "test_support.h"
#include "view_test_support.h"
#include "views/auth/admin_pin_recovery_dialog.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/auth/pin_dots.h"
#include "views/widgets/modal_keyboard_host.h"
#include "views/widgets/virtual_keyboard.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "providers/keyboard_provider.h"
#include "core/platform/preference_store.h"
#include "core/database/audit_store.h"
#include "core/services/kavri_locale_controller.h"

namespace {

struct LockView : ViewFixture {

    // An embedded lock screen as the body of the main window.
    std::unique_ptr<LockScreenDialog> embedded(LockScreenDialog::OnUnlocked onUnlocked = {})
    {
        // The window is the parent, yet the caller owns the screen through the unique_ptr. A test
        // declares it after the fixture, so it is destroyed first and the window never deletes it
        // a second time.
        auto lock = std::make_unique<LockScreenDialog>(nullptr, std::nullopt, true, std::move(onUnlocked), &window);
        lock->resize(window.size());
        lock->show();
        QTest::qWait(1);
        return lock;
    }
    // Searches the window's children, so it finds an embedded lock screen as well as one opened by
    // show().
    LockScreenDialog* openDialog() { return window.findChild<LockScreenDialog*>(); }
    int lockoutEntries() { return int(db->audit().getAuditLogs(QStringLiteral("pin_lockout")).size()); }
};

// An empty string stands for "no error", which lets the tests compare texts directly.
QString errorText(LockScreenDialog* lock)
{
    return lock->pinError().value_or(QString());
}

} // namespace

TEST(LockScreenDialog, InAShopOfFourDigitPinsAWrongPinSubmitsOnItsFourthDigit)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
    auto lock = t.embedded();
    EXPECT_EQ(child<QLabel>(lock.get(), "titleLabel")->text(), QStringLiteral("CONNEXION KAVRI POS"));

    // Three digits from the on-screen pad, then the fourth from the numeric keypad: both feed the
    // same entry.
    for (const char* key : { "key_7", "key_7", "key_3" })
        QTest::mouseClick(child<QPushButton>(lock.get(), key), Qt::LeftButton);
    EXPECT_EQ(child<PinDots>(lock.get(), "pinDots")->filled(), 3);
    QTest::keyClick(lock.get(), Qt::Key_1, Qt::KeypadModifier);
    // The fourth digit submitted by itself, since no user here has a longer PIN. One of five
    // attempts is used up, which leaves 4.
    EXPECT_EQ(errorText(lock.get()), QStringLiteral("Code PIN incorrect (4 tentative(s) restante(s))."));
    EXPECT_EQ(lock->enteredLength(), 0);
    EXPECT_EQ(child<PinDots>(lock.get(), "pinDots")->filled(), 0);
    // The refused entry has been cleared, and with no digits there is nothing to validate.
    EXPECT_FALSE(child<QPushButton>(lock.get(), "validateButton")->isEnabled());

    const QString picture = QDir(TestSupport::outputDir()).filePath(QStringLiteral("lock_screen_wrong_pin.png"));
    // The picture is written for people to look at; the check is merely that it could be saved.
    EXPECT_TRUE(t.window.grab().save(picture)) << picture.toStdString();
}

TEST(LockScreenDialog, ShorterPinsWaitForValidationWhileTheLongestLengthSubmitsAtOnce)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    // This six-digit PIN raises the length that submits by itself to 6, so a four-digit one needs
    // the validate button.
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    QStringList unlocked;
    auto lock = t.embedded([&](const QString& name) { unlocked << name; });

    QTest::keyClicks(lock.get(), QStringLiteral("2580"));
    EXPECT_EQ(lock->enteredLength(), 4);
    EXPECT_TRUE(unlocked.isEmpty());
    QTest::mouseClick(child<QPushButton>(lock.get(), "validateButton"), Qt::LeftButton);
    EXPECT_EQ(unlocked, QStringList{ QStringLiteral("Sara") });
    EXPECT_EQ(t.cart.name, QStringLiteral("Sara"));
    EXPECT_TRUE(lock->isVisible()); // the embedded form closes nothing

    // A wrong PIN of the longest length is checked at once and counted: no free retries.
    t.auth->lock();
    // Six digits reach the longest length, so the entry is checked without the button.
    QTest::keyClicks(lock.get(), QStringLiteral("111111"));
    EXPECT_EQ(errorText(lock.get()), QStringLiteral("Code PIN incorrect (4 tentative(s) restante(s))."));
    // Typed straight after the refusal: the failed entry was cleared, so these six digits start a
    // new one.
    QTest::keyClicks(lock.get(), QStringLiteral("913782"));
    EXPECT_EQ(unlocked.last(), QStringLiteral("Patron"));
    EXPECT_EQ(t.cart.name, QStringLiteral("Patron"));
    // A successful login resets the terminal's failure count, which stood at 1.
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
}

TEST(LockScreenDialog, ExtraDigitsAndEmptyBackspaceAreIgnoredAndEscapeClears)
{
    LockView t;
    auto lock = t.embedded();
    QTest::keyClick(lock.get(), Qt::Key_Backspace);
    EXPECT_EQ(lock->enteredLength(), 0);
    QTest::keyClicks(lock.get(), QStringLiteral("1234567890123"));
    // No user was added, so there is no PIN length that submits early. The entry stops at 12
    // digits, the thirteenth is dropped, and the row of dots grows to match.
    EXPECT_EQ(lock->enteredLength(), 12);
    EXPECT_EQ(child<PinDots>(lock.get(), "pinDots")->count(), 12);
    QTest::keyClick(lock.get(), Qt::Key_Backspace);
    EXPECT_EQ(lock->enteredLength(), 11);
    QTest::keyClick(lock.get(), Qt::Key_Escape);
    EXPECT_EQ(lock->enteredLength(), 0);
    EXPECT_TRUE(lock->isVisible());
}

TEST(LockScreenDialog, AHeldKeyTypesOneDigit)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    auto lock = t.embedded();
    for (int i = 0; i < 12; ++i) {
        // The last argument marks an auto-repeat: the first press is genuine and the next eleven
        // are what a held key sends.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), i > 0);
        QCoreApplication::sendEvent(lock.get(), &press);
    }
    EXPECT_EQ(lock->enteredLength(), 1);
    // If repeats counted, twelve digits would have been submitted as three wrong four-digit PINs.
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
    // A held Return is a repeat too and must not submit the single digit entered so far.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(lock.get(), &held);
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
}

TEST(LockScreenDialog, ShowRefusesASecondLockScreen)
{
    LockView t;
    {
        auto lock = t.embedded();
        // An embedded lock screen counts as open, so show() refuses to put a dialog on top of it.
        EXPECT_TRUE(LockScreenDialog::isOpen());
        EXPECT_FALSE(LockScreenDialog::show(&t.window, QStringLiteral("Sara")));
        EXPECT_EQ(t.openDialog(), lock.get());
    }
    // Destroying the lock screen is enough to release the "open" state, and the next show()
    // succeeds.
    EXPECT_FALSE(LockScreenDialog::isOpen());
    EXPECT_TRUE(LockScreenDialog::show(&t.window, QStringLiteral("Sara")));
    EXPECT_FALSE(LockScreenDialog::show(&t.window, std::nullopt));
    EXPECT_EQ(t.window.findChildren<LockScreenDialog*>().size(), 1);
}

TEST(LockScreenDialog, TheWrongPinThatStartsALockoutIsJournaledOnce)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));
    t.auth->lock();
    ASSERT_TRUE(LockScreenDialog::show(&t.window, QStringLiteral(" Sara ")));
    LockScreenDialog* lock = t.openDialog();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(child<QLabel>(lock, "titleLabel")->text(), QStringLiteral("POSTE VERROUILLÉ"));

    // Each round types a whole four-digit PIN, which submits by itself; the fifth failure starts
    // the lockout.
    for (int i = 0; i < 5; ++i)
        QTest::keyClicks(lock, QStringLiteral("9731"));
    EXPECT_TRUE(errorText(lock).startsWith(QStringLiteral("Trop de tentatives échouées. Réessayez dans ")));
    // During the lockout even the right PIN is refused, with a message of its own.
    QTest::keyClicks(lock, QStringLiteral("2580"));
    EXPECT_TRUE(errorText(lock).startsWith(QStringLiteral("Terminal temporairement verrouillé (")));
    EXPECT_TRUE(lock->isVisible());

    const QList<AuditLogEntry> entries = t.db->audit().getAuditLogs(QStringLiteral("pin_lockout"));
    // One entry for the whole episode: neither the four failures before the lockout nor the
    // attempt made during it adds another.
    ASSERT_EQ(entries.size(), 1);
    // The entry names the user who was logged in when the station was locked.
    EXPECT_EQ(entries.first().user_name, QStringLiteral("Sara"));
    EXPECT_EQ(entries.first().entity_type.value_or(QString()), QStringLiteral("terminal_auth"));
    EXPECT_TRUE(entries.first().details.startsWith(QStringLiteral("Blocage temporaire du poste après tentatives PIN répétées (")));
    // The digits that were typed must not end up in the audit log.
    EXPECT_FALSE(entries.first().details.contains(QStringLiteral("9731")));
}

TEST(LockScreenDialog, ASuccessfulUnlockClosesTheDialogAndNamesTheCashier)
{
    LockView t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    QString unlockedName;
    // Empty until the callback runs, so "not called" can be told from "closed with false".
    std::optional<bool> closed;
    ASSERT_TRUE(LockScreenDialog::show(&t.window, QStringLiteral("Sara"),
        [&](const QString& name) { unlockedName = name; }, [&](bool ok) { closed = ok; }));
    LockScreenDialog* lock = t.openDialog();
    ASSERT_NE(lock, nullptr);
    // Not dismissible: Escape, close and reject leave it up.
    QTest::keyClick(lock, Qt::Key_Escape);
    lock->close();
    lock->reject();
    EXPECT_TRUE(lock->isVisible());
    // The clear key reads "C" with "Effacer" as a small caption, both within the key.
    auto* clearKey = lock->findChild<QPushButton*>(QStringLiteral("key_clear"));
    ASSERT_NE(clearKey, nullptr);
    auto* figure = clearKey->findChild<QLabel*>(QStringLiteral("key_clear_figure"));
    auto* caption = clearKey->findChild<QLabel*>(QStringLiteral("key_clear_caption"));
    ASSERT_TRUE(figure && caption);
    EXPECT_EQ(figure->text(), QStringLiteral("C"));
    EXPECT_EQ(caption->text(), QStringLiteral("Effacer"));
    // Sizes and positions are final only once the layouts have settled.
    TestSupport::settleLayouts();
    EXPECT_LT(caption->fontInfo().pixelSize(), figure->fontInfo().pixelSize());
    EXPECT_TRUE(clearKey->rect().contains(caption->geometry()));
    // The text is no wider than its label, so the caption is not cut off.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
    const QString picture = QDir(TestSupport::outputDir()).filePath(QStringLiteral("lock_screen_dialog.png"));
    EXPECT_TRUE(lock->grab().save(picture));

    // The screen was opened in another cashier's name, but any user's PIN unlocks it; the callback
    // and the cart then get the name of whoever logged in.
    QTest::keyClicks(lock, QStringLiteral("4815"));
    EXPECT_EQ(closed, std::optional<bool>(true));
    EXPECT_EQ(unlockedName, QStringLiteral("Karim"));
    EXPECT_EQ(t.cart.name, QStringLiteral("Karim"));
    EXPECT_FALSE(LockScreenDialog::isOpen());
    QLabel* notice = t.window.findChild<QLabel*>(QStringLiteral("floatingNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->property("noticeText").toString(), QStringLiteral("Connecté : Karim (Responsable Magasin)"));
    // It floats over the till's grid: a tap there goes to the grid.
    EXPECT_TRUE(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(LockScreenDialog, ALoginAlwaysNamesTheCashierEvenWhenTheScreenEndsAtThatMoment)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    bool unlockedCalled = false;
    auto lock = t.embedded([&](const QString&) { unlockedCalled = true; });
    // The page replaces its body as soon as someone is logged in.
    QObject::connect(t.auth.get(), &AuthProvider::changed, lock.get(), [&] {
        // Runs inside the login itself, when changed is emitted, so the lock screen is already
        // hidden by the time its own code continues.
        if (!t.auth->isLocked())
            lock->hide();
    });
    QTest::keyClicks(lock.get(), QStringLiteral("2580"));
    EXPECT_FALSE(t.auth->isLocked());
    // The cart gets its cashier although the screen has gone, while the unlock callback is
    // skipped.
    EXPECT_EQ(t.cart.name, QStringLiteral("Sara"));
    EXPECT_FALSE(unlockedCalled);
}

TEST(LockScreenDialog, ClosingTheRecoveryDialogWithoutAResetKeepsTheEntry)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    auto lock = t.embedded();
    const auto cancelRecovery = [&] {
        bool seen = false;
        // Has to be prepared before the click: the click returns only after the recovery dialog
        // has closed, so nothing placed after it could press Cancel.
        whenModal<AdminPinRecoveryDialog>([](AdminPinRecoveryDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
        }, &seen);
        QTest::mouseClick(child<QPushButton>(lock.get(), "recoveryLink"), Qt::LeftButton);
        EXPECT_TRUE(seen);
    };
    QTest::keyClicks(lock.get(), QStringLiteral("111111"));
    const QString error = errorText(lock.get());
    ASSERT_FALSE(error.isEmpty());
    cancelRecovery();
    // The error of the refused PIN is still shown after the recovery dialog was cancelled.
    EXPECT_EQ(errorText(lock.get()), error);
    QTest::keyClicks(lock.get(), QStringLiteral("25"));
    cancelRecovery();
    // The two digits typed before opening the recovery are still there, ready to be continued.
    EXPECT_EQ(lock->enteredLength(), 2);
}

// In Arabic (right to left) the PIN pad keeps the phone-pad order and the French texts keep
// their punctuation after their words.
TEST(LockScreenDialog, ArabicLayoutKeepsThePhonePadOrderAndThePunctuationWithItsWords)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    // The whole application in Arabic, as the language switch leaves it (fonts included).
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    struct French {
        // Restores French from a destructor, so it also happens when an ASSERT leaves the test
        // early. The locale is shared by the whole application and would otherwise carry over into
        // later tests.
        ~French() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    } french;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    auto lock = t.embedded();
    ASSERT_TRUE(lock->isRightToLeft());
    // Measured in the lock screen's coordinates, so keys sitting in different nested widgets can
    // be compared.
    const auto x = [&](const char* key) { return child<QPushButton>(lock.get(), key)->mapTo(lock.get(), QPoint(0, 0)).x(); };
    for (const auto& row : { std::array { "key_1", "key_2", "key_3" }, std::array { "key_4", "key_5", "key_6" },
             std::array { "key_7", "key_8", "key_9" }, std::array { "key_clear", "key_0", "key_backspace" } }) {
        EXPECT_LT(x(row[0]), x(row[1])) << row[0];
        EXPECT_LT(x(row[1]), x(row[2])) << row[1];
    }
    // Laid out as the painter lays a right-to-left paragraph, the closing mark stays after the
    // last word.
    const auto endsAfterItsWords = [&](const char* name, QChar mark, QChar lastLetter) {
        QPushButton* button = child<QPushButton>(lock.get(), name);
        const QString text = button->text();
        // U+200E is the invisible left-to-right mark. It is removed here to compare the visible
        // words, while the layout below keeps it, as it affects where the punctuation lands.
        // Comparing with a QByteArray compares the characters of the name, not the pointers.
        EXPECT_EQ(QString(text).remove(QChar(0x200E)), name == QByteArray("recoveryLink") ? QStringLiteral("PIN Admin oublié ?")
                                                                                           : QStringLiteral("VALIDER ✓"));
        QTextLayout layout(text, button->font());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const int markAt = int(text.lastIndexOf(mark));
        const int letterAt = int(text.lastIndexOf(lastLetter));
        // A larger x lies further right. In a right-to-left paragraph, a closing mark without
        // direction of its own would move to the left of the French words.
        EXPECT_GT(line.cursorToX(markAt), line.cursorToX(letterAt)) << name;
    };
    endsAfterItsWords("recoveryLink", u'?', u'é');
    endsAfterItsWords("validateButton", QChar(0x2713), u'R');

    const QString picture = QDir(TestSupport::outputDir()).filePath(QStringLiteral("lock_screen_arabic_rtl.png"));
    EXPECT_TRUE(lock->grab().save(picture)) << picture.toStdString();
    // Four digits submit by themselves and are refused, so the second picture shows the error text
    // in this layout.
    QTest::keyClicks(lock.get(), QStringLiteral("1111"));
    ASSERT_FALSE(errorText(lock.get()).isEmpty());
    const QString refused = QDir(TestSupport::outputDir()).filePath(QStringLiteral("lock_screen_arabic_wrong_pin.png"));
    EXPECT_TRUE(lock->grab().save(refused)) << refused.toStdString();
}

// On a till without a keyboard the owner types the recovery code and the new PIN by touch: the
// docked keyboard lies under the lock, so the recovery dialog is given one inside it. Taps go through the
// window, where a blocked window would drop them.
TEST(LockScreenDialog, TheRecoveryCodeAndTheNewPinAreTypedOnAKeyboardInsideTheRecovery)
{
    LockView t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(&t.window, &keyboard);
    auto* column = new QVBoxLayout(&t.window);
    column->addStretch(1);
    auto* docked = new VirtualKeyboard(keyboard, true, &t.window);
    column->addWidget(docked);
    ModalKeyboardHost host(keyboard, &t.window);
    ASSERT_TRUE(LockScreenDialog::show(&t.window, QStringLiteral("Sara")));
    LockScreenDialog* lock = t.openDialog();
    ASSERT_NE(lock, nullptr);
    // The taps below travel through the window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lock));

    const auto tap = TestSupport::tapThroughWindow;
    // The key, once the dialog has grown to hold the keys (it moves meanwhile).
    const auto keyOf = [](QWidget* dialog, const QString& text) -> VirtualKeyboardKey* {
        VirtualKeyboardKey* found = nullptr;
        // No height matches -1, so the first poll never counts as settled; two polls in a row must
        // see the same height.
        int height = -1;
        // A key that never settles leaves `found` null, which the caller checks.
        (void)QTest::qWaitFor([&] {
            const bool settled = dialog->height() == height;
            height = dialog->height();
            // Looked up afresh on each poll, so a key that has disappeared in the meantime is not
            // returned.
            found = nullptr;
            for (VirtualKeyboardKey* key : dialog->findChildren<VirtualKeyboardKey*>())
                if (key->isVisible() && key->insertText().compare(text, Qt::CaseInsensitive) == 0)
                    found = key;
            return settled && found;
        }, 3000);
        return found;
    };
    bool seen = false;
    QString code, pin;
    whenModal<AdminPinRecoveryDialog>([&](AdminPinRecoveryDialog* d) {
        // Leaving here keeps code and pin empty, and the comparisons at the end of the test then
        // fail.
        if (!QTest::qWaitForWindowExposed(d))
            return;
        // The tap gives the field the focus, which decides where the keyboard's next key goes.
        tap(child<QLineEdit>(d, "codeField"));
        VirtualKeyboardKey* k = keyOf(d, QStringLiteral("k"));
        EXPECT_NE(k, nullptr);
        // EXPECT_NE does not stop the function, so a missing key must not be tapped.
        if (k)
            tap(k);
        // Read while the dialog still exists; it is compared after the dialog has closed.
        code = child<QLineEdit>(d, "codeField")->text();
        tap(child<QLineEdit>(d, "newPinField"));
        VirtualKeyboardKey* seven = keyOf(d, QStringLiteral("7"));
        EXPECT_NE(seven, nullptr);
        if (seven)
            tap(seven);
        pin = child<QLineEdit>(d, "newPinField")->text();
        // Shown, then masked again: the keyboard's preview follows.
        tap(child<QPushButton>(d, "maskButton"));
        EXPECT_FALSE(keyboard.isObscure());
        tap(child<QPushButton>(d, "maskButton"));
        EXPECT_TRUE(keyboard.isObscure());
        const QString picture = QDir(TestSupport::outputDir()).filePath(QStringLiteral("admin_pin_recovery_keyboard.png"));
        EXPECT_TRUE(d->grab().save(picture)) << picture.toStdString();
    }, &seen);
    QTest::mouseClick(child<QPushButton>(lock, "recoveryLink"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The key was looked up as "k", but the code field holds a capital, the form recovery codes
    // are written in.
    EXPECT_EQ(code, QStringLiteral("K"));
    EXPECT_EQ(pin, QStringLiteral("7"));
    keyboard.hide();
    lock->reject();
    // The keyboard widget refers to the local provider, which is destroyed before the fixture's
    // window. Left to the window, it would outlive that provider.
    delete docked;
}
