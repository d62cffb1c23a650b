/*
 * Prepares the shared ground for the studio tests: it points the media service and the product
 * image source at a temporary folder, and puts both back afterwards. `open` hands out a loaded,
 * laid-out studio that the test drives directly, and the static helpers find its widgets by object
 * name. `StudioChosenFile` replaces the platform's file picker once a test registers it.
 */
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTemporaryDir>

#include <memory>

#include "../kiosk/kiosk_screen_fixture.h"
#include "config/app_theme.h"
#include "core/platform/platform_channels.h"
#include "core/services/kiosk_media_service.h"
#include "views/restaurant/studio/studio_brand_texts.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/widgets/product_image_widget_source.h"

// The studio over the root's real settings and database, in the kiosk test window; imported
// pictures go to a documents folder of the test's own.
class StudioFrameTest : public KioskScreenTest {
protected:
    QTemporaryDir documents;
    QString savedDocuments;
    QStringList savedImageFolders;

    void SetUp() override
    {
        // The base class goes first because `window`, used below, comes from it.
        KioskScreenTest::SetUp();
        // The configuration is shared by the whole process, so the old value is kept for TearDown
        // to restore.
        savedDocuments = KioskMediaService::config().documentsDirectory;
        KioskMediaService::config().documentsDirectory = documents.path();
        savedImageFolders = ProductImageSource::instance().imagesFolders();
        ProductImageSource::instance().setImagesFolders({ documents.filePath(QStringLiteral("kavri_pos_images")) });
        window->resize(1400, 900);
        window->show();
    }

    void TearDown() override
    {
        // Pickers are locals of the test body and are gone by now, so the registry must not keep
        // pointing at one.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr);
        KioskMediaService::config().documentsDirectory = savedDocuments;
        ProductImageSource::instance().setImagesFolders(savedImageFolders);
        // Lets tasks still on the global thread pool finish before the base class tears down its
        // own part.
        QThreadPool::globalInstance()->waitForDone();
        KioskScreenTest::TearDown();
    }

    // The studio shown without its own loop, once its lists are in.
    std::unique_ptr<VisualIdentityStudioDialog> open(int tab = 0, QSize size = QSize(1360, 860))
    {
        // The studio has both a Qt parent and a unique_ptr. The caller's pointer must go first,
        // which detaches the studio from `window`; otherwise both would delete it.
        auto studio = std::make_unique<VisualIdentityStudioDialog>(tab, window.get());
        studio->resize(size);
        studio->setVisible(true);
        // EXPECT instead of ASSERT, since ASSERT can't be used in a function that returns a value;
        // after a timeout the studio is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !studio->state().isLoading(); }, 10000));
        TestSupport::settleLayouts();
        return studio;
    }

    static QTabBar* tabBar(QWidget* studio) { return studio->findChild<QTabBar*>(QStringLiteral("studioTabBar")); }
    static QLineEdit* field(QWidget* studio, StudioText text)
    {
        return studio->findChild<QLineEdit*>(StudioBrandTexts::objectName(text));
    }
    static QPushButton* button(QWidget* studio, const QString& name) { return studio->findChild<QPushButton*>(name); }

    // Replaces the field's text as typing would.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // Key events make the field emit `textEdited`, which `setText` does not. An empty `text`
        // stops after this step and leaves the field cleared.
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
    }

    void dark()
    {
        AppTheme::install(AppTheme::darkTheme());
        window->setPalette(AppTheme::darkTheme().palette);
    }
};

// The host's file picker, answering the file the test chose.
class StudioChosenFile : public PlatformChannelHandler {
public:
    explicit StudioChosenFile(QString path)
        : _path(std::move(path))
    {
    }
    PlatformReply handle(const QString&, const QVariantMap&) override
    {
        // Method and arguments are ignored, so repeated picks get the same answer. An empty path
        // gives a successful reply holding null, which is how a cancelled pick looks, not an
        // error.
        return _path.isEmpty() ? PlatformReply::ok(QVariant::fromValue(nullptr)) : PlatformReply::ok(_path);
    }

private:
    QString _path;
};
