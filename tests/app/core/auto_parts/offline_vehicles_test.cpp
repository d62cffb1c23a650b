/*
 * Checks how vehicles are put together from the built-in tree of makes, models and engines.
 * Alternatives are derived from a given vehicle, a vehicle is found from typed words, and another
 * is built from a manual selection. The common thread is which fields are read out of the engine
 * text, which are copied and which fall back to a default. Default oils are looked up by platform
 * and engine.
 */
#include <gtest/gtest.h>

#include "auto_parts_fixture.h"

namespace {

// Power, engine code and plate get recognisable values, so a test can tell a field copied from
// this vehicle from one read out of an engine's text.
VehicleInfo vehicle(const char* make, const char* model, const char* engine)
{
    VehicleInfo v;
    v.make = QString::fromUtf8(make);
    v.model = QString::fromUtf8(model);
    v.engine = QString::fromUtf8(engine);
    v.powerHp = QStringLiteral("99 ch");
    v.engineCode = QStringLiteral("OWN");
    v.licensePlate = QStringLiteral("1234-A-5");
    return v;
}

} // namespace

TEST(OfflineVehicles, CompatibleVehiclesOfTheSameFamilyFirst)
{
    // No alternative is found for this vehicle, so the list holds just one entry.
    EXPECT_EQ(AutoPartsService::_buildOfflineCompatibleVehiclesFor(vehicle("Opel", "Astra", "1.6 CDTI")).size(), 1);

    const QList<VehicleInfo> clio = AutoPartsService::_buildOfflineCompatibleVehiclesFor(vehicle("Renault", "Clio IV", "1.5 dCi 90 ch (K9K)"));
    ASSERT_EQ(clio.size(), 6);
    // The vehicle itself comes first, and the alternatives start at index 1.
    EXPECT_EQ(clio[0].engine, "1.5 dCi 90 ch (K9K)");
    const VehicleInfo& first = clio[1];
    EXPECT_EQ(first.engine, "1.5 dCi 75 ch (K9K)");
    // Power and code are read from the engine text: "1.5 dCi 75 ch (K9K)" gives "75 ch" and "K9K".
    // The model and plate stay those of the given vehicle.
    EXPECT_EQ(first.powerHp, "75 ch");
    EXPECT_EQ(first.engineCode, "K9K");
    EXPECT_EQ(first.model, "Clio IV");
    EXPECT_EQ(first.licensePlate, "1234-A-5");
    EXPECT_EQ(first.precisionLevel, "exact");
    EXPECT_EQ(first.precisionNote, "Motorisation sélectionnée : 1.5 dCi 75 ch (K9K). Cliquez sur « Confirmer & Mémoriser » pour enregistrer ce VIN.");
    EXPECT_EQ(clio[2].engine, "1.5 Blue dCi 85/100/115 ch");
    // Of "85/100/115 ch" the figure right before the unit is taken. There is no code in brackets,
    // so OWN is kept.
    EXPECT_EQ(clio[2].powerHp, "115 ch");
    EXPECT_EQ(clio[2].engineCode, "OWN");
    EXPECT_EQ(clio[4].engine, "1.5 dCi 70/85 ch (K9K)"); // the Clio III / Symbol engines follow
    EXPECT_EQ(clio[4].powerHp, "85 ch");

    const QList<VehicleInfo> sprinter = AutoPartsService::_buildOfflineCompatibleVehiclesFor(vehicle("Mercedes-Benz", "Sprinter", "x"));
    ASSERT_GE(sprinter.size(), 2);
    EXPECT_EQ(sprinter[1].engine, "313 / 315 / 316 CDI (2.1 CDI OM651)");
    // This text has no figure in ch, and its brackets hold more than a bare code, so both fields
    // keep the values of the given vehicle.
    EXPECT_EQ(sprinter[1].powerHp, "99 ch");
    EXPECT_EQ(sprinter[1].engineCode, "OWN");
    // Then the other models of the make, each with its first engine.
    EXPECT_EQ(sprinter[2].model, "Classe A (W176/W177) / CLA / GLA");
    EXPECT_EQ(sprinter[2].engine, "A 180 d (1.5 dCi OM607/OM608)");
    EXPECT_EQ(sprinter[2].powerHp, "99 ch");
    EXPECT_EQ(sprinter[2].precisionNote, "Modèle & motorisation sélectionnés : Classe A (W176/W177) / CLA / GLA • A 180 d (1.5 dCi OM607/OM608).");

    const QList<VehicleInfo> noModel = AutoPartsService::_buildOfflineCompatibleVehiclesFor(vehicle("Dacia", "", ""));
    // With no model to start from, the alternatives are other models of the make.
    ASSERT_EQ(noModel.size(), 6);
    EXPECT_EQ(noModel[1].model, "Logan II / MCV II");
    EXPECT_EQ(noModel[5].model, "Duster I / II");
}

TEST(OfflineVehicles, DefaultOilByPlatform)
{
    // Joins the three fields into one string, so a mismatch shows the whole oil at once.
    const auto oil = [](const char* platform, const char* engine) {
        const OilSpec o = AutoPartsService::_defaultOilForPlatform(QString::fromLatin1(platform), QString::fromLatin1(engine));
        return (o.viscosity + u'|' + o.norm + u'|' + o.capacityLiters).toStdString();
    };
    EXPECT_EQ(oil("PSA_DV6_208_308", "1.6 HDi 92 ch"), "5W30|PSA B71 2290|3.8 L");
    // Same platform as the line before: the engine text alone moves the oil from 5W30 to 0W30 and
    // changes the norm and capacity.
    EXPECT_EQ(oil("PSA_DV6_208_308", "1.5 BlueHDi 100 ch"), "0W30|PSA B71 2312|4.0 L");
    EXPECT_EQ(oil("MERCEDES_OM651", ""), "5W30|MB 229.51 / 229.52|6.5 L");
    EXPECT_EQ(oil("DACIA_LOGAN1_K9K", ""), "5W40|RN0710 / ACEA B4|4.5 L");
    EXPECT_EQ(oil("RENAULT_MEGANE_K9K", ""), "5W30|RN0720 / RN17|4.5 L");
}

TEST(OfflineVehicles, KeywordMatchInTreeOrder)
{
    // Case and extra blanks do not matter, and words may match the make as well as the model. An
    // empty expectation means no match, as for the single letter "c".
    const std::pair<const char*, const char*> cases[] = {
        { "clio", "Renault|Clio IV / V|1.5 dCi 75 ch (K9K)" },
        { "  MERC   sprinter ", "Mercedes-Benz|Sprinter / Vito|313 / 315 / 316 CDI (2.1 CDI OM651)" },
        { "c3", "Citroën|C3 II / C3 III|1.6 HDi 75/92 ch" },
        { "partner 1.9", "" },
        { "c", "" },
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<VehicleInfo> v = AutoPartsService::tryMatchVehicleByKeyword(QString::fromUtf8(text));
        EXPECT_EQ(v ? (v->make + u'|' + v->model + u'|' + v->engine).toStdString() : std::string(), expected) << text;
        if (v) {
            ASSERT_FALSE(v->compatibleVehicles.isEmpty());
            // A matched vehicle also heads its own list of compatible vehicles.
            EXPECT_EQ(v->compatibleVehicles[0].engine, v->engine);
        }
    }
}

TEST(OfflineVehicles, VehicleFromASelection)
{
    VehicleSelection pick;
    // The model is given only in the map, and it is taken from there when the direct field is
    // empty.
    pick.modelMap = QVariantMap { { QStringLiteral("model"), QStringLiteral("208 I / II") } };
    pick.engine = QStringLiteral("1.6 HDi 75/92 ch (DV6) / 1.5 BlueHDi");
    const VehicleInfo v = AutoPartsService::buildVehicleFromSelection(QStringLiteral("Peugeot"), pick);
    EXPECT_EQ(v.model, "208 I / II");
    // The selection has no years, so the year becomes 2018 and counts as exact.
    EXPECT_EQ(v.year, "2018");
    EXPECT_TRUE(v.yearIsExact);
    // The text names two engines, so the selection stays open and the precision level asks for the
    // engine to be confirmed.
    EXPECT_TRUE(v.engineAmbiguous);
    EXPECT_EQ(v.precisionLevel, "model_exact_confirm_engine");
    // With no engine map the whole engine text serves as the code, and the power is 90 ch, not a
    // figure from "75/92 ch".
    EXPECT_EQ(v.engineCode, pick.engine);
    EXPECT_EQ(v.powerHp, "90 ch");
    EXPECT_EQ(v.fuel, "Diesel");
    EXPECT_TRUE(v.vin.isEmpty());
    EXPECT_TRUE(v.compatibleVehicles.isEmpty());
    EXPECT_EQ(v.precisionNote, "Sélection manuelle : Peugeot 208 I / II • 1.6 HDi 75/92 ch (DV6) / 1.5 BlueHDi.");

    VehicleSelection detailed;
    detailed.model = QStringLiteral("Golf VII");
    detailed.modelMap = QVariantMap { { QStringLiteral("years"), QStringLiteral("2012-2020") } };
    // The map supplies the engine's name, fuel, power and code directly, so nothing has to be read
    // out of a text.
    detailed.engineMap = QVariantMap { { QStringLiteral("name"), QStringLiteral("2.0 TDI 150 ch") }, { QStringLiteral("fuel"), QStringLiteral("Diesel") },
        { QStringLiteral("hp"), 150 }, { QStringLiteral("code"), QStringLiteral("CRBC") } };
    detailed.licensePlate = QStringLiteral("77-B-12");
    const VehicleInfo golf = AutoPartsService::buildVehicleFromSelection(QStringLiteral("Volkswagen"), detailed);
    EXPECT_EQ(golf.engine, "2.0 TDI 150 ch");
    EXPECT_EQ(golf.powerHp, "150"); // no unit appended
    EXPECT_EQ(golf.engineCode, "CRBC");
    // "2012-2020" is a range, so the year is not exact, yet the precision level is still "exact"
    // because the engine is unambiguous.
    EXPECT_FALSE(golf.yearIsExact);
    EXPECT_EQ(golf.precisionLevel, "exact");
    EXPECT_EQ(golf.licensePlate, "77-B-12");
    // The oil comes from the same platform table as above, using the platform set on the built
    // vehicle.
    EXPECT_EQ(golf.oilSpec.norm, AutoPartsService::_defaultOilForPlatform(golf.platform, golf.engine).norm);
}
