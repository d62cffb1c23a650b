/*
 * Gives the welcome screen tests their sample slides, picture files and a working welcome tab.
 * WelcomeTab builds on a real station: it loads the catalogue into a studio state first, then
 * shows the tab on that state. Tests change slides through the state's draft and must let the
 * pending redraw finish before they look up cards.
 */
#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "../restaurant/station_fixture.h"
#include "config/app_theme.h"
#include "core/services/kiosk_media_service.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/studio/studio_welcome_tab.h"

namespace StudioWelcomeTest {

using RestaurantTest::child;
using RestaurantTest::savePicture;
using RestaurantTest::whenModal;

// Sets only the id and title; the other fields keep the defaults of KioskPromoBanner.
inline KioskPromoBanner slide(const QString& id, const QString& title)
{
    KioskPromoBanner b;
    b.id = id;
    b.title = title;
    return b;
}

// Numbering starts at 1, so slides(2) gives s1 and s2; a count of 0 gives an empty list.
inline std::vector<KioskPromoBanner> slides(int count)
{
    std::vector<KioskPromoBanner> list;
    for (int i = 0; i < count; ++i)
        list.push_back(slide(QStringLiteral("s%1").arg(i + 1), QStringLiteral("Slide %1").arg(i + 1)));
    return list;
}

inline std::vector<QString> idsOf(const std::vector<KioskPromoBanner>& list)
{
    std::vector<QString> ids;
    for (const KioskPromoBanner& b : list)
        ids.push_back(b.id);
    return ids;
}

// Writes a picture of the given size; its path.
inline QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xC2410C));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

// A picture in the application's slide folder (the only place local slide media are shown
// from); the file goes with the value.
struct SlidePicture {
    QString path;
    explicit SlidePicture(QSize size, QColor colour = QColor(0xC2410C))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The name depends only on the size, so two values of the same size share one file and the
        // first to go removes it.
        path = KioskMediaService::_ensureMediaDir(QStringLiteral("kiosk_media")).filePath(QStringLiteral("test_slide_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(image.save(path));
    }
    ~SlidePicture() { QFile::remove(path); }
};

// The studio state of a real station, with the welcome tab alone in the till window.
struct WelcomeTab : RestaurantTest::Station {
    std::unique_ptr<VisualIdentityStudioState> state;
    QPointer<StudioWelcomeTab> tab;

    explicit WelcomeTab(QSize size = QSize(1280, 800))
        : Station(size)
    {
        state = std::make_unique<VisualIdentityStudioState>(*settings, *station.db, 1);
        // The spy is attached before loading starts, so the signal cannot be missed.
        QSignalSpy loaded(state.get(), &VisualIdentityStudioState::catalogChanged);
        state->loadCatalogAndModifiers();
        EXPECT_TRUE(loaded.wait(5000));
        tab = new StudioWelcomeTab(*state, &window);
        tab->resize(size);
        tab->show();
        QApplication::processEvents();
    }
    // The tab works on the state, so it is deleted here, before the state member is destroyed.
    ~WelcomeTab() { delete tab.data(); }

    // Replaces the slides in a copy of the draft, leaving the rest of the identity as it was, and
    // returns once the tab has redrawn.
    void setSlides(std::vector<KioskPromoBanner> list)
    {
        RestaurantVisualIdentity copy = state->draft();
        copy.promoBanners = std::move(list);
        state->setDraft(copy);
        settle();
    }

    // The redraw that follows a change has run.
    void settle() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !tab->isRedrawPending(); }, 5000));
    }

    QWidget* card(int index) const { return tab->findChild<QWidget*>(QStringLiteral("studio_slide_card_%1").arg(index)); }

    // Null when the card or the named child is missing, so a test can check for absence.
    template <typename W = QPushButton>
    W* inCard(int index, const char* name) const
    {
        QWidget* c = card(index);
        return c ? c->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    // Finds the heading by how its text begins; the result is empty when no label matches.
    QString slidesHeading() const
    {
        for (QLabel* label : tab->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Slides du Diaporama")))
                return label->text();
        return QString();
    }
};

} // namespace StudioWelcomeTest
