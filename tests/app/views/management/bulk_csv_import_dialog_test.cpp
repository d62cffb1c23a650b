/*
 * Drives the CSV import dialog through its own buttons, from choosing a file to the result,
 * against a test database whose products are emptied first. A stub stands in for the system's file
 * selector: a test writes a file, hands its path to the stub and clicks, then waits for the
 * dialog's workFinished signal before it reads the panes. The dialog counts its steps as 0 for the
 * file, 1 for mapping and preview, and 2 for the result. The preview comes from a dry run, so
 * products change only once the import button is clicked.
 */
#include "test_support.h"
#include "picture_ink.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "config/app_theme.h"
#include "core/platform/platform_channels.h"
#include "core/services/csv_product_dry_run.h"
#include "views/management/articles_stock_tab.h"
#include "views/management/bulk_csv_import_dialog.h"
#include "views/management/bulk_csv_import_file_pane.h"
#include "views/management/bulk_csv_import_mapping_pane.h"
#include "views/management/bulk_csv_import_preview_model.h"
#include "views/management/bulk_csv_import_result_pane.h"

namespace {

// The host's file selector, answering the path the test wrote (or a cancel).
class ChosenCsv : public PlatformChannelHandler {
public:
    // Gives the same reply whatever method or arguments are asked for, so a test must set the
    // answer before it clicks.
    PlatformReply handle(const QString&, const QVariantMap&) override { return answer; }
    // The default is a successful reply with an empty path, which the dialog takes as a cancel and
    // not as an error.
    PlatformReply answer = PlatformReply::ok(QString());
};

class BulkCsvImportDialogTest : public ManagementTabTest<ArticlesStockTab> {
protected:
    QTemporaryDir files;
    // Registered by address with a process-wide registry, so it has to stay alive until TearDown
    // has taken it out again.
    ChosenCsv chooser;

    void SetUp() override
    {
        // The base set-up runs first, because the lines below use its database and window.
        ManagementTabTest::SetUp();
        // Starts from no products, so that the exact counts in the tests come from what they store
        // and import themselves.
        db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &chooser);
        window->show();
    }

    void TearDown() override
    {
        // Without this the registry would keep pointing at the chooser after the fixture is
        // destroyed, and the next test to ask for a file would call a dead object.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr);
        ManagementTabTest::TearDown();
    }

    // Writes the bytes unchanged, so each test decides on encoding and line ends. The file is
    // closed when the function returns, which flushes it before the dialog opens it.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Shows the dialog without running a modal loop, so the test keeps control. The window is its
    // parent, but the returned pointer owns it and destroys it at the end of the test, before the
    // fixture's window goes.
    std::unique_ptr<BulkCsvImportDialog> opened()
    {
        auto dialog = std::make_unique<BulkCsvImportDialog>(window.get());
        dialog->show();
        return dialog;
    }

    // Picks `path` through the file button and waits until the read is shown.
    static void pick(BulkCsvImportDialog* dialog, ChosenCsv& host, const QString& path)
    {
        host.answer = PlatformReply::ok(path);
        // The spy is in place before the click, since the work may end during it. wait() sees only
        // signals that arrive later, so the count is looked at first; otherwise a quick read would
        // wait out the full ten seconds and fail.
        QSignalSpy finished(dialog, &BulkCsvImportDialog::workFinished);
        dialog->filePane()->fileButton()->click();
        // A failed ASSERT leaves this helper but not the test that called it, which is one reason
        // callers check the step again.
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    }

    static void runImport(BulkCsvImportDialog* dialog)
    {
        QSignalSpy finished(dialog, &BulkCsvImportDialog::workFinished);
        dialog->importButton()->click();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    }

    // Reads the model and not the table view, so the result does not depend on what is scrolled
    // into sight.
    static QString cell(BulkCsvImportDialog* dialog, int row, int column)
    {
        BulkCsvImportPreviewModel* model = dialog->mappingPane()->previewModel();
        return model->data(model->index(row, column)).toString();
    }
};

} // namespace

TEST_F(BulkCsvImportDialogTest, AFileIsReadMappedAndPreviewed)
{
    stored(1, QStringLiteral("Thé vert"), 10, 5);
    auto dialog = opened();
    EXPECT_EQ(dialog->step(), 0);
    picture(dialog.get(), QStringLiteral("csv_import_step1_file_and_template"));

    // Tab-separated, Windows-1252, a blank third header.
    const QString path = write(QStringLiteral("fournisseur.txt"),
                               QByteArray("D\xE9signation\tPrix TTC\t\tR\xE9" "f\tStock\tCode barre\n"
                                          "Caf\xE9 moulu 250g\t32,50\tx\t\t12,5\t\n"
                                          "Th\xE9 vert\t11\t\tR1\t12\t\n"
                                          "Sucre\t15 DH\t\t\t\t\n"));
    pick(dialog.get(), chooser, path);
    ASSERT_EQ(dialog->step(), 1);
    BulkCsvImportMappingPane* pane = dialog->mappingPane();
    // The separator is recognised from the content, and the 3 lines leave out the header.
    EXPECT_EQ(pane->pillText(0), QStringLiteral("fournisseur.txt • Tabulation (TAB) • 3 lignes"));
    EXPECT_EQ(pane->pillText(1), QStringLiteral("1 nouveaux articles"));
    EXPECT_EQ(pane->pillText(2), QStringLiteral("1 mises à jour existantes"));
    EXPECT_EQ(pane->pillText(3), QStringLiteral("1 lignes ignorées"));
    QComboBox* stockChooser = pane->chooser(CsvProductField::stockReel);
    // Entry 0 of a chooser stands for no column, so entry 3 is the file's third column. Its header
    // is blank, and the position serves as its name.
    EXPECT_EQ(stockChooser->itemText(3), QStringLiteral("Colonne 3"));
    EXPECT_EQ(stockChooser->currentText(), QStringLiteral("Stock"));
    EXPECT_EQ(pane->previewHeading(), QStringLiteral("Aperçu avant importation (3/3)"));
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::line), QStringLiteral("#2"));
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::ref), QStringLiteral("Auto"));
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::label), QStringLiteral("Café moulu 250g"));
    // The decimal comma in 12,5 is understood. A fractional stock is shown with two decimals,
    // while the whole 12 below has none.
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::stock), QStringLiteral("12.50"));
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::price), AppTheme::formatCurrency(32.5));
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::remark), QStringLiteral("Création"));
    EXPECT_EQ(cell(dialog.get(), 1, BulkCsvImportPreviewModel::stock), QStringLiteral("12"));
    EXPECT_EQ(cell(dialog.get(), 1, BulkCsvImportPreviewModel::status), QStringLiteral("Mise à jour"));
    EXPECT_EQ(cell(dialog.get(), 1, BulkCsvImportPreviewModel::remark), QStringLiteral("Mise à jour article existant"));
    // The remark quotes the cell as it stands in the file. "15 DH" is refused as a whole and not
    // read as 15.
    EXPECT_EQ(cell(dialog.get(), 2, BulkCsvImportPreviewModel::remark), QStringLiteral("Prix TTC invalide (\"15 DH\")"));
    EXPECT_EQ(cell(dialog.get(), 2, BulkCsvImportPreviewModel::barcode), QStringLiteral("—"));
    // One creation and one update make 2; the skipped row is not counted.
    EXPECT_EQ(dialog->importButton()->text(), QStringLiteral("Importer 2 articles"));
    EXPECT_TRUE(dialog->importButton()->isEnabled());
    picture(dialog.get(), QStringLiteral("csv_import_step2_mapping_and_preview"));
    QScrollBar* scroll = pane->findChild<QScrollArea*>()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    picture(dialog.get(), QStringLiteral("csv_import_step2_preview_scrolled"));

    // Without a designation every row is skipped and nothing can be imported.
    pane->chooser(CsvProductField::label)->setCurrentIndex(0);
    EXPECT_FALSE(dialog->mapping().value(CsvProductField::label));
    // Changing a chooser runs the dry run again at once on the rows already read, so all three
    // rows are now skipped, including the one that was an update.
    EXPECT_EQ(dialog->dryRun()->skipCount, 3);
    EXPECT_EQ(cell(dialog.get(), 0, BulkCsvImportPreviewModel::remark), QStringLiteral("Désignation manquante"));
    EXPECT_TRUE(pane->chooser(CsvProductField::label)->property("missing").toBool());
    EXPECT_EQ(dialog->importButton()->text(), QStringLiteral("Importer 0 articles"));
    EXPECT_FALSE(dialog->importButton()->isEnabled());
    scroll->setValue(0);
    picture(dialog.get(), QStringLiteral("csv_import_step2_designation_ignored"));
    // Two fields may share a column.
    pane->chooser(CsvProductField::label)->setCurrentIndex(1);
    // Entry 1 is the first column, already used for the designation. The category then takes the
    // same text, and neither choice pushes the other out.
    pane->chooser(CsvProductField::category)->setCurrentIndex(1);
    EXPECT_EQ(dialog->dryRun()->rows[0].category, QStringLiteral("Café moulu 250g"));

    // Back to the first step, the file kept; a narrow dialog puts two choosers a line.
    named<QPushButton>(dialog.get(), QStringLiteral("csvImportBackButton"))->click();
    EXPECT_EQ(dialog->step(), 0);
    // Going back keeps the dry run, so returning to the first step does not throw away what was
    // read.
    EXPECT_TRUE(dialog->dryRun().has_value());
}

TEST_F(BulkCsvImportDialogTest, FilesWithoutRowsAndCancelsStayOnTheFirstStep)
{
    auto dialog = opened();
    chooser.answer = PlatformReply::ok(QString());
    // Clicked directly and not through pick(), which insists on a workFinished signal that this
    // test does not expect of a cancel.
    dialog->filePane()->fileButton()->click();
    EXPECT_EQ(dialog->step(), 0);
    EXPECT_FALSE(dialog->errorMessage());
    EXPECT_FALSE(dialog->isBusy());

    // The cases are no bytes at all, a header followed by an empty line, and lines holding nothing
    // but blanks and separators. The first has its own message; the other two count as a file
    // without products.
    const struct {
        QByteArray bytes;
        QString message;
    } cases[] = {
        { QByteArray(), QStringLiteral("Le fichier sélectionné est vide ou illisible.") },
        { QByteArray("label;price_ttc\r\n\r\n"), QStringLiteral("Aucune ligne de produit détectée dans ce fichier CSV.") },
        { QByteArray(" \n;;\n"), QStringLiteral("Aucune ligne de produit détectée dans ce fichier CSV.") },
    };
    int n = 0;
    for (const auto& c : cases) {
        // All cases run in the same dialog under a new file name each, so every read must replace
        // the message left by the one before.
        pick(dialog.get(), chooser, write(QStringLiteral("f%1.csv").arg(n++), c.bytes));
        EXPECT_EQ(dialog->step(), 0);
        EXPECT_EQ(dialog->errorMessage().value_or(QString()), c.message);
    }
    // A file that cannot be opened says why, apart from an empty one.
    pick(dialog.get(), chooser, files.filePath(QStringLiteral("absent.csv")));
    EXPECT_EQ(dialog->errorMessage().value_or(QString()), QStringLiteral("Erreur lors de la lecture du fichier CSV : fichier introuvable"));
    EXPECT_EQ(dialog->step(), 0);
    picture(dialog.get(), QStringLiteral("csv_import_step1_error_banner"));
}

TEST_F(BulkCsvImportDialogTest, ALongFileShowsFiftyRowsAndTheImportListsFifteenSkips)
{
    QByteArray csv("label;price_ttc;barcode\n");
    // The decimal comma can stay in the price because the separator is a semicolon. For i = 7 the
    // line is "Article 7;8,50;6110007": the barcode is padded to four digits, so names and codes
    // are all distinct and no row matches another.
    for (int i = 0; i < 100; ++i)
        csv += QStringLiteral("Article %1;%2,50;611%3\n").arg(i).arg(i + 1).arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    for (int i = 0; i < 20; ++i)
        csv += QStringLiteral("Sans prix %1;;\n").arg(i).toUtf8();
    auto dialog = opened();
    pick(dialog.get(), chooser, write(QStringLiteral("long.csv"), csv));
    // The preview stops at 50 rows, while the heading still gives the full number, 100 good rows
    // and 20 without a price.
    EXPECT_EQ(dialog->mappingPane()->previewHeading(), QStringLiteral("Aperçu avant importation (50/120)"));
    EXPECT_EQ(dialog->mappingPane()->previewModel()->rowCount(), 50);
    EXPECT_TRUE(dialog->mappingPane()->pillText(0).endsWith(QStringLiteral("120 lignes")));

    runImport(dialog.get());
    ASSERT_EQ(dialog->step(), 2);
    ASSERT_TRUE(dialog->result());
    BulkCsvImportResultPane* pane = dialog->resultPane();
    EXPECT_EQ(pane->metric(0), QStringLiteral("100"));
    EXPECT_EQ(pane->metric(1), QStringLiteral("0"));
    EXPECT_EQ(pane->metric(2), QStringLiteral("20"));
    const QStringList lines = pane->errorLines().split(QLatin1Char('\n'));
    // The result lists the first 15 of the 20 skipped rows; the metric above still counts all of
    // them.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.first(), QStringLiteral("• Ligne 102 : Prix TTC manquant"));
    EXPECT_EQ(db().catalog().getProducts().size(), 100);
    picture(dialog.get(), QStringLiteral("csv_import_step3_result"));

    // The title bar's close gives the result as "Terminer" does.
    named<QToolButton>(dialog.get(), QStringLiteral("posDialogShellClose"))->click();
    EXPECT_FALSE(dialog->isVisible());
    // The result can still be read after the dialog is closed, which is how its caller learns what
    // was created.
    EXPECT_EQ(dialog->result()->createdCount, 100);
}

TEST_F(BulkCsvImportDialogTest, AFailedImportWritesNothingAndGivesNoResult)
{
    stored(1, QStringLiteral("Thé"), 10, 5);
    // The trigger makes SQLite refuse the third row after an update and an insert have already
    // run. RAISE(ABORT) undoes just the failing statement, so the earlier two disappear only if
    // the whole import is one transaction that is rolled back.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_boom BEFORE INSERT ON products WHEN NEW.label = 'Boom' "
                                          "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    auto dialog = opened();
    pick(dialog.get(), chooser, write(QStringLiteral("boom.csv"), QByteArray("ref,label,price_ttc\nR1,Thé renommé,9\nN1,Neuf,5\nN2,Boom,4\n")));
    runImport(dialog.get());
    // A failure also leads to the last step, so reaching step 2 is no proof of success. Callers
    // have to look at whether there is a result.
    EXPECT_EQ(dialog->step(), 2);
    EXPECT_FALSE(dialog->result());
    EXPECT_EQ(dialog->resultPane()->errorText(), QStringLiteral("Erreur durant l'importation : disque plein"));
    const QList<Product> products = db().catalog().getProducts();
    ASSERT_EQ(products.size(), 1);
    // The old name shows that the update of R1 was undone, and the single product that N1 was not
    // kept.
    EXPECT_EQ(products.first().label, QStringLiteral("Thé"));
    picture(dialog.get(), QStringLiteral("csv_import_step3_error"));
}

TEST_F(BulkCsvImportDialogTest, TheArticlesTabImportsAndReloads)
{
    open();
    const QString path = write(QStringLiteral("modele.csv"), CsvProductDryRun::buildSampleCsvContent().toUtf8());
    chooser.answer = PlatformReply::ok(path);
    bool seen = false;
    // The steps to perform are arranged before the button is clicked, because the click is
    // expected to return only once the dialog has closed. The answer of the file selector is set
    // earlier for the same reason.
    whenModal<BulkCsvImportDialog>(
        [this](BulkCsvImportDialog* dialog) {
            QSignalSpy finished(dialog, &BulkCsvImportDialog::workFinished);
            dialog->filePane()->fileButton()->click();
            // Each wait needs a new signal, so the second one cannot be satisfied by the end of
            // the file read.
            ASSERT_TRUE(finished.wait(10000));
            dialog->importButton()->click();
            ASSERT_TRUE(finished.wait(20000));
            named<QPushButton>(dialog, QStringLiteral("csvImportFinishButton"))->click();
        },
        &seen);
    tab->findChild<QPushButton*>(QStringLiteral("articlesImportCsv"))->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(db().catalog().getProducts().size(), 3);
    // The database holds the three articles at once, but the tab's own data is reloaded later and
    // has to be waited for.
    KAVRI_WAIT_EQ(context->data().products.size(), 3, 10000);
}

TEST_F(BulkCsvImportDialogTest, TheTemplateIsSavedWhereTheUserSays)
{
    auto dialog = opened();
    // The name has no extension on purpose: the saved file is looked for under the same name with
    // .csv added.
    const QString target = files.filePath(QStringLiteral("modele"));
    // The click below blocks in the file dialog's own event loop, so a timer polls every 20 ms
    // until that dialog is the active modal one.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* chooserDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            driver.stop();
            chooserDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
            // accept() is protected in QFileDialog, so it is called by name. Queuing it lets the
            // timer's handler return before the dialog closes.
            QMetaObject::invokeMethod(chooserDialog, "accept", Qt::QueuedConnection);
        }
    });
    driver.start(20);
    dialog->filePane()->templateButton()->click();
    // Stops the polling if no file dialog ever appeared, in which case the handler has not done
    // so.
    driver.stop();
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_FALSE(dialog->errorMessage());
    QFile saved(target + QStringLiteral(".csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The file starts with one UTF-8 byte order mark, and the next check makes sure that a second
    // one is not written after it.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFref;label;barcode"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Modèle CSV enregistré : ") + saved.fileName());
}

TEST_F(BulkCsvImportDialogTest, RightToLeftMirrorsTheSteps)
{
    // As the Arabic locale does, for the whole application.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto dialog = opened();
    // The comma separates fields here, so "12,5" is a price of 12 and a stock of 5. The second row
    // has no designation.
    pick(dialog.get(), chooser, write(QStringLiteral("rtl.csv"), QByteArray("label,price_ttc,stock\nThé à la menthe,12,5\n,3,1\n")));
    ASSERT_EQ(dialog->step(), 1);
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    picture(dialog.get(), QStringLiteral("csv_import_step2_right_to_left"));

    // Each step's name stands beside its mark, on the right, not across the step from it.
    const QImage shot = dialog->grab().toImage();
    for (int i = 0; i < 3; ++i) {
        auto* segment = dialog->findChild<QWidget*>(QStringLiteral("csvImportStep%1").arg(i));
        ASSERT_NE(segment, nullptr);
        auto* text = segment->findChild<QLabel*>(QStringLiteral("text"));
        ASSERT_NE(text, nullptr);
        // The label's box is expressed in the dialog's coordinates, the same as those of the
        // picture it is compared with.
        const QRect box(text->mapTo(dialog.get(), QPoint(0, 0)), text->size());
        // The step's ground, in its margin above the name.
        const QColor ground = shot.pixelColor(box.center().x(), segment->mapTo(dialog.get(), QPoint(0, 3)).y());
        const auto [first, last] = TestSupport::inkColumns(shot, ground, box);
        // A negative first column means that no ink was found, and the position of the last one
        // would then say nothing.
        ASSERT_GE(first, 0) << i;
        // The ink has to end within 6 pixels of the box's right edge. A name drawn from the left
        // would leave its free space there.
        EXPECT_GE(last, box.right() - 6) << text->text().toStdString();
    }
    // "Changer de fichier" points back the way the steps came: to the right. The arrow's head
    // is its tall end, its shaft the thin one.
    auto* back = dialog->findChild<QPushButton*>(QStringLiteral("csvImportBackButton"));
    ASSERT_NE(back, nullptr);
    const QImage arrow = back->icon().pixmap(QSize(20, 20)).toImage();
    // Counts the mostly opaque pixels in one column of the icon, which gives the arrow's thickness
    // at that place.
    const auto heightAt = [&arrow](int x) {
        int rows = 0;
        for (int y = 0; y < arrow.height(); ++y)
            rows += arrow.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        return rows;
    };
    // Starting values that no column can have: if the icon is blank they stay as they are and the
    // ASSERT below fails.
    int left = arrow.width();
    int right = -1;
    for (int x = 0; x < arrow.width(); ++x)
        if (heightAt(x) > 0) {
            left = std::min(left, x);
            right = x;
        }
    ASSERT_GT(right, left);
    // Measures a quarter of the way in from each end, since the very point of the head is as thin
    // as the shaft. With ink from column 2 to 17 the quarter is 3, so columns 14 and 5 are
    // compared.
    const int quarter = (right - left) / 4;
    EXPECT_GT(heightAt(right - quarter), heightAt(left + quarter)) << "the back arrow points left in a right-to-left dialog";
}
