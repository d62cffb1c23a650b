/*
 * Edits the printing tab as a user would and follows each value from widget to draft to store. The
 * draft takes changes at once and in raw form, while the store sees them after the save button,
 * trimmed and converted; Cancel drops the draft. The tests therefore compare the store before and
 * after the button, and check switches whose drawn state differs from the draft. Pictures are
 * taken along the way, including a narrow window and a right-to-left one.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings_printing_fixture.h"

TEST_F(SettingsPrintingTabTest, EditsInTheTabAreStoredOnlyBySaveAndConvertedAsTheStoreKeepsThem)
{
    // Fixed starting values, so that the edits below are real changes. The small "qr" also checks
    // that a stored spelling is normalised when the tab loads it.
    save([](SettingsUpdate& u) {
        u.barcodeType = QStringLiteral("qr");
        u.printerType = QStringLiteral("system");
        u.numberOfCopies = 1;
        u.displayReceiptPrintDialog = true;
        u.autoPrintReceiptAfterSale = false;
        u.removeVatForPassager = false;
    });
    open();
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settings_barcode_type_box"))->currentData().toString(), QStringLiteral("QR"));
    picture(dialog, QStringLiteral("settings_printing_wide"));
    picture(dialog->tabContent(), QStringLiteral("settings_printing_wide_whole_tab"));

    tap(QStringLiteral("settings_paper_58_btn"));
    choose(QStringLiteral("settings_printer_type_box"), QStringLiteral("network"));
    EXPECT_FALSE(has(QStringLiteral("settings_system_printer_box")));
    in<QLineEdit>(QStringLiteral("settings_printer_ip_field"))->setText(QStringLiteral("  10.0.0.50 "));
    // The last two characters are the letter O. The draft and the status line keep the text as
    // typed, and only the save turns it into 9100.
    in<QLineEdit>(QStringLiteral("settings_printer_port_field"))->setText(QStringLiteral("91OO"));
    // The status line of the mobile card follows the typed address.
    EXPECT_EQ(in<QLabel>(QStringLiteral("android_selected_printer_status"))->text(), QStringLiteral("Réseau TCP/IP · 10.0.0.50:91OO"));

    // Copies: minus at 1 stays 1, plus stops at 5.
    QWidget* copies = in(QStringLiteral("settings_copies_row"));
    QTest::mouseClick(copies->findChild<QPushButton*>(QStringLiteral("settingsStepperMinus")), Qt::LeftButton);
    EXPECT_EQ(draft().numberOfCopies, 1);
    // Six presses from 1: the first four lead to 5, and the last two must do nothing.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(copies->findChild<QPushButton*>(QStringLiteral("settingsStepperPlus")), Qt::LeftButton);
    EXPECT_EQ(copies->findChild<QLabel*>(QStringLiteral("settingsStepperValue"))->text(), QStringLiteral("5"));

    // Auto-print after the preview leaves only auto-print on, and the other way round.
    tap(QStringLiteral("settings_auto_print_row"));
    EXPECT_TRUE(switchOn(QStringLiteral("settings_auto_print_row")));
    EXPECT_FALSE(switchOn(QStringLiteral("settings_receipt_preview_row")));
    // The preview goes on and auto-print off; then auto-print goes on, which puts the preview off,
    // and then off again. The two exclude each other, yet both may be off, and that is the state
    // saved below.
    tap(QStringLiteral("settings_receipt_preview_row"));
    tap(QStringLiteral("settings_auto_print_row"));
    tap(QStringLiteral("settings_auto_print_row"));
    EXPECT_FALSE(switchOn(QStringLiteral("settings_auto_print_row")));
    EXPECT_FALSE(switchOn(QStringLiteral("settings_receipt_preview_row")));

    // The warning under the passager switch shows exactly while it is on.
    EXPECT_FALSE(has(QStringLiteral("settings_passager_vat_warning")));
    tap(QStringLiteral("settings_remove_vat_passager_row"));
    EXPECT_TRUE(in(QStringLiteral("settings_passager_vat_warning"))->isVisible());
    choose(QStringLiteral("settings_barcode_type_box"), QStringLiteral("CODE128"));
    // Expects the opposite of the starting value, so the test does not depend on which default the
    // switch has.
    const bool itemCode = !draft().printItemCode;
    tap(QStringLiteral("settings_print_item_code_row"));
    EXPECT_EQ(draft().printItemCode, itemCode);
    in<QLineEdit>(QStringLiteral("settings_receipt_footer_field"))->setText(QStringLiteral("  Échange sous 7 jours  "));
    // Switching barcodes off removes the type box, and the second tap brings barcodes back. The
    // CODE128 chosen before must survive this and is checked in the store after the save.
    tap(QStringLiteral("settings_print_barcode_row"));
    EXPECT_FALSE(has(QStringLiteral("settings_barcode_type_box")));
    tap(QStringLiteral("settings_print_barcode_row"));
    picture(dialog->tabContent(), QStringLiteral("settings_printing_network_edited_whole_tab"));

    // Still the old type after all these edits: nothing has reached the store before the save
    // button.
    EXPECT_EQ(settings->printerType(), QStringLiteral("system"));
    pressSave();
    EXPECT_EQ(settings->printerWidth(), PaperSizeWidth::mm58);
    EXPECT_EQ(settings->printerType(), QStringLiteral("network"));
    EXPECT_EQ(settings->printerIp(), QStringLiteral("10.0.0.50"));
    EXPECT_EQ(settings->printerPort(), 9100);
    EXPECT_EQ(settings->numberOfCopies(), 5);
    EXPECT_FALSE(settings->displayReceiptPrintDialog());
    EXPECT_FALSE(settings->autoPrintReceiptAfterSale());
    EXPECT_TRUE(settings->removeVatForPassager());
    EXPECT_EQ(settings->barcodeType(), QStringLiteral("CODE128"));
    EXPECT_EQ(settings->printItemCode(), itemCode);
    EXPECT_EQ(settings->receiptFooter(), QStringLiteral("Échange sous 7 jours"));
    EXPECT_TRUE(settings->printBarcode());
}

TEST_F(SettingsPrintingTabTest, CancelStoresNothingAndVatOffLocksTheBreakdownSwitchWithoutChangingIt)
{
    save([](SettingsUpdate& u) {
        u.isVatDisabled = true;
        u.printTaxBreakdown = true;
    });
    // Taken before the window opens, so a write caused by merely opening it would be noticed as
    // well.
    const QVariantMap before = store.getAll();
    open();
    QWidget* breakdown = in(QStringLiteral("settings_print_tax_breakdown_row"));
    EXPECT_FALSE(breakdown->findChild<ToggleSwitch*>()->isChecked());
    EXPECT_FALSE(breakdown->findChild<ToggleSwitch*>()->isEnabled());
    // The row is locked while VAT is off. The switch is drawn off, but the draft keeps true, and a
    // tap must not change that.
    tap(QStringLiteral("settings_print_tax_breakdown_row"));
    EXPECT_TRUE(draft().printTaxBreakdown);
    // Two real edits, so that Cancel has something to drop.
    tap(QStringLiteral("settings_print_date_row"));
    choose(QStringLiteral("settings_printer_type_box"), QStringLiteral("network"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsCancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(store.getAll(), before);
    // Cancel hides the window without destroying it, so the test deletes it before it opens the
    // next one.
    delete dialog;

    open();
    // Saves with VAT still off. The breakdown value must come from the draft; taken from the drawn
    // switch, it would be stored as false.
    pressSave();
    EXPECT_TRUE(settings->printTaxBreakdown());
}

TEST_F(SettingsPrintingTabTest, ALogoIsCopiedUnderTheDocumentsAndRemovingItKeepsTheSwitch)
{
    save([](SettingsUpdate& u) { u.printLogo = false; });
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString source = sources.filePath(QStringLiteral("logo_sans_extension"));
    // The format is named because the file name has no extension from which QImage could derive
    // it. The copy must still end in png.
    ASSERT_TRUE(image.save(source, "PNG"));
    ChosenLogo picker;
    picker.path = source;
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &picker);

    open();
    EXPECT_FALSE(has(QStringLiteral("settingsLogoCard")));
    // The logo card exists only while this switch is on, so it has to be tapped before a logo can
    // be chosen.
    tap(QStringLiteral("settings_print_logo_row"));
    EXPECT_EQ(labelText(dialog, QStringLiteral("settings_logo_name")),
              QStringLiteral("Aucun fichier logo personnalisé sélectionné (en-tête texte utilisé par défaut)."));
    click(QStringLiteral("settings_choose_logo_btn"));
    KAVRI_WAIT_TRUE(!draft().companyLogoPath.isEmpty() && has(QStringLiteral("settings_delete_logo_btn")), 5000);
    const QFileInfo copy(draft().companyLogoPath);
    EXPECT_EQ(copy.dir().dirName(), QStringLiteral("kavri_pos_images"));
    EXPECT_TRUE(copy.fileName().startsWith(QStringLiteral("receipt_logo_")));
    EXPECT_EQ(copy.suffix(), QStringLiteral("png"));
    EXPECT_TRUE(copy.isFile());
    EXPECT_TRUE(draft().printLogo);
    EXPECT_EQ(in(QStringLiteral("settings_logo_preview"))->property("state").toString(), QStringLiteral("image"));
    // Looks into the first type group of the request. value() gives an empty result for a missing
    // key or index, so a changed request fails the comparison instead of crashing. The order of
    // the extensions counts too.
    EXPECT_EQ(picker.lastArguments.value(QStringLiteral("acceptedTypeGroups")).toList().value(0).toMap().value(QStringLiteral("extensions")).toStringList(),
              (QStringList { "png", "jpg", "jpeg", "webp" }));
    picture(dialog->tabContent(), QStringLiteral("settings_printing_logo_chosen_whole_tab"));

    click(QStringLiteral("settings_delete_logo_btn"));
    EXPECT_TRUE(draft().companyLogoPath.isEmpty());
    // Deleting clears the path but not the switch, so the card stays and just the delete button
    // goes.
    EXPECT_TRUE(has(QStringLiteral("settingsLogoCard")));
    EXPECT_FALSE(has(QStringLiteral("settings_delete_logo_btn")));
    pressSave();
    EXPECT_TRUE(settings->printLogo());
    // A store without a logo may hold no value or an empty text, and either is accepted.
    EXPECT_FALSE(settings->companyLogoPath().has_value() && !settings->companyLogoPath()->isEmpty());
    // Removing the logo leaves the copy; the image cleanup deletes such files.
    EXPECT_TRUE(QFile::remove(copy.filePath()));
}

TEST_F(SettingsPrintingTabTest, ThePictureNarrowAndInArabic)
{
    save([](SettingsUpdate& u) {
        u.printerType = QStringLiteral("usb");
        // The warning under the passager switch is drawn only while it is on, so this puts its
        // text into the narrow pictures.
        u.removeVatForPassager = true;
    });
    open(QSize(600, 760));
    EXPECT_TRUE(dialog->currentLayout().narrow);
    picture(dialog, QStringLiteral("settings_printing_narrow"));
    picture(dialog->tabContent(), QStringLiteral("settings_printing_narrow_whole_tab"));
    // The first window goes before the language changes, so the second one is built entirely under
    // the new locale.
    delete dialog;

    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open();
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    picture(dialog, QStringLiteral("settings_printing_arabic_rtl"));
    picture(dialog->tabContent(), QStringLiteral("settings_printing_arabic_rtl_whole_tab"));
}
