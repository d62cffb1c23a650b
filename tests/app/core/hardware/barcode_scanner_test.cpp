/*
 * Sends made-up key events to a small window and checks which of them BarcodeScannerService turns
 * into a code, which it holds back and which reach the focused widget. The fixture gives the
 * service a clock it reads from a field, so the gap between two keys is a number chosen by the
 * test, while the pause that ends a burst without Enter is waited for in real time with spin.
 * Codes collect in one list, each tagged with the listener that took it. The last test stands
 * apart and parses printer tokens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>

#include "core/hardware/android_printer_device.h"
#include "core/hardware/barcode_scanner_listener.h"
#include "core/hardware/barcode_scanner_service.h"
#include "hardware_test_helpers.h"

using HardwareTest::spin;

namespace {

// The window of the test; it keeps the keys that reach it when no text field has focus.
class Screen : public QWidget {
public:
    Screen()
    {
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        quantity = new QLineEdit(this);
        // The validator sets this field apart from the search field: it takes figures up to
        // 999999, so a 13-digit code could never be a valid entry here.
        quantity->setValidator(new QIntValidator(0, 999999, quantity));
        search = new QLineEdit(this);
        search->setPlaceholderText(QStringLiteral("Rechercher un produit..."));
        pin = new QLineEdit(this);
        pin->setEchoMode(QLineEdit::Password);
        imei = new QLineEdit(this);
        imei->setInputMethodHints(Qt::ImhPreferNumbers);
        // The hint describes a numeric keyboard, as for a field typed by hand; this property marks
        // the field as one that wants scans all the same.
        imei->setProperty("searchField", true);
        pad = new Pad(this);
        layout->addWidget(quantity);
        layout->addWidget(search);
        layout->addWidget(pin);
        layout->addWidget(imei);
        layout->addWidget(pad);
    }

    // A quantity pad that types figures from the keyboard without a text field.
    class Pad : public QWidget {
    public:
        explicit Pad(QWidget* parent)
            : QWidget(parent)
        {
            setFocusPolicy(Qt::StrongFocus);
            // The entry lives in a dynamic property, not a member, so code that knows nothing of
            // Pad can read and write it by name. Pad itself only appends, so a digit that
            // disappears was removed from outside.
            setProperty("typedEntry", QString());
        }
        QString entry() const { return property("typedEntry").toString(); }
        // Neither branch calls the base class, so the event stays accepted and does not climb to
        // Screen: a key handled here never shows up in `received`.
        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() == Qt::Key_Return)
                ++applied;
            else
                setProperty("typedEntry", entry() + event->text());
        }
        int applied = 0;
    };

    // Return is recorded as a visible mark instead of its "\r" text, so an expected string such as
    // "ab⏎" shows whether the Enter got through.
    void keyPressEvent(QKeyEvent* event) override { received += event->key() == Qt::Key_Return ? QStringLiteral("⏎") : event->text(); }

    QLineEdit* quantity;
    QLineEdit* search;
    QLineEdit* pin;
    QLineEdit* imei;
    Pad* pad;
    QString received;
};

// The fields read by the callbacks are declared before the scanner, so they are destroyed after it
// and the captured `this` stays usable for as long as the scanner can call back.
class BarcodeScannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scanner.setClock([this] { return clock; });
        scanner.setEnabledReader([this] { return enabled; });
        scanner.addListenerCallback(&sales, [this](const QString& code) { scans << QStringLiteral("sales:") + code; });
        screen.resize(300, 200);
        screen.show();
        // setFocus gives the focus only inside the active window, so the window is shown and
        // activated first; spin then lets the pending window events run before the first key.
        QApplication::setActiveWindow(&screen);
        screen.setFocus();
        spin(20);
    }

    // One key-down and key-up through the window, as the platform delivers them; the clock moves first.
    void key(int qtKey, const QString& text, int afterMs = 5)
    {
        // Press and release share one time. Only this number moves, not real time, so a gap of 500
        // separates keys for the service without giving a real timer time to fire.
        clock += afterMs;
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        // The event goes to the native window and Qt picks the focused widget, so a test chooses
        // the receiver with setFocus alone. The handle exists only once the window has been
        // created.
        QCoreApplication::sendEvent(screen.windowHandle(), &press);
        QCoreApplication::sendEvent(screen.windowHandle(), &release);
    }

    // The first key comes `firstGapMs` after the previous one, the others `gapMs` apart.
    void type(const QString& text, int firstGapMs = 5, int gapMs = 5)
    {
        bool first = true;
        for (QChar ch : text) {
            // Qt key codes of digits, capital letters and ASCII signs follow their character
            // codes: '6' gives Key_0 + 6, 'k' gives the code of 'K', and '-' is used as it stands.
            const int qtKey = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : ch.isLetter() ? int(ch.toUpper().unicode()) : int(ch.unicode());
            key(qtKey, QString(ch), first ? firstGapMs : gapMs);
            first = false;
        }
    }

    void enter(int afterMs = 5) { key(Qt::Key_Return, QStringLiteral("\r"), afterMs); }

    qint64 clock = 1000000;
    bool enabled = true;
    // Serves only as the key under which the base listener is registered and later removed.
    QObject sales;
    QStringList scans;
    BarcodeScannerService scanner;
    Screen screen;
};

} // namespace

TEST_F(BarcodeScannerTest, BurstWithTerminatorIsDispatchedAndTheEnterConsumed)
{
    ASSERT_TRUE(screen.windowHandle());
    type(QStringLiteral("6111234567890"));
    enter();
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:6111234567890")});
    EXPECT_EQ(screen.received, QStringLiteral("6111234567890")); // the digits passed, the Enter did not

    // Two letters are not a code: the Enter reaches the screen.
    scans.clear();
    screen.received.clear();
    // The 400 ms gap keeps these letters from joining the previous burst; otherwise they would not
    // be judged alone.
    type(QStringLiteral("ab"), 400);
    enter();
    EXPECT_TRUE(scans.isEmpty());
    EXPECT_EQ(screen.received, QStringLiteral("ab⏎"));
}

// With no Enter, nothing is dispatched until real time has passed without a key. Six characters
// then make a code and five do not, although five are enough when an Enter follows, as with 87654
// in the next test.
TEST_F(BarcodeScannerTest, BurstWithoutTerminatorEndsAfterThePause)
{
    type(QStringLiteral("123456"));
    EXPECT_TRUE(scans.isEmpty());
    spin(400);
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:123456")});

    type(QStringLiteral("12345"), 300);
    spin(400);
    EXPECT_EQ(scans.size(), 1); // five characters are dropped
}

TEST_F(BarcodeScannerTest, GapsRestartTheBuffer)
{
    type(QStringLiteral("9"));
    type(QStringLiteral("234567"), 5);
    // The first key of this burst comes 300 ms after the "9".
    scans.clear();
    // The keys before this one form an open burst that no Enter or real pause has ended. The 300
    // ms on the clock drops them, so the Enter yields 87654 and not a longer code starting with
    // the old digits.
    type(QStringLiteral("8"), 300);
    type(QStringLiteral("7654"));
    enter();
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:87654")});
}

TEST_F(BarcodeScannerTest, BurstIntoAQuantityFieldIsSwallowed)
{
    screen.quantity->setText(QStringLiteral("3"));
    screen.quantity->setFocus();
    // The text alone would not show a leaked Enter: returnPressed would confirm the quantity while
    // leaving the 3 in place.
    QSignalSpy returns(screen.quantity, &QLineEdit::returnPressed);
    type(QStringLiteral("6111234567890"), 4, 4);
    enter(4);
    EXPECT_EQ(screen.quantity->text(), QStringLiteral("3"));
    EXPECT_TRUE(scans.isEmpty());
    EXPECT_EQ(returns.count(), 0);

    // A person typing: 1, then 2 half a second later, then Enter.
    screen.quantity->clear();
    // The same field and the same kinds of key, only slower: at 500 ms apart they are ordinary
    // typing, so the digits stay and the Enter confirms.
    type(QStringLiteral("1"), 500);
    type(QStringLiteral("2"), 500);
    enter(300);
    EXPECT_EQ(screen.quantity->text(), QStringLiteral("12"));
    EXPECT_EQ(returns.count(), 1);
    EXPECT_TRUE(scans.isEmpty());
}

// Both fields are plain line edits and get the same burst. The password field must end up empty
// with no code sent on, while the search field keeps the digits and the listener receives them
// too.
TEST_F(BarcodeScannerTest, PinFieldIsLeftUnchangedAndSearchFieldShowsTheCode)
{
    screen.pin->setFocus();
    type(QStringLiteral("4006381333931"));
    enter();
    EXPECT_TRUE(screen.pin->text().isEmpty());
    EXPECT_TRUE(scans.isEmpty());

    screen.search->setFocus();
    type(QStringLiteral("4006381333931"), 300);
    enter();
    EXPECT_EQ(screen.search->text(), QStringLiteral("4006381333931"));
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:4006381333931")});
}

TEST_F(BarcodeScannerTest, AFieldThatAsksForScansTakesThemWhateverItsKeyboard)
{
    screen.imei->setFocus();
    type(QStringLiteral("356938035643809"));
    enter();
    EXPECT_EQ(screen.imei->text(), QStringLiteral("356938035643809"));
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:356938035643809")});
}

TEST_F(BarcodeScannerTest, AScanOnAFocusedKeyPadIsDispatchedAndNeverTypedOnIt)
{
    screen.pad->setFocus();
    type(QStringLiteral("3"), 500);
    ASSERT_EQ(screen.pad->entry(), QStringLiteral("3"));
    // After 600 ms the first 6 looks just like the hand-typed 3; only the next key, 5 ms later,
    // reveals a scanner. By then the pad may already hold the 6, so the entry has to return to "3"
    // and not to empty.
    type(QStringLiteral("6111245590012"), 600);
    enter();
    EXPECT_EQ(screen.pad->entry(), QStringLiteral("3")); // its first digit was taken back
    EXPECT_EQ(screen.pad->applied, 0);                   // and its Enter was the scanner's
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:6111245590012")});

    // The cashier goes on typing on the pad, and confirms.
    type(QStringLiteral("2"), 500);
    enter(400);
    EXPECT_EQ(screen.pad->entry(), QStringLiteral("32"));
    EXPECT_EQ(screen.pad->applied, 1);
    EXPECT_EQ(scans.size(), 1);
}

// A manager typing a PIN on a key pad at a person's pace, with or without Enter: every key and
// the Enter are the pad's, and nothing is routed as a code (the PIN would show as one).
TEST_F(BarcodeScannerTest, DigitsTypedOnAKeyPadByHandAreNeverAScan)
{
    screen.pad->setFocus();
    // Keys 100 ms apart and an Enter after 90 ms count as typing, against 5 ms for a scanner.
    type(QStringLiteral("4815"), 500, 100);
    enter(90);
    EXPECT_EQ(screen.pad->entry(), QStringLiteral("4815"));
    EXPECT_EQ(screen.pad->applied, 1);
    // Six digits would be long enough for a code without Enter, and spin(400) waits as long as the
    // test that expects one, so the slow pace alone keeps them from being dispatched. The pad
    // never clears its entry, hence the ten digits.
    type(QStringLiteral("481526"), 500, 100);
    spin(400);
    EXPECT_EQ(screen.pad->entry(), QStringLiteral("4815481526"));
    EXPECT_TRUE(scans.isEmpty());
}

TEST_F(BarcodeScannerTest, SwitchedOffTheScannerLetsEveryKeyThrough)
{
    enabled = false;
    type(QStringLiteral("123456"));
    enter();
    spin(200);
    EXPECT_TRUE(scans.isEmpty());
    EXPECT_EQ(screen.received, QStringLiteral("123456⏎"));

    // Switched off in the middle of a burst: the next key clears it.
    enabled = true;
    // The keys around the switch stay 5 ms apart, so no gap explains the reset. Had 1234 survived,
    // the Enter would have sent 123467; once it is cleared only 67 is left, which is too short.
    type(QStringLiteral("1234"), 300);
    enabled = false;
    type(QStringLiteral("5"));
    enabled = true;
    type(QStringLiteral("67"));
    enter();
    EXPECT_TRUE(scans.isEmpty());
}

// On a French keyboard the unshifted digit row gives & é " ' ( for 1 to 5, which is what a scanner
// set for another layout produces. The listener must receive the digits.
TEST_F(BarcodeScannerTest, AzertySymbolsBecomeDigits)
{
    key(Qt::Key_Ampersand, QStringLiteral("&"));
    key(Qt::Key_Eacute, QStringLiteral("é"));
    key(Qt::Key_QuoteDbl, QStringLiteral("\""));
    key(Qt::Key_Apostrophe, QStringLiteral("'"));
    key(Qt::Key_ParenLeft, QStringLiteral("("));
    enter();
    EXPECT_EQ(scans, QStringList{QStringLiteral("sales:12345")});
}

TEST_F(BarcodeScannerTest, OnlyTheLastListenerReceives)
{
    {
        // Registers itself on construction and withdraws at the end of the block, after which the
        // sales listener receives again without being added anew.
        BarcodeScannerListener refund(scanner, nullptr, [this](const QString& code) { scans << QStringLiteral("refund:") + code; });
        type(QStringLiteral("TK-2024-00012"));
        enter();
        EXPECT_EQ(scans, QStringList{QStringLiteral("refund:TK-2024-00012")});
    }
    type(QStringLiteral("123456"), 300);
    enter();
    EXPECT_EQ(scans.last(), QStringLiteral("sales:123456"));

    // With no listener left the handler is detached, so even a fast burst reaches the screen with
    // its Enter. `received` has gathered keys since the start of the test, so only its end is
    // compared.
    scanner.removeListenerCallback(&sales);
    EXPECT_FALSE(scanner.isHandlerAttached());
    type(QStringLiteral("654321"), 300);
    enter();
    EXPECT_EQ(scans.size(), 2);
    EXPECT_TRUE(screen.received.endsWith(QStringLiteral("654321⏎")));
}

TEST(PrinterToken, FormsOfTheBridgeToken)
{
    using Device = AndroidPrinterDevice;
    const QString mac = QStringLiteral("00:11:22:33:44:55");
    // The prefix is matched in any case, and a bar separates name from address. A missing part is
    // filled in from the other: "bt:|" plus an address uses it as the name, and "Bluetooth:
    // Cuisine " uses Cuisine for both. An empty outer optional means the token names no printer,
    // as with SUNMIX or an address holding a G; an empty address inside a Device means a known
    // type with no address.
    const struct {
        const char* token;
        std::optional<Device> expected;
    } cases[] = {
        {"  ", std::nullopt},
        {"BT:Caisse 1|00:11:22:33:44:55", Device{QStringLiteral("Caisse 1"), mac, QStringLiteral("bluetooth")}},
        {"bt:|00:11:22:33:44:55", Device{mac, mac, QStringLiteral("bluetooth")}},
        {"Bluetooth: Cuisine ", Device{QStringLiteral("Cuisine"), QStringLiteral("Cuisine"), QStringLiteral("bluetooth")}},
        {"BT:", Device{QString(), std::nullopt, QStringLiteral("bluetooth")}},
        {"usb:", Device{QStringLiteral("USB OTG"), std::nullopt, QStringLiteral("usb")}},
        {"USB:|/dev/bus/usb/001", Device{QStringLiteral("USB (/dev/bus/usb/001)"), QStringLiteral("/dev/bus/usb/001"), QStringLiteral("usb")}},
        {"USB: Epson | 04b8 ", Device{QStringLiteral("Epson"), QStringLiteral("04b8"), QStringLiteral("usb")}},
        {"sunmi", Device{QStringLiteral("Imprimante intégrée Sunmi"), QStringLiteral("sunmi"), QStringLiteral("sunmi")}},
        {"SUNMI: V2 Pro", Device{QStringLiteral("V2 Pro"), QStringLiteral("sunmi"), QStringLiteral("sunmi")}},
        {"iMin", Device{QStringLiteral("Imprimante intégrée iMin"), QStringLiteral("imin"), QStringLiteral("imin")}},
        {"BUILTIN", Device{QStringLiteral("Imprimante intégrée"), std::nullopt, QStringLiteral("builtin")}},
        {"SUNMIX", std::nullopt},
        {"00:11:22:33:44:55", Device{mac, mac, QStringLiteral("bluetooth")}},
        {"00:11:22:33:44:5G", std::nullopt},
        {"Imprimante", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::parsePrinterToken(QString::fromUtf8(c.token)), c.expected) << c.token;
    EXPECT_TRUE(AndroidHardwareBridge::listPrinters().isEmpty());
}
