/*
 * Checks the decisions behind the printing tab as functions over a draft, with no window, store or
 * thread. Most of them settle what happens to poor input: blanks, letters in a port, an unknown
 * type, a queue that has vanished. The window tests rely on the same rules, so a change in a
 * fallback here will show there too. Only the USB scan touches the disk, in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/hardware/android_printer_device.h"
#include "providers/settings_provider_update.h"
#include "views/settings/settings_printing_draft.h"
#include "views/settings/settings_printing_rules.h"

using SettingsPrintingRules::selectedDeviceSummary;

TEST(SettingsPrintingRules, TheMobileStatusLineFollowsTheTransportAndItsDrafts)
{
    // One draft and the status line expected from it. Fields that the transport does not use stay
    // empty, and the expected text doubles as the failure message.
    struct Case {
        const char* transport;
        const char* btName;
        const char* btAddress;
        const char* usbName;
        const char* queue;
        const char* ip;
        const char* port;
        bool ready;
        const char* text;
    };
    // Values are trimmed before they are judged: " Star " becomes "Star", and a USB name of one
    // blank counts as none. A Bluetooth printer without a name shows its address alone. For
    // "sunmi" the part after "SUNMI:" is shown, and a queue without that prefix gets the built-in
    // label. An empty port reads 9100, and a transport that is not known is treated as network.
    const Case cases[] = {
        { "bluetooth", "", "", "", "", "", "", false, "Bluetooth SPP · Aucune imprimante appairée sélectionnée" },
        { "bluetooth", " Star ", "AA:BB", "", "", "", "", true, "Bluetooth SPP · Star (AA:BB)" },
        { "bluetooth", "", "AA:BB:CC:DD:EE:FF", "", "", "", "", true, "Bluetooth SPP · AA:BB:CC:DD:EE:FF" },
        { "usb", "", "", " ", "", "", "", false, "USB OTG · Aucune imprimante USB sélectionnée" },
        { "usb", "", "", "Xprinter", "", "", "", true, "USB OTG · Xprinter" },
        { "sunmi", "", "", "", "SUNMI:V2", "", "", true, "Sunmi / iMin · V2" },
        { "sunmi", "", "", "", "Caisse_1", "", "", true, "Sunmi / iMin · Imprimante intégrée Sunmi / iMin" },
        { "network", "", "", "", "", " 10.0.0.7 ", "", true, "Réseau TCP/IP · 10.0.0.7:9100" },
        { "network", "", "", "", "", "10.0.0.7", " 9101 ", true, "Réseau TCP/IP · 10.0.0.7:9101" },
        { "anything", "", "", "", "", "  ", "9100", false, "Réseau TCP/IP · Adresse IP non renseignée" },
    };
    for (const Case& c : cases) {
        // A new draft for each case, so that no value carries over from the one before.
        SettingsPrintingDraft d;
        d.androidPrinterTransport = QString::fromUtf8(c.transport);
        d.androidBtPrinterName = QString::fromUtf8(c.btName);
        d.androidBtPrinterAddress = QString::fromUtf8(c.btAddress);
        d.androidUsbPrinterName = QString::fromUtf8(c.usbName);
        d.selectedSystemPrinter = QString::fromUtf8(c.queue);
        d.printerIp = QString::fromUtf8(c.ip);
        d.printerPort = QString::fromUtf8(c.port);
        const auto summary = selectedDeviceSummary(d);
        EXPECT_EQ(summary.ready, c.ready) << c.text;
        EXPECT_EQ(summary.text, QString::fromUtf8(c.text));
    }
}

TEST(SettingsPrintingRules, PortsBarcodeTypesAndCopies)
{
    EXPECT_EQ(SettingsPrintingDraft::readPort(QStringLiteral("abc")), 9100);
    EXPECT_EQ(SettingsPrintingDraft::readPort(QString()), 9100);
    EXPECT_EQ(SettingsPrintingDraft::readPort(QStringLiteral(" 9200 ")), 9200);
    EXPECT_EQ(SettingsPrintingDraft::normalisedBarcodeType(QStringLiteral("qr")), QStringLiteral("QR"));
    EXPECT_EQ(SettingsPrintingDraft::normalisedBarcodeType(QStringLiteral("QRCODE")), QStringLiteral("QR"));
    // Even the name of another real barcode format ends as CODE128; apart from the QR spellings,
    // nothing passes through unchanged here.
    EXPECT_EQ(SettingsPrintingDraft::normalisedBarcodeType(QStringLiteral("ean13")), QStringLiteral("CODE128"));

    SettingsPrintingDraft d;
    d.numberOfCopies = 1;
    // At either end of 1 to 5 a step outside changes nothing: asking for 0 at 1 gives 1, and
    // asking for 6 at 5 gives 5.
    EXPECT_EQ(d.requestCopies(0), 1);
    d.numberOfCopies = 5;
    EXPECT_EQ(d.requestCopies(6), 5);
}

TEST(SettingsPrintingRules, TheSaveConvertsAsTheStoreKeepsTheValues)
{
    SettingsPrintingDraft d;
    // The second character is a letter, not a digit. The whole text is then refused and 9100 is
    // used, rather than the leading 9 being kept as a port.
    d.printerPort = QStringLiteral("9l00");
    d.printerIp = QStringLiteral(" 192.168.1.9 ");
    d.barcodeType = QStringLiteral("code39");
    d.receiptHeader = QStringLiteral("  Bienvenue  ");
    SettingsUpdate u;
    d.addTo(u);
    EXPECT_EQ(u.printerPort, 9100);
    EXPECT_EQ(u.printerIp, QStringLiteral("192.168.1.9"));
    EXPECT_EQ(u.barcodeType, QStringLiteral("CODE128"));
    // This field and the copies below were not touched: an untouched draft saves an empty logo
    // path and one copy.
    EXPECT_EQ(u.companyLogoPath, QString());
    EXPECT_EQ(u.receiptHeader, QStringLiteral("Bienvenue"));
    EXPECT_EQ(u.numberOfCopies, 1);
}

TEST(SettingsPrintingRules, AfterARefreshTheQueueIsKeptOrBecomesTheDefaultOrTheFirst)
{
    using SettingsPrintingRules::systemPrinterAfterRefresh;
    const QStringList two = { QStringLiteral("Alpha"), QStringLiteral("Beta") };
    // The draft's queue wins while it is listed, even if another is the default.
    EXPECT_EQ(systemPrinterAfterRefresh(QStringLiteral("Beta"), two, QStringLiteral("Alpha")), QStringLiteral("Beta"));
    EXPECT_EQ(systemPrinterAfterRefresh(QStringLiteral("Gone"), two, QStringLiteral("Beta")), QStringLiteral("Beta"));
    EXPECT_EQ(systemPrinterAfterRefresh(QStringLiteral("Gone"), two, std::nullopt), QStringLiteral("Alpha"));
    // A default that is not in the list is ignored, so the first queue is taken instead of
    // "Other".
    EXPECT_EQ(systemPrinterAfterRefresh(QString(), two, QStringLiteral("Other")), QStringLiteral("Alpha"));
    // An empty list keeps the old name, default or not, so a refresh that finds no queues does not
    // wipe the choice.
    EXPECT_EQ(systemPrinterAfterRefresh(QStringLiteral("Gone"), {}, QStringLiteral("Beta")), QStringLiteral("Gone"));
}

TEST(SettingsPrintingRules, TheUsbScanListsTheKnownNodesFirstThenAdaptersOnce)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dev(root.path());
    ASSERT_TRUE(dev.mkpath(QStringLiteral("usb")));
    // Three of the five should be found: ttyS0 and sda are no USB printer paths.
    for (const char* name : { "usb/lp0", "cu.usbserial-1410", "ttyACM0", "ttyS0", "sda" }) {
        QFile node(dev.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    }
    const QStringList found = SettingsPrintingRules::scanUsbPrinterPaths(root.path());
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.first(), dev.filePath(QStringLiteral("usb/lp0")));
    // Membership is checked, not position: just the known node has a fixed place, at the front.
    EXPECT_TRUE(found.contains(dev.filePath(QStringLiteral("cu.usbserial-1410"))));
    EXPECT_TRUE(found.contains(dev.filePath(QStringLiteral("ttyACM0"))));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(SettingsPrintingRules::scanUsbPrinterPaths(dev.filePath(QStringLiteral("absent"))).isEmpty());
}

TEST(SettingsPrintingRules, OnlyTheMobilePrinterTheDraftsNameIsSelected)
{
    SettingsPrintingDraft d;
    const AndroidPrinterDevice bt { QStringLiteral("Star"), QStringLiteral("aa:bb:cc:dd:ee:ff"), QStringLiteral("bluetooth") };
    // The same address as the device's but in capitals: the comparison must ignore case. While the
    // transport is still "network", the match does not count.
    d.androidBtPrinterAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    d.androidPrinterTransport = QStringLiteral("network");
    EXPECT_FALSE(SettingsPrintingRules::isDiscoveredDeviceSelected(d, bt));
    d.androidPrinterTransport = QStringLiteral("bluetooth");
    EXPECT_TRUE(SettingsPrintingRules::isDiscoveredDeviceSelected(d, bt));
    // A blank address selects no device, even with the right transport.
    d.androidBtPrinterAddress = QStringLiteral(" ");
    EXPECT_FALSE(SettingsPrintingRules::isDiscoveredDeviceSelected(d, bt));
    // Label and key keep the address as the device spelled it, in small letters, not as the draft
    // has it.
    EXPECT_EQ(SettingsPrintingRules::discoveredChipLabel(bt), QStringLiteral("BT · aa:bb:cc:dd:ee:ff"));
    EXPECT_EQ(SettingsPrintingRules::discoveredChipKey(bt), QStringLiteral("android_printer_chip_bluetooth_aa:bb:cc:dd:ee:ff"));
}
