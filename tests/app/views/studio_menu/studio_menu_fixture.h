/*
 * Gives a test an emptied catalogue, a VisualIdentityStudioState that reads it, and the tab built
 * on that state. The usual order is seed(), then open(), which creates the state, waits for its
 * lists and shows the tab. A test of the loading phase creates the state itself, calls show() and
 * only later loads and waits.
 */
#pragma once

#include <memory>

#include <QApplication>
#include <QSignalSpy>

#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "views/restaurant/studio/studio_state.h"

// A studio tab over the test's database: the studio's state built on the settings and the
// database, its lists loaded, and the tab shown in the test window.
template <typename Tab>
class StudioMenuTest : public CartViewTest {
protected:
    std::unique_ptr<VisualIdentityStudioState> state;
    Tab* tab = nullptr;

    // Empties products, categories and modifier groups, so that a test counts nothing but the rows
    // it seeds.
    void SetUp() override
    {
        CartViewTest::SetUp();
        db().catalog().clearAllProducts();
        for (const PosCategory& category : db().catalog().getAllCategoriesList())
            db().catalog().deleteCategory(category.id);
        for (const ModifierGroup& group : db().hospitality().getModifierGroups())
            db().hospitality().deleteModifierGroup(group.id);
    }

    void TearDown() override
    {
        // The tab was built on a reference to the state, so it goes first. It is also a child of
        // the window and must be deleted before the base class tears down, or it could be deleted
        // twice. A null tab is fine.
        delete tab;
        tab = nullptr;
        state.reset();
        CartViewTest::TearDown();
    }

    static Product dish(qint64 id, const QString& label, const QString& category, double price, const QString& ref = QString())
    {
        Product p = product(id, label, price, 10);
        p.category = category;
        // Without a ref the id supplies one: dish 7 gets "R7".
        p.ref = ref.isEmpty() ? QStringLiteral("R%1").arg(id) : ref;
        return p;
    }

    void seed(const QList<Product>& products) { db().catalog().upsertProducts(products); }

    static ModifierGroup group(const QString& id, const QString& name, bool required, qint64 max, const QList<std::pair<QString, double>>& options)
    {
        ModifierGroup g;
        g.id = id;
        g.name = name;
        g.is_required = required;
        g.min_selections = required ? 1 : 0;
        g.max_selections = max;
        for (const auto& [optionName, price] : options) {
            ProductModifier m;
            // The list's size before the append numbers the options from 0: group "sauce" gets
            // "sauce_0", "sauce_1".
            m.id = id + QStringLiteral("_") + QString::number(g.modifiers.size());
            m.group_id = id;
            m.name = optionName;
            m.price_delta = price;
            g.modifiers.append(m);
        }
        return g;
    }

    // The state with its lists read; the tab is built only when `build` is set.
    void open(bool build = true, int width = 980, int height = 900)
    {
        // Replaces and destroys any earlier state, so call it before a tab exists.
        state = std::make_unique<VisualIdentityStudioState>(*settings, db(), 2);
        state->loadCatalogAndModifiers();
        waitLoaded();
        if (build)
            show(width, height);
    }

    void show(int width = 980, int height = 900)
    {
        tab = new Tab(*state, window.get());
        window->resize(width, height);
        tab->resize(width, height);
        window->show();
        tab->show();
        TestSupport::settleLayouts();
    }

    void waitLoaded()
    {
        // A state that has already finished would emit nothing more, and the wait would run out.
        if (state->isLoading()) {
            QSignalSpy done(state.get(), &VisualIdentityStudioState::loadingChanged);
            ASSERT_TRUE(done.wait(10000));
        }
        ASSERT_FALSE(state->isLoading());
        TestSupport::settleLayouts();
    }

    // A write then the reload it starts.
    void waitReloaded()
    {
        // Sees only signals sent from here on: call it right after starting the write.
        QSignalSpy changed(state.get(), &VisualIdentityStudioState::catalogChanged);
        ASSERT_TRUE(changed.wait(10000));
        TestSupport::settleLayouts();
    }

    template <typename Dialog>
    static Dialog* shownDialog()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Dialog*>(top); found && found->isVisible())
                return found;
        return nullptr;
    }
};
