/*
 * Drives CustomerDisplayService against a loopback TCP peer or a pseudo-terminal and checks the
 * two 20-character lines, the bytes that arrive and the message of the result. The service reads
 * its settings through a callback into the fixture, so a test changes a field and the next call
 * uses it. Each call returns a future that is waited for before the device is inspected. The last
 * test needs no device and calls the static text helpers directly.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/hardware/customer_display_service.h"
#include "hardware_test_helpers.h"
#include "pseudo_terminal.h"

using namespace HardwareTest;

namespace {

class CustomerDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.customerDisplayEnabled = true;
        // The same setting holds either a host with its port, as here, or the path of a serial
        // device, as in the pseudo-terminal tests.
        settings.customerDisplayPort = QStringLiteral("127.0.0.1:%1").arg(display.port());
        service.setSettingsReader([this] { return settings; });
    }

    QByteArray lastPayload()
    {
        // The future can finish before the peer has read the bytes, so events run a little longer.
        // Only the newest connection is returned, and an empty array if there was none.
        spin(100);
        return display.connections.empty() ? QByteArray() : display.connections.back();
    }

    // The peer and the settings are declared before the service and so outlive it, including the
    // settings its reader refers to.
    FakeTcpPeer display;
    CustomerDisplaySettings settings;
    CustomerDisplayService service;
};

} // namespace

TEST_F(CustomerDisplayTest, ArticleAddedWithTheDefaultTemplate)
{
    // The arguments after the label are the cart total, the quantity and the unit price: 12.50
    // goes beside the article and 37.50 on the total line.
    const CustomerDisplayResult result = waitFor(service.showItemAdded(QStringLiteral("Café crème"), 37.5, 1, 12.5));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.line1, QStringLiteral("Cafe creme     12.50"));
    EXPECT_EQ(result.line2, QStringLiteral("TOTAL       37.50 DH"));
    // ESC @ and a form feed come first, then both lines with no break between them: the first
    // fills its 20 columns exactly. The literal is split after \x0C because the C of Cafe is a hex
    // digit and would be read into the escape.
    EXPECT_EQ(lastPayload(), QByteArray("\x1B@\x0C" "Cafe creme     12.50" "TOTAL       37.50 DH"));
    EXPECT_EQ(result.message, QStringLiteral("Affichage transmis sur %1 : [Cafe creme     12.50] / [TOTAL       37.50 DH]")
                                  .arg(settings.customerDisplayPort));
}

TEST_F(CustomerDisplayTest, IdleWelcomeTotalsAndPayment)
{
    settings.customerDisplayLine1 = QStringLiteral("Épicerie Atlas");
    // A cart with no articles shows the welcome instead of a total of zero. The shop's line loses
    // its accent and is centred: 14 characters with 3 spaces on each side.
    CustomerDisplayResult result = waitFor(service.showCartTotal(0, 0));
    EXPECT_EQ(result.line1, QStringLiteral("   Epicerie Atlas   "));
    EXPECT_EQ(result.line2, QStringLiteral("    Bienvenue !     "));

    settings.currency = QStringLiteral("€");
    result = waitFor(service.showCartTotal(3, 45.5));
    EXPECT_EQ(result.line1, QStringLiteral("ARTICLES           3"));
    EXPECT_EQ(result.line2, QStringLiteral("TOTAL      45.50 EUR"));

    // A blank currency falls back to DH, while € in the step above becomes EUR because the lines
    // are plain ASCII.
    settings.currency = QStringLiteral("  ");
    result = waitFor(service.showPaymentSummary(4.5, 50));
    EXPECT_EQ(result.line1, QStringLiteral("PAYE        50.00 DH"));
    EXPECT_EQ(result.line2, QStringLiteral("RENDU        4.50 DH"));
    // Change of half a cent counts as none, so the thanks replace the RENDU line.
    EXPECT_EQ(waitFor(service.showPaymentSummary(0.005, 50)).line2, QStringLiteral("MERCI DE VOTRE VISIT"));
}

TEST_F(CustomerDisplayTest, SwitchedOffOrWithoutPort)
{
    settings.customerDisplayEnabled = false;
    const CustomerDisplayResult off = waitFor(service.showItemAdded(QStringLiteral("X"), 1, 1, 1));
    EXPECT_FALSE(off.ok);
    EXPECT_TRUE(off.line1.isEmpty());
    EXPECT_EQ(off.message, QStringLiteral("Afficheur client désactivé."));
    // Gives a wrongly opened connection time to appear before checking that there is none.
    spin(50);
    EXPECT_TRUE(display.connections.empty());

    // The settings test writes whatever the switch says, with default lines.
    const CustomerDisplayResult test = waitFor(service.testDisplay(settings.customerDisplayPort, QStringLiteral(" "), QString()));
    EXPECT_TRUE(test.ok);
    EXPECT_EQ(test.line1, QStringLiteral("     KAVRI POS      "));

    const CustomerDisplayResult noPort = waitFor(service.testDisplay(QStringLiteral("  "), QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_EQ(noPort.message, QStringLiteral("Port afficheur client VFD non renseigné."));
    // Only the start of the message is compared, since the port differs from run to run.
    const CustomerDisplayResult failed = waitFor(service.testDisplay(QStringLiteral("127.0.0.1:%1").arg(closedPort()), {}, {}));
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Impossible d'écrire sur l'afficheur client (127.0.0.1:")));
}

// A bridge that takes the connection and hangs up (or resets it) without reading: the system
// took the bytes, the display never got them, and the write must say so.
TEST_F(CustomerDisplayTest, ABridgeThatHangsUpWithoutReadingHasNotShownTheLines)
{
    for (const bool reset : {true, false}) {
        DroppingTcpPeer bridge(reset);
        ASSERT_TRUE(bridge.isListening());
        settings.customerDisplayPort = QStringLiteral("127.0.0.1:%1").arg(bridge.port());
        // A hang-up races with the write, so each way of dropping the line is tried three times.
        // Every attempt must fail, yet still carry the lines that were meant to be shown.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const CustomerDisplayResult result = waitFor(service.showCartTotal(2, 30));
            EXPECT_FALSE(result.ok) << (reset ? "reset" : "closed") << " attempt " << attempt;
            EXPECT_EQ(result.message, QStringLiteral("Impossible d'écrire sur l'afficheur client (%1). Vérifiez le port série/USB.")
                                          .arg(settings.customerDisplayPort));
            EXPECT_EQ(result.line2, QStringLiteral("TOTAL       30.00 DH"));
        }
    }

    // One that keeps the line open after our end has the bytes: shown.
    QTcpServer holding;
    ASSERT_TRUE(holding.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&holding, &QTcpServer::newConnection, &holding, [&holding] {
        while (QTcpSocket* socket = holding.nextPendingConnection())
            socket->setReadBufferSize(1); // never reaches our end, so never closes
    });
    settings.customerDisplayPort = QStringLiteral("127.0.0.1:%1").arg(holding.serverPort());
    const CustomerDisplayResult held = waitFor(service.showCartTotal(2, 30));
    EXPECT_TRUE(held.ok) << held.message.toStdString();
}

TEST_F(CustomerDisplayTest, WritesToASerialDevice)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    device.answer({}, 0, 800);
    settings.customerDisplayPort = device.slavePath();
    EXPECT_TRUE(waitFor(service.showIdleWelcome()).ok);
    spin(150);
    EXPECT_EQ(device.received(), QByteArray("\x1B@\x0C" "     KAVRI POS      " "    Bienvenue !     "));
}

// A line added, then its price corrected at once: both writes reach the device, in that order,
// so the display ends on the corrected total.
TEST_F(CustomerDisplayTest, CloseWritesToOneDeviceAllArriveInTheirOrder)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    device.answer({}, 0, 3000);
    settings.customerDisplayPort = device.slavePath();
    // Both calls start before either is waited for, so the second may find the device still busy
    // with the first.
    QFuture<CustomerDisplayResult> added = service.showItemAdded(QStringLiteral("Pain"), 12, 1, 12);
    QFuture<CustomerDisplayResult> corrected = service.showCartTotal(1, 10);
    EXPECT_TRUE(waitFor(added).ok);
    EXPECT_TRUE(waitFor(corrected).ok);
    // The expected bytes come from the second result's own lines, so the check is on arrival and
    // order, not on layout.
    const QByteArray last = CustomerDisplayService::buildEscPosVfdPayload(corrected.result().line1, corrected.result().line2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().endsWith(last); }, 5000)) << device.received().toStdString();
    // The ending alone would also match if the first write had been lost; two prefixes show that
    // both arrived.
    EXPECT_EQ(device.received().count("\x1B@\x0C"), 2);
}

TEST(CustomerDisplayText, LinesAndTemplates)
{
    // Runs of blanks and tabs shrink to one space and the ends are trimmed before the line is
    // padded or cut to its width.
    EXPECT_EQ(CustomerDisplayService::formatVfdLine(QStringLiteral("  a \t b  "), 6), QStringLiteral("a b   "));
    EXPECT_EQ(CustomerDisplayService::formatVfdLine(QStringLiteral("Thé – 5€ · ok"), 20), QStringLiteral("The - 5EUR . ok     "));
    // A text longer than the width is cut from the right even when centring is asked for.
    EXPECT_EQ(CustomerDisplayService::formatVfdLine(QStringLiteral("abcdefghij"), 4, true), QStringLiteral("abcd"));
    // An Arabic label becomes spaces that collapse: the left column is empty.
    EXPECT_EQ(CustomerDisplayService::formatTwoColumns(QStringLiteral("قهوة"), QStringLiteral("9.00")), QStringLiteral("                9.00"));
    // The amount is kept whole and the label gives way: 20 columns less 6 for the amount and 1
    // space leave 13 for "Very long art".
    EXPECT_EQ(CustomerDisplayService::formatTwoColumns(QStringLiteral("Very long article label"), QStringLiteral("123.00")),
              QStringLiteral("Very long art 123.00"));

    const QString dh = QStringLiteral("DH");
    auto lines = CustomerDisplayService::renderItemTemplate(dh, QStringLiteral("Pain"), QStringLiteral("{LABEL}\n{QTY} {PRICE}"), 40, 3, 12.5);
    EXPECT_EQ(lines.first, QStringLiteral("Pain                "));
    EXPECT_EQ(lines.second, QStringLiteral("3 12.50 DH          "));
    // This template names no amount, so the line total is put at the right: 0.75 x 20 = 15.00.
    lines = CustomerDisplayService::renderItemTemplate(dh, QStringLiteral("Olives"), QStringLiteral("{QTY}x {LABEL}"), 40, 0.75, 20);
    EXPECT_EQ(lines.first, QStringLiteral("0.75x Olives   15.00"));
    // {TOTAL} is the cart total of 40, not the line's 1.25 x 2 = 2.50, and with an amount in the
    // template none is added at the right. A template of one line gets the standard total as its
    // second.
    lines = CustomerDisplayService::renderItemTemplate(dh, QStringLiteral("Pain"), QStringLiteral("{LABEL} - {TOTAL}"), 40, 1.25, 2);
    EXPECT_EQ(lines.first, QStringLiteral("Pain - 40.00        "));
    EXPECT_EQ(lines.second, QStringLiteral("TOTAL       40.00 DH"));

    EXPECT_EQ(CustomerDisplayService::_asciiCurrency(QStringLiteral(" usd ")), QStringLiteral("USD"));
    EXPECT_EQ(CustomerDisplayService::_asciiCurrency(QStringLiteral("MAD")), QStringLiteral("MAD"));
    // Short lines are padded too: 3 bytes of prefix plus twice 20 characters.
    EXPECT_EQ(CustomerDisplayService::buildEscPosVfdPayload(QStringLiteral("é"), QStringLiteral("x")).size(), 43);
}
