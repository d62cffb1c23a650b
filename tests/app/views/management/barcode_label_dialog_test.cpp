/*
 * Exercises the barcode label dialog from the choice of a product to the bytes a printer receives.
 * Tests open it through the fixture, change settings by clicking the pane's controls, and read the
 * outcome from the dialog's state, its labels or a fake network printer. Printing is asynchronous:
 * a click starts it and printFinished ends it, so the spy has to exist before the click. The
 * printer settings and the layout direction are shared by the whole process and are reset after
 * each test. The last tests also open the dialog from the products tab and the stock entry, and
 * make a print fail before it starts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include "loopback_devices.h"
#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "core/hardware/printer_service.h"
#include "providers/catalog_provider.h"
#include "views/management/articles_stock_tab.h"
#include "views/management/barcode_label_dialog.h"
#include "views/management/barcode_label_preview.h"
#include "views/management/barcode_label_settings_pane.h"
#include "views/management/stock_entry_dialog.h"

namespace {

// Turns the text into UTF-8, so that a failed comparison prints accented letters legibly.
std::string u8(const QString& s)
{
    return s.toStdString();
}

} // namespace

// Starts each test with no products and a visible window that serves as parent to the dialogs. A
// test stores what it needs with water or cola, picks a printer if it prints, then calls
// openDialog.
class BarcodeLabelDialogTest : public ManagementTabTest<ArticlesStockTab> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        db().writer()->execute(QStringLiteral("DELETE FROM products"));
        window->resize(1440, 900);
        window->show();
    }

    void TearDown() override
    {
        // The printer service is a singleton, so a reader left in place would feed this test's
        // settings to the next one. The same goes for the application's layout direction.
        PrinterService::instance().setSettingsReader({});
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        ManagementTabTest::TearDown();
    }

    // Pass waitForRead when no list is given and the test depends on the catalogue being read. The
    // caller owns the dialog and must drop it before the window, which is its Qt parent and would
    // otherwise delete it as well.
    std::unique_ptr<BarcodeLabelDialog> openDialog(const std::optional<Product>& product, const QList<Product>& products = {},
                                                   bool waitForRead = false)
    {
        auto dialog = std::make_unique<BarcodeLabelDialog>(product, products, window.get());
        QSignalSpy loaded(dialog.get(), &BarcodeLabelDialog::productsLoaded);
        dialog->show();
        if (waitForRead) {
            // The signal may already have come during show, in which case waiting for another
            // would time out. Hence the count is looked at first.
            EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        }
        TestSupport::settleLayouts();
        return dialog;
    }

    static BarcodeLabelSettingsPane* pane(BarcodeLabelDialog* d) { return d->settingsPane(); }

    void usePrinter(const QString& type, const QString& ip, int port)
    {
        // The values are captured by copy because the service keeps the reader and calls it after
        // this method has returned.
        PrinterService::instance().setSettingsReader([type, ip, port] {
            PrinterSettings p;
            p.printerType = type;
            p.printerIp = ip;
            p.printerPort = port;
            return p;
        });
    }

    // Both helpers store the product in the database as well as returning it, so some tests call
    // them for that effect alone.
    Product water() { return stored(11, QStringLiteral("Eau Minérale 1,5L"), 12.5, 40); }
    Product cola() { return stored(12, QStringLiteral("Coca-Cola 33cl"), 7, 80); }
};

TEST_F(BarcodeLabelDialogTest, AGivenListIsOfferedAsItIsAndAGivenProductIsKeptEvenOutsideIt)
{
    const Product a = water();
    const Product b = cola();
    // Built in memory and never stored, so neither the list nor the catalogue knows it.
    Product other = product(99, QStringLiteral("Hors liste"), 3, 1);
    {
        auto d = openDialog(std::nullopt, {b, a});
        EXPECT_FALSE(d->state().isLoading) << "no database read";
        EXPECT_EQ(labelText(d.get(), QStringLiteral("barcodeLabelCount")), QStringLiteral("2 articles"));
        ASSERT_TRUE(d->state().selectedProduct);
        // The first product of the given list is selected, here b with id 12, so the caller's
        // order is kept and ids are not sorted.
        EXPECT_EQ(d->state().selectedProduct->id, b.id);
        EXPECT_TRUE(pane(d.get())->printButton()->isEnabled());
        EXPECT_EQ(pane(d.get())->productList()->currentIndex(), 0);
    }
    auto d = openDialog(other, {a, b});
    ASSERT_TRUE(d->state().selectedProduct);
    EXPECT_EQ(d->state().selectedProduct->id, 99);
    // The selector shows the first entry; the preview and the print keep the given product.
    EXPECT_EQ(pane(d.get())->productList()->currentIndex(), 0);
    EXPECT_FALSE(d->emptyPreviewLabel()->isVisible());
}

TEST_F(BarcodeLabelDialogTest, WithoutAListTheCatalogueIsReadAndAnEmptyOneLeavesNothingToPrint)
{
    {
        auto d = openDialog(std::nullopt, {}, true);
        EXPECT_FALSE(d->state().isLoading);
        EXPECT_EQ(labelText(d.get(), QStringLiteral("barcodeLabelCount")), QStringLiteral("0 articles"));
        // With no entry there is no current index, which is what lets the combo box show its
        // placeholder.
        EXPECT_EQ(pane(d.get())->productList()->currentIndex(), -1);
        EXPECT_EQ(u8(pane(d.get())->productList()->placeholderText()), u8(QStringLiteral("Choisir un produit...")));
        EXPECT_TRUE(d->emptyPreviewLabel()->isVisible());
        EXPECT_EQ(u8(d->emptyPreviewLabel()->text()), u8(QStringLiteral("Veuillez sélectionner un article")));
        EXPECT_FALSE(pane(d.get())->printButton()->isEnabled());
        picture(d.get(), QStringLiteral("barcode_label_empty_catalogue"));
    }
    // Stored after the first dialog is gone, so the second one has to read the catalogue afresh.
    water();
    cola();
    auto d = openDialog(std::nullopt, {}, true);
    EXPECT_EQ(labelText(d.get(), QStringLiteral("barcodeLabelCount")), QStringLiteral("2 articles"));
    ASSERT_TRUE(d->state().selectedProduct);
    EXPECT_EQ(d->state().selectedProduct->id, 12) << "the first of the catalogue, by category then label";

    // A search that matches nothing leaves the selected product printable.
    pane(d.get())->searchField()->setText(QStringLiteral("introuvable"));
    // The search narrows the list on offer, not the selection, which is why printing stays
    // possible.
    EXPECT_EQ(pane(d.get())->productList()->count(), 0);
    EXPECT_TRUE(pane(d.get())->printButton()->isEnabled());
    // Outer spaces and letter case are ignored, so this finds "Eau Minérale".
    pane(d.get())->searchField()->setText(QStringLiteral("  eAu "));
    ASSERT_EQ(pane(d.get())->productList()->count(), 1);
    // Qt emits activated for a choice made by the user, not for a change made in code, so the test
    // emits it to stand for the click.
    emit pane(d.get())->productList()->activated(0);
    EXPECT_EQ(d->state().selectedProduct->id, 11);
}

TEST_F(BarcodeLabelDialogTest, TheStepperStaysWithinOneToAHundredAndChipsFollowTheState)
{
    auto d = openDialog(water(), {});
    BarcodeLabelSettingsPane* p = pane(d.get());
    // One copy is the minimum, so minus is disabled from the start. Ninety-nine clicks on plus
    // then reach 100, where plus is disabled in turn.
    EXPECT_FALSE(p->minusButton()->isEnabled());
    for (int i = 0; i < 99; ++i)
        p->plusButton()->click();
    EXPECT_EQ(p->copiesLabel()->text(), QStringLiteral("100"));
    EXPECT_FALSE(p->plusButton()->isEnabled());
    EXPECT_TRUE(p->minusButton()->isEnabled());
    EXPECT_EQ(u8(p->printButton()->text()), u8(QStringLiteral("IMPRIMER L'ÉTIQUETTE (100)")));

    p->chip(QStringLiteral("barcodeLabelPreset_ref_barcode"))->click();
    p->chip(QStringLiteral("barcodeLabelElement_3"))->click(); // the prefix
    // A preset chip is checked according to the elements shown. Dropping the prefix does not break
    // the match with this preset, but adding the price below leaves no preset checked.
    EXPECT_TRUE(p->chip(QStringLiteral("barcodeLabelPreset_ref_barcode"))->isChecked());
    EXPECT_FALSE(d->state().showRefPrefix);
    p->chip(QStringLiteral("barcodeLabelElement_6"))->click(); // "Prix TTC"
    for (const char* id : {"complet", "barcode_only", "ref_barcode", "price_barcode"})
        EXPECT_FALSE(p->chip(QStringLiteral("barcodeLabelPreset_") + QLatin1String(id))->isChecked()) << id;
    p->chip(QStringLiteral("barcodeLabelElement_2"))->click(); // "Réf SKU" off hides the prefix chip
    EXPECT_FALSE(p->chip(QStringLiteral("barcodeLabelElement_3"))->isVisible());

    // A roll offers its column chips and the footer follows the chosen count.
    QComboBox* formats = p->formatList();
    const int roll = formats->findData(QStringLiteral("roll_80_4col"));
    formats->setCurrentIndex(roll);
    emit formats->activated(roll);
    ASSERT_NE(p->chip(QStringLiteral("barcodeLabelColumns_2")), nullptr);
    // Choosing 2 columns changes the description, while the paper label still names the 4-column
    // format. The two come from different values: the chosen count and the format itself.
    p->chip(QStringLiteral("barcodeLabelColumns_2"))->click();
    EXPECT_EQ(u8(d->descriptionLabel()->text()), u8(QStringLiteral("Rouleau continu thermique 80 mm • 2 étiquette(s) par ligne de coupe")));
    EXPECT_EQ(u8(d->paperLabel()->text()), u8(QStringLiteral("PAPIER : 80 mm - 4 colonnes (4 mini-étiquettes bijoux/câbles)")));
    const int narrow = formats->findData(QStringLiteral("roll_57_2col"));
    formats->setCurrentIndex(narrow);
    emit formats->activated(narrow);
    // The narrower roll has no chip for three columns, and the lookup returns null for it. The
    // count must fit the new format.
    EXPECT_EQ(d->state().columns, 2);
    EXPECT_EQ(p->chip(QStringLiteral("barcodeLabelColumns_3")), nullptr);

    d->zoomInButton()->click();
    EXPECT_EQ(d->zoomLabel()->text(), QStringLiteral("114%"));
    d->zoomResetButton()->click();
    EXPECT_EQ(d->zoomLabel()->text(), QStringLiteral("100%"));
}

TEST_F(BarcodeLabelDialogTest, PrintingSendsOneLabelPerCopyToTheReceiptPrinter)
{
    FakePrinter printer;
    usePrinter(QStringLiteral("network"), QStringLiteral("127.0.0.1"), printer.port());
    auto d = openDialog(water(), {});
    BarcodeLabelSettingsPane* p = pane(d.get());
    // One click on plus makes two copies, which explains the counts of 2 below.
    p->plusButton()->click();
    p->chip(QStringLiteral("barcodeLabel_suffix_2"))->click(); // "DH HT"
    QSignalSpy finished(d.get(), &BarcodeLabelDialog::printFinished);
    p->printButton()->click();
    // The button is disabled as soon as the click returns, before the printer has answered, so a
    // second click cannot start another print.
    EXPECT_FALSE(p->printButton()->isEnabled()) << "one print at a time";
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(p->printButton()->isEnabled());
    EXPECT_EQ(u8(CartViews::currentNoticeText(d.get())), u8(QStringLiteral("2 étiquette(s) [40×25 mm] envoyée(s) à l'imprimante !")));
    // 12.50 with tax at 20 %: the mention HT takes the price without tax.
    KAVRI_WAIT_TRUE(printer.bytes.count(QByteArray("10.42 DH HT")) == 2, 10000);
    EXPECT_FALSE(printer.bytes.contains(QByteArray("12.50")));
    picture(d.get(), QStringLiteral("barcode_label_mention_ht"));
    EXPECT_EQ(printer.bytes.count(QByteArray("REF: R11")), 2);
}

TEST_F(BarcodeLabelDialogTest, APrinterFailureIsShownAndTheDialogStaysReady)
{
    // A network printer with an empty address makes the print fail after it has started.
    usePrinter(QStringLiteral("network"), QString(), 9100);
    auto d = openDialog(water(), {});
    QString shown;
    bool seen = false;
    // The alert comes once the print has answered: a watch answers it, not a one-shot.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* alert = qobject_cast<PosDialogShell*>(QApplication::activeModalWidget());
        // The timer keeps firing while the alert is open, so other modal windows are skipped and
        // the alert is answered once only.
        if (!alert || alert->objectName() != u"barcodeLabelPrintError" || seen)
            return;
        seen = true;
        shown = labelText(alert, QStringLiteral("barcodeLabelPrintErrorText"));
        picture(alert, QStringLiteral("barcode_label_print_error"));
        // The alert has to be closed from here, since the test itself is waiting for the print to
        // finish.
        named<QPushButton>(alert, QStringLiteral("barcodeLabelPrintErrorOk"))->click();
    });
    watch.start();
    QSignalSpy finished(d.get(), &BarcodeLabelDialog::printFinished);
    pane(d.get())->printButton()->click();
    // The signal may have been counted already, so waiting comes second.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(shown.isEmpty());
    // labelText returns a text of this form when it finds no such label, so a non-empty string
    // alone would prove nothing.
    EXPECT_NE(shown, QStringLiteral("<missing barcodeLabelPrintErrorText>"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(pane(d.get())->printButton()->isEnabled());
}

TEST_F(BarcodeLabelDialogTest, PicturesWideNarrowArabicAndEachPaper)
{
    Product a = water();
    // Changes the local copy only. The dialog is given its list directly, so the barcode does not
    // have to be stored.
    a.barcode = QStringLiteral("6111234567892");
    const Product b = cola();
    {
        auto d = openDialog(a, {a, b});
        for (int i = 0; i < 6; ++i)
            pane(d.get())->plusButton()->click();
        picture(d.get(), QStringLiteral("barcode_label_wide_diecut"));
        QComboBox* formats = pane(d.get())->formatList();
        for (const char* id : {"roll_80_3col", "a4_40", "diecut_40x25_2col"}) {
            const int i = formats->findData(QString::fromLatin1(id));
            formats->setCurrentIndex(i);
            // Setting the index moves the combo box, and the emitted signal makes the dialog apply
            // the format before the picture is taken.
            emit formats->activated(i);
            picture(d.get(), QStringLiteral("barcode_label_wide_") + QLatin1String(id));
        }
        EXPECT_GT(d->preview()->height(), 200);
    }
    // The window is resized before the next dialog is built, because the dialog takes its size
    // from it.
    window->resize(760, 560);
    {
        auto d = openDialog(a, {a, b});
        EXPECT_LE(d->width(), 760);
        picture(d.get(), QStringLiteral("barcode_label_narrow"));
    }
    window->resize(1280, 800);
    // Set before the dialog is created so that the whole layout is built from right to left. The
    // object must stay alive until the picture is taken.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto d = openDialog(a, {a, b});
    EXPECT_EQ(d->layoutDirection(), Qt::RightToLeft);
    picture(d.get(), QStringLiteral("barcode_label_arabic"));
}

TEST(BarcodeLabelDialogSizeTest, TheDialogTakesMostOfTheWindowWithinItsBounds)
{
    // The expected sizes fit 95 % of the width and 90 % of the height, kept between 320 and 1150
    // by 780. For example, 800 x 600 gives 760 x 540, and 1280 x 800 gives 1216, cut to 1150, by
    // 720. With the flag set the height becomes 768, which is 96 % of 800.
    EXPECT_EQ(BarcodeLabelDialog::sizeFor(QSize(1920, 1080), false), QSize(1150, 780));
    EXPECT_EQ(BarcodeLabelDialog::sizeFor(QSize(1280, 800), false), QSize(1150, 720));
    EXPECT_EQ(BarcodeLabelDialog::sizeFor(QSize(800, 600), false), QSize(760, 540));
    EXPECT_EQ(BarcodeLabelDialog::sizeFor(QSize(300, 300), true), QSize(320, 320));
    EXPECT_EQ(BarcodeLabelDialog::sizeFor(QSize(1280, 800), true), QSize(1150, 768));
}

TEST_F(BarcodeLabelDialogTest, TheProductsTabAndTheStockEntryOpenItForTheirProduct)
{
    const Product a = water();
    cola();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open();
    // Three outcomes stay apart: empty if no dialog opened, -1 if it opened without a product, and
    // otherwise the product's id.
    std::optional<qint64> shown;
    whenModal<BarcodeLabelDialog>([&shown](BarcodeLabelDialog* d) { shown = d->state().selectedProduct ? d->state().selectedProduct->id : -1; });
    tab->printShelfLabel(a);
    EXPECT_EQ(shown, 11);

    // After a recorded entry with the box ticked, the labels come for the received product and
    // the entry dialog closes once they are closed.
    useOfflineErp();
    QFuture<void> loading = holders->catalog().loadCatalog(true);
    // The catalogue must be loaded before the stock entry is built on top of it.
    KAVRI_WAIT_TRUE(loading.isFinished(), 10000);
    StockEntryDialog entry(a, window.get());
    entry.show();
    TestSupport::settleLayouts();
    auto* box = named<QCheckBox>(&entry, QStringLiteral("stockEntryPrintLabels"));
    ASSERT_TRUE(box->isEnabled());
    box->setChecked(true);
    // Cleared so that the 11 left by the first dialog cannot pass for the second one.
    shown.reset();
    whenModal<BarcodeLabelDialog>([&shown](BarcodeLabelDialog* d) { shown = d->state().selectedProduct ? d->state().selectedProduct->id : -1; });
    entry.submit();
    EXPECT_EQ(shown, 11);
    // This can be read right after submit, since the label dialog has been opened and closed
    // within that call.
    EXPECT_EQ(entry.result(), QDialog::Accepted);
    // The quantity field is left untouched, and the stock goes from 40 to 50.
    EXPECT_EQ(db().catalog().getProductById(11)->stockReel, 50);
}

TEST_F(BarcodeLabelDialogTest, APrintThatCannotStartIsAnAlertAndTheDialogStaysReady)
{
    // The reader throws while the settings are being read, so the failure happens inside the click
    // and no print is started.
    PrinterService::instance().setSettingsReader([]() -> PrinterSettings { throw std::runtime_error("base verrouillée"); });
    auto d = openDialog(water(), {});
    QString shown;
    bool seen = false;
    // The alert opens during the click itself, so a handler for one modal dialog is enough here,
    // without a repeating timer.
    whenModal<PosDialogShell>(
        [&shown](PosDialogShell* alert) {
            if (alert->objectName() == u"barcodeLabelPrintError")
                shown = labelText(alert, QStringLiteral("barcodeLabelPrintErrorText"));
        },
        &seen);
    QSignalSpy finished(d.get(), &BarcodeLabelDialog::printFinished);
    // An exception must not escape from a slot into Qt's event handling, so the dialog has to turn
    // it into the alert.
    EXPECT_NO_THROW(pane(d.get())->printButton()->click());
    EXPECT_TRUE(seen);
    EXPECT_EQ(u8(shown), "base verrouillée");
    // printFinished is emitted once even though nothing was sent, so code waiting for it is
    // released and the print button works again.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->state().isPrinting);
    EXPECT_TRUE(pane(d.get())->printButton()->isEnabled());
}

TEST_F(BarcodeLabelDialogTest, TheNoticeTellsWhatWasSentEvenIfTheCopiesChangeMeanwhile)
{
    FakePrinter printer;
    usePrinter(QStringLiteral("network"), QStringLiteral("127.0.0.1"), printer.port());
    auto d = openDialog(water(), {});
    BarcodeLabelSettingsPane* p = pane(d.get());
    QSignalSpy finished(d.get(), &BarcodeLabelDialog::printFinished);
    p->printButton()->click();
    // The answer comes through the event loop, so these changes land while the print runs.
    p->plusButton()->click();
    // The state now asks for 3 copies, but the running print keeps the count of 1 it started with,
    // and the notice must report that one.
    p->plusButton()->click();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(u8(CartViews::currentNoticeText(d.get())), u8(QStringLiteral("1 étiquette(s) [40×25 mm] envoyée(s) à l'imprimante !")));
    // First wait for the label to arrive, then check for exactly one, so that an extra copy
    // already received fails the test.
    KAVRI_WAIT_TRUE(printer.bytes.count(QByteArray("REF: R11")) >= 1, 10000);
    EXPECT_EQ(printer.bytes.count(QByteArray("REF: R11")), 1);
    // The button shows the current choice of 3 for the next print, unlike the notice, which
    // describes the one just done.
    EXPECT_EQ(u8(p->printButton()->text()), u8(QStringLiteral("IMPRIMER L'ÉTIQUETTE (3)")));
}
