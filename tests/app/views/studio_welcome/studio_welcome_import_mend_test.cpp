/*
 * Drives the banner editor dialog through a media import and through its closing, with the host's
 * file selector replaced by a handler of the test's own. A click on the import button reaches
 * `PickingHost` through the platform channel, and its reply is what the editor then imports.
 * `ImportScope` has to be alive around that click: it registers the handler and points the media
 * service at a temporary documents folder, then undoes both. The import ends after the click
 * returns, so its results are waited for rather than read at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>

#include "core/platform/platform_channel.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"
#include "studio_welcome_fixture.h"
#include "views/restaurant/studio/studio_banner_editor_dialog.h"
#include "views/restaurant/studio/studio_look.h"

using namespace StudioWelcomeTest;

namespace {

// The host's file selector: runs `during` while "the user picks", then answers `path`
// (empty: cancelled).
class PickingHost : public PlatformChannelHandler {
public:
    PickingHost(QString path, std::function<void()> during)
        : _path(std::move(path))
        , _during(std::move(during))
    {
    }
    PlatformReply handle(const QString&, const QVariantMap&) override
    {
        // Runs before the reply is built, so whatever it destroys is already gone when the answer
        // comes back. The check is needed because calling an empty std::function throws.
        if (_during)
            _during();
        return _path.isEmpty() ? PlatformReply::ok(QVariant::fromValue(nullptr)) : PlatformReply::ok(_path);
    }

private:
    QString _path;
    std::function<void()> _during;
};

// Imports land in a documents folder of the test's own; the file selector is the test's.
struct ImportScope {
    QTemporaryDir documents;
    // Initialized before the constructor body runs, so it holds the directory as it was before the
    // override.
    QString savedDocuments = KioskMediaService::config().documentsDirectory;
    explicit ImportScope(PickingHost* host)
    {
        KioskMediaService::config().documentsDirectory = documents.path();
        // The host is handed over as a raw pointer, so it must outlive this scope. The tests
        // declare it first, which makes it the later of the two to be destroyed.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), host);
    }
    ~ImportScope()
    {
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr);
        // Waits for background jobs while the temporary folder still exists: `documents` is
        // destroyed, and its folder removed, after this body ends.
        QThreadPool::globalInstance()->waitForDone();
        KioskMediaService::config().documentsDirectory = savedDocuments;
    }
};

} // namespace

// The studio closing while the file picker is up takes the editor with it: the pick's answer
// must not reach the gone editor.
TEST(StudioBannerEditorImportMend, TheEditorGoingDuringThePickIsNotTouchedAfterwards)
{
    QTemporaryDir sources;
    const QString picked = writePicture(sources, QStringLiteral("offre.png"), QSize(64, 36));
    QWidget window;
    window.resize(1280, 800);
    // On the heap because the host deletes it in mid-click; the QPointer turns null at that
    // moment.
    QPointer<StudioBannerEditorDialog> dialog = new StudioBannerEditorDialog(std::nullopt, {}, {}, RestaurantVisualIdentity(),
                                                                             StudioLook::swatchHexes(), false, &window);
    PickingHost host(picked, [&dialog] { delete dialog.data(); });
    ImportScope scope(&host);
    dialog->findChild<QPushButton*>(QStringLiteral("banner_import_media"))->click();
    EXPECT_TRUE(dialog.isNull());
}

TEST(StudioBannerEditorImportMend, APickedPictureIsCopiedIntoTheSlidesFolder)
{
    QTemporaryDir sources;
    const QString picked = writePicture(sources, QStringLiteral("offre.png"), QSize(64, 36));
    PickingHost host(picked, {});
    ImportScope scope(&host);
    QWidget window;
    window.resize(1280, 800);
    StudioBannerEditorDialog dialog(std::nullopt, {}, {}, RestaurantVisualIdentity(), StudioLook::swatchHexes(), false, &window);
    dialog.findChild<QPushButton*>(QStringLiteral("banner_import_media"))->click();
    KAVRI_WAIT_TRUE(!dialog.isImporting(), 10000);
    // Stops the test here when no path was set, since the lines below dereference it.
    ASSERT_TRUE(dialog.values().mediaPath);
    EXPECT_TRUE(dialog.values().mediaPath->startsWith(scope.documents.path()));
    EXPECT_NE(*dialog.values().mediaPath, picked);
    // Waited for separately, as the size may arrive after the path. The source is 64 × 36, so the
    // width must read 64.
    KAVRI_WAIT_TRUE(dialog.values().mediaDimensions.has_value(), 10000);
    EXPECT_EQ(dialog.values().mediaDimensions->width, 64);
}

// Closing the editor, by either action, puts away the on-screen keyboard typing into its fields.
TEST(StudioBannerEditorKeyboardMend, ClosingDetachesAndHidesTheKeyboard)
{
    for (const char* action : {"banner_editor_cancel", "banner_editor_save"}) {
        QWidget window;
        window.resize(1280, 800);
        VirtualKeyboardProvider keyboard(PreferenceStore::instance());
        VirtualKeyboardProvider::provide(&window, &keyboard);
        window.show();
        StudioBannerEditorDialog dialog(std::nullopt, {}, {}, RestaurantVisualIdentity(), StudioLook::swatchHexes(), false, &window);
        dialog.show();
        auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("banner_title_field"));
        title->setText(QStringLiteral("Menu du jour"));
        // Attached and shown by hand, then asserted, so that the checks after the click cannot
        // pass on a keyboard that was never up.
        keyboard.attach(title);
        keyboard.show();
        ASSERT_EQ(keyboard.activeController(), title);
        ASSERT_TRUE(keyboard.isVisible());
        dialog.findChild<QPushButton*>(QString::fromLatin1(action))->click();
        EXPECT_FALSE(dialog.isVisible()) << action;
        KAVRI_WAIT_TRUE(!keyboard.isVisible(), 5000);
        EXPECT_EQ(keyboard.activeController(), nullptr) << action;
    }
}
