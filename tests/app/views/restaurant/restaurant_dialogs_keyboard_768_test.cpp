/*
 * Checks that two modifier editors stay usable while an on-screen keyboard shares a 1366 x 768
 * window with them. One keyboard is set up on the fixture's window and serves the dialogs in turn,
 * each dialog living in its own block so that the first is gone before the second opens. A shared
 * check receives the tap on a field and the object names of the answer buttons.
 */
#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>
#include <QScrollArea>

#include "../screen_gaps/dialog_keys_check.h"
#include "../screen_gaps/keyboard_tap.h"
#include "../widgets/cart_panel_fixture.h"
#include "views/restaurant/studio/studio_modifier_option_editor.h"
#include "views/restaurant/widgets/modifier_group_editor_dialog.h"

namespace {

using DialogKeys::expectUsableWithItsKeys;
using DialogKeys::tapNamed;

// The option editors of the menu with their own keys on a till's 1366 x 768 window.
class RestaurantDialogsKeyboard768Test : public CartViewTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the window resized below comes from it.
        CartViewTest::SetUp();
        window->resize(1366, 768);
        window->show();
    }

    static ModifierGroup sauces()
    {
        ModifierGroup g;
        g.id = QStringLiteral("g_1");
        g.name = QStringLiteral("Sauces");
        for (int i = 1; i <= 4; ++i) {
            ProductModifier m;
            m.id = QStringLiteral("m_%1").arg(i);
            m.group_id = g.id;
            m.name = QStringLiteral("Sauce %1").arg(i);
            g.modifiers << m;
        }
        return g;
    }
};

TEST_F(RestaurantDialogsKeyboard768Test, GroupAndOptionEditorsKeepTheirFieldAndAnswersAboveTheKeys)
{
    ProvidedKeyboard kb(window.get());
    {
        // Twelve articles, ids 501 to 512, give the list rows to measure. The height check further
        // down needs a row 0: without one the row height would be 0.
        QList<Product> products;
        for (int i = 1; i <= 12; ++i)
            products << Product::fromMap({{"id", 500 + i}, {"label", QStringLiteral("Plat %1").arg(i)}, {"category", QStringLiteral("Plats")},
                                          {"ref", QStringLiteral("PL%1").arg(i)}, {"price_ttc", 40 + i}});
        ModifierGroupEditorDialog group(QStringList{QStringLiteral("Plats"), QStringLiteral("Desserts")}, products, sauces(), window.get());
        group.show();
        // The articles tab holds the search, under the name and the tabs, over its list.
        group.findChild<QPushButton*>(QStringLiteral("modifier_scope_articles_tab"))->click();
        // The tap is handed over as a callable, so the helper decides when the field is touched.
        expectUsableWithItsKeys(window.get(), &group, kb.keyboard, [&] { return tapNamed(&group, QStringLiteral("modifier_article_search_field")); },
                                {QStringLiteral("modifierGroupCancel"), QStringLiteral("modifier_group_save_button")},
                                QStringLiteral("dialogs_keyboard_768_modifier_group_search"), [&] {
                                    // What the search finds shows under it: two rows at least.
                                    auto* list = group.findChild<QListView*>(QStringLiteral("modifierArticleList"));
                                    // A failed ASSERT leaves this lambda, not the test around it.
                                    ASSERT_NE(list, nullptr);
                                    QScrollArea* body = TestSupport::scrollAround(list);
                                    ASSERT_NE(body, nullptr);
                                    // The part of the list really on show, in viewport
                                    // coordinates. With a viewport 300 high and a list starting at
                                    // 180, 120 remain, enough for two rows of 56.
                                    const QRect shown = body->viewport()->rect() & QRect(list->mapTo(body->viewport(), QPoint(0, 0)), list->size());
                                    EXPECT_GE(shown.height(), 2 * list->visualRect(list->model()->index(0, 0)).height()) << shown.height();
                                });
    }
    {
        StudioModifierOptionEditor option(sauces(), std::nullopt, window.get());
        option.show();
        expectUsableWithItsKeys(window.get(), &option, kb.keyboard, [&] { return tapNamed(&option, QStringLiteral("studioOptionPrice")); },
                                {QStringLiteral("studioOptionCancel"), QStringLiteral("studioOptionConfirm")},
                                QStringLiteral("dialogs_keyboard_768_studio_option"));
    }
}

} // namespace
