/*
 * Exercises the customer display tab of the settings window from the typed field down to the bytes
 * on a serial line. Edits go into the dialog's draft; saving trims and stores them, while
 * cancelling or running the tab's own test must leave the stored settings alone. The hardware test
 * is played against a pseudo-terminal, and its outcome is read in three places: the result box,
 * the dialog's notice and the bytes the device got. The last case only takes pictures, with a
 * result put in the draft by hand.
 */
#include <gtest/gtest.h>

#include "../../core/hardware/pseudo_terminal.h"
#include "core/hardware/customer_display_service.h"
#include "settings_devices_fixture.h"
#include "views/settings/settings_display_draft.h"

namespace {

const QString kResult = QStringLiteral("settings_display_result");

// Expected lines go through the service's own formatter, so these tests check which text was
// chosen rather than the padding itself. With centring on, "Bienvenue !" (11 characters) becomes 4
// spaces, the text and 5 spaces, 20 in all.
QString centred(const QString& text)
{
    return CustomerDisplayService::formatVfdLine(text, CustomerDisplayService::kWidth, true);
}

} // namespace

class SettingsDisplayTabTest : public SettingsDevicesTest {
protected:
    QLineEdit* field(const char* key) { return in<QLineEdit>(QString::fromLatin1(key)); }

    // Runs the test against a fresh pseudo-terminal and gives the result box's text.
    QString testOn(PseudoTerminal& device)
    {
        field("settings_display_port_field")->setText(device.slavePath());
        device.answer({}, 0, 2000);
        click(QStringLiteral("settings_display_test"));
        // Read straight after the click, before the wait below lets events run, so the button
        // still shows its busy label.
        EXPECT_EQ(in<QPushButton>(QStringLiteral("settings_display_test"))->text(), QStringLiteral("Envoi au VFD..."));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->draft().display.session.testing; }, 8000));
        QLabel* box = resultOf(kResult);
        // An empty string for a missing box makes the caller's comparison fail instead of crashing
        // on a null pointer.
        return box ? box->text() : QString();
    }
};

TEST_F(SettingsDisplayTabTest, EditsAreSavedTrimmedAndCancelStoresNothing)
{
    open(QuillonSettingsDialog::kDisplayTab);
    picture(dialog, QStringLiteral("settings_display_wide"));
    // Taken once the window is open, so that a difference after the cancel can only come from the
    // edit or the cancel.
    const QVariantMap before = store.getAll();
    field("settings_display_line1_field")->setText(QStringLiteral("  Epicerie Atlas "));
    cancel();
    EXPECT_EQ(store.getAll(), before);
    delete dialog;

    // Built directly rather than through open(), which would log the administrator in a second
    // time.
    dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kDisplayTab, window.get());
    dialog->show();
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    flip(QStringLiteral("settings_display_enabled"));
    field("settings_display_port_field")->setText(QStringLiteral(" 192.168.1.61:4002 "));
    field("settings_display_line1_field")->setText(QStringLiteral("  Epicerie Atlas "));
    field("settings_display_line2_field")->setText(QStringLiteral(" Merci "));
    // The format holds placeholders and is stored literally; nothing is filled in at this point.
    pick(QStringLiteral("settings_display_format"), QStringLiteral("{LABEL} - {TOTAL}"));
    saveAndClose();
    EXPECT_TRUE(settings->customerDisplayEnabled());
    EXPECT_EQ(settings->customerDisplayPort(), QStringLiteral("192.168.1.61:4002"));
    EXPECT_EQ(settings->customerDisplayLine1(), QStringLiteral("Epicerie Atlas"));
    EXPECT_EQ(settings->customerDisplayLine2(), QStringLiteral("Merci"));
    EXPECT_EQ(settings->customerDisplayFormat(), QStringLiteral("{LABEL} - {TOTAL}"));
}

TEST_F(SettingsDisplayTabTest, TheTestWritesTheLinesItChoseEvenWithTheDisplayOff)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    open(QuillonSettingsDialog::kDisplayTab);
    ASSERT_FALSE(dialog->draft().display.customerDisplayEnabled);
    // The first line falls back in steps: the typed text, else the company name, else a built-in
    // name. A line of three spaces counts as empty, and the company name is trimmed. An empty
    // second line becomes the welcome text.
    const struct {
        QString line1;
        QString company;
        QString line2;
        QString shown1;
        QString shown2;
    } cases[] = {
        { {}, {}, {}, QStringLiteral("KAVRI POS"), QStringLiteral("Bienvenue !") },
        // The company name typed on the general tab, not saved yet.
        { QStringLiteral("   "), QStringLiteral(" Boutique Atlas "), QStringLiteral("Bonjour"), QStringLiteral("Boutique Atlas"), QStringLiteral("Bonjour") },
        // Cut to the display's twenty columns.
        { QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), {}, {}, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("Bienvenue !") },
    };
    for (const auto& c : cases) {
        // Set in the draft, where the device test reads it without any save. It is reset for each
        // case, so the third one does not inherit the second one's company name.
        dialog->draft().companyName = c.company;
        field("settings_display_line1_field")->setText(c.line1);
        field("settings_display_line2_field")->setText(c.line2);
        const QString l1 = centred(c.shown1);
        const QString l2 = centred(c.shown2);
        const QString text = testOn(device);
        const QString message = QStringLiteral("Affichage transmis sur %1 : [%2] / [%3]").arg(device.slavePath(), l1, l2);
        // The box repeats the notice and adds both lines between quotes, which makes their padding
        // visible. The notice carries the message alone.
        EXPECT_EQ(text, message + QStringLiteral("\n[L1] \"") + l1 + QStringLiteral("\"\n[L2] \"") + l2 + u'"') << c.shown1.toStdString();
        EXPECT_EQ(dialogNotice(), message);
        EXPECT_TRUE(in<QLabel>(kResult)->property("success").toBool());
        // The two 20-column lines arrive back to back, 40 characters with nothing between them.
        // Comparing the end ignores whatever the device received earlier, and the wait covers
        // bytes still on their way after the dialog has reported success.
        EXPECT_TRUE(QTest::qWaitFor([&] { return device.received().endsWith((l1 + l2).toLatin1()); }, 5000)) << device.received().toStdString();
    }
    picture(dialog->tabContent(), QStringLiteral("settings_display_test_ok"));
    // The drafts are what was typed; nothing was stored.
    EXPECT_EQ(dialog->draft().display.customerDisplayLine1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_NE(settings->customerDisplayPort(), device.slavePath());
}

TEST_F(SettingsDisplayTabTest, AnEmptyPortEndsTheTestInRed)
{
    open(QuillonSettingsDialog::kDisplayTab);
    // Three spaces, not an empty text: the port is trimmed before it is judged missing.
    field("settings_display_port_field")->setText(QStringLiteral("   "));
    click(QStringLiteral("settings_display_test"));
    QLabel* box = resultOf(kResult);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Port afficheur client VFD non renseigné."));
    EXPECT_FALSE(box->property("success").toBool());
    EXPECT_EQ(dialogNotice(), QStringLiteral("Port afficheur client VFD non renseigné."));
    // The result and the detected ports outlive a visit of another tab.
    dialog->draft().display.session.detectedPorts = { QStringLiteral("/dev/ttyUSB1") };
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kScaleTab));
    // The scale tab shows no chip because it keeps a device session of its own; ports found for
    // the display must not leak into it.
    EXPECT_TRUE(dialog->tabContent()->findChildren<QPushButton*>(QStringLiteral("settingsPortChip")).isEmpty());
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kDisplayTab));
    EXPECT_EQ(in<QLabel>(kResult)->text(), QStringLiteral("Port afficheur client VFD non renseigné."));
    EXPECT_EQ(dialog->tabContent()->findChildren<QPushButton*>(QStringLiteral("settingsPortChip")).size(), 1);
    picture(dialog->tabContent(), QStringLiteral("settings_display_no_port_red"));
}

TEST_F(SettingsDisplayTabTest, PicturesNarrowAndRightToLeft)
{
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kDisplayTab);
    dialog->draft().display.session.lastResult =
        SettingsDeviceResult { true, QStringLiteral("Affichage transmis sur /dev/ttyUSB1 : [     KAVRI POS      ] / [    Bienvenue !     ]\n"
                                                    "[L1] \"     KAVRI POS      \"\n[L2] \"    Bienvenue !     \"") };
    // Writing to the draft does not touch the widgets already built, so the tab has to be redrawn
    // before the picture.
    dialog->redrawTab();
    picture(dialog, QStringLiteral("settings_display_arabic_rtl"));
    delete dialog;
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
    window->resize(480, 800);
    dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kDisplayTab, window.get());
    dialog->show();
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    TestSupport::settleLayouts();
    picture(dialog, QStringLiteral("settings_display_narrow"));
}
