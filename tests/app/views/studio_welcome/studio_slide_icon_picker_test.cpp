/*
 * Checks the icon picker at two levels. The filter and size rules are static functions and are
 * called without any dialog; marks, search and groups are read from a dialog that Picker shows
 * without blocking. The selected option is recognised by its "selectedChoice" property. The
 * blocking pick() call is tested separately, with a handler that presses a button once the dialog
 * is up.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "studio_welcome_fixture.h"
#include "views/restaurant/studio/studio_slide_icon_picker.h"

using namespace StudioWelcomeTest;

namespace {

// Keeps the order of the list, since the filter test compares the leading keys by position.
std::vector<QString> keysOf(const std::vector<const KioskBadgeIconOption*>& list)
{
    std::vector<QString> keys;
    for (const KioskBadgeIconOption* o : list)
        keys.push_back(o->key);
    return keys;
}

// Holds a picker over its own window. The window is declared first and the destructor deletes the
// dialog, so the child goes before its parent.
struct Picker {
    QWidget window;
    QPointer<StudioSlideIconPicker> dialog;
    Picker(const QString& key, bool allowAuto, QSize size = QSize(1280, 800))
    {
        window.resize(size);
        window.show();
        dialog = new StudioSlideIconPicker(QStringLiteral("Icône du badge promo"), key, allowAuto, &window);
        dialog->show();
        QApplication::processEvents();
    }
    ~Picker() { delete dialog.data(); }
    QPushButton* option(const QString& key) const { return dialog->findChild<QPushButton*>(QStringLiteral("icon_picker_option_") + key); }
    // False both when the option was never created and when the filter hides it; tests that must
    // tell the two apart call option() and compare with null.
    bool shown(const QString& key) const
    {
        QPushButton* b = option(key);
        return b && b->isVisibleTo(dialog);
    }
};

} // namespace

TEST(StudioSlideIconPicker, TheFilterMatchesLabelKeyAndGroup)
{
    struct Case {
        QString group;
        QString search;
        size_t count;
        std::vector<QString> first;
    };
    // The search is trimmed and ignores case, even for accented letters: "  Café " finds coffee
    // and "Étoile" equals "étoile". Accents themselves count, so "cafe" and "etoile" find nothing.
    // A group name typed as a search, such as "boissons", finds 10 icons, and a chosen group
    // narrows the search further: "café" within "Plats" gives none.
    const Case cases[] = {
        {QStringLiteral("Toutes"), QString(), 52, {"fire", "star"}},
        {QStringLiteral("Toutes"), QStringLiteral("  Café "), 1, {"coffee"}},
        {QStringLiteral("Toutes"), QStringLiteral("cafe"), 0, {}},
        {QStringLiteral("Toutes"), QStringLiteral("promo"), 10, {"fire"}},
        {QStringLiteral("Toutes"), QStringLiteral("grill"), 2, {"kebab", "grill"}},
        {QStringLiteral("Toutes"), QStringLiteral("boissons"), 10, {"coffee"}},
        {QStringLiteral("Toutes"), QStringLiteral("Étoile"), 1, {"star"}},
        {QStringLiteral("Toutes"), QStringLiteral("étoile"), 1, {"star"}},
        {QStringLiteral("Toutes"), QStringLiteral("etoile"), 0, {}},
        {QStringLiteral("Plats"), QStringLiteral("café"), 0, {}},
        {QStringLiteral("Plats"), QString(), 12, {"burger"}},
        {QStringLiteral("Qualité"), QString(), 10, {"sell"}},
    };
    for (const Case& c : cases) {
        const auto keys = keysOf(StudioSlideIconPicker::filteredIcons(c.group, c.search));
        EXPECT_EQ(keys.size(), c.count) << c.group.toStdString() << "/" << c.search.toStdString();
        // Only the listed leading keys are compared. The second bound keeps a list that came out
        // too short from being read past its end.
        for (size_t i = 0; i < c.first.size() && i < keys.size(); ++i)
            EXPECT_EQ(keys[i], c.first[i]);
    }
    const auto drinks = keysOf(StudioSlideIconPicker::filteredIcons(QStringLiteral("Toutes"), QStringLiteral("boissons")));
    // The key "cake" does not contain the searched word, so this hit has to come from something
    // other than the key.
    EXPECT_NE(std::find(drinks.begin(), drinks.end(), QStringLiteral("cake")), drinks.end());
}

TEST(StudioSlideIconPicker, SizesFollowTheWindow)
{
    // A 360 px window leaves 320 px of content, 40 less. The same margin would give 1240 for a
    // 1280 px window, so the 620 shows an upper limit.
    EXPECT_EQ(StudioSlideIconPicker::contentWidthFor(360), 320);
    EXPECT_EQ(StudioSlideIconPicker::columnsFor(320), 3);
    EXPECT_EQ(StudioSlideIconPicker::contentWidthFor(1280), 620);
    EXPECT_EQ(StudioSlideIconPicker::columnsFor(620), 6);
}

TEST(StudioSlideIconPicker, SpecialChoicesAndTheCurrentKey)
{
    {
        Picker p(QStringLiteral("auto"), true);
        ASSERT_TRUE(p.shown(QStringLiteral("auto")));
        ASSERT_TRUE(p.shown(QStringLiteral("none")));
        EXPECT_LT(p.option(QStringLiteral("auto"))->x(), p.option(QStringLiteral("none"))->x());
        EXPECT_TRUE(p.option(QStringLiteral("auto"))->property("selectedChoice").toBool());
        EXPECT_FALSE(p.option(QStringLiteral("none"))->property("selectedChoice").toBool());
    }
    {
        // Without the automatic choice its button is not created at all, rather than being hidden.
        Picker p(QStringLiteral("none"), false);
        EXPECT_EQ(p.option(QStringLiteral("auto")), nullptr);
        EXPECT_TRUE(p.option(QStringLiteral("none"))->property("selectedChoice").toBool());
    }
    {
        // An empty key matches no option, so no button may carry the mark.
        Picker p(QString(), true);
        for (QPushButton* b : p.dialog->findChildren<QPushButton*>())
            EXPECT_FALSE(b->property("selectedChoice").toBool()) << b->objectName().toStdString();
    }
}

TEST(StudioSlideIconPicker, SearchAndGroupsCombineAndSpecialsStay)
{
    Picker p(QStringLiteral("coffee"), true);
    auto* search = p.dialog->findChild<QLineEdit*>(QStringLiteral("icon_picker_search_field"));
    // Typed without the accent, so even the current choice disappears. The two special choices are
    // not subject to the filter and stay.
    search->setText(QStringLiteral("cafe"));
    EXPECT_FALSE(p.shown(QStringLiteral("coffee")));
    auto* empty = p.dialog->findChild<QLabel*>(QStringLiteral("icon_picker_empty"));
    EXPECT_TRUE(empty->isVisibleTo(p.dialog));
    EXPECT_EQ(empty->text(), QStringLiteral("Aucune icône trouvée pour « cafe »"));
    EXPECT_TRUE(p.shown(QStringLiteral("auto")));
    EXPECT_TRUE(p.shown(QStringLiteral("none")));

    p.dialog->findChild<QPushButton*>(QStringLiteral("icon_picker_cat_Plats"))->click();
    search->setText(QStringLiteral("café"));
    EXPECT_FALSE(p.shown(QStringLiteral("coffee")));
    // Going back to all groups keeps the search text, so coffee returns, and it is still marked as
    // the choice after having been hidden.
    p.dialog->findChild<QPushButton*>(QStringLiteral("icon_picker_cat_Toutes"))->click();
    EXPECT_EQ(p.dialog->selectedGroup(), QStringLiteral("Toutes"));
    EXPECT_TRUE(p.shown(QStringLiteral("coffee")));
    EXPECT_TRUE(p.option(QStringLiteral("coffee"))->property("selectedChoice").toBool());

    auto* clear = p.dialog->findChild<QPushButton*>(QStringLiteral("icon_picker_clear"));
    EXPECT_TRUE(clear->isVisibleTo(p.dialog));
    clear->click();
    EXPECT_EQ(search->text(), QString());
    // Diamond does not match "café", so its return shows that clearing the field also ran the
    // filter again.
    EXPECT_TRUE(p.shown(QStringLiteral("diamond")));
}

TEST(StudioSlideIconPicker, ATapGivesTheKeyAndClosingGivesNothing)
{
    QWidget window;
    window.resize(1280, 800);
    window.show();
    struct Case {
        const char* button;
        // nullopt means the picker was closed without a choice. That differs from the keys "none"
        // and "auto", which are real answers.
        std::optional<QString> result;
    };
    const Case cases[] = {
        {"icon_picker_option_trophy", QStringLiteral("trophy")},
        {"icon_picker_option_none", QStringLiteral("none")},
        {"icon_picker_option_auto", QStringLiteral("auto")},
        {"icon_picker_done", std::nullopt},
        {"icon_picker_close", std::nullopt},
    };
    for (const Case& c : cases) {
        bool seen = false;
        // Set up before pick(), which returns only once the dialog has been answered. Capturing c
        // by reference is fine because the handler runs within this turn of the loop.
        whenModal<StudioSlideIconPicker>([&c](StudioSlideIconPicker* p) { p->findChild<QPushButton*>(QString::fromLatin1(c.button))->click(); }, &seen);
        // "star" is the current key, so the done and close cases also prove that leaving the
        // picker does not hand the old key back as a new choice.
        const std::optional<QString> chosen = StudioSlideIconPicker::pick(&window, QStringLiteral("Icône du badge promo"), QStringLiteral("star"), true);
        ASSERT_TRUE(seen);
        EXPECT_EQ(chosen, c.result) << c.button;
    }
}

TEST(StudioSlideIconPicker, Pictures)
{
    for (const bool dark : {false, true}) {
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        Picker p(QStringLiteral("fire"), true);
        savePicture(p.dialog, dark ? QStringLiteral("studio_icon_picker_dark") : QStringLiteral("studio_icon_picker_light"));
        p.dialog->findChild<QLineEdit*>(QStringLiteral("icon_picker_search_field"))->setText(QStringLiteral("cafe"));
        if (!dark)
            savePicture(p.dialog, QStringLiteral("studio_icon_picker_empty_light"));
    }
    // The theme is shared by the whole application, so the light one is put back for later tests.
    AppTheme::install(AppTheme::lightTheme());
}
