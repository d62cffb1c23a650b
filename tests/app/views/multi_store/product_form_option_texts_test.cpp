/*
 * Checks which place and which text the options section of the product form gives to each modifier
 * group. The tests build groups in memory, pass them to setGroups() with the article's category,
 * the ids enabled for it and, in one case, its id, then look up the resulting labels and chips by
 * object name. No database or window is needed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "test_support.h"

#include "views/management/product_form_option_groups.h"

namespace {

// Sets the category even when it is an empty string; the section still treats such a group as
// global, as the "glob" case below shows. The product list stays empty until a test fills it.
ModifierGroup group(const QString& id, const QString& name, const QString& category)
{
    ModifierGroup g;
    g.id = id;
    g.name = name;
    g.category_filter = category;
    return g;
}

// Gives an empty string both for a label that is missing and for one without text, so an emptiness
// check accepts either.
QString lineText(const ProductFormOptionGroups& section, const char* name)
{
    auto* label = section.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

// The captions say where each group comes from, and an empty section says how to add one.
TEST(ProductFormOptionTexts, CaptionsNameTheCategoryAndTheEmptySectionSaysWhatToDo)
{
    ProductFormOptionGroups section;
    section.setGroups({}, QStringLiteral("Burgers"), {}, false);
    EXPECT_EQ(lineText(section, "productFormOptionGroupsHint"),
              QStringLiteral("Aucun groupe d'options configuré. Cliquez sur « Créer pour cet article » pour ajouter des suppléments ou choix dédiés."));

    ProductFormOptionGroups withGroups;
    // One group per caption: "Sauces" shares the article's category and is automatic, while
    // "Cuisson" belongs to "Pizzas" and can only be offered.
    withGroups.setGroups({group(QStringLiteral("g1"), QStringLiteral("Sauces"), QStringLiteral("Burgers")),
                          group(QStringLiteral("g2"), QStringLiteral("Cuisson"), QStringLiteral("Pizzas"))},
                         QStringLiteral("Burgers"), {}, false);
    EXPECT_EQ(lineText(withGroups, "productFormOptionGroupsAuto"), QStringLiteral("Appliquées automatiquement (Catégorie « Burgers » / Global) :"));
    EXPECT_EQ(lineText(withGroups, "productFormOptionGroupsOfferedCaption"), QStringLiteral("Groupes existants à activer sur cet article :"));
    EXPECT_TRUE(lineText(withGroups, "productFormOptionGroupsHint").isEmpty());
}

// Where each group shows: automatic only while not enabled for the article (an enabled group of
// the article's category stays a chip, so it can be taken off), chips for the rest, and each
// label with its options' count; "Article seul" only for a group of this article alone.
TEST(ProductFormOptionTexts, EachGroupShowsWhereTheManagerCanActOnIt)
{
    // Takes the group by value and returns the filled copy. Option ids are the group id plus an
    // index, such as "glob0" and "glob1", and the count is the number expected in the label.
    const auto withOptions = [](ModifierGroup g, int count) {
        for (int i = 0; i < count; ++i) {
            ProductModifier m;
            m.id = g.id + QString::number(i);
            m.name = QStringLiteral("Option %1").arg(i);
            g.modifiers << m;
        }
        return g;
    };
    ModifierGroup global = withOptions(group(QStringLiteral("glob"), QStringLiteral("Couverts"), QString()), 2);
    ModifierGroup sauces = withOptions(group(QStringLiteral("sauces"), QStringLiteral("Sauces"), QStringLiteral("Burgers")), 4);
    ModifierGroup cooking = withOptions(group(QStringLiteral("cuisson"), QStringLiteral("Cuisson"), QStringLiteral("Burgers")), 3);
    ModifierGroup pizzas = withOptions(group(QStringLiteral("pizza"), QStringLiteral("Pâte"), QStringLiteral("Pizzas")), 1);
    ModifierGroup own = withOptions(group(QStringLiteral("own"), QStringLiteral("Taille"), QString()), 2);
    // The article under test is number 7: this group belongs to it alone, whereas "shared" also
    // lists 9 and so must not get "Article seul".
    own.product_ids = {7};
    ModifierGroup shared = withOptions(group(QStringLiteral("shared"), QStringLiteral("Pain"), QString()), 1);
    shared.product_ids = {7, 9};

    ProductFormOptionGroups section;
    section.setFixedWidth(420);
    section.setGroups({global, sauces, cooking, pizzas, own, shared}, QStringLiteral("Burgers"), {QStringLiteral("cuisson"), QStringLiteral("own")},
                      false, {}, 7);

    struct Case {
        const char* id;
        const char* automaticText; // empty: not among the automatic ones
        const char* chipText;      // empty: no chip
        bool checked;
    };
    // "sauces" and "cuisson" have the same category and differ only in that "cuisson" is enabled,
    // which moves it from the automatic labels to a checked chip and drops the word "Catégorie".
    // "pizza" and "shared" are neither automatic nor enabled, so they are unchecked chips.
    const Case cases[] = {
        {"glob", "Couverts (Global · 2)", "", false},
        {"sauces", "Sauces (Catégorie · 4)", "", false},
        {"cuisson", "", "Cuisson (3)", true},
        {"pizza", "", "Pâte (1)", false},
        {"own", "", "Taille (2) · Article seul", true},
        {"shared", "", "Pain (1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* automatic = section.findChild<QLabel*>(QStringLiteral("productFormOptionGroupAuto_") + QString::fromLatin1(c.id));
        // A missing widget compares as an empty string, so an empty expected text also proves that
        // the group is absent from this place.
        EXPECT_EQ(automatic ? automatic->text() : QString(), QString::fromUtf8(c.automaticText));
        auto* chip = section.findChild<QPushButton*>(QStringLiteral("productFormOptionGroup_") + QString::fromLatin1(c.id));
        EXPECT_EQ(chip ? chip->text() : QString(), QString::fromUtf8(c.chipText));
        if (chip) {
            EXPECT_EQ(chip->isChecked(), c.checked);
        }
    }
    section.adjustSize();
    section.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("product_form_option_groups.png")));

    // While a product is created, no group is its own yet.
    ProductFormOptionGroups creating;
    // The same group and enabled id as before, but without the article's id: nothing can match
    // product 7, so the suffix disappears.
    creating.setGroups({own}, QStringLiteral("Burgers"), {QStringLiteral("own")}, false);
    auto* chip = creating.findChild<QPushButton*>(QStringLiteral("productFormOptionGroup_own"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QStringLiteral("Taille (2)"));
}
