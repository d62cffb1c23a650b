/*
 * Checks the MaterialIcons table first on its own, then against the icon font it draws from. The
 * second test needs the font on the machine and skips itself otherwise; the published list of
 * names is a further, optional source.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRawFont>
#include <QRegularExpression>

#include "utils/material_icons.h"

TEST(MaterialIcons, LooksUpNamesInTheOneTable)
{
    const IconGlyph burger = MaterialIcons::named("lunch_dining");
    EXPECT_EQ(burger.name, "lunch_dining");
    EXPECT_EQ(burger.codepoint, 0xea61u);
    EXPECT_EQ(burger.text(), QString::fromUcs4(U"\uea61", 1));
    EXPECT_FALSE(burger.outlined);
    EXPECT_TRUE(MaterialIcons::named("build_circle", true).outlined);
    EXPECT_TRUE(MaterialIcons::named("no_such_icon").isNull());
    EXPECT_FALSE(MaterialIcons::codepoint("").has_value());
    const QStringList names = MaterialIcons::names();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted); // the lookup relies on the order
    // Looking every name up again catches an entry that is in the table but that the lookup fails
    // to reach.
    for (const QString& name : names)
        EXPECT_EQ(MaterialIcons::named(name).name, name);
}

TEST(MaterialIcons, EveryCodepointIsTheFontsOwn)
{
    const QString fontPath = MaterialIcons::fontFilePath();
    if (!QFileInfo::exists(fontPath))
        GTEST_SKIP() << "icon font not installed";
    const QRawFont font(fontPath, 24);
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), MaterialIcons::fontFamily());

    QFile list(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    const bool haveList = list.open(QIODevice::ReadOnly);
    const QString text = haveList ? QString::fromUtf8(list.readAll()) : QString();
    for (const QString& name : MaterialIcons::names()) {
        // Dereferenced without a check: this counts on codepoint() knowing every name that names()
        // lists.
        const char32_t cp = *MaterialIcons::codepoint(name);
        EXPECT_TRUE(font.supportsCharacter(cp)) << name.toStdString();
        if (haveList) {
            // The quotes around the name keep "build" from matching the entry of "build_circle".
            const QRegularExpression entry(QStringLiteral("\"%1\": ([0-9a-f]+),").arg(name));
            const auto match = entry.match(text);
            // Stops at the first missing name, since captured(1) would be empty and read as 0.
            ASSERT_TRUE(match.hasMatch()) << name.toStdString();
            EXPECT_EQ(match.captured(1).toUInt(nullptr, 16), cp) << name.toStdString();
        }
    }
}
