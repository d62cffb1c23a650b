/*
 * Drives the on-screen keyboard with real mouse clicks and checks what reaches the text fields.
 * The fixture builds a window with a plain field, a PIN field and a docked keyboard, all tied to
 * one provider that holds the attached field, the layout and the visibility. Tests find keys by
 * what they insert or by their label, tap them, let pending events run, then compare the field,
 * the preview and the provider's state. Later tests add dialogs, with their own keyboard or with a
 * hosted one, and check which keyboard shows and how the dialog's size follows. The provider must
 * outlive the keyboards that refer to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"
#include "test_support.h"
#include "views/widgets/modal_keyboard_host.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/virtual_keyboard.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "views/widgets/virtual_keyboard_preview.h"

namespace {

// Deferred deletions are sent explicitly because processEvents alone may leave them waiting. The
// last pass handles whatever those deletions posted in turn. Widgets released with deleteLater are
// gone afterwards, so a pointer to one must not be kept across this call.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Hidden keys, and keys on a hidden panel, are left out, so the lookups built on this find only
// what a user could touch.
QList<VirtualKeyboardKey*> visibleKeys(const QWidget* keyboard)
{
    QList<VirtualKeyboardKey*> keys;
    for (VirtualKeyboardKey* key : keyboard->findChildren<VirtualKeyboardKey*>())
        if (key->isVisible())
            keys << key;
    return keys;
}

// A key found by what it inserts.
VirtualKeyboardKey* keyInserting(const QWidget* keyboard, const QString& text)
{
    for (VirtualKeyboardKey* key : visibleKeys(keyboard))
        if (key->insertText() == text)
            return key;
    // Null means that no visible key inserts this text; some tests rely on that to prove a key is
    // absent.
    return nullptr;
}

// A control found by its label or, for icon-only controls, its accessible name.
VirtualKeyboardKey* control(const QWidget* keyboard, const QString& label)
{
    // Requiring an empty insert text keeps character keys out, even when their label is the one
    // asked for. The accessible name stays usable when the label changes or disappears.
    for (VirtualKeyboardKey* key : visibleKeys(keyboard))
        if (key->insertText().isEmpty() && (key->text() == label || key->accessibleName() == label))
            return key;
    return nullptr;
}

void tap(QWidget* key)
{
    // A failed assertion here leaves only this helper and marks the test as failed; the test body
    // itself goes on.
    ASSERT_NE(key, nullptr);
    QTest::mouseClick(key, Qt::LeftButton);
    settle();
}

void tapText(const QWidget* keyboard, const QString& text)
{
    VirtualKeyboardKey* key = keyInserting(keyboard, text);
    ASSERT_NE(key, nullptr) << text.toStdString();
    tap(key);
}

void saveShot(QWidget* widget, const QString& name)
{
    const QString folder = TestSupport::outputDir();
    // The folder is created first, because saving an image does not create missing directories.
    QDir().mkpath(folder);
    EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

class VirtualKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A layout saved by an earlier test would otherwise carry over; with none stored, the
        // tests start on AZERTY.
        PreferenceStore::instance().remove(QStringLiteral("pos_virtual_keyboard_layout"));
        provider = std::make_unique<VirtualKeyboardProvider>(PreferenceStore::instance());
        // The master switch is passed as a function, so a test can flip soundsMaster later and the
        // provider sees the new value.
        provider->setSoundsMasterSource([this] { return soundsMaster; });
        // The click player is shared by the whole class and not tied to one keyboard. Counting
        // replaces the sound itself.
        VirtualKeyboard::setClickPlayer([this] { ++clicks; });

        window = std::make_unique<QWidget>();
        window->resize(1024, 768);
        auto* column = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        field->setPlaceholderText(QStringLiteral("Nom du client"));
        pin = new QLineEdit(window.get());
        pin->setPlaceholderText(QStringLiteral("Code PIN"));
        pin->setEchoMode(QLineEdit::Password);
        // Limits the PIN to whole numbers from 0 to 99999999, which is why a decimal point typed
        // on the pad is refused.
        pin->setValidator(new QIntValidator(0, 99999999, pin));
        column->addWidget(field);
        column->addWidget(pin);
        column->addStretch(1);
        // True is passed for the keyboard docked in the window; the dialogs' own keyboards are
        // built with false.
        keyboard = new VirtualKeyboard(*provider, true, window.get());
        column->addWidget(keyboard);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    void TearDown() override
    {
        // The player captures this fixture and would outlive it, so it is cleared first. The
        // window then goes before the provider, because its keyboard holds a reference to that
        // provider.
        VirtualKeyboard::setClickPlayer({});
        window.reset();
        provider.reset();
    }

    void focus(QWidget* widget)
    {
        // The mouse reason imitates a touch on the field. Settling afterwards lets the keyboard
        // react to the focus change before the test looks at it.
        widget->setFocus(Qt::MouseFocusReason);
        settle();
    }

    VirtualKeyboardPreview* preview() const { return keyboard->findChild<VirtualKeyboardPreview*>(); }

    // A dialog with an amount field and its own keyboard, as the app's dialogs carry one.
    std::pair<QLineEdit*, VirtualKeyboard*> fieldAndKeyboardIn(QDialog& dialog)
    {
        // The dialog owns the column, the field and the keyboard, so the returned pointers are
        // valid only as long as the dialog lives.
        auto* column = new QVBoxLayout(&dialog);
        auto* amount = new QLineEdit(&dialog);
        column->addWidget(amount);
        auto* local = new VirtualKeyboard(*provider, false, &dialog);
        column->addWidget(local);
        dialog.resize(900, 720);
        return {amount, local};
    }

    bool soundsMaster = true;
    int clicks = 0;
    std::unique_ptr<VirtualKeyboardProvider> provider;
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QLineEdit* pin = nullptr;
    VirtualKeyboard* keyboard = nullptr;
};

} // namespace

TEST_F(VirtualKeyboardTest, TypesLettersAccentsSymbolsAndNumbersIntoTheFocusedField)
{
    // The window gave its first field the focus, and the keyboard came with it.
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(keyboard->isPanelShown());
    provider->hide();
    settle();
    EXPECT_FALSE(keyboard->isPanelShown());
    // A hidden panel must give its whole height back to the page, not just stop drawing its keys.
    EXPECT_EQ(keyboard->height(), 0);

    // A touch on the page while the field holds the focus brings it back.
    provider->handleGlobalPointerDown();
    settle();
    ASSERT_TRUE(keyboard->isPanelShown());
    EXPECT_GT(keyboard->height(), 200);
    // The field is still empty, so the preview shows its placeholder instead.
    EXPECT_EQ(preview()->shownText(), QStringLiteral("Nom du client"));
    saveShot(keyboard, QStringLiteral("virtual_keyboard_azerty"));

    // Letter keys are looked up by their capital, whatever the caps state. The case is applied
    // when the text is typed, so C, A, F and É give "café".
    tapText(keyboard, QStringLiteral("C"));
    tapText(keyboard, QStringLiteral("A"));
    tapText(keyboard, QStringLiteral("F"));
    tap(control(keyboard, QStringLiteral("ÉÀÇ")));
    EXPECT_TRUE(keyboard->showAccents());
    tapText(keyboard, QStringLiteral("É"));
    EXPECT_EQ(field->text(), QStringLiteral("café")) << "caps off: lower case";

    // The control is found by its accessible name, since its visible label is MAJ. Caps stays on
    // for both the space and the Ç, until it is tapped again.
    tap(control(keyboard, QStringLiteral("Majuscules")));
    EXPECT_EQ(control(keyboard, QStringLiteral("Majuscules"))->text(), QStringLiteral("MAJ"));
    tapText(keyboard, QStringLiteral(" "));
    tapText(keyboard, QStringLiteral("Ç"));
    tap(control(keyboard, QStringLiteral("Majuscules")));

    // The special pages exclude each other: opening the symbols closes the accents, and the
    // numeric pad then closes the symbols.
    tap(control(keyboard, QStringLiteral("?@#")));
    EXPECT_TRUE(keyboard->showSymbols());
    EXPECT_FALSE(keyboard->showAccents());
    tapText(keyboard, QStringLiteral("@"));
    tapText(keyboard, QStringLiteral("€"));

    tap(control(keyboard, QStringLiteral("123")));
    EXPECT_TRUE(keyboard->isNumericPadShown());
    EXPECT_FALSE(keyboard->showSymbols());
    saveShot(keyboard, QStringLiteral("virtual_keyboard_numeric"));
    tapText(keyboard, QStringLiteral("4"));
    // One key can insert several characters: 4, 00, the point and 5 make "400.5".
    tapText(keyboard, QStringLiteral("00"));
    tapText(keyboard, QStringLiteral("."));
    tapText(keyboard, QStringLiteral("5"));
    tap(control(keyboard, QStringLiteral("ABC")));
    EXPECT_FALSE(provider->isNumeric());
    EXPECT_FALSE(keyboard->isNumericPadShown());

    EXPECT_EQ(field->text(), QStringLiteral("café Ç@€400.5"));
    EXPECT_EQ(QApplication::focusWidget(), field) << "the keys never take the focus";
    EXPECT_EQ(preview()->shownText(), field->text());

    // The hardware keyboard types into the same field, and the preview follows it; so it does
    // a value the screen sets (a list's editor is given its value once attached). The screens
    // that follow the keyboard's state are not redrawn for it: a scan typed into the search
    // would redraw them at each character.
    QSignalSpy changes(provider.get(), &VirtualKeyboardProvider::changed);
    QTest::keyClicks(field, QStringLiteral(" ok"));
    EXPECT_EQ(field->text(), QStringLiteral("café Ç@€400.5 ok"));
    EXPECT_EQ(preview()->shownText(), field->text());
    EXPECT_EQ(changes.count(), 0);
    field->setText(QStringLiteral("17"));
    EXPECT_EQ(preview()->shownText(), QStringLiteral("17"));
    // This control empties the field in one tap, and the preview falls back to the placeholder.
    tap(control(keyboard, QStringLiteral("Effacer")));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(preview()->shownText(), QStringLiteral("Nom du client"));
    tap(control(keyboard, QStringLiteral("Masquer")));
    EXPECT_FALSE(keyboard->isPanelShown());
    EXPECT_EQ(keyboard->height(), 0);
}

TEST_F(VirtualKeyboardTest, PinFieldGetsTheMaskedNumericPadAndValidates)
{
    int submitted = 0;
    // Counts real submissions of the field. QLineEdit emits returnPressed only when its validator
    // accepts the content, and 2580 is within range.
    QObject::connect(pin, &QLineEdit::returnPressed, [&] { ++submitted; });
    focus(pin);
    ASSERT_TRUE(keyboard->isNumericPadShown());
    EXPECT_EQ(preview()->icon(), VirtualKeyboardPreview::Icon::lock);
    for (const char* digit : {"2", "5", "8", "0"})
        tapText(keyboard, QString::fromLatin1(digit));
    tapText(keyboard, QStringLiteral("."));
    EXPECT_EQ(pin->text(), QStringLiteral("2580")) << "the field's validator refuses the point";
    // The preview shows one bullet for each of the four digits, so the PIN is never readable above
    // the keys.
    EXPECT_EQ(preview()->shownText(), QStringLiteral("••••"));
    saveShot(keyboard, QStringLiteral("virtual_keyboard_pin"));

    // Validating submits once and lowers the keyboard, but leaves the typed PIN in place for
    // whoever handles it.
    tap(control(keyboard, QStringLiteral("VALIDER")));
    EXPECT_EQ(submitted, 1);
    EXPECT_FALSE(keyboard->isPanelShown());
    EXPECT_EQ(pin->text(), QStringLiteral("2580"));
}

TEST_F(VirtualKeyboardTest, LayoutsCycleAndArabicMarksAreReachable)
{
    focus(field);
    // The layout control carries the name of the current layout, and a tap moves on to the next
    // one: AZERTY, QWERTY, Arabic, then AZERTY again. It must therefore be looked up under a new
    // label each time.
    tap(control(keyboard, QStringLiteral("AZERTY")));
    EXPECT_EQ(provider->layout(), QStringLiteral("QWERTY"));
    const QStringList qwerty = {QStringLiteral("Q"), QStringLiteral("W"), QStringLiteral("E")};
    for (const QString& letter : qwerty)
        EXPECT_NE(keyInserting(keyboard, letter), nullptr);
    EXPECT_LT(keyInserting(keyboard, QStringLiteral("Q"))->x(), keyInserting(keyboard, QStringLiteral("W"))->x());
    EXPECT_EQ(keyInserting(keyboard, QStringLiteral("_")), nullptr) << "no underscore on QWERTY";

    // Under a right-to-left interface the board still reads left to right.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    tap(control(keyboard, QStringLiteral("QWERTY")));
    EXPECT_EQ(provider->layout(), QStringLiteral("AR"));
    VirtualKeyboardKey* dad = keyInserting(keyboard, QStringLiteral("ض"));
    VirtualKeyboardKey* sad = keyInserting(keyboard, QStringLiteral("ص"));
    ASSERT_TRUE(dad && sad);
    // The first letter of the row must stay to the left of the second, even though the
    // application's direction is now reversed.
    EXPECT_LT(dad->x(), sad->x());
    EXPECT_NE(control(keyboard, QStringLiteral("عربي")), nullptr);
    EXPECT_NE(control(keyboard, QStringLiteral("أ إ آ")), nullptr);
    EXPECT_EQ(keyInserting(keyboard, QStringLiteral(" "))->text(), QStringLiteral("مسافة"));
    saveShot(keyboard, QStringLiteral("virtual_keyboard_arabic"));

    // This single key inserts two letters, lam and alif.
    tapText(keyboard, QStringLiteral("لا"));
    // On the Arabic layout the caps control brings up the vowel marks and changes its label to
    // match.
    tap(control(keyboard, QStringLiteral("Majuscules")));
    EXPECT_EQ(control(keyboard, QStringLiteral("Majuscules"))->text(), QStringLiteral("تشكيل"));
    saveShot(keyboard, QStringLiteral("virtual_keyboard_arabic_marks"));
    // Code units make the exact sequence visible: lam with alif and hamza below, then the
    // combining mark fatha. With the earlier lam and alif the field holds five units in typing
    // order.
    tapText(keyboard, QString::fromUtf16(u"\u0644\u0625"));
    tapText(keyboard, QString::fromUtf16(u"\u064E"));
    EXPECT_EQ(field->text(), QString::fromUtf16(u"\u0644\u0627\u0644\u0625\u064E"));
    // The direction belongs to the whole application, so it is put back before the remaining
    // checks and the tests that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    tap(control(keyboard, QStringLiteral("عربي")));
    EXPECT_EQ(provider->layout(), QStringLiteral("AZERTY"));
    // The choice is also written to the preferences, so it can be restored later.
    EXPECT_EQ(PreferenceStore::instance().getString(QStringLiteral("pos_virtual_keyboard_layout")),
              QStringLiteral("AZERTY"));
}

TEST_F(VirtualKeyboardTest, AnOpenSymbolPageWinsOverTheNumericPad)
{
    focus(field);
    tap(control(keyboard, QStringLiteral("?@#")));
    focus(pin);
    // The PIN field has asked for numbers, but the symbol page the user opened stays up until it
    // is left.
    EXPECT_TRUE(provider->isNumeric());
    EXPECT_FALSE(keyboard->isNumericPadShown());
    EXPECT_NE(keyInserting(keyboard, QStringLiteral("@")), nullptr);
    // Here the tap leaves the symbols and also switches the numeric state off. The letters come
    // back, not the pad, even though the PIN field still has the focus.
    tap(control(keyboard, QStringLiteral("123")));
    EXPECT_FALSE(keyboard->showSymbols());
    EXPECT_FALSE(provider->isNumeric());
    EXPECT_NE(keyInserting(keyboard, QStringLiteral("A")), nullptr);
}

TEST_F(VirtualKeyboardTest, ADialogKeyboardOnTopHidesTheDockedOne)
{
    focus(field);
    ASSERT_TRUE(keyboard->isPanelShown());

    QDialog dialog(window.get());
    const auto [amount, local] = fieldAndKeyboardIn(dialog);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // With its field focused, the dialog's keyboard registers as the local one on top, and the
    // docked keyboard gives way, so that two panels never show at once here.
    amount->setFocus();
    settle();
    EXPECT_TRUE(local->isRegisteredAsLocal());
    EXPECT_TRUE(provider->hasTopLocalKeyboard());
    EXPECT_TRUE(local->isPanelShown());
    EXPECT_FALSE(keyboard->isPanelShown());
    saveShot(&dialog, QStringLiteral("virtual_keyboard_dialog"));

    // The covering dialog has no keyboard of its own. The one beneath it can no longer be reached
    // and loses its place on top, so the docked keyboard returns until the cover closes.
    QDialog cover(&dialog);
    cover.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    settle();
    EXPECT_FALSE(local->isPanelShown());
    EXPECT_FALSE(provider->hasTopLocalKeyboard());
    EXPECT_TRUE(keyboard->isPanelShown());

    cover.close();
    settle();
    EXPECT_TRUE(provider->hasTopLocalKeyboard());
    dialog.close();
    settle();
    EXPECT_FALSE(provider->hasTopLocalKeyboard());
    EXPECT_TRUE(keyboard->isPanelShown());
}

// A dialog's keys take the size the application's window calls for: the dialog's own height
// changes as it is fitted around them, and the keys must not change size with it at the next
// key under the cashier's finger.
TEST_F(VirtualKeyboardTest, ADialogsKeysKeepTheirSizeWhateverTheDialogsHeight)
{
    QDialog dialog(window.get());
    const auto [amount, local] = fieldAndKeyboardIn(dialog);
    dialog.resize(900, 600);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    amount->setFocus();
    settle();
    ASSERT_TRUE(local->isPanelShown());
    EXPECT_FALSE(local->isCompact()) << "a 768-high window";
    // The height the keys ask for and the address of one key are both kept, to be compared after
    // the dialog has grown from 600 to 740.
    const int keys = local->sizeHint().height();
    const VirtualKeyboardKey* seven = keyInserting(local, QStringLiteral("7"));
    ASSERT_NE(seven, nullptr);
    dialog.resize(900, 740);
    settle();
    tapText(local, QStringLiteral("7"));
    settle();
    EXPECT_EQ(amount->text(), QStringLiteral("7"));
    EXPECT_EQ(local->sizeHint().height(), keys);
    // The same key object proves that the board was kept; a rebuilt one would have new keys, even
    // if they looked alike.
    EXPECT_EQ(keyInserting(local, QStringLiteral("7")), seven) << "the board was built again";

    // A low window calls for the compact keys.
    dialog.close();
    // The window shrinks while the dialog is closed, and the dialog itself was last set to 740
    // high. Compact keys on reopening therefore come from the window's height of 650, not the
    // dialog's.
    window->resize(1024, 650);
    settle();
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    amount->setFocus();
    settle();
    EXPECT_TRUE(local->isCompact());
    dialog.close();
    settle();
}

// Dialogs are run with exec() and destroyed as soon as it returns, before the event loop runs
// again: the docked keyboard must come back all the same.
TEST_F(VirtualKeyboardTest, TheDockedKeyboardComesBackAfterADialogDestroyedAsItCloses)
{
    focus(field);
    ASSERT_TRUE(keyboard->isPanelShown());
    {
        QDialog dialog(window.get());
        const auto [amount, local] = fieldAndKeyboardIn(dialog);
        bool wasOnTop = false;
        QTimer watch;
        // exec() blocks the test body, so a timer does the work from inside the dialog's own event
        // loop, checking every 5 ms.
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible() && !amount->hasFocus())
                amount->setFocus();
            // The dialog is closed only once its keyboard is registered and on top. Closing it
            // earlier would not exercise the handover back to the docked keyboard.
            if (local->isRegisteredAsLocal() && provider->hasTopLocalKeyboard()) {
                wasOnTop = true;
                dialog.reject();
            }
        });
        watch.start();
        // Ends the dialog after ten seconds if its keyboard never gets on top, so the test cannot
        // hang. wasOnTop stays false in that case, and the assertion below reports it.
        QTimer::singleShot(10000, &dialog, &QDialog::reject);
        dialog.exec();
        ASSERT_TRUE(wasOnTop);
    }
    // The first events run only here, after the dialog and its keyboard have been destroyed at the
    // end of the block.
    settle();
    EXPECT_FALSE(provider->hasTopLocalKeyboard());
    EXPECT_TRUE(keyboard->isPanelShown());
}

// A dialog without keys of its own is given the keyboard while a field of it is typed in, and
// grows to hold it; once the keys go down it is its own size again, not a form over an empty band.
// Both kinds: a plain dialog with a column, and the till's dialog shell.
TEST_F(VirtualKeyboardTest, ADialogGivenTheKeyboardShrinksBackWhenTheKeysGo)
{
    // The host puts a keyboard into dialogs opened over this window that have none. It must be
    // alive while they are open.
    ModalKeyboardHost host(*provider, window.get());
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "dialog shell" : "plain dialog");
        std::unique_ptr<QDialog> dialog;
        // The button takes the focus as the dialog opens, so that the keys stay down until the
        // field is touched.
        auto* confirm = new QPushButton(QStringLiteral("Valider"));
        auto* reason = new QLineEdit;
        // Both widgets start without a parent; adding them to the area's layout hands them over to
        // that area. The button is added first, so it comes first in the focus order.
        const auto fill = [&](QWidget* area) {
            auto* column = new QVBoxLayout(area);
            column->addWidget(confirm);
            column->addWidget(reason);
        };
        if (shell) {
            auto framed = std::make_unique<PosDialogShell>(PosDialogShell::Options { QStringLiteral("Motif"), {}, QStringLiteral("edit"), Qt::blue }, window.get());
            auto* body = new QWidget;
            fill(body);
            framed->setBody(body);
            dialog = std::move(framed);
        } else {
            dialog = std::make_unique<QDialog>(window.get());
            fill(dialog.get());
            dialog->resize(420, 140);
        }
        // The keys are put down before the dialog opens, so that the height measured below is the
        // dialog's own, with no keyboard in it.
        provider->hide();
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        settle();
        ASSERT_FALSE(provider->isVisible());
        const int alone = dialog->height();

        focus(reason);
        provider->show();
        // The keyboard arrives and the dialog is fitted over several events, so the result is
        // waited for. The margin of 100 tells real room for keys from a small layout adjustment.
        KAVRI_WAIT_TRUE(dialog->findChild<VirtualKeyboard*>(QStringLiteral("hostedDialogKeyboard")) && dialog->height() > alone + 100, 3000);

        provider->hide();
        // The dialog must return to its first height or less; any extra would be the empty band
        // left by the keys.
        KAVRI_WAIT_TRUE(dialog->height() <= alone, 3000);

        // And grows again when they come back.
        provider->show();
        KAVRI_WAIT_TRUE(dialog->height() > alone + 100, 3000);
        provider->hide();
        dialog->close();
        settle();
    }
}

// A note in a dialog that has no keys of its own (a waste's, a recipe's): touched, it is given
// the window's keys, which type into it, and their box shows its line feeds on one line.
TEST_F(VirtualKeyboardTest, ANoteInADialogIsGivenTheKeysAndTyped)
{
    ModalKeyboardHost host(*provider, window.get());
    QDialog dialog(window.get());
    auto* column = new QVBoxLayout(&dialog);
    auto* confirm = new QPushButton(QStringLiteral("Valider"));
    auto* note = new QPlainTextEdit;
    note->setPlaceholderText(QStringLiteral("Ex: Bouteille cassée en réserve..."));
    // The button comes before the note so that it takes the first focus, and the keys stay down
    // until the note is touched.
    column->addWidget(confirm);
    column->addWidget(note);
    dialog.resize(460, 180);
    provider->hide();
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    settle();

    // A plain text editor receives its mouse events on the viewport, so the click goes there and
    // not to the editor itself.
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    VirtualKeyboard* hosted = nullptr;
    // The hosted keyboard is looked up again at each evaluation, because it does not exist until
    // the note is touched. The provider must also have the note attached, or the keys would type
    // elsewhere.
    KAVRI_WAIT_TRUE((hosted = dialog.findChild<VirtualKeyboard*>(QStringLiteral("hostedDialogKeyboard"))) && hosted->isVisible()
                        && provider->activeNotes() == note,
                    3000);
    // The first line comes from the hardware keyboard and the second from the on-screen keys. Caps
    // is off, so R, A and Z add "raz" after the line feed.
    QTest::keyClicks(note, QStringLiteral("Casse"));
    QTest::keyClick(note, Qt::Key_Return);
    for (const QString& letter : {QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("Z")})
        tap(keyInserting(hosted, letter));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Casse\nraz"));
    auto* box = hosted->findChild<VirtualKeyboardPreview*>();
    ASSERT_NE(box, nullptr);
    // The line feed is shown as an arrow between spaces; the note's own text keeps the real line
    // feed.
    EXPECT_EQ(box->shownText(), QStringLiteral("Casse \u21B5 raz"));
    settle();
    saveShot(&dialog, QStringLiteral("virtual_keyboard_note_in_dialog"));

    tap(control(hosted, QStringLiteral("VALIDER")));
    EXPECT_FALSE(provider->isVisible());
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Casse\nraz")) << "the keys' Enter validates, it adds no line";
    dialog.close();
    settle();
}

TEST_F(VirtualKeyboardTest, TheCompactPanelKeepsOnlyTheClearIcon)
{
    focus(field);
    EXPECT_FALSE(keyboard->isCompact());
    EXPECT_EQ(control(keyboard, QStringLiteral("Effacer"))->text(), QStringLiteral("Effacer"));
    // The smaller window switches the same keyboard to compact while it is open.
    window->resize(700, 640);
    settle();
    EXPECT_TRUE(keyboard->isCompact());
    // The label is gone in compact form, so the control is found by its accessible name, which has
    // to remain.
    VirtualKeyboardKey* clear = control(keyboard, QStringLiteral("Effacer"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->text().isEmpty());
    EXPECT_EQ(clear->icon(), VirtualKeyboardKey::Icon::clear);
    EXPECT_EQ(keyInserting(keyboard, QStringLiteral("A"))->height(), 46);
    saveShot(keyboard, QStringLiteral("virtual_keyboard_compact"));
}

TEST_F(VirtualKeyboardTest, KeyClicksFollowTheSoundControl)
{
    focus(field);
    tapText(keyboard, QStringLiteral("A"));
    EXPECT_EQ(clicks, 1);

    // The setting changes before the click is decided: switching off is silent and leaves the
    // count at 1, while switching on again is heard and brings it to 2.
    tap(control(keyboard, QStringLiteral("Son des touches")));
    EXPECT_FALSE(provider->keySoundEnabled());
    EXPECT_EQ(clicks, 1) << "turning the sound off plays nothing";
    EXPECT_TRUE(control(keyboard, QStringLiteral("Son des touches"))->isDimmed());
    tapText(keyboard, QStringLiteral("B"));
    EXPECT_EQ(clicks, 1);

    tap(control(keyboard, QStringLiteral("Son des touches")));
    EXPECT_EQ(clicks, 2) << "turning it back on plays one click";

    // With the master off, the control still toggles its own setting, ending up on, but neither
    // the toggles nor the next key add to the count.
    soundsMaster = false;
    tap(control(keyboard, QStringLiteral("Son des touches")));
    tap(control(keyboard, QStringLiteral("Son des touches")));
    EXPECT_TRUE(provider->keySoundEnabled());
    tapText(keyboard, QStringLiteral("C"));
    EXPECT_EQ(clicks, 2) << "the master switch silences every click";
}

TEST_F(VirtualKeyboardTest, HeldBackspaceRepeatsAndATapDeletesOne)
{
    focus(field);
    field->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    VirtualKeyboardKey* backspace = control(keyboard, QStringLiteral("Retour arrière"));
    ASSERT_NE(backspace, nullptr);

    // A quick tap deletes one character at once, 26 down to 25, without waiting for the repeat
    // delay.
    tap(backspace);
    EXPECT_EQ(field->text().size(), 25);

    QElapsedTimer clock;
    // The key is pressed and held, with no release yet. The provider counts the pointer as inside
    // the keyboard until the release.
    QTest::mousePress(backspace, Qt::LeftButton);
    clock.start();
    EXPECT_TRUE(provider->pointerInsideKeyboard());
    QTest::qWait(250);
    // The wait may overrun on a busy machine, so this check is made only if the clock is still
    // short of the delay.
    if (clock.elapsed() < VirtualKeyboard::kBackspaceDelayMs) {
        EXPECT_EQ(field->text().size(), 25) << "nothing before the delay";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 700; }, 2000));
    QTest::mouseRelease(backspace, Qt::LeftButton);
    const qsizetype afterRelease = field->text().size();
    // 360 ms, then every 85 ms: about five deletions in 700 ms; a slow machine gives fewer.
    EXPECT_LT(afterRelease, 25);
    // Repeats at 360, 445, 530, 615 and 700 ms make five deletions; the bound of 25 - 6 = 19
    // leaves room for one more.
    EXPECT_GE(afterRelease, 25 - 6);
    // A repeat still running would fire about three times in 300 ms at 85 ms each, so an unchanged
    // length shows that it stopped.
    QTest::qWait(300);
    settle();
    EXPECT_EQ(field->text().size(), afterRelease) << "the release stops the repeat";
    EXPECT_FALSE(provider->pointerInsideKeyboard());
}

TEST_F(VirtualKeyboardTest, APressOnTheKeyboardNeverReattachesToTheFocusedField)
{
    focus(field);
    QLineEdit other;
    // The provider is attached by hand to a field that is not the focused one, which makes a wrong
    // return to the focused field visible.
    provider->attach(&other);
    VirtualKeyboardKey* a = keyInserting(keyboard, QStringLiteral("A"));
    QTest::mousePress(a, Qt::LeftButton);
    // The global handler normally brings the focused field back, as when the page is touched. It
    // runs here between the press and the release on a key, so it must see that the pointer is on
    // the keyboard and leave the attached field alone.
    provider->handleGlobalPointerDown();
    QTest::mouseRelease(a, Qt::LeftButton);
    provider->handleGlobalPointerUp();
    settle();
    EXPECT_EQ(provider->activeController(), &other);
    EXPECT_EQ(other.text(), QStringLiteral("a"));
    EXPECT_TRUE(field->text().isEmpty());
}
