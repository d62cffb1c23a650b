#include <gtest/gtest.h>

#include <QLabel>

#include "views/management/product_form_option_groups.h"

namespace {

ModifierGroup group(const QString& id, const QString& name, const QString& category)
{
    ModifierGroup g;
    g.id = id;
    g.name = name;
    g.category_filter = category;
    return g;
}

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
    withGroups.setGroups({group(QStringLiteral("g1"), QStringLiteral("Sauces"), QStringLiteral("Burgers")),
                          group(QStringLiteral("g2"), QStringLiteral("Cuisson"), QStringLiteral("Pizzas"))},
                         QStringLiteral("Burgers"), {}, false);
    EXPECT_EQ(lineText(withGroups, "productFormOptionGroupsAuto"), QStringLiteral("Appliquées automatiquement (Catégorie « Burgers » / Global) : Sauces"));
    EXPECT_EQ(lineText(withGroups, "productFormOptionGroupsOfferedCaption"), QStringLiteral("Groupes existants à activer sur cet article :"));
    EXPECT_TRUE(lineText(withGroups, "productFormOptionGroupsHint").isEmpty());
}
