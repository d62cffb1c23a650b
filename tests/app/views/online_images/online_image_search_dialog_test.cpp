/*
 * Checks the dialog that looks for a product photo online, previews the candidates and saves the
 * chosen one. A fake web server stands in for the search services and the image hosts, and a real
 * service object runs the searches and downloads against it. Tests steer the server through shared
 * flags and a map of images that are read again at each request, so a reply can change in the
 * middle of a test. The usual path is open(), waitForResults(), a tap or the use button, then the
 * result path. The service must outlive the dialog that works with it.
 */
#include "../widgets/cart_panel_fixture.h"
#include "../../core/online_images/online_image_fake_web.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "config/app_theme.h"
#include "core/services/product_image_online_service.h"
#include "views/management/create_product_dialog.h"
#include "views/management/online_image_search_dialog.h"
#include "views/management/online_image_search_grid.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

// Encodes a plain picture as PNG in memory, so the server has real image data to send. The
// different colours and shapes make the tiles easy to tell apart in the saved pictures.
QByteArray coloured(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class OnlineImageSearchDialogTest : public CartViewTest {
protected:
    void SetUp() override
    {
        CartViewTest::SetUp();
        window->resize(1100, 820);
        window->show();
        config.openFoodFactsUrl = web.url();
        config.duckDuckGoUrl = web.url();
        config.bingUrl = web.url();
        // The folder lies inside a temporary directory that is removed with the fixture, so saved
        // photos do not pile up.
        config.imageFolder = folder.filePath(QStringLiteral("product_images"));
        // Shortens the service's time limits so that tests run quickly. Tests that hold a request
        // back set it to 1.0, or the limit could expire before they answer.
        config.timeScale = 0.1;
        files[QStringLiteral("/p/a.png")] = coloured(QColor(220, 38, 38), 300, 225);
        files[QStringLiteral("/p/b.png")] = coloured(QColor(37, 99, 235), 200, 200);
        files[QStringLiteral("/p/c.png")] = coloured(QColor(21, 128, 61), 150, 260);
        files[QStringLiteral("/p/d.png")] = coloured(QColor(217, 119, 6), 260, 200);
        // The handler reads the fixture's members when a request arrives and not when it is
        // installed, which is what lets a test change `silent`, `empty` or `files` later.
        web.handler = [this](const FakeWebRequest& r) { return route(r); };
    }

    // The order matters: the dialog goes first because it works with the service, then held
    // requests are released so that nothing stays waiting on them, and only then does the service
    // go.
    void TearDown() override
    {
        dialog.reset();
        web.releaseSilent();
        service.reset();
        CartViewTest::TearDown();
    }

    // Answers in order of priority: `silent` holds any request, then come the token page, the
    // result list and the known images. Everything else gets 404, including the product lookup by
    // barcode, so candidates come from "/i.js" alone.
    FakeWebReply route(const FakeWebRequest& r)
    {
        if (silent) {
            FakeWebReply held;
            held.silent = true;
            return held;
        }
        if (r.path == QLatin1String("/"))
            return FakeWebReply::of(200, "vqd=4-42-1&");
        if (r.path == QLatin1String("/i.js")) {
            QJsonArray results;
            // The four results differ on purpose: the first is complete with a size, the second
            // has no size, the third has neither title nor source, and the last has no size. The
            // third one drives the checks on fallback texts.
            if (!empty) {
                results.append(QJsonObject{{"image", web.url("/p/a.png")}, {"title", "Eau minerale naturelle 1,5L"}, {"source", "jumia.ma"},
                                           {"width", 800}, {"height", 600}});
                results.append(QJsonObject{{"image", web.url("/p/b.png")}, {"title", "Eau"}, {"source", "example.com"}});
                results.append(QJsonObject{{"image", web.url("/p/c.png")}, {"source", ""}});
                results.append(QJsonObject{{"image", web.url("/p/d.png")}, {"title", "Bouteille"}, {"source", "shop.ma"}});
            }
            return FakeWebReply::of(200, QJsonDocument(QJsonObject{{"results", results}}).toJson(), "application/json");
        }
        // Thumbnails and downloads are served from the same map, so emptying it makes a later
        // download fail while the results already found stay in place.
        if (files.contains(r.path))
            return FakeWebReply::of(200, files.value(r.path), "image/png");
        return FakeWebReply::of(404, "missing");
    }

    // The service is built from `config` here, so a test that changes the configuration must do it
    // before this call.
    void open(const QString& query, const std::optional<QString>& barcode = std::nullopt)
    {
        service = std::make_unique<ProductImageOnlineService>(config);
        dialog = std::make_unique<OnlineImageSearchDialog>(*service, query, barcode, window.get());
        dialog->show();
        TestSupport::settleLayouts();
    }

    // Ends on photos or on an error, so it serves successful and empty searches alike. On a retry
    // the old error is still there, so the wait counts on the click having switched isSearching()
    // on at once.
    void waitForResults()
    {
        KAVRI_WAIT_TRUE(!dialog->isSearching() && (!dialog->candidates().isEmpty() || dialog->errorMessage()), 15000);
    }

    template <typename W = QWidget>
    W* part(const char* name) const
    {
        return dialog->findChild<W*>(QString::fromLatin1(name));
    }
    // Names the current page by a widget that marks it. The search stays inside the current page
    // because a stacked widget keeps its hidden pages, whose labels would match as well. A page
    // without any marker counts as the results.
    QString shownPage() const
    {
        QWidget* page = part<QStackedWidget>("onlineImageSearchContent")->currentWidget();
        if (page->findChild<QLabel*>(QStringLiteral("onlineImageSearchHint")))
            return QStringLiteral("hint");
        if (page->objectName() == QLatin1String("onlineImageSearchSearching"))
            return QStringLiteral("searching");
        if (page->findChild<QLabel*>(QStringLiteral("onlineImageSearchMessage")))
            return QStringLiteral("message");
        return QStringLiteral("results");
    }
    QString message() const { return labelText(dialog.get(), QStringLiteral("onlineImageSearchMessage")); }
    QPushButton* useButton() const { return part<QPushButton>("onlineImageSearchUse"); }
    // Asks whether the button is shown relative to the dialog, so the answer does not depend on
    // the dialog itself being on screen.
    bool useShown() const { return useButton()->isVisibleTo(dialog.get()); }
    // Layout is forced first, because visualRect() needs the items in their final places to give a
    // usable point. The mouse events go to the viewport, which is the widget that receives them in
    // an item view.
    void tapTile(int row, bool twice = false)
    {
        auto* grid = part<OnlineImageCandidateGrid>("onlineImageSearchGrid");
        TestSupport::settleLayouts();
        grid->doItemsLayout();
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        // A double tap as the window system sends it: a click, then the second press as a double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // Waits until every tile and the preview have their pictures, so a picture shows them.
    void waitForThumbnails()
    {
        // A thumbnail that failed also ends the wait, since any state but loading will do.
        for (const OnlineImageCandidate& c : dialog->candidates())
            KAVRI_WAIT_TRUE(ProductImageSource::instance().state(c.thumbnailUrl) != ProductImageSource::State::loading, 10000);
        dialog->update();
    }

    FakeWeb web;
    QTemporaryDir folder;
    ProductImageOnlineService::Config config;
    // Image bytes by request path; tests may change them while the dialog is open.
    QMap<QString, QByteArray> files;
    // Holds back requests that arrive while it is set. Clearing it does not answer those already
    // held; that takes releaseSilent() or answerHeld().
    bool silent = false;
    // Makes the search answer validly but without results, which is a different case from a failed
    // request.
    bool empty = false;
    // Declared before the dialog, so that even without TearDown() the reverse order of destruction
    // would remove the dialog first.
    std::unique_ptr<ProductImageOnlineService> service;
    std::unique_ptr<OnlineImageSearchDialog> dialog;
};

} // namespace

TEST_F(OnlineImageSearchDialogTest, ResultsSelectTheBestAndATapChoosesAnother)
{
    open(QStringLiteral("accessoire"));
    EXPECT_EQ(part<QLineEdit>("onlineImageSearchBarcode")->text(), QString());
    EXPECT_EQ(part<QLineEdit>("onlineImageSearchName")->text(), QStringLiteral("accessoire"));
    waitForResults();
    ASSERT_EQ(dialog->candidates().size(), 4);
    // Without a barcode the first request already carries the name as its query.
    EXPECT_EQ(web.requests.first().value(QStringLiteral("q")), QStringLiteral("accessoire"));
    EXPECT_EQ(shownPage(), QStringLiteral("results"));
    // Nothing has been tapped yet: the dialog picks the first candidate itself and marks it as
    // recommended.
    EXPECT_EQ(dialog->selectedIndex(), 0);
    EXPECT_TRUE(labelText(dialog.get(), QStringLiteral("onlineImageSearchPreviewBadge")).endsWith(QStringLiteral("Choix Intelligent Recommandé")));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("onlineImageSearchGridHeading")), QStringLiteral("Autres photos disponibles (4) :"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("onlineImageSearchPreviewSize")), QStringLiteral("800x600"));
    EXPECT_TRUE(useShown());
    EXPECT_TRUE(TestSupport::shownText(useButton()->text()).endsWith(QStringLiteral("Utiliser cette photo pour le produit (1 clic)")));
    waitForThumbnails();
    picture(dialog.get(), QStringLiteral("online_image_search_results"));

    // Row 2 is the result without title, source or size, so the preview falls back to "Photo
    // Produit" and "Web" and hides the size.
    tapTile(2);
    EXPECT_EQ(dialog->selectedIndex(), 2);
    EXPECT_TRUE(labelText(dialog.get(), QStringLiteral("onlineImageSearchPreviewBadge")).endsWith(QStringLiteral("Photo Sélectionnée")));
    EXPECT_FALSE(part<QLabel>("onlineImageSearchPreviewSize")->isVisibleTo(dialog.get()));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("onlineImageSearchPreviewTitle")), QStringLiteral("Photo Produit"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("onlineImageSearchPreviewSource")), QStringLiteral("Web"));
    picture(dialog.get(), QStringLiteral("online_image_search_other_selected"));
    // Going back to row 0 brings the recommended badge back: it belongs to the candidate and does
    // not depend on whether the user tapped it.
    tapTile(0);
    EXPECT_TRUE(labelText(dialog.get(), QStringLiteral("onlineImageSearchPreviewBadge")).endsWith(QStringLiteral("Choix Intelligent Recommandé")));

    AppTheme::install(AppTheme::darkTheme());
    {
        OnlineImageSearchDialog dark(*service, QStringLiteral("accessoire"), QStringLiteral("3017620422003"), window.get());
        dark.show();
        KAVRI_WAIT_TRUE(!dark.isSearching() && !dark.candidates().isEmpty(), 15000);
        waitForThumbnails();
        picture(&dark, QStringLiteral("online_image_search_results_dark"));
    }
    AppTheme::install(AppTheme::lightTheme());
}

TEST_F(OnlineImageSearchDialogTest, OpenedWithNothingItWaitsAndEmptyFieldsAreRefused)
{
    // Spaces alone count as nothing to search for, so the dialog opens on its hint and starts no
    // search.
    open(QStringLiteral("   "));
    EXPECT_EQ(shownPage(), QStringLiteral("hint"));
    EXPECT_FALSE(useShown());
    picture(dialog.get(), QStringLiteral("online_image_search_waiting"));
    // Queued work gets its chance to run before the check that no request was sent; otherwise the
    // check could pass just because it came too early.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_TRUE(web.requests.isEmpty());

    part<QPushButton>("onlineImageSearchButton")->click();
    EXPECT_EQ(shownPage(), QStringLiteral("message"));
    EXPECT_EQ(message(), QStringLiteral("Veuillez renseigner un code-barres ou une désignation produit."));
    EXPECT_TRUE(web.requests.isEmpty());
}

TEST_F(OnlineImageSearchDialogTest, ABarcodeAloneSearchesAtOnceAndNothingFoundSaysSo)
{
    empty = true;
    open(QString(), QStringLiteral("3017620422003"));
    waitForResults();
    // With a barcode the product lookup comes first. The server answers it with 404, so the search
    // goes on to the engines, which return an empty list.
    EXPECT_EQ(web.requests.first().path, QStringLiteral("/api/v2/product/3017620422003.json"));
    EXPECT_EQ(shownPage(), QStringLiteral("message"));
    EXPECT_EQ(message(), QStringLiteral("Aucune image trouvée sur le Web pour ces critères. Essayez de simplifier le nom (ex: enlever les références complexes)."));
    EXPECT_FALSE(useShown());
    picture(dialog.get(), QStringLiteral("online_image_search_nothing_found"));
    AppTheme::install(AppTheme::darkTheme());
    {
        OnlineImageSearchDialog dark(*service, QStringLiteral("Eau"), std::nullopt, window.get());
        dark.show();
        // Waits for the error message, as this search will never have candidates.
        KAVRI_WAIT_TRUE(!dark.isSearching() && dark.errorMessage(), 15000);
        picture(&dark, QStringLiteral("online_image_search_nothing_found_dark"));
    }
    AppTheme::install(AppTheme::lightTheme());
}

TEST_F(OnlineImageSearchDialogTest, ASearchShowsItsProgressThenARetryFindsPhotos)
{
    silent = true;
    // Set before open(), so that the held requests do not time out while the pictures are taken.
    config.timeScale = 1.0;
    open(QStringLiteral("Eau minerale"));
    // A request that has reached the server proves that the search is really under way and not
    // just announced.
    KAVRI_WAIT_TRUE(!web.requests.isEmpty(), 10000);
    EXPECT_TRUE(dialog->isSearching());
    EXPECT_EQ(shownPage(), QStringLiteral("searching"));
    auto* search = part<QPushButton>("onlineImageSearchButton");
    EXPECT_FALSE(search->isEnabled());
    EXPECT_TRUE(TestSupport::shownText(search->text()).endsWith(QStringLiteral("Recherche...")));
    EXPECT_FALSE(useShown());
    picture(dialog.get(), QStringLiteral("online_image_search_searching"));
    AppTheme::install(AppTheme::darkTheme());
    {
        OnlineImageSearchDialog dark(*service, QStringLiteral("Eau minerale"), std::nullopt, window.get());
        dark.show();
        KAVRI_WAIT_TRUE(dark.isSearching(), 10000);
        picture(&dark, QStringLiteral("online_image_search_searching_dark"));
        // Closes this dialog while its own search is still held, leaving the first one searching.
        dark.reject();
    }
    AppTheme::install(AppTheme::lightTheme());

    // The engines fail: nothing found, and "Chercher" is the retry.
    silent = false;
    empty = true;
    // Both flags are changed before the release, so any request that follows sees the new state:
    // answered at once, but with no results.
    web.releaseSilent();
    waitForResults();
    EXPECT_EQ(shownPage(), QStringLiteral("message"));
    EXPECT_TRUE(search->isEnabled());
    // Changed before the click, because the new search reads the flag when its request arrives.
    empty = false;
    search->click();
    waitForResults();
    EXPECT_EQ(shownPage(), QStringLiteral("results"));
    EXPECT_EQ(dialog->candidates().size(), 4);
}

TEST_F(OnlineImageSearchDialogTest, TheUseButtonSavesThePhotoNamedAfterTheBarcodeTypedLater)
{
    open(QStringLiteral("Eau"));
    waitForResults();
    // The barcode is entered after the search and with spaces around it; the file name must carry
    // the trimmed digits, so the field is read when the photo is saved.
    part<QLineEdit>("onlineImageSearchBarcode")->setText(QStringLiteral(" 6111234567890 "));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    useButton()->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(15000));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->resultPath());
    const QFileInfo saved(*dialog->resultPath());
    EXPECT_TRUE(saved.fileName().startsWith(QStringLiteral("img_6111234567890_"))) << saved.fileName().toStdString();
    // Canonical paths resolve symbolic links, so a temporary directory reached through a link
    // still compares equal.
    EXPECT_EQ(QDir(saved.absolutePath()).canonicalPath(), QDir(config.imageFolder).canonicalPath());
    // Loading the file shows that a readable picture was written and not just a file with the
    // right name.
    EXPECT_FALSE(QImage(saved.absoluteFilePath()).isNull());
}

TEST_F(OnlineImageSearchDialogTest, AFailedDownloadSaysSoAndKeepsTheUseButton)
{
    open(QStringLiteral("Eau"));
    waitForResults();
    // Emptied after the results have arrived, so the search succeeds and the download alone meets
    // a 404.
    files.clear();
    useButton()->click();
    KAVRI_WAIT_TRUE(!dialog->isDownloading() && dialog->errorMessage(), 15000);
    EXPECT_EQ(shownPage(), QStringLiteral("message"));
    EXPECT_EQ(message(), QStringLiteral("Impossible de télécharger cette photo. Veuillez en sélectionner une autre."));
    // The message replaces the results page, yet the button stays usable, so the user can try
    // again without a new search.
    EXPECT_TRUE(useShown());
    EXPECT_TRUE(useButton()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->resultPath());
    picture(dialog.get(), QStringLiteral("online_image_search_download_failed"));
}

TEST_F(OnlineImageSearchDialogTest, ADoubleTapDownloadsThatTileAndClosesWithItsPath)
{
    open(QStringLiteral("Eau"));
    waitForResults();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    tapTile(1);
    ASSERT_EQ(dialog->selectedIndex(), 1);
    // Forgets the earlier requests, so the path checked at the end was requested after this point.
    web.requests.clear();
    tapTile(3, true);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(15000));
    ASSERT_TRUE(dialog->resultPath());
    // The double tap was on row 3 while the selection stays on row 1. The request for "/p/d.png",
    // the image of row 3, shows that the tapped tile is the one fetched.
    EXPECT_EQ(dialog->selectedIndex(), 1);
    EXPECT_TRUE(dialog->resultPath()->endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(web.paths().contains(QStringLiteral("/p/d.png")));
}

TEST_F(OnlineImageSearchDialogTest, EscapeLeavesWithNothingAndALateAnswerIsDropped)
{
    silent = true;
    // Long limits: the held request is answered by the test, never by a time-out.
    config.timeScale = 1.0;
    open(QStringLiteral("Eau"));
    KAVRI_WAIT_TRUE(!web.requests.isEmpty(), 10000);
    ASSERT_TRUE(dialog->isSearching());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());

    // The search now completes with four photos, after the dialog closed.
    silent = false;
    // Unlike a release, this gives the held request its real answer now that `silent` is off, so
    // the search goes on to find its four photos with nobody left to show them.
    web.answerHeld();
    // Waits until the result list has been requested and the service has finished. The events are
    // then flushed so that an answer queued for the closed dialog would have arrived before the
    // checks below.
    KAVRI_WAIT_TRUE(web.paths().contains(QStringLiteral("/i.js")) && service->isIdle(), 10000);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_TRUE(dialog->candidates().isEmpty());
    EXPECT_FALSE(dialog->selectedIndex());
    EXPECT_FALSE(dialog->resultPath());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(OnlineImageSearchDialogTest, TheProductFormOpensTheSearchWithItsNameAndBarcode)
{
    auto form = std::make_unique<CreateProductDialog>(QStringLiteral("3017620422003"), window.get());
    QSignalSpy loaded(form.get(), &CreateProductDialog::loaded);
    form->show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    form->findChild<QLineEdit*>(QStringLiteral("createProductName"))->setText(QStringLiteral("  Pate a tartiner "));
    QString name;
    QString barcode;
    bool seen = false;
    // Set up before the click, which returns only once the search dialog has closed. The handler
    // copies the texts while the dialog exists and leaves with Escape, so nothing is downloaded.
    whenModal<OnlineImageSearchDialog>([&](OnlineImageSearchDialog* d) {
        name = d->findChild<QLineEdit*>(QStringLiteral("onlineImageSearchName"))->text();
        barcode = d->findChild<QLineEdit*>(QStringLiteral("onlineImageSearchBarcode"))->text();
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    form->findChild<QPushButton*>(QStringLiteral("productFormPhotoOnline"))->click();
    EXPECT_TRUE(seen);
    // The form's field held spaces around the name; the search dialog receives it trimmed.
    EXPECT_EQ(name, QStringLiteral("Pate a tartiner"));
    EXPECT_EQ(barcode, QStringLiteral("3017620422003"));
    // The notice for an unavailable screen must not have been shown in place of the search dialog.
    EXPECT_NE(notice(), QStringLiteral("Écran non disponible sur ce poste."));
}
