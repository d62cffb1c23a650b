/*
 * Checks the virtual keyboard provider, first by calling it directly on bare line edits, then
 * through real focus in a shown window, where it has to find the field by itself. At most one
 * field is attached at a time: keys, backspace, clear and submit go to it, and its callbacks,
 * hint, numeric mode and masking are set when it is attached. With nothing attached, keys fall
 * back to the registered product search, or do nothing if there is none. Layout and key sound live
 * in the process-wide preference store and are read on the event loop after construction, so the
 * fixture clears them and runs that loop before each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"

namespace {

const QString kLayoutKey = QStringLiteral("pos_virtual_keyboard_layout");
const QString kKeySoundKey = QStringLiteral("pos_vk_play_key_sound");

class KeyboardProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::instance().remove(kLayoutKey);
        PreferenceStore::instance().remove(kKeySoundKey);
        PreferenceStore::instance().remove(QStringLiteral("pos_sound_effects"));
        provider = std::make_unique<VirtualKeyboardProvider>(PreferenceStore::instance());
        // Lets the deferred reading of the preferences finish here, so that it can neither change
        // the layout during a test nor reach its signal spy.
        QCoreApplication::processEvents();
    }

    // Declared before the fields, hence destroyed after them: a field still attached at the end of
    // a test goes away while the provider exists.
    std::unique_ptr<VirtualKeyboardProvider> provider;
    QLineEdit first;
    QLineEdit second;
};

// Records what the keyboard reported for a field.
struct Calls {
    QStringList changes;
    int submits = 0;
    // The callbacks point to this object, so it must stay where it is for as long as a field may
    // report to it.
    VirtualKeyboardProvider::AttachOptions options(const QString& hint = {})
    {
        VirtualKeyboardProvider::AttachOptions o;
        o.onChanged = [this](const QString& text) { changes << text; };
        o.onSubmitted = [this] { ++submits; };
        // An empty hint is left unset, which attach() can tell apart from a hint that was given.
        if (!hint.isEmpty())
            o.hint = hint;
        return o;
    }
};

} // namespace

TEST_F(KeyboardProviderTest, AttachingAnotherFieldDropsTheCallbacksButTheSameFieldKeepsThem)
{
    Calls calls;
    provider->attach(&first, calls.options(QStringLiteral("Nom")));
    EXPECT_TRUE(provider->hasOnChanged());
    EXPECT_EQ(provider->hint(), QStringLiteral("Nom"));

    // Attaching the same field again without options must not wipe what the first call registered.
    provider->attach(&first);
    EXPECT_EQ(provider->activeController(), &first);
    EXPECT_TRUE(provider->hasOnChanged());
    EXPECT_TRUE(provider->hasOnSubmitted());
    EXPECT_EQ(provider->hint(), QStringLiteral("Nom"));

    // With another field everything from the first one goes, so keys typed into the second cannot
    // call the first one's callbacks.
    provider->attach(&second);
    EXPECT_EQ(provider->activeController(), &second);
    EXPECT_FALSE(provider->hasOnChanged());
    EXPECT_FALSE(provider->hasOnSubmitted());
    EXPECT_FALSE(provider->hint().has_value());
    EXPECT_FALSE(provider->isVisible()) << "attach without autoShow leaves visibility alone";
}

TEST_F(KeyboardProviderTest, PrimarySearchLendsItsRegistrationAndIsTheFallbackTarget)
{
    QLineEdit search;
    QStringList searched;
    int submitted = 0;
    provider->registerPrimarySearch(&search, QStringLiteral("Recherche produit..."),
                                    [&](const QString& text) { searched << text; }, [&] { ++submitted; });
    QSignalSpy spy(provider.get(), &VirtualKeyboardProvider::changed);

    // Nothing attached: keys go into the product search.
    provider->insert(QStringLiteral("C"));
    provider->insert(QStringLiteral("a"));
    // Caps are off, so "C" arrives as "c". Each report carries the whole text and not the key,
    // hence "c" and then "ca".
    EXPECT_EQ(search.text(), QStringLiteral("ca"));
    EXPECT_EQ(searched, (QStringList{QStringLiteral("c"), QStringLiteral("ca")}));
    EXPECT_EQ(provider->hint(), QStringLiteral("Recherche produit..."));
    provider->submit();
    EXPECT_EQ(submitted, 1);

    // Attached again without options, the search gets its callbacks and hint from its
    // registration, where any other field would have none.
    provider->detach(&search);
    provider->attach(&search);
    EXPECT_TRUE(provider->hasOnChanged());
    EXPECT_EQ(provider->hint(), QStringLiteral("Recherche produit..."));

    // Counted from here because the steps above may have notified as well.
    const int notified = static_cast<int>(spy.count());
    provider->clearPrimarySearch();
    EXPECT_TRUE(search.text().isEmpty());
    // The search's own callback still hears of the empty text, although the provider's signal
    // stays quiet.
    EXPECT_EQ(searched.last(), QString());
    EXPECT_EQ(spy.count(), notified) << "clearing the search does not notify";

    // Only the registered field can end the registration; a call with another one is ignored.
    provider->unregisterPrimarySearch(&first);
    EXPECT_EQ(provider->primarySearchController(), &search);
    provider->unregisterPrimarySearch(&search);
    EXPECT_EQ(provider->primarySearchController(), nullptr);
    // The search was also the attached field, so ending its registration detaches it too.
    EXPECT_EQ(provider->activeController(), nullptr);
    // With no attached field and no search left, the key goes nowhere.
    provider->insert(QStringLiteral("x"));
    EXPECT_TRUE(search.text().isEmpty());
}

TEST_F(KeyboardProviderTest, NumericModeStaysUnlessGivenAndMaskingAlwaysResets)
{
    VirtualKeyboardProvider::AttachOptions pin;
    pin.isNumeric = true;
    pin.isObscure = true;
    pin.autoShow = true;
    provider->attach(&first, pin);
    EXPECT_TRUE(provider->isNumeric());
    EXPECT_TRUE(provider->isObscure());
    EXPECT_TRUE(provider->isVisible());

    // These options say nothing of the kind of field: numeric mode stays as the PIN left it, while
    // masking returns to off so that plain text is not shown as a secret.
    provider->attach(&second);
    EXPECT_TRUE(provider->isNumeric());
    EXPECT_FALSE(provider->isObscure());

    provider->detach(&first);
    EXPECT_EQ(provider->activeController(), &second) << "detaching another field does nothing";
    provider->detach(&second);
    EXPECT_EQ(provider->activeController(), nullptr);
    // Detaching only lets go of the field; the keyboard stays open in the mode it had.
    EXPECT_TRUE(provider->isVisible());
    EXPECT_TRUE(provider->isNumeric());
}

TEST_F(KeyboardProviderTest, InsertFollowsCapsCaretAndSelection)
{
    Calls calls;
    provider->attach(&first, calls.options());
    QSignalSpy spy(provider.get(), &VirtualKeyboardProvider::changed);

    provider->insert(QStringLiteral("A"));
    EXPECT_EQ(first.text(), QStringLiteral("a"));
    provider->toggleCaps();
    // With caps on, "é" becomes "É", while the Arabic letters and the digit have no case and
    // arrive unchanged.
    provider->insert(QStringLiteral("é"));
    provider->insert(QStringLiteral("لا"));
    provider->insert(QStringLiteral("7"));
    EXPECT_EQ(first.text(), QStringLiteral("aÉلا7"));

    first.setText(QStringLiteral("abcd"));
    first.setCursorPosition(2);
    // The caret stands after "ab", so the key lands between "ab" and "cd" and the caret moves from
    // 2 to 3.
    provider->insert(QStringLiteral("X"));
    EXPECT_EQ(first.text(), QStringLiteral("abXcd"));
    EXPECT_EQ(first.cursorPosition(), 3);

    first.setSelection(1, 3); // "bXc"
    // Positions 1 to 3 are replaced as a whole: "a" + "Z" + "d", with the caret after the new
    // letter, at 2.
    provider->insert(QStringLiteral("Z"));
    EXPECT_EQ(first.text(), QStringLiteral("aZd"));
    EXPECT_EQ(first.cursorPosition(), 2);
    EXPECT_FALSE(first.hasSelectedText());
    EXPECT_EQ(calls.changes.last(), QStringLiteral("aZd"));
    // The test's own setText() calls and caret moves do not count, and the two letters of "لا" are
    // one insertion.
    EXPECT_EQ(spy.count(), 7); // one caps toggle and six insertions
}

TEST_F(KeyboardProviderTest, BackspaceAndClear)
{
    Calls calls;
    provider->attach(&first, calls.options());
    QSignalSpy spy(provider.get(), &VirtualKeyboardProvider::changed);

    first.setText(QStringLiteral("1234"));
    first.setCursorPosition(0);
    // Nothing stands before the caret, so the text stays, yet the callback and the signal both
    // fire. The list holds this one entry because setText() alone is not reported.
    provider->backspace();
    EXPECT_EQ(first.text(), QStringLiteral("1234"));
    EXPECT_EQ(calls.changes, QStringList{QStringLiteral("1234")}) << "still reported";
    EXPECT_EQ(spy.count(), 1);

    first.setCursorPosition(3);
    // From caret 3 the "3" goes, which leaves "124" and the caret at 2.
    provider->backspace();
    EXPECT_EQ(first.text(), QStringLiteral("124"));
    EXPECT_EQ(first.cursorPosition(), 2);

    first.setText(QStringLiteral("abcdef"));
    first.setSelection(1, 3);
    // The selected "bcd" is removed as a whole, without taking the "a" before it, and the caret
    // ends where the selection began.
    provider->backspace();
    EXPECT_EQ(first.text(), QStringLiteral("aef"));
    EXPECT_EQ(first.cursorPosition(), 1);

    provider->clear();
    EXPECT_TRUE(first.text().isEmpty());
    EXPECT_EQ(calls.changes.last(), QString());

    // New options for the same field do replace its submit callback, and autoShow opens the
    // keyboard so that submit() has something to hide.
    VirtualKeyboardProvider::AttachOptions shown;
    shown.autoShow = true;
    shown.onSubmitted = [&] { ++calls.submits; };
    provider->attach(&first, shown);
    provider->submit();
    EXPECT_EQ(calls.submits, 1);
    EXPECT_FALSE(provider->isVisible());
    // Submitting hides the keyboard but keeps the field attached.
    EXPECT_EQ(provider->activeController(), &first);
}

TEST_F(KeyboardProviderTest, FieldsThatRefuseInputOrGoAwayAreSafe)
{
    first.setValidator(new QIntValidator(0, 9999, &first));
    provider->attach(&first);
    provider->insert(QStringLiteral("4"));
    // The validator refuses the letter, and the insertion must not get round it.
    provider->insert(QStringLiteral("x"));
    EXPECT_EQ(first.text(), QStringLiteral("4"));

    auto doomed = std::make_unique<QLineEdit>();
    provider->attach(doomed.get());
    // The field is destroyed while attached; the provider has to forget it, or the calls below
    // would use a dead pointer.
    doomed.reset();
    EXPECT_EQ(provider->activeController(), nullptr);
    provider->insert(QStringLiteral("a"));
    provider->backspace();
    provider->clear();
    EXPECT_EQ(provider->activeText(), QString());
}

TEST_F(KeyboardProviderTest, LayoutsAreNormalisedCycledAndStored)
{
    auto& store = PreferenceStore::instance();
    QSignalSpy spy(provider.get(), &VirtualKeyboardProvider::changed);

    provider->setLayout(QStringLiteral("  qwerty "));
    EXPECT_EQ(provider->layout(), QStringLiteral("QWERTY"));
    EXPECT_EQ(store.getString(kLayoutKey), QStringLiteral("QWERTY"));
    EXPECT_EQ(spy.count(), 1);

    // The Arabic display label is accepted as another name for "AR", and the short code is what
    // gets stored.
    provider->setLayout(QStringLiteral("عربي"));
    EXPECT_EQ(provider->layout(), QStringLiteral("AR"));
    EXPECT_EQ(provider->layoutDisplayLabel(), QStringLiteral("عربي"));
    EXPECT_EQ(store.getString(kLayoutKey), QStringLiteral("AR"));

    // An unknown name and a blank one change neither the current layout nor the stored one.
    provider->setLayout(QStringLiteral("DVORAK"));
    provider->setLayout(QStringLiteral("   "));
    EXPECT_EQ(provider->layout(), QStringLiteral("AR"));
    EXPECT_EQ(store.getString(kLayoutKey), QStringLiteral("AR"));

    // Removed first, so that finding the value again proves that setting the current layout writes
    // it.
    store.remove(kLayoutKey);
    const int before = static_cast<int>(spy.count());
    provider->setLayout(QStringLiteral("ar"));
    EXPECT_EQ(spy.count(), before) << "same layout: no notification";
    EXPECT_EQ(store.getString(kLayoutKey), QStringLiteral("AR")) << "but stored";

    // Starting from AR, three steps go through the whole cycle: AZERTY, QWERTY and back to AR.
    provider->toggleLayout();
    EXPECT_EQ(provider->layout(), QStringLiteral("AZERTY"));
    provider->toggleLayout();
    EXPECT_EQ(provider->layout(), QStringLiteral("QWERTY"));
    provider->toggleLayout();
    EXPECT_EQ(provider->layout(), QStringLiteral("AR"));
}

TEST_F(KeyboardProviderTest, StoredPreferencesArriveOnceAfterConstruction)
{
    PreferenceStore::instance().setString(kLayoutKey, QStringLiteral(" ar "));
    PreferenceStore::instance().setBool(kKeySoundKey, false);
    VirtualKeyboardProvider loaded(PreferenceStore::instance());
    QSignalSpy spy(&loaded, &VirtualKeyboardProvider::changed);
    // Until the event loop runs, the default layout is in force, whatever is stored.
    EXPECT_EQ(loaded.layout(), QStringLiteral("AZERTY"));
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.layout(), QStringLiteral("AR"));
    EXPECT_FALSE(loaded.keySoundEnabled());
    // The layout and the key sound both changed, yet they are announced together.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(KeyboardProviderTest, KeySoundNeedsTheMasterSwitch)
{
    // Nothing is stored at this point, so both switches count as on.
    EXPECT_TRUE(provider->playKeySound());
    PreferenceStore::instance().setBool(QStringLiteral("pos_sound_effects"), false);
    EXPECT_FALSE(provider->playKeySound());
    // Once given, this source decides in place of the stored preference, which still says false.
    provider->setSoundsMasterSource([] { return true; });
    EXPECT_TRUE(provider->playKeySound());

    QSignalSpy spy(provider.get(), &VirtualKeyboardProvider::changed);
    provider->toggleKeySound();
    EXPECT_FALSE(provider->playKeySound());
    EXPECT_EQ(PreferenceStore::instance().getBool(kKeySoundKey), false);
    // The toggle has already turned the sound off, so this call changes nothing and the count
    // stays at one.
    provider->setPlayKeySound(false);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(KeyboardProviderTest, TopLocalKeyboardsNotifyOnRealChangesOnly)
{
    // A plain QObject will do, since the provider is only asked whether such a keyboard is
    // registered.
    QObject dialogKeyboard;
    QSignalSpy spy(provider.get(), &VirtualKeyboardProvider::changed);
    provider->registerTopLocalKeyboard(&dialogKeyboard);
    provider->registerTopLocalKeyboard(&dialogKeyboard);
    EXPECT_TRUE(provider->hasTopLocalKeyboard());
    provider->unregisterTopLocalKeyboard(&dialogKeyboard);
    provider->unregisterTopLocalKeyboard(&dialogKeyboard);
    EXPECT_FALSE(provider->hasTopLocalKeyboard());
    // Four calls make two notifications: the second registration and the second removal change
    // nothing.
    EXPECT_EQ(spy.count(), 2);

    provider->dispose();
    provider->toggleCaps();
    provider->setLayout(QStringLiteral("QWERTY"));
    EXPECT_EQ(spy.count(), 2) << "a disposed provider is silent";
}

// Shows one field of each kind in a real window. Its tests never call attach(): the provider must
// notice the focus and read hint, masking and kind from the widget itself.
class KeyboardFocusTest : public KeyboardProviderTest {
protected:
    void SetUp() override
    {
        KeyboardProviderTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        pin = new QLineEdit(&window);
        pin->setPlaceholderText(QStringLiteral("Code PIN"));
        pin->setEchoMode(QLineEdit::Password);
        pin->setValidator(new QIntValidator(0, 99999999, pin));
        // The mnemonic sign and the trailing colon are there on purpose: the hint is expected
        // without them.
        quantityLabel = new QLabel(QStringLiteral("&Quantité :"), &window);
        quantity = new QSpinBox(&window);
        quantityLabel->setBuddy(quantity);
        // Left without placeholder and label, to show what happens to the hint when a field has
        // none.
        name = new QLineEdit(&window);
        notesLabel = new QLabel(QStringLiteral("Notes diagnostic :"), &window);
        notes = new QPlainTextEdit(&window);
        notesLabel->setBuddy(notes);
        preview = new QPlainTextEdit(&window);
        preview->setReadOnly(true);
        layout->addWidget(pin);
        layout->addWidget(quantityLabel);
        layout->addWidget(quantity);
        layout->addWidget(name);
        layout->addWidget(notesLabel);
        layout->addWidget(notes);
        layout->addWidget(preview);
        window.show();
        window.activateWindow();
        // Focus does not reach the fields of a window that is not up, so the test stops here if it
        // never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Moves the focus as a tap would, then runs the event loop so that what the change has queued
    // is done before the checks.
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }

    // Owns the widgets below and deletes them with itself; a test that deletes one earlier has to
    // clear its pointer.
    QWidget window;
    QLineEdit* pin = nullptr;
    QLabel* quantityLabel = nullptr;
    QSpinBox* quantity = nullptr;
    QLineEdit* name = nullptr;
    QLabel* notesLabel = nullptr;
    QPlainTextEdit* notes = nullptr;
    QPlainTextEdit* preview = nullptr;
};

TEST_F(KeyboardFocusTest, FocusedFieldsAttachWithTheirHintMaskAndKind)
{
    focus(pin);
    EXPECT_EQ(provider->activeController(), pin);
    EXPECT_TRUE(provider->isVisible());
    EXPECT_TRUE(provider->isObscure());
    EXPECT_TRUE(provider->isNumeric());
    EXPECT_EQ(provider->hint(), QStringLiteral("Code PIN"));

    focus(quantity);
    // The target is the line edit inside the spin box, not the box.
    EXPECT_EQ(provider->activeController(), quantity->findChild<QLineEdit*>());
    EXPECT_TRUE(provider->isNumeric());
    EXPECT_FALSE(provider->isObscure());
    EXPECT_EQ(provider->hint(), QStringLiteral("Quantité"));

    focus(name);
    EXPECT_EQ(provider->activeController(), name);
    // Unlike a bare attach(), focus sets the kind of field each time, so the numeric mode of the
    // spin box does not linger.
    EXPECT_FALSE(provider->isNumeric());
    EXPECT_EQ(provider->hint(), QStringLiteral("Quantité")) << "no hint of its own keeps the last one";
}

TEST_F(KeyboardFocusTest, KeyboardEditsReachTheFieldsSignalsAndHardwareKeysStillType)
{
    QStringList edited;
    int returns = 0;
    // Qt emits textEdited for a user's edits and not for setText(), so this fails if the provider
    // merely sets the text.
    QObject::connect(name, &QLineEdit::textEdited, [&](const QString& text) { edited << text; });
    QObject::connect(name, &QLineEdit::returnPressed, [&] { ++returns; });
    focus(name);

    QTest::keyClicks(name, QStringLiteral("Ca"));
    provider->insert(QStringLiteral("F"));
    provider->insert(QStringLiteral("é"));
    EXPECT_EQ(name->text(), QStringLiteral("Café"));
    EXPECT_EQ(edited.last(), QStringLiteral("Café"));
    EXPECT_EQ(edited.size(), 4) << "two typed keys and two keyboard keys, each reported once";
    // Hardware keys go on working on a field that the virtual keyboard is attached to.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), QStringLiteral("Caf"));

    // Submitting acts as the Return key for the field's own listeners, exactly once.
    provider->submit();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(provider->isVisible());
}

TEST_F(KeyboardFocusTest, ATouchOnThePageShowsTheKeyboardAgainExceptFromInsideIt)
{
    focus(name);
    provider->hide();
    // A press on the keyboard itself, for instance on its hide key, must not bring it back,
    // although the field still has the focus.
    provider->setPointerInsideKeyboard(true);
    provider->handleGlobalPointerDown();
    QCoreApplication::processEvents();
    EXPECT_FALSE(provider->isVisible());

    provider->setPointerInsideKeyboard(false);
    // Outside the keyboard, the release of the pointer is enough to show it again for the focused
    // field.
    provider->handleGlobalPointerUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(provider->isVisible());
    EXPECT_EQ(provider->activeController(), name);
}

// A note took the focus while the keys still typed into the line before it: what the cashier
// typed on them landed in that line.
TEST_F(KeyboardFocusTest, ANoteTakesTheKeysFromTheLineBeforeItAndKeepsItsLineFeeds)
{
    QSignalSpy followed(provider.get(), &VirtualKeyboardProvider::activeTextChanged);
    focus(name);
    provider->insert(QStringLiteral("x"));
    focus(notes);
    // Everything below types into the note, so the test stops if it was not attached.
    ASSERT_EQ(provider->activeNotes(), notes);
    EXPECT_EQ(provider->activeField(), notes);
    // activeController() stands for line edits only; a note is found through activeNotes() and
    // activeField().
    EXPECT_EQ(provider->activeController(), nullptr);
    EXPECT_TRUE(provider->isVisible());
    EXPECT_FALSE(provider->isNumeric());
    EXPECT_EQ(provider->hint(), QStringLiteral("Notes diagnostic")) << "named by its label";

    QTest::keyClicks(notes, QStringLiteral("Bruit"));
    // Return typed in a note makes a line feed and does not submit.
    QTest::keyClick(notes, Qt::Key_Return);
    provider->insert(QStringLiteral("F"));
    provider->insert(QStringLiteral("R"));
    provider->insert(QStringLiteral("E"));
    // Takes back the "e", so "Bruit", the line feed and "fr" remain.
    provider->backspace();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Bruit\nfr"));
    EXPECT_EQ(provider->activeText(), notes->toPlainText());
    EXPECT_EQ(name->text(), QStringLiteral("x")) << "the line keeps only what was typed into it";
    const qsizetype beforeClear = followed.count();

    QTextCursor firstWord = notes->textCursor();
    firstWord.setPosition(0);
    firstWord.setPosition(5, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once it is set back. It
    // covers the five letters of "Bruit" and not the line feed, which is why the second line
    // survives.
    notes->setTextCursor(firstWord);
    provider->insert(QStringLiteral("c"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("c\nfr")) << "the selection is replaced";
    provider->clear();
    EXPECT_TRUE(notes->toPlainText().isEmpty());
    EXPECT_GT(followed.count(), beforeClear) << "the preview follows the note";

    provider->submit();
    EXPECT_FALSE(provider->isVisible());
    EXPECT_EQ(provider->activeNotes(), notes) << "validated, the note stays attached";

    // A read-only note is no target; detaching a note frees the keys.
    focus(preview);
    // The focus has moved on, but since the preview cannot be edited the note before it stays
    // attached.
    EXPECT_EQ(provider->activeNotes(), notes);
    provider->detach(notes);
    EXPECT_EQ(provider->activeField(), nullptr);
    // No search is registered here, so a key without a field has nowhere to go.
    provider->insert(QStringLiteral("z"));
    EXPECT_TRUE(notes->toPlainText().isEmpty());

    focus(notes);
    // Deleted while attached, as a closing page might do. The pointer is cleared next because the
    // window no longer owns the note.
    delete notes;
    notes = nullptr;
    EXPECT_EQ(provider->activeField(), nullptr) << "a note that goes away is no longer attached";
    // Both calls must do nothing now, without touching the deleted note.
    provider->insert(QStringLiteral("z"));
    provider->backspace();
}
