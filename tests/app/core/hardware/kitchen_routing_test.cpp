/*
 * Checks how an article is given its course and how station printer settings get their defaults
 * and survive storage. The first test passes a table of category, label and optional default
 * course through dish() to the inference. The second reads the default station list, decodes
 * stored JSON over it, then checks when a station falls back to the main receipt printer.
 */
#include <gtest/gtest.h>

#include "core/hardware/hospitality_tokens.h"
#include "core/hardware/station_printer_config.h"

namespace {

Product dish(const QString& category, const QString& label, const std::optional<QString>& course = std::nullopt)
{
    Product product;
    product.category = category;
    product.label = label;
    product.defaultCourse = course;
    return product;
}

} // namespace

TEST(CourseInference, FromTheArticleAndItsWords)
{
    struct Case {
        const char* category;
        const char* label;
        std::optional<QString> course;
        CourseType expected;
    };
    // The rows fix precedence and word matching. A default course is trimmed and case-folded and
    // beats the label, so "plat" makes Café a main. "d'eau" is a drink, while agneau, veau and
    // poireaux, which merely contain "eau", are not. Unaccented "the" is tea alone or in "The
    // vert", but not in "The burger" or "Menthe the". In "Gâteau au café" the drink word wins over
    // the dessert word.
    const Case cases[] = {
        {"Général", "Burger", QStringLiteral(" Dessert "), CourseType::dessert},
        {"Général", "Café", QStringLiteral("plat"), CourseType::main},
        {"Boissons chaudes", "Thé à la menthe", std::nullopt, CourseType::drinks},
        {"Général", "The vert", std::nullopt, CourseType::drinks},
        {"Général", "The", std::nullopt, CourseType::drinks},
        {"Général", "The burger", std::nullopt, CourseType::main},
        {"Général", "Menthe the", std::nullopt, CourseType::main},
        {"Pâtisserie", "Gâteau au chocolat", std::nullopt, CourseType::dessert},
        {"Général", "Gateau", std::nullopt, CourseType::dessert},
        {"Général", "Gâteau au café", std::nullopt, CourseType::drinks},
        {"Général", "Eau minérale", std::nullopt, CourseType::drinks},
        {"Général", "Bouteille d'eau", std::nullopt, CourseType::drinks},
        {"Tajines", "Tajine d'agneau", std::nullopt, CourseType::main},
        {"Plats", "Blanquette de veau", std::nullopt, CourseType::main},
        {"Entrées", "Velouté de poireaux", std::nullopt, CourseType::starter},
        {"Entrées", "Salade", std::nullopt, CourseType::starter},
        {"Général", "Frites maison", std::nullopt, CourseType::side},
        {"Général", "Poulet", std::nullopt, CourseType::main},
        {"Général", "Café glacé", std::nullopt, CourseType::drinks},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HospitalityTokens::inferCourseForProduct(dish(QString::fromUtf8(c.category), QString::fromUtf8(c.label), c.course)),
                  c.expected)
            << c.category << " / " << c.label;
}

TEST(StationPrinters, DefaultsAndStoredSetting)
{
    StationPrinterConfigMap defaults = StationPrinterConfig::defaultConfigs();
    ASSERT_EQ(defaults.size(), 6u);
    QStringList codes;
    for (const auto& [code, config] : defaults) {
        codes << code;
        EXPECT_EQ(config.stationCode, code);
        EXPECT_TRUE(config.enabled && config.ringBuzzer && config.usesMainReceiptPrinter());
        EXPECT_EQ(config.copies, 1);
        EXPECT_EQ(config.paperWidthMm, 80);
        EXPECT_EQ(config.printerPort, 9100);
    }
    EXPECT_EQ(codes, QStringList({"bar", "hotKitchen", "grill", "pizza", "coldKitchen", "dessert"}));
    // Changing one returned list must not reach the next caller: a fresh call still gives one
    // copy.
    defaults[0].second.copies = 3;
    EXPECT_EQ(StationPrinterConfig::defaultConfigs()[0].second.copies, 1);

    // One stored station still yields all six. The key and the padded code both become "bar", 9
    // copies are capped at 3, and a width of 57 becomes 80.
    const StationPrinterConfigMap decoded = StationPrinterConfig::decodeMap(QStringLiteral(
        R"({"Bar": {"station_code": " BAR ", "printer_type": "network", "printer_ip": "127.0.0.1", "copies": 9,
                    "ring_buzzer": false, "paper_width_mm": 57}})"));
    ASSERT_EQ(decoded.size(), 6u);
    const StationPrinterConfig& bar = decoded[0].second;
    EXPECT_EQ(bar.stationCode, QStringLiteral("bar"));
    EXPECT_EQ(bar.copies, 3);
    EXPECT_FALSE(bar.ringBuzzer);
    EXPECT_EQ(bar.paperWidthMm, 80);
    EXPECT_FALSE(bar.usesMainReceiptPrinter());
    EXPECT_EQ(StationPrinterConfig::fromMap(bar.toMap()).toMap(), bar.toMap());
    // Unparsable text gives the six stations rather than an empty list.
    EXPECT_EQ(StationPrinterConfig::decodeMap(QStringLiteral("{oops")).size(), 6u);

    // A "system" printer counts as the main one until it has a name.
    StationPrinterConfig system;
    system.printerType = QStringLiteral("system");
    EXPECT_TRUE(system.usesMainReceiptPrinter());
    system.systemPrinterName = QStringLiteral("Cuisine");
    EXPECT_FALSE(system.usesMainReceiptPrinter());
}
