/*
 * Checks the dialog that creates a modifier group for a single article, from the rule behind its
 * limits to the rows stored in the database. The dialog collects a name, options and limits and
 * returns a group that is tied to no product yet. The product form keeps such groups as cards that
 * can be edited or removed, and attaches the article's id when it is saved. Modal dialogs are
 * driven by handlers that must be set up before the call that opens them, since that call blocks.
 */
#include "../widgets/cart_panel_fixture.h"

#include <QComboBox>
#include <QLineEdit>

#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "views/management/edit_product_dialog.h"
#include "views/management/quick_article_modifier_group_dialog.h"

namespace {

using Dialog = QuickArticleModifierGroupDialog;

class QuickArticleGroupTest : public CartViewTest {
protected:
    std::unique_ptr<Dialog> dialog;

    void SetUp() override
    {
        CartViewTest::SetUp();
        window->resize(1100, 800);
        window->show();
    }
    // The dialog is a child of the fixture's window and is also owned by the unique_ptr, so it is
    // destroyed first; the window would otherwise delete it and the pointer would delete it again.
    void TearDown() override
    {
        dialog.reset();
        CartViewTest::TearDown();
    }

    // Without an argument the form starts empty; with a group it starts in editing mode, filled
    // from that group.
    void openQuick(const std::optional<ModifierGroup>& existing = std::nullopt)
    {
        dialog = std::make_unique<Dialog>(existing, window.get());
        dialog->show();
        TestSupport::settleLayouts();
    }
    // Gives null for an unknown object name, and callers use the result directly, so a renamed
    // widget crashes the test instead of failing a check.
    static QLineEdit* edit(QWidget* d, const char* name) { return d->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static QPushButton* button(QWidget* d, const char* name) { return d->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Goes through the fields and the add button, so the dialog's own reading of the price text is
    // exercised too.
    static void addOption(QWidget* d, const QString& name, const QString& price)
    {
        edit(d, "quick_article_mod_opt_name")->setText(name);
        edit(d, "quick_article_mod_opt_price")->setText(price);
        button(d, "quick_article_mod_opt_add")->click();
    }
    // Qt emits activated() for a choice made by the user and not for setCurrentIndex(), so the
    // signal is sent by hand to imitate one.
    static void pick(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

} // namespace

TEST(QuickArticleGroupLimitsRule, TheLimitsFollowEachOther)
{
    QuickArticleGroupLimits l;
    l.setRequired(true);
    EXPECT_EQ(l.savedMinimum(), 1) << "required with Min. at 0";
    l.setRequired(false);
    l.setMinimum(0);
    l.required = false;
    // The fields are written directly, past the setters, to reach a state they would not leave:
    // not required, yet with a minimum of 4. Saving must still give 0.
    l.minimum = 4;
    EXPECT_EQ(l.savedMinimum(), 0) << "not required saves no minimum whatever Min. shows";
    l = {};
    l.setMinimum(4);
    // The limit set last wins: a maximum of 2 pulls the minimum down from 4 to 2.
    l.setMaximum(2);
    EXPECT_EQ(l.minimum, 2);
    l = {};
    // In the other direction, a minimum of 5 pushes the maximum up to 5 and makes the group
    // required.
    l.setMinimum(5);
    EXPECT_EQ(l.maximum, 5);
    EXPECT_TRUE(l.required);
    l = {};
    // A maximum of 0 would let nobody choose anything, so the saved value is raised to 1.
    l.maximum = 0;
    EXPECT_EQ(l.savedMaximum(), 1);
    l = {};
    l.setMinimum(2);
    // Making the group optional also resets the minimum from 2 to 0, so that no hidden minimum
    // remains.
    l.setRequired(false);
    EXPECT_EQ(l.minimum, 0);
    EXPECT_FALSE(l.required);
}

TEST_F(QuickArticleGroupTest, TheFormAsksForANameAndAnOptionThenReturnsTheGroup)
{
    openQuick();
    picture(dialog.get(), QStringLiteral("quick_group_empty"));
    // Both the name and the options are missing; the name is reported first, and the missing
    // option comes up only once a name is there.
    button(dialog.get(), "quick_article_mod_save_btn")->click();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Veuillez saisir un nom pour ce groupe."));
    edit(dialog.get(), "quick_article_mod_group_name")->setText(QStringLiteral("  Taille "));
    // A key press stands for real typing. It also changes the text, which is why the padded name
    // is set again before the next save.
    QTest::keyClick(edit(dialog.get(), "quick_article_mod_group_name"), Qt::Key_A);
    EXPECT_TRUE(dialog->errorText().isEmpty()) << "typing in the name clears the error";
    edit(dialog.get(), "quick_article_mod_group_name")->setText(QStringLiteral("  Taille "));
    button(dialog.get(), "quick_article_mod_save_btn")->click();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Ajoutez au moins une option dans ce groupe."));
    picture(dialog.get(), QStringLiteral("quick_group_error"));

    struct Case {
        const char* price;
        double stored;
        const char* shown;
    };
    // A comma works as the decimal sign and surrounding spaces are ignored. Text that is no number
    // and a negative price both become 0, which the row shows as "Inclus" instead of an amount.
    const Case prices[] = {{"2,5", 2.5, ""}, {"abc", 0, "Inclus"}, {"-3", 0, "Inclus"}, {" 10.00 ", 10, ""}};
    for (const Case& c : prices)
        addOption(dialog.get(), QStringLiteral("Opt ") + QString::fromLatin1(c.price), QString::fromLatin1(c.price));
    ASSERT_EQ(dialog->modifiers().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(dialog->modifiers().at(i).price_delta, prices[i].stored) << prices[i].price;
    // Adding an option resets both fields, the price to "0.00" and not to an empty text, ready for
    // the next one.
    EXPECT_EQ(edit(dialog.get(), "quick_article_mod_opt_name")->text(), QString());
    EXPECT_EQ(edit(dialog.get(), "quick_article_mod_opt_price")->text(), QStringLiteral("0.00"));
    const QList<QLabel*> shown = dialog->findChildren<QLabel*>(QStringLiteral("quick_article_mod_opt_row_price"));
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(1)->text(), QStringLiteral("Inclus"));
    EXPECT_EQ(shown.at(0)->text(), QStringLiteral("+") + AppTheme::formatCurrency(2.5));
    // Enter in the price field adds too; an empty name adds nothing.
    edit(dialog.get(), "quick_article_mod_opt_price")->setText(QStringLiteral("1"));
    // The name field was emptied by the last addition, so Enter finds no name and the count stays
    // at 4.
    QTest::keyClick(edit(dialog.get(), "quick_article_mod_opt_price"), Qt::Key_Return);
    EXPECT_EQ(dialog->modifiers().size(), 4);
    edit(dialog.get(), "quick_article_mod_opt_name")->setText(QStringLiteral("XL"));
    QTest::keyClick(edit(dialog.get(), "quick_article_mod_opt_name"), Qt::Key_Return);
    ASSERT_EQ(dialog->modifiers().size(), 5);
    // Row 1 is "Opt abc"; once it is gone, "Opt -3" moves up into its place.
    dialog->findChildren<QPushButton*>(QStringLiteral("quick_article_mod_opt_remove")).at(1)->click();
    ASSERT_EQ(dialog->modifiers().size(), 4);
    EXPECT_EQ(dialog->modifiers().at(1).name, QStringLiteral("Opt -3"));

    // Entry 5 of the minimum list is the value 5, as that list starts at 0. The maximum list
    // starts at 1, so its entry 1 below is the value 2. The first choice lifts the maximum to 5,
    // the second pulls the minimum back to 2.
    pick(dialog->findChild<QComboBox*>(QStringLiteral("quick_article_mod_min")), 5);
    EXPECT_TRUE(dialog->limits().required);
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("quick_article_mod_max"))->currentText(), QStringLiteral("5"));
    pick(dialog->findChild<QComboBox*>(QStringLiteral("quick_article_mod_max")), 1);
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("quick_article_mod_min"))->currentText(), QStringLiteral("2"));
    // Text left in the option field becomes the last option.
    edit(dialog.get(), "quick_article_mod_opt_name")->setText(QStringLiteral("Dernier"));
    picture(dialog.get(), QStringLiteral("quick_group_options"));
    AppTheme::install(AppTheme::darkTheme());
    {
        // A second dialog in its own scope: it is destroyed before the light theme returns, and
        // `dialog` keeps its options and the pending text.
        Dialog dark(std::nullopt, window.get());
        dark.show();
        addOption(&dark, QStringLiteral("Taille XL"), QStringLiteral("10"));
        addOption(&dark, QStringLiteral("Sans oignon"), QStringLiteral("0"));
        picture(&dark, QStringLiteral("quick_group_options_dark"));
    }
    AppTheme::install(AppTheme::lightTheme());
    button(dialog.get(), "quick_article_mod_save_btn")->click();
    ASSERT_TRUE(dialog->result().has_value());
    const ModifierGroup g = *dialog->result();
    EXPECT_TRUE(g.id.startsWith(QStringLiteral("grp_art_")));
    // The name was typed with spaces around it and comes back trimmed.
    EXPECT_EQ(g.name, QStringLiteral("Taille"));
    // The group leaves the dialog without category or product; the link to the article is added
    // when the product form is saved, as the last test shows.
    EXPECT_FALSE(g.category_filter.has_value());
    EXPECT_TRUE(g.product_ids.isEmpty());
    EXPECT_TRUE(g.is_required);
    EXPECT_EQ(g.min_selections, 2);
    EXPECT_EQ(g.max_selections, 2);
    // Four options were in the list, and the text left in the name field makes the fifth.
    ASSERT_EQ(g.modifiers.size(), 5);
    EXPECT_EQ(g.modifiers.last().name, QStringLiteral("Dernier"));
    // The set drops duplicates, so a size of 5 proves that the ids differ.
    QSet<QString> ids;
    for (const ProductModifier& m : g.modifiers) {
        EXPECT_TRUE(m.id.startsWith(QStringLiteral("mod_"))) << m.id.toStdString();
        EXPECT_EQ(m.group_id, g.id);
        EXPECT_EQ(m.max_qty, 1);
        ids.insert(m.id);
    }
    EXPECT_EQ(ids.size(), 5);
}

TEST_F(QuickArticleGroupTest, CancellingGivesNothingAndAnEditStartsFromTheGroup)
{
    bool seen = false;
    // The name and the option are both valid, so an empty result from ask() can come only from the
    // cancel button.
    whenModal<Dialog>([](Dialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->setText(QStringLiteral("Sauces"));
        addOption(d, QStringLiteral("Ketchup"), QStringLiteral("0"));
        button(d, "quick_article_mod_cancel_btn")->click();
    }, &seen);
    EXPECT_FALSE(Dialog::ask(window.get()).has_value());
    EXPECT_TRUE(seen);

    ModifierGroup existing;
    existing.id = QStringLiteral("grp_art_1");
    existing.name = QStringLiteral("Cuisson");
    existing.is_required = true;
    existing.min_selections = 1;
    // Above what the dialog offers: it is brought down to 20 when the group is loaded, as checked
    // below.
    existing.max_selections = 40;
    existing.modifiers = {ProductModifier::fromMap({{"id", "mod_1_0"}, {"group_id", "grp_art_1"}, {"name", "Saignant"}})};
    openQuick(existing);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Modifier les options de cet article"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->text(), QStringLiteral("Cuisson"));
    EXPECT_EQ(dialog->modifiers().size(), 1);
    EXPECT_EQ(dialog->limits().maximum, 20);
    EXPECT_EQ(dialog->modifiers().first().name, QStringLiteral("Saignant"));
}

TEST_F(QuickArticleGroupTest, NewGroupsAreListedEditedRemovedAndWrittenWithTheArticle)
{
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    // The article has to be stored before the form is built, because the result of
    // getProductById(30) is dereferenced without a check.
    db().catalog().upsertProducts({product(30, QStringLiteral("Tacos"), 45, 0)});
    auto form = std::make_unique<EditProductDialog>(*db().catalog().getProductById(30), window.get());
    QSignalSpy loaded(form.get(), &EditProductDialog::loaded);
    form->show();
    // The form may finish loading during show(); waiting alone would then miss a signal that was
    // already sent.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));

    const auto create = [&](const QString& name, bool required, const QList<std::pair<QString, QString>>& options) {
        // The handler takes copies of the name, the flag and the options, so it does not depend on
        // the arguments' lifetime. It is set up first because the click below returns only after
        // the dialog has closed.
        whenModal<Dialog>([=](Dialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->setText(name);
            d->setRequired(required);
            for (const auto& [option, price] : options)
                addOption(d, option, price);
            d->save();
        });
        form->findChild<QPushButton*>(QStringLiteral("productFormOptionGroupsCreate"))->click();
    };
    create(QStringLiteral("Taille"), true, {{QStringLiteral("Taille XL"), QStringLiteral("10")}, {QStringLiteral("Sans oignon"), QStringLiteral("0")}});
    create(QStringLiteral("Boissons"), false, {{QStringLiteral("Coca"), QStringLiteral("0")}});
    create(QStringLiteral("À retirer"), false, {{QStringLiteral("X"), QStringLiteral("0")}});
    ASSERT_EQ(form->newArticleGroups().size(), 3);
    // Cards replaced by an update may still await deletion, and findChildren() would list them
    // too. Processing the deferred deletes leaves the current cards for the counts below; the
    // later calls do the same after an edit and a removal.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto texts = [&](const char* name) {
        QStringList out;
        for (QLabel* l : form->findChildren<QLabel*>(QString::fromLatin1(name)))
            out << l->text();
        return out;
    };
    EXPECT_EQ(texts("productFormArticleGroupBadge"), (QStringList{QStringLiteral("Obligatoire"), QStringLiteral("Optionnel"), QStringLiteral("Optionnel")}));
    ASSERT_EQ(texts("productFormArticleGroupSummary").size(), 3);
    // A priced option shows its supplement in brackets, while a free one shows its name alone.
    EXPECT_EQ(texts("productFormArticleGroupSummary").first(),
              QStringLiteral("Taille XL (+") + AppTheme::formatCurrency(10) + QStringLiteral("), Sans oignon"));

    // An edit cancelled leaves the card; one validated replaces it.
    whenModal<Dialog>([](Dialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->setText(QStringLiteral("Autre"));
        button(d, "quick_article_mod_cancel_btn")->click();
    });
    // Card 1 is "Boissons", the second group created. The cancelled dialog had "Autre" in its name
    // field, which must not reach the card.
    form->findChildren<QPushButton*>(QStringLiteral("productFormArticleGroupEdit")).at(1)->click();
    EXPECT_EQ(form->newArticleGroups().at(1).name, QStringLiteral("Boissons"));
    whenModal<Dialog>([](Dialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->text(), QStringLiteral("Boissons"));
        d->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->setText(QStringLiteral("Boissons fraîches"));
        d->save();
    });
    form->findChildren<QPushButton*>(QStringLiteral("productFormArticleGroupEdit")).at(1)->click();
    EXPECT_EQ(form->newArticleGroups().at(1).name, QStringLiteral("Boissons fraîches"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Card 2 is "À retirer"; the first two keep their order.
    form->findChildren<QPushButton*>(QStringLiteral("productFormArticleGroupRemove")).at(2)->click();
    ASSERT_EQ(form->newArticleGroups().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(texts("productFormArticleGroupName"), (QStringList{QStringLiteral("Taille"), QStringLiteral("Boissons fraîches")}));
    QWidget* section = form->findChild<QWidget*>(QStringLiteral("productFormOptionGroups"));
    picture(section, QStringLiteral("product_form_article_groups"));
    AppTheme::install(AppTheme::darkTheme());
    {
        // This second form gets a group as well but is destroyed without being saved, so the group
        // never reaches the database and the count of 2 below still holds.
        EditProductDialog dark(*db().catalog().getProductById(30), window.get());
        QSignalSpy darkLoaded(&dark, &EditProductDialog::loaded);
        dark.show();
        ASSERT_TRUE(darkLoaded.count() > 0 || darkLoaded.wait(10000));
        whenModal<Dialog>([](Dialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("quick_article_mod_group_name"))->setText(QStringLiteral("Taille"));
            d->setRequired(true);
            addOption(d, QStringLiteral("Taille XL"), QStringLiteral("10"));
            d->save();
        });
        dark.findChild<QPushButton*>(QStringLiteral("productFormOptionGroupsCreate"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        picture(dark.findChild<QWidget*>(QStringLiteral("productFormOptionGroups")), QStringLiteral("product_form_article_groups_dark"));
    }
    AppTheme::install(AppTheme::lightTheme());

    form->saveProduct();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    QList<ModifierGroup> stored;
    // The store may hold other groups, so the list is narrowed to those tied to article 30.
    // Finding exactly two also shows that the removed card was not written.
    for (const ModifierGroup& g : db().hospitality().getModifierGroups())
        if (g.product_ids.contains(30))
            stored << g;
    ASSERT_EQ(stored.size(), 2);
    for (const ModifierGroup& g : stored) {
        EXPECT_TRUE(g.id.startsWith(QStringLiteral("grp_art_")));
        // The article's id is attached by the save: the groups came out of the dialog without any
        // product.
        EXPECT_EQ(g.product_ids, QList<qint64>{30});
        EXPECT_FALSE(g.category_filter.has_value());
        for (const ProductModifier& m : g.modifiers) {
            EXPECT_TRUE(m.id.startsWith(QStringLiteral("mod_")));
            EXPECT_EQ(m.group_id, g.id);
        }
    }
    // Looked up by name, because nothing here fixes the order in which stored groups come back.
    const auto taille = std::find_if(stored.cbegin(), stored.cend(), [](const ModifierGroup& g) { return g.name == u"Taille"; });
    ASSERT_NE(taille, stored.cend());
    EXPECT_TRUE(taille->is_required);
    // No minimum was chosen in the dialog; being required is enough to store 1.
    EXPECT_EQ(taille->min_selections, 1);
    ASSERT_EQ(taille->modifiers.size(), 2);
    EXPECT_DOUBLE_EQ(taille->modifiers.first().price_delta, 10);
}
