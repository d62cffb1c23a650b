/*
 * Runs studio changes in awkward orders: a second click before the first reload, a tab hidden
 * during a write, a group deleted behind the tab's back, a tab destroyed while a file is being
 * picked. The tests click the real chip buttons or call the studio's actions, wait for the state
 * to reload, then compare the database with the state's own lists. The photo test registers its
 * own file selector in the shared channel registry, so that entry has to be cleared again when the
 * test ends.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/database/catalog_store.h"
#include "core/platform/platform_channels.h"
#include "studio_menu_fixture.h"
#include "views/restaurant/studio/studio_catalog_photo.h"
#include "views/restaurant/studio/studio_catalog_tab.h"
#include "views/restaurant/studio/studio_modifier_actions.h"
#include "views/restaurant/studio/studio_tv_tab.h"

namespace {

class StudioTvMendTest : public StudioMenuTest<StudioTvTab> {
protected:
    void seedSauces()
    {
        // The tests rely on the options getting ids by position: g_sauce_0 is Ketchup, g_sauce_1
        // Cheddar and g_sauce_2 Samourai.
        db().hospitality().saveModifierGroup(group(QStringLiteral("g_sauce"), QStringLiteral("Sauces"), true, 1,
                                                   {{QStringLiteral("Ketchup"), 0}, {QStringLiteral("Cheddar"), 5}, {QStringLiteral("Samourai"), 2.5}}));
    }

    // Takes the list as an argument so that one filter reads both the database and the state's
    // copy. A deleted group and a group without options both give an empty list.
    static QStringList names(const QList<ModifierGroup>& groups)
    {
        QStringList out;
        for (const ModifierGroup& g : groups)
            if (g.id == QStringLiteral("g_sauce"))
                for (const ProductModifier& m : g.modifiers)
                    out << m.name;
        return out;
    }

    QPushButton* removeButton(const QString& optionId) const
    {
        // The group's card must exist because it is dereferenced here; a missing chip gives null
        // instead.
        QWidget* chip = tab->groupCard(QStringLiteral("g_sauce"))->findChild<QWidget*>(QStringLiteral("studioOptionChip_") + optionId);
        return chip ? chip->findChild<QPushButton*>(QStringLiteral("studioOptionRemove")) : nullptr;
    }
};

// Two options removed before the first reload has come back: neither may come back.
TEST_F(StudioTvMendTest, QuickRemovalsOfTwoOptionsBothStick)
{
    seedSauces();
    open();
    // Both buttons are looked up before either click, so the second removal starts from a card
    // drawn with the full list of three.
    QPushButton* ketchup = removeButton(QStringLiteral("g_sauce_0"));
    QPushButton* cheddar = removeButton(QStringLiteral("g_sauce_1"));
    ASSERT_NE(ketchup, nullptr);
    ASSERT_NE(cheddar, nullptr);
    QTest::mouseClick(ketchup, Qt::LeftButton);
    QTest::mouseClick(cheddar, Qt::LeftButton);
    const QStringList left{QStringLiteral("Samourai")};
    // The database can be right while the state still holds an older list, so both must agree with
    // loading finished before the wait ends.
    KAVRI_WAIT_TRUE(names(db().hospitality().getModifierGroups()) == left && names(state->modifierGroups()) == left
                                 && !state->isLoading(),
                             10000);
    EXPECT_TRUE(tab->errorText().isEmpty());
}

// A removal whose tab is switched away before the write comes back still refreshes the lists.
TEST_F(StudioTvMendTest, WriteReloadsEvenWhenTheTabWasSwitchedAway)
{
    seedSauces();
    open();
    QSignalSpy reloaded(state.get(), &VisualIdentityStudioState::catalogChanged);
    QTest::mouseClick(removeButton(QStringLiteral("g_sauce_0")), Qt::LeftButton);
    // Hidden straight after the click, before wait() runs the event loop in which the reload is
    // reported.
    tab->hide();
    ASSERT_TRUE(reloaded.wait(10000));
    KAVRI_WAIT_TRUE(!state->isLoading(), 10000);
    EXPECT_EQ(names(state->modifierGroups()), (QStringList{QStringLiteral("Cheddar"), QStringLiteral("Samourai")}));
}

// A group deleted elsewhere is not brought back by an option change made on its old copy.
TEST_F(StudioTvMendTest, OptionChangeOnAGroupDeletedMeanwhileIsRefused)
{
    seedSauces();
    open();
    // Deleted directly in the database without a reload, so the tab still shows the card and its
    // three chips.
    db().hospitality().deleteModifierGroup(QStringLiteral("g_sauce"));
    QTest::mouseClick(removeButton(QStringLiteral("g_sauce_0")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!tab->errorText().isEmpty(), 10000);
    EXPECT_TRUE(tab->errorText().startsWith(QStringLiteral("Enregistrement impossible : ")));
    EXPECT_TRUE(names(db().hospitality().getModifierGroups()).isEmpty());

    // The next change that stores and reloads takes the stale failure away.
    QSignalSpy reloaded(state.get(), &VisualIdentityStudioState::catalogChanged);
    StudioModifierActions::saveGroup(tab, *state, group(QStringLiteral("g_new"), QStringLiteral("Cuissons"), false, 1, {}), {});
    ASSERT_TRUE(reloaded.wait(10000));
    EXPECT_TRUE(tab->errorText().isEmpty());
}

// Closes the studio's tab while the picker is open, as a studio closed from elsewhere would.
class ClosingChooser : public PlatformChannelHandler {
public:
    ClosingChooser(QString path, std::function<void()> whilePicking)
        : _path(std::move(path))
        , _whilePicking(std::move(whilePicking))
    {
    }
    PlatformReply handle(const QString&, const QVariantMap&) override
    {
        // The callback runs before the reply is returned, so the caller gets a valid path when its
        // tab is already gone.
        _whilePicking();
        return PlatformReply::ok(_path);
    }

private:
    QString _path;
    std::function<void()> _whilePicking;
};

class StudioCatalogMendTest : public StudioMenuTest<StudioCatalogTab> {
protected:
    void TearDown() override
    {
        // The chooser is a local of the test body and is destroyed before TearDown runs, so its
        // address must not stay registered.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr);
        StudioMenuTest<StudioCatalogTab>::TearDown();
    }
};

TEST_F(StudioCatalogMendTest, TabClosedWhileThePhotoIsPickedImportsNothing)
{
    seed({dish(5, QStringLiteral("Tacos"), QStringLiteral("Tacos"), 7)});
    open();
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    const QString file = source.filePath(QStringLiteral("tacos.png"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    ClosingChooser chooser(file, [this] {
        // The fixture's pointer is cleared along with the delete, so nothing later reaches the
        // dead widget through it.
        delete tab;
        tab = nullptr;
    });
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &chooser);
    // A copy of the pointer taken before the call; it dangles once the chooser has run and is not
    // read again.
    QWidget* host = tab;
    bool told = false;
    StudioCatalogPhoto::pickAndImport(host, *state, 5, [&told](const QString&) { told = true; });
    EXPECT_FALSE(told);
    EXPECT_FALSE(state->isLoading());
    EXPECT_FALSE(db().catalog().getProducts().value(0).imagePath.has_value());
}

} // namespace
