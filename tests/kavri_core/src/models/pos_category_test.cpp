/*
 * Tests how a category is read from a map and written back, including the fallbacks for unsuitable
 * values, and how its hex text becomes an optional colour.
 */
#include <gtest/gtest.h>

#include "models/pos_category.h"
#include "utils/iso_date_time.h"

TEST(PosCategory, ReaderAndWriter)
{
    // A text id is not parsed and reads as 0, while the real parent_id is cut to 3.
    const PosCategory textId = PosCategory::fromMap({{"id", "12"}, {"name", "  Boissons "}, {"parent_id", 3.7}});
    EXPECT_EQ(textId.id, 0);
    EXPECT_EQ(textId.parent_id, 3);
    EXPECT_EQ(textId.sync_status, "synced");
    const QVariantMap m = textId.toMap();
    // An id of 0 means not stored yet to the writer, which leaves the key out; an absent creation
    // time is still written as a valid one.
    EXPECT_FALSE(m.contains("id"));
    EXPECT_EQ(m.value("name"), QVariant("Boissons"));
    EXPECT_TRUE(IsoDateTime::parse(m.value("created_at").toString()).isValid());
    EXPECT_TRUE(m.contains("dolibarr_id"));

    // Text for display_order falls back to 0 instead of throwing.
    PosCategory stored = PosCategory::fromMap({{"id", 4}, {"created_at", "2024-01-01T00:00:00.000"}, {"display_order", "2"}});
    EXPECT_EQ(stored.display_order, 0);
    EXPECT_EQ(stored.toMap().value("id"), QVariant(qint64(4)));
    EXPECT_EQ(stored.toMap().value("created_at"), QVariant("2024-01-01T00:00:00.000"));
    EXPECT_EQ(PosCategory::fromMap(stored.toMap()).toMap(), stored.toMap());
}

TEST(PosCategory, ColourFromHexText)
{
    // Eight digits put alpha first: "80102030" is alpha 80, red 10, green 20, blue 30, whereas
    // qRgba takes alpha last. "0x1234" has six characters but is refused.
    const struct { const char* hex; std::optional<QRgb> argb; } cases[] = {
        {"FF8800", qRgba(0xFF, 0x88, 0x00, 0xFF)},
        {"#ff8800", qRgba(0xFF, 0x88, 0x00, 0xFF)},
        {"80102030", qRgba(0x10, 0x20, 0x30, 0x80)},
        {"#12345", std::nullopt},
        {"", std::nullopt},
        {"GG8800", std::nullopt},
        {"0x1234", std::nullopt},
    };
    for (const auto& c : cases) {
        PosCategory cat;
        cat.color_hex = QString(c.hex);
        const std::optional<QColor> colour = cat.color();
        // Must stop here on a mismatch, since the argb value is dereferenced below.
        ASSERT_EQ(colour.has_value(), c.argb.has_value()) << c.hex;
        if (colour) {
            EXPECT_EQ(colour->rgba(), *c.argb) << c.hex;
        }
    }
    EXPECT_FALSE(PosCategory().color());
}
