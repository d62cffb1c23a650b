/*
 * Gives the preview tests a studio state on the fixture's database and a panel that draws from it.
 * A test calls showPanel() first, then changes the state through the helpers and reads the result
 * from the canvas. The panel belongs to the window and refers to the state, which fixes the order
 * of teardown.
 */
#pragma once

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "models/brand_theme_preset.h"
#include "views/restaurant/studio/studio_preview_canvas.h"
#include "views/restaurant/studio/studio_preview_panel.h"
#include "views/restaurant/studio/studio_state.h"

// The studio's live preview over a studio state of a real tenant database, shown in the root's
// window at the width the studio gives it.
class StudioPreviewTest : public CartViewTest {
protected:
    std::unique_ptr<VisualIdentityStudioState> state;
    StudioPreviewPanel* panel = nullptr;

    void SetUp() override
    {
        CartViewTest::SetUp();
        state = std::make_unique<VisualIdentityStudioState>(*settings, db(), 0);
    }

    void TearDown() override
    {
        // The window goes first and takes the panel with it, since the panel holds a reference to
        // the state. The state in turn goes before the base fixture, whose settings and database
        // it was given.
        window.reset();
        state.reset();
        CartViewTest::TearDown();
    }

    StudioPreviewPanel* showPanel(bool darkTheme = true, QSize size = QSize(372, 760))
    {
        const AppThemeData theme = darkTheme ? AppTheme::darkTheme() : AppTheme::lightTheme();
        window->setPalette(theme.palette);
        panel = new StudioPreviewPanel(*state, window.get());
        panel->resize(size);
        window->resize(size);
        window->show();
        panel->show();
        TestSupport::settleLayouts();
        return panel;
    }

    void loadCatalog()
    {
        // The spy must exist before the load starts, or an early signal would go unrecorded.
        QSignalSpy loaded(state.get(), &VisualIdentityStudioState::catalogChanged);
        state->loadCatalogAndModifiers();
        ASSERT_TRUE(loaded.wait(5000));
    }

    void usePreset(const QString& id)
    {
        for (const BrandThemePreset& preset : BrandThemePreset::all()) {
            if (preset.id == id) {
                state->applyPreset(preset);
                return;
            }
        }
        // Reached when no preset has this id. FAIL() leaves just this helper, so the calling test
        // goes on.
        FAIL() << id.toStdString();
    }

    void change(const std::function<void(RestaurantVisualIdentity&)>& edit)
    {
        // Edits a copy of the draft and sets it back whole, so fields the edit leaves alone keep
        // their values.
        RestaurantVisualIdentity next = state->draft();
        edit(next);
        state->setDraft(next);
    }

    // How many pixels of the panel's drawing are exactly `rgb`.
    int pixelsOf(QRgb rgb)
    {
        TestSupport::settleLayouts();
        const QImage image = panel->canvas()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        // Alpha is forced to opaque on both sides, so the comparison rests on red, green and blue
        // alone.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) | 0xFF000000) == (rgb | 0xFF000000) ? 1 : 0;
        return count;
    }
};
