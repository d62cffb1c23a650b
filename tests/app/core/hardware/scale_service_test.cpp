/*
 * Drives a weighing-scale service against simulated devices and checks its parsing on plain
 * strings. Readings and tares run asynchronously: a test points the port at a pseudo terminal or a
 * local TCP peer, waits for the returned future, then compares the result, the bytes the device
 * received and the state the service keeps (connected flag, last weight). Settings reach the
 * service through a callback, so a test changes them between calls instead of passing them in.
 * Command building, frame parsing, label parsing and article matching are mostly static and need
 * no device. The expected French messages are part of what is checked.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/hardware/scale_service.h"
#include "hardware_test_helpers.h"
#include "pseudo_terminal.h"

using namespace HardwareTest;

namespace {

// The service reads its settings through a callback that captures the fixture, so a test that
// assigns to `settings` affects its next call without registering anything again. `settings` is
// declared before `scale` and is therefore destroyed after it, which keeps the callback's target
// alive for the whole life of the service.
class ScaleServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.scaleEnabled = true;
        scale.setSettingsReader([this] { return settings; });
    }

    ScaleSettings settings;
    ScaleService scale;
};

// Ref and barcode are the fields the matching tests vary; std::nullopt stands for an article
// without a barcode, which is a different case from a blank one.
Product article(const QString& ref, const std::optional<QString>& barcode)
{
    Product product;
    product.ref = ref;
    product.barcode = barcode;
    product.label = ref;
    return product;
}

} // namespace

TEST_F(ScaleServiceTest, ReadsTheScaleOnASerialDevice)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    // A hex escape takes every hex digit that follows it. "\x02ST" works because S is not one; a
    // frame starting with a digit or a letter from A to F would be swallowed into the escape and
    // would need a split literal.
    device.answer({"\x02ST,GS,+  1.250kg\x03\r\n"});
    // The spaces around the path check that the port is trimmed before it is opened.
    settings.scalePort = QStringLiteral(" ") + device.slavePath() + QStringLiteral(" ");
    // The spy has to exist before the reading starts, or it would miss the change from
    // disconnected to connected that is counted at the end.
    QSignalSpy connected(&scale, &ScaleService::isConnectedChanged);
    const ScaleReadingResult result = waitFor(scale.readWeight());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.weightKg, 1.25);
    EXPECT_TRUE(result.isStable);
    // The raw frame is expected without its control bytes and line ending, but with its inner
    // spaces untouched.
    EXPECT_EQ(result.rawFrame, QStringLiteral("ST,GS,+  1.250kg"));
    EXPECT_EQ(result.message, QStringLiteral("Poids lu : 1.250 kg (stable)"));
    EXPECT_EQ(device.received(), QByteArray("W\r")); // the CAS request
    EXPECT_TRUE(scale.isConnected());
    EXPECT_EQ(scale.lastWeightKg(), 1.25);
    EXPECT_EQ(connected.count(), 1);
}

// What the line holds when the reading opens it, what the scale sends once asked, and what the
// reading makes of it. A scale that streams is met in the middle of a frame: its tail ("250kg"
// of "+  1.250kg") is never a weight.
TEST_F(ScaleServiceTest, AWeightComesFromAWholeFrameOnly)
{
    // `waiting` is in the line before the reading opens it, `answer` is what the device sends when
    // asked. `frameOrMessage` is the expected raw frame when there is a weight; otherwise it is
    // the text that comes just before the device path in the error message.
    struct Case {
        QByteArray waiting;
        QByteArray answer;
        std::optional<double> weight;
        const char* frameOrMessage;
        bool asked = true;
    };
    // In the first row the leftover "250kg" ends with a line break and could pass for 250 kg,
    // while the trailing "ST,GS,+  1." could pass for 1 kg; only the frame between them counts. In
    // the third row the waiting "\x02S" joins the answer to make a whole 0.500 frame, yet the
    // newer 0.520 wins. A pause can end "1250 g", but 600 digits without a line ending must give
    // no weight at all.
    const Case cases[] = {
        {"250kg\r\n", "ST,GS,+  1.250kg\r\nST,GS,+  1.", 1.25, "ST,GS,+  1.250kg"},
        // Whole frames already in the line: the newest counts, and the scale need not be asked.
        {"30kg\r\nUS,GS,+  0.740kg\r\nUS,GS,+  0.750kg\r\nUS,G", "", 0.75, "US,GS,+  0.750kg", false},
        {"\x03\r\n\x02S", "T,GS,+  0.500kg\x03\r\n\x02ST,GS,+  0.520kg\x03\r\n", 0.52, "ST,GS,+  0.520kg"},
        // A scale that ends its answer with nothing but a pause.
        {"", "1250 g", 1.25, "1250 g"},
        {"", QByteArray(600, '7'), std::nullopt, "Aucune trame complète reçue depuis "},
    };
    // Each case opens its own terminal, so neither unread bytes nor the recorded request can leak
    // into the next one. The service is shared, so its last weight carries over from case to case.
    for (const Case& c : cases) {
        PseudoTerminal device;
        ASSERT_TRUE(device.isValid());
        if (!c.waiting.isEmpty()) {
            // These bytes must be sent before the reading starts, as they play the part of a scale
            // that was already streaming.
            ASSERT_TRUE(device.sendNow(c.waiting));
        }
        device.answer({c.answer});
        settings.scalePort = device.slavePath();
        const ScaleReadingResult result = waitFor(scale.readWeight());
        EXPECT_EQ(result.weightKg, c.weight) << c.answer.toStdString() << " " << result.message.toStdString();
        if (c.weight) {
            EXPECT_TRUE(result.ok);
            EXPECT_EQ(result.rawFrame, QString::fromLatin1(c.frameOrMessage));
            EXPECT_EQ(scale.lastWeightKg(), c.weight);
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.message.endsWith(QString::fromUtf8(c.frameOrMessage) + device.slavePath())) << result.message.toStdString();
        }
        // An empty record proves that the weight came from frames already in the line, without a
        // request being written.
        EXPECT_EQ(device.received(), c.asked ? QByteArray("W\r") : QByteArray()) << c.answer.toStdString();
    }
}

TEST_F(ScaleServiceTest, ReadsThroughATcpBridgeWithTheOverrides)
{
    FakeTcpPeer bridge;
    bridge.reply = "US,GS,+  0.730kg\r\n";
    // The flag is switched off so that the first reading passes only through `ignoreEnabledFlag`;
    // the last one uses default options and must be refused.
    settings.scaleEnabled = false;
    ScaleReadOptions options;
    options.ignoreEnabledFlag = true;
    options.portOverride = QStringLiteral("127.0.0.1:%1").arg(bridge.port());
    options.protocolOverride = QStringLiteral("Mettler Toledo 8217");
    const ScaleReadingResult result = waitFor(scale.readWeight(options));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.weightKg, 0.73);
    EXPECT_FALSE(result.isStable);
    EXPECT_EQ(result.message, QStringLiteral("Poids lu : 0.730 kg (instable)"));
    // A reading uses a single connection, whereas a tare makes two: a probe, then the command.
    ASSERT_EQ(bridge.connections.size(), 1u);
    // "S\r\n" shows that the protocol override chose the request; the readings without an override
    // send "W\r".
    EXPECT_EQ(bridge.connections[0], QByteArray("S\r\n"));

    const ScaleReadingResult disabled = waitFor(scale.readWeight());
    EXPECT_FALSE(disabled.ok);
    EXPECT_EQ(disabled.message, QStringLiteral("La balance électronique est désactivée dans les paramètres."));
}

// A service that goes while its reading runs (a screen's own, a test's) still lets the reading end.
TEST(ScaleReading, OutlivesItsService)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    device.answer({"ST,GS,+  1.250kg\r\n"});
    auto scale = std::make_unique<ScaleService>();
    // The callback captures `device` by reference, so the terminal has to outlive the service and
    // the reading.
    scale->setSettingsReader([&] {
        ScaleSettings settings;
        settings.scaleEnabled = true;
        settings.scalePort = device.slavePath();
        return settings;
    });
    QFuture<ScaleReadingResult> reading = scale->readWeight();
    FakeTcpPeer bridge;
    // The tare is started before anything is waited for, so that both operations are under way
    // when the service is destroyed. The peer has no reply set, and the tare still has to succeed.
    QFuture<ScaleReadingResult> tare = scale->sendTare(9600, QStringLiteral("127.0.0.1:%1").arg(bridge.port()), QStringLiteral("CAS"));
    scale.reset();
    EXPECT_EQ(waitFor(reading).weightKg, 1.25);
    EXPECT_TRUE(waitFor(tare).ok);
}

TEST_F(ScaleServiceTest, SilentOrMissingScale)
{
    FakeTcpPeer silent;
    settings.scalePort = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    const ScaleReadingResult result = waitFor(scale.readWeight());
    EXPECT_FALSE(result.ok);
    // QString::arg replaces every occurrence of the lowest-numbered marker, so one call fills in
    // the port in both places. The baud rate and protocol in the text come from the settings'
    // defaults, since the test sets neither.
    EXPECT_EQ(result.message, QStringLiteral("Aucune balance détectée sur 127.0.0.1:%1 (9600 bauds, CAS PD-II / POS-6) : "
                                             "Aucune réponse du périphérique sur 127.0.0.1:%1")
                                  .arg(silent.port()));
    EXPECT_FALSE(scale.isConnected());

    // A port made of spaces counts as not configured, and gets its own message instead of a failed
    // connection.
    settings.scalePort = QStringLiteral("  ");
    EXPECT_EQ(waitFor(scale.readWeight()).message, QStringLiteral("Aucun port série / TCP configuré pour la balance."));
}

TEST_F(ScaleServiceTest, TareCommand)
{
    FakeTcpPeer bridge;
    const QString port = QStringLiteral("127.0.0.1:%1").arg(bridge.port());
    const ScaleReadingResult result = waitFor(scale.sendTare(9600, port, QStringLiteral("CAS PD-II / POS-6")));
    EXPECT_TRUE(result.ok);
    // A successful tare reports 0 as its weight, and the service keeps that as its last weight.
    EXPECT_EQ(result.weightKg, 0.0);
    EXPECT_EQ(result.message, QStringLiteral("Commande TARE envoyée avec succès à la balance (%1 · CAS PD-II / POS-6).").arg(port));
    // The result can arrive before the peer has recorded the second connection, so the test waits
    // a little before counting.
    spin(100);
    ASSERT_EQ(bridge.connections.size(), 2u); // the probe, then the command
    EXPECT_EQ(bridge.connections[1], QByteArray("T\r"));
    EXPECT_EQ(scale.lastWeightKg(), 0.0);

    // Nothing listens on this port, so the tare fails on opening it, with a message different from
    // that of a command that could not be sent.
    const quint16 closed = closedPort();
    EXPECT_EQ(waitFor(scale.sendTare(9600, QStringLiteral("127.0.0.1:%1").arg(closed), QStringLiteral("Dibal"))).message,
              QStringLiteral("Port balance 127.0.0.1:%1 inaccessible (9600 bauds). Vérifiez le branchement.").arg(closed));
    EXPECT_FALSE(scale.isConnected());
    EXPECT_EQ(waitFor(scale.sendTare(9600, QStringLiteral(" "), QStringLiteral("Dibal"))).message,
              QStringLiteral("Aucun port configuré pour envoyer la commande de tare."));
}

// A bridge that takes the connection and hangs up (or resets it) without reading: the system
// took the command, the scale never got it, and its pan was not zeroed.
TEST_F(ScaleServiceTest, ATareTheBridgeDidNotReadIsNotSent)
{
    // Both ways of hanging up, by reset and by plain close, must give the same failure and leave
    // the scale disconnected.
    for (const bool reset : {true, false}) {
        DroppingTcpPeer bridge(reset);
        ASSERT_TRUE(bridge.isListening());
        const QString port = QStringLiteral("127.0.0.1:%1").arg(bridge.port());
        const ScaleReadingResult result = waitFor(scale.sendTare(9600, port, QStringLiteral("CAS PD-II / POS-6")));
        EXPECT_FALSE(result.ok) << (reset ? "reset" : "closed");
        EXPECT_EQ(result.message, QStringLiteral("Échec d'envoi de la commande TARE sur %1.").arg(port));
        EXPECT_FALSE(scale.isConnected());
    }
}

TEST_F(ScaleServiceTest, ATareThatCannotBeWrittenMarksTheScaleDisconnected)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    device.answer({"\x02ST,GS,+  1.250kg\x03\r\n"});
    settings.scalePort = device.slavePath();
    // The successful reading sets up what the end of the test relies on: a connected flag that has
    // to drop and a last weight of 1.25 that has to stay.
    ASSERT_TRUE(waitFor(scale.readWeight()).ok);
    ASSERT_TRUE(scale.isConnected());

    // The device stops reading: its line fills up, so the port still opens but the command
    // cannot go out.
    device.stopAnswering();
    // O_NONBLOCK makes a write to a full line return with EAGAIN instead of hanging the test;
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the process.
    const int line = ::open(device.slavePath().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(line, 0);
    const QByteArray filler(4096, 'x');
    // The line moves its bytes on in steps: it is full once it stays unwritable a while.
    for (pollfd writable{line, POLLOUT, 0}; ::poll(&writable, 1, 300) > 0; writable.revents = 0) {
        // EAGAIN only means that there is no room at this moment, so the loop goes back to poll,
        // which ends it after 300 ms without room. Another error stops the filling at once.
        if (::write(line, filler.constData(), size_t(filler.size())) < 0 && errno != EAGAIN)
            break;
    }
    ::close(line);
    const ScaleReadingResult result = waitFor(scale.sendTare(9600, device.slavePath(), QStringLiteral("CAS PD-II / POS-6")));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("Échec d'envoi de la commande TARE sur %1.").arg(device.slavePath()));
    EXPECT_FALSE(scale.isConnected());
    // A failed tare leaves the last weight alone, unlike a successful one, which sets it to 0.
    EXPECT_EQ(scale.lastWeightKg(), 1.25);
}

TEST(ScaleProtocol, Commands)
{
    // The endings matter as much as the letters: CAS takes "W\r" where the generic protocol takes
    // "W\r\n", Bizerba wants a lowercase letter, and Dibal gets a single control byte with no line
    // ending.
    const std::pair<const char*, QByteArray> weights[] = {{"Mettler Toledo 8217", "S\r\n"}, {"SICS", "S\r\n"},
                                                          {"CAS PD-II / POS-6", "W\r"},    {"Dibal", "\x05"},
                                                          {"Bizerba", "w\r\n"},            {"Generic NCI/TEC", "W\r\n"}};
    for (const auto& [protocol, bytes] : weights)
        EXPECT_EQ(ScaleService::buildWeightCommand(QString::fromLatin1(protocol)), bytes) << protocol;
    // Short names are enough to choose a protocol: "CAS" gives the same "T\r" as the full "CAS
    // PD-II / POS-6" does in the tare test.
    EXPECT_EQ(ScaleService::buildTareCommand(QStringLiteral("Toledo")), QByteArray("T\r\n"));
    EXPECT_EQ(ScaleService::buildTareCommand(QStringLiteral("CAS")), QByteArray("T\r"));
    EXPECT_EQ(ScaleService::buildTareCommand(QStringLiteral("Bizerba")), QByteArray("t\r\n"));
}

TEST(ScaleProtocol, Frames)
{
    // `weight` is compared only when `ok` is true, and a null `message` means that the text is not
    // checked. `stable` is checked in every row, failures included.
    struct Case {
        const char* frame;
        bool ok;
        double weight;
        bool stable;
        const char* message;
    };
    // Units are converted to kilograms and rounded to the gram: 1250 g gives 1.25, and 2.5 lb is
    // 1.13398 kg, so 1.134. A decimal comma is accepted. An empty frame or one without a number
    // fails but still counts as stable, while "S I" and "?" do not.
    const Case cases[] = {
        {"ST,GS,+  1.250kg", true, 1.25, true, "Poids lu : 1.250 kg (stable)"},
        {"1250 g", true, 1.25, true, nullptr},
        {"2.5 lb", true, 1.134, true, nullptr},
        {"0,500", true, 0.5, true, nullptr},
        {"S I", false, 0, false, "Balance en surcharge, sous-charge ou erreur (S I)."},
        {"?", false, 0, false, nullptr},
        {"\x02\x03", false, 0, true, "Trame vide reçue depuis la balance (/dev/ttyUSB0)."},
        {"ST,GS,+", false, 0, true, "Impossible d'extraire un poids valide depuis la trame : \"ST,GS,+\""},
        // More than one frame in a reply: the last complete one counts, never the fragment after it.
        {"ST,GS,+  1.250kg\r\nST,GS,+  1", true, 1.25, true, nullptr},
        {"US,GS,+  0.900kg\r\nST,GS,+  1.250kg\r\n", true, 1.25, true, nullptr},
        {"\x02ST,GS,+  0.750kg\x03\r\n\x02", true, 0.75, true, nullptr},
    };
    for (const Case& c : cases) {
        // The port is passed only to be named in messages; nothing is opened here.
        const ScaleReadingResult result = ScaleService::parseWeightFrame(QString::fromUtf8(c.frame), QStringLiteral("/dev/ttyUSB0"));
        EXPECT_EQ(result.ok, c.ok) << c.frame;
        EXPECT_EQ(result.isStable, c.stable) << c.frame;
        if (c.ok) {
            EXPECT_EQ(result.weightKg, c.weight) << c.frame;
        }
        if (c.message) {
            EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        }
    }
}

TEST(ScaleLabels, WeightAndPriceLabels)
{
    // The thirteen digits split as 20, 12345, 01250 and 4: prefix, item code, grams and check
    // digit, so 01250 becomes 1.25 kg. The spaces around the code are trimmed.
    const std::optional<ScaleBarcodeParseResult> weight = ScaleService::parseScaleBarcode(QStringLiteral(" 2012345012504 "), QStringLiteral("20"));
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->prefixAndCode, QStringLiteral("2012345"));
    EXPECT_EQ(weight->itemCode, QStringLiteral("12345"));
    // The lookup barcode keeps prefix and item code and puts zeros in place of the weight, without
    // a check digit, so that every label of one article leads to the same value.
    EXPECT_EQ(weight->lookupBarcode, QStringLiteral("201234500000"));
    EXPECT_EQ(weight->weightKg, 1.25);
    EXPECT_FALSE(weight->price);

    const QStringList prices = ScaleSettings{}.scalePricePrefixList;
    // Same layout with the amount in hundredths: 01250 is 12.50. The item code is kept both as
    // printed, 00042, and without its leading zeros, 42.
    const std::optional<ScaleBarcodeParseResult> price = ScaleService::parsePriceEmbeddedBarcode(QStringLiteral("2300042012508"), prices);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->itemCode, QStringLiteral("00042"));
    EXPECT_EQ(price->normalizedItemCode, QStringLiteral("42"));
    EXPECT_EQ(price->price, 12.5);
    EXPECT_EQ(price->weightKg, 0);
    // An amount of 00000 is refused instead of giving a price of zero.
    EXPECT_FALSE(ScaleService::parsePriceEmbeddedBarcode(QStringLiteral("2300042000003"), prices));
    // Twelve digits are one too few, and the next code has a letter O where a zero belongs; both
    // are refused.
    EXPECT_FALSE(ScaleService::parseScaleBarcode(QStringLiteral("201234501250"), QStringLiteral("20")));
    EXPECT_FALSE(ScaleService::parseScaleBarcode(QStringLiteral("20123450125O4"), QStringLiteral("20")));
    // The prefix list may mix commas, semicolons and spaces, and entries that do not match do not
    // stop a later one from matching. The code ends in 9 here and in 4 above, and both are
    // accepted.
    EXPECT_TRUE(ScaleService::parseScaleBarcode(QStringLiteral("2012345012509"), QStringLiteral("x, 3;20"))); // check digit ignored
}

TEST(ScaleLabels, EitherKindFromTheSettings)
{
    ScaleSettings settings;
    ScaleService scale;
    scale.setSettingsReader([&] { return settings; });
    // With the default settings, prefix 21 marks a weight, so 01250 is read as 1.25 kg.
    EXPECT_EQ(scale.parseEmbeddedPriceOrWeightBarcode(QStringLiteral("2100042012508"))->weightKg, 1.25);
    // Once 21 is also a price prefix, the price reading comes first and the same code gives 12.5.
    // Appending keeps the default entries, so 23 still works below.
    settings.scalePricePrefixList << QStringLiteral("21");
    EXPECT_EQ(scale.parseEmbeddedPriceOrWeightBarcode(QStringLiteral("2100042012508"))->price, 12.5);
    EXPECT_EQ(scale.parseEmbeddedPriceOrWeightBarcode(QStringLiteral("2300042012508"))->price, 12.5);
    EXPECT_FALSE(scale.parseEmbeddedPriceOrWeightBarcode(QStringLiteral("2000042000003")));
}

TEST(ScaleLabels, FindingTheArticle)
{
    const ScaleBarcodeParseResult label = *ScaleService::parseScaleBarcode(QStringLiteral("2012345012504"), QStringLiteral("20"));
    // A carries the bare item code as its barcode; B carries the lookup barcode 201234500000 plus
    // a thirteenth digit. B wins although it comes second, so the list order does not decide
    // between a strong match and a weaker one.
    const QList<Product> byLookup = {article(QStringLiteral("A"), QStringLiteral("12345")), article(QStringLiteral("B"), QStringLiteral("2012345000002"))};
    EXPECT_EQ(ScaleService::matchScaleProduct(byLookup, label)->ref, QStringLiteral("B")); // earlier pass wins
    // Without a barcode, the article is found by a ref equal to the item code.
    EXPECT_EQ(ScaleService::matchScaleProduct({article(QStringLiteral("12345"), std::nullopt)}, label)->ref, QStringLiteral("12345"));

    const ScaleBarcodeParseResult price = *ScaleService::parsePriceEmbeddedBarcode(QStringLiteral("2300042012508"), {QStringLiteral("23")});
    // The label prints 00042, so ref 42 can match only through the code without its leading zeros.
    EXPECT_EQ(ScaleService::matchScaleProduct({article(QStringLiteral("42"), std::nullopt)}, price)->ref, QStringLiteral("42"));
    // A blank barcode must not match anything, and when no article fits the result is empty.
    EXPECT_FALSE(ScaleService::matchScaleProduct({article(QStringLiteral("43"), QStringLiteral(" "))}, price));
}
