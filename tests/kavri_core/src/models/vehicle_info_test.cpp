/*
 * Pins how a vehicle record is read from JSON, which gaps are filled with defaults or derived
 * values, and how it is written back, copied and labelled. Most tests parse a short JSON text to a
 * map, build a VehicleInfo from it and check a few fields; a table covers one field per row. The
 * last test covers the keyword rules that pick a platform from make, model and engine, which the
 * record also uses when its JSON names no platform.
 */
#include <gtest/gtest.h>

#include "models/vehicle_info.h"
#include "models/vehicle_platform.h"
#include "utils/json_text.h"

namespace {

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void. A broken
// literal is therefore reported, and the test goes on.
QVariantMap parsed(const char* json)
{
    bool ok = false;
    const QVariant value = JsonText::parse(QByteArray(json), &ok);
    EXPECT_TRUE(ok) << json;
    return value.toMap();
}

// Writes the object to text and parses it again, as a stored record would be. The resulting map is
// sorted by key, so the order of the keys has to be checked on the object itself.
QVariantMap roundTrip(const JsonText::OrderedObject& json)
{
    return JsonText::parse(JsonText::write(QVariant::fromValue(json))).toMap();
}

} // namespace

TEST(VehicleInfo, EmptyMapGivesTheDefaultVehicle)
{
    const VehicleInfo v = VehicleInfo::fromJson({});
    EXPECT_EQ(v.make, "Dacia");
    EXPECT_EQ(v.model, "Logan II / Sandero II");
    EXPECT_EQ(v.engine, "1.5 dCi 90 ch");
    EXPECT_EQ(v.fuel, "Diesel");
    EXPECT_EQ(v.oilSpec.viscosity, "5W30");
    EXPECT_EQ(v.oilSpec.norm, "ACEA C3");
    EXPECT_EQ(v.oilSpec.capacityLiters, "4.5 L");
    EXPECT_EQ(v.precisionLevel, "exact");
    EXPECT_FALSE(v.engineAmbiguous);
    EXPECT_TRUE(v.yearIsExact);
    EXPECT_TRUE(v.vin.isEmpty() && v.wmi.isEmpty() && v.vds.isEmpty() && v.vis.isEmpty());
    EXPECT_FALSE(v.customerId);
    // Two checks on one value: the first ties the field to detect, the second pins the result, so
    // that a changed rule cannot pass by altering both sides alike.
    EXPECT_EQ(v.platform, VehiclePlatform::detect(v.make, v.model, v.engine));
    EXPECT_EQ(v.platform, "DACIA_M0_K9K");
    EXPECT_TRUE(v.compatibleVehicles.isEmpty());
}

TEST(VehicleInfo, JsonInputsTable)
{
    struct Case {
        const char* json;
        const char* field;
        QVariant expected;
    };
    // Turns the field name of a row into the value to compare. An unknown name gives "?", so a
    // misspelt row fails. The return type is spelled out because the branches return different
    // types.
    const auto field = [](const VehicleInfo& v, const QString& name) -> QVariant {
        if (name == u"vin") return v.vin;
        if (name == u"wmi") return v.wmi;
        if (name == u"vds") return v.vds;
        if (name == u"vis") return v.vis;
        if (name == u"year") return v.year;
        // A bare number gets the unit, 90 becoming "90 ch"; a text is only trimmed, so " 110 CH "
        // keeps its own unit.
        if (name == u"powerHp") return v.powerHp;
        // The number 12 and the text "12" are both accepted, while 12.0 and "12a" leave the
        // customer unset, which is compared as an invalid QVariant.
        if (name == u"customerId") return v.customerId ? QVariant(*v.customerId) : QVariant();
        // Without a given level, a model listing three names yields make_only_select_model, and an
        // engine listing two yields model_exact_confirm_engine. The default model lists two names
        // and still counts as exact. A given exact_verified stands, whatever the lists contain.
        if (name == u"precisionLevel") return v.precisionLevel;
        // Only a real truth value counts: the text "true" leaves the flag false. A level that asks
        // for the model to be chosen sets it.
        if (name == u"engineAmbiguous") return v.engineAmbiguous;
        if (name == u"yearIsExact") return v.yearIsExact;
        if (name == u"needsModelSelection") return v.needsModelSelection();
        // Joins the three oil values so that one row checks them together. Parts that are missing
        // keep their defaults, a number gets the unit (4 becomes "4 L"), and oil_capacity_l wins
        // over oil_capacity.
        if (name == u"oil") return v.oilSpec.viscosity + u'|' + v.oilSpec.norm + u'|' + v.oilSpec.capacityLiters;
        if (name == u"plate") return v.licensePlate;
        // A blank platform is worked out from the other fields; one that is given is kept, even
        // beside a make it does not fit.
        if (name == u"platform") return v.platform;
        if (name == u"badge") return v.precisionBadgeLabel();
        return QStringLiteral("?");
    };
    // The VIN is cut by position: three characters, then six, then the last eight of a full
    // seventeen. "VF1ABC" is too short for the second part and "VF1ABCDEF" for the third, so those
    // stay empty, but a wmi given in the JSON is kept. One row uses the raw delimiter j because
    // its text contains a closing parenthesis followed by a quote, which would end a plain raw
    // literal.
    const Case cases[] = {
        { R"({"vin":" vf1abc "})", "vin", "VF1ABC" },
        { R"({"vin":"vf1abc"})", "wmi", "VF1" },
        { R"({"vin":"vf1abc"})", "vds", "" },
        { R"({"vin":"VF1ABCDEF"})", "vds", "ABCDEF" },
        { R"({"vin":"VF1ABCDEF"})", "vis", "" },
        { R"({"vin":"VF1ABCDEFG1234567"})", "vis", "G1234567" },
        { R"({"vin":"VF1ABCDEFG1234567","wmi":"XYZ"})", "wmi", "XYZ" },
        { R"({"year":2018})", "year", "2018" },
        { R"({"year":"2012-2016"})", "yearIsExact", false },
        { R"({"year":"2012-2016","year_is_exact":true})", "yearIsExact", true },
        { R"({"power_hp":90})", "powerHp", "90 ch" },
        { R"({"power_hp":" 110 CH "})", "powerHp", "110 CH" },
        { R"({})", "powerHp", "" },
        { R"({"customer_id":"12"})", "customerId", 12 },
        { R"({"customer_id":12})", "customerId", 12 },
        { R"({"customer_id":"12a"})", "customerId", QVariant() },
        { R"({"customer_id":12.0})", "customerId", QVariant() },
        { R"({"model":"Clio / Megane / Scenic"})", "precisionLevel", "make_only_select_model" },
        { R"({"model":"Clio / Megane / Scenic"})", "needsModelSelection", true },
        { R"({"model":"Clio / Megane / Scenic"})", "badge", "MARQUE SEULE — CHOISIR LE MODÈLE" },
        { R"({"model":"Clio","engine":"1.5 dCi / 1.2 TCe"})", "precisionLevel", "model_exact_confirm_engine" },
        { R"({"model":"Clio","engine":"1.5 dCi / 1.2 TCe"})", "engineAmbiguous", true },
        { R"({"model":"Clio","engine":"1.5 dCi / 1.2 TCe"})", "badge", "MODÈLE EXACT — CONFIRMER MOTORISATION" },
        { R"({"engine_ambiguous":"true"})", "engineAmbiguous", false },
        { R"({"engine_ambiguous":true})", "precisionLevel", "model_exact_confirm_engine" },
        { R"({"precision_level":" make_only_select_model "})", "engineAmbiguous", true },
        { R"({"precision_level":"exact_verified","engine":"A / B"})", "engineAmbiguous", false },
        { R"({"precision_level":"exact_verified","model":"A/B/C"})", "badge", "VIN VÉRIFIÉ COMPTOIR (100% EXACT)" },
        { R"({})", "badge", "MODÈLE & MOTEUR EXACTS" },
        { R"({"oil_spec":{"viscosity":"0W20","capacity_liters":4}})", "oil", "0W20|ACEA C3|4 L" },
        { R"({"oil_spec":{"oil_capacity":"3.8 l"}})", "oil", "5W30|ACEA C3|3.8 l" },
        { R"({"oil_viscosity":"10W40","oil_capacity_l":5.5,"oil_capacity":"9 L"})", "oil", "10W40|ACEA C3|5.5 L" },
        { R"({"oil_spec":"flat","oil_norm":"VW 507.00"})", "oil", "5W30|VW 507.00|4.5 L" },
        { R"({"plate_number":null,"license_plate":"12345-A-6"})", "plate", "12345-A-6" },
        { R"j({"platform":"  ","make":"Peugeot","model":"Partner I (M59)","engine":"1.9 D 70 ch (DW8)"})j", "platform", "PSA_PARTNER1_DW8" },
        { R"({"platform":"TOYOTA_GLOBAL","make":"Peugeot"})", "platform", "TOYOTA_GLOBAL" },
    };
    for (const Case& c : cases) {
        const VehicleInfo v = VehicleInfo::fromJson(parsed(c.json));
        EXPECT_EQ(field(v, QString::fromLatin1(c.field)), c.expected) << c.json << " -> " << c.field;
    }
}

TEST(VehicleInfo, CompatiblesAreReadOneLevelAndInheritTheVin)
{
    // The first entry has no VIN and takes the one above it, with its parts; the second keeps its
    // own. The number and the text are skipped, leaving two of four, and the list nested inside
    // the first entry is dropped.
    const VehicleInfo v = VehicleInfo::fromJson(parsed(R"({"vin":"VF1ABCDEFG1234567","compatible_vehicles":[
        {"make":"Renault","model":"Clio III","compatible_vehicles":[{"make":"X"}]},
        {"vin":"WVWZZZ1JZXW000001","make":"VW"}, 7, "text"]})"));
    ASSERT_EQ(v.compatibleVehicles.size(), 2);
    EXPECT_EQ(v.compatibleVehicles.at(0).vin, "VF1ABCDEFG1234567");
    EXPECT_EQ(v.compatibleVehicles.at(0).wmi, "VF1");
    EXPECT_TRUE(v.compatibleVehicles.at(0).compatibleVehicles.isEmpty());
    EXPECT_EQ(v.compatibleVehicles.at(1).vin, "WVWZZZ1JZXW000001");
    // A single object in place of the list is ignored, not read as a list of one.
    EXPECT_TRUE(VehicleInfo::fromJson(parsed(R"({"compatible_vehicles":{"make":"X"}})")).compatibleVehicles.isEmpty());
    // Passing false as the second argument keeps the compatible vehicles from being read at all.
    EXPECT_TRUE(VehicleInfo::fromJson(parsed(R"({"compatible_vehicles":[{"make":"X"}]})"), false).compatibleVehicles.isEmpty());
}

TEST(VehicleInfo, ToJsonKeysInOrderAndReadBack)
{
    VehicleInfo v = VehicleInfo::fromJson(parsed(R"({"vin":"VF1ABCDEFG1234567","make":"Renault","model":"Clio III",
        "engine":"1.5 dCi","year":"2009","plate_number":"1234-B-6","customer_id":5,"customer_name":"Karim",
        "compatible_vehicles":[{"make":"Dacia","model":"Logan I"}]})"));
    const JsonText::OrderedObject json = v.toJson();
    QStringList keys;
    for (const auto& entry : json)
        keys << entry.first;
    // The order is part of what is checked: the object is walked in the order it was filled, and a
    // new key must be added here in its place.
    EXPECT_EQ(keys.join(u','), QStringLiteral("vin,wmi,vds,vis,make,model,generation,year,engine,fuel,power_hp,engine_code,gearbox,"
                                              "platform,oil_spec,oil_viscosity,oil_norm,oil_capacity,plate_number,license_plate,"
                                              "customer_name,customer_id,precision_level,engine_ambiguous,year_is_exact,precision_note,"
                                              "compatible_vehicles"));
    const QVariantMap back = roundTrip(json);
    // A compatible vehicle is written in a shorter form, 12 keys against 27 for the vehicle that
    // holds it.
    EXPECT_EQ(back.value("compatible_vehicles").toList().first().toMap().size(), 12);
    const VehicleInfo read = VehicleInfo::fromJson(back);
    EXPECT_EQ(read.toJson().size(), 27);
    // Comparing the written texts covers the order of the keys as well as the values, and shows
    // that the shorter form loses nothing that is written again.
    EXPECT_EQ(JsonText::write(QVariant::fromValue(read.toJson())), JsonText::write(QVariant::fromValue(json)));

    VehicleInfo none;
    const QVariantMap plain = roundTrip(none.toJson());
    // A vehicle without compatible ones has 26 keys, one fewer than the 27 above, and its missing
    // customer reads back as null.
    EXPECT_EQ(plain.size(), 26);
    EXPECT_TRUE(plain.value("customer_id").isNull());
}

TEST(VehicleInfo, CopyWithKeepsVinParts)
{
    const VehicleInfo v = VehicleInfo::fromJson(parsed(R"({"vin":"VF1ABCDEFG1234567","make":"Renault"})"));
    // Replacing the VIN does not cut it up again: wmi stays "VF1" although the new VIN begins with
    // "WVW". Fields that are not named are carried over, and the source is left unchanged.
    const VehicleInfo copy = v.copyWith({ .engine = QStringLiteral("1.2 TCe"), .vin = QStringLiteral("WVWZZZ1JZXW000001") });
    EXPECT_EQ(copy.vin, "WVWZZZ1JZXW000001");
    EXPECT_EQ(copy.wmi, "VF1");
    EXPECT_EQ(copy.engine, "1.2 TCe");
    EXPECT_EQ(copy.make, "Renault");
    EXPECT_EQ(v.engine, "1.5 dCi 90 ch");
}

TEST(VehicleInfo, LabelsAndReceiptSummary)
{
    VehicleInfo v = VehicleInfo::fromJson(parsed(R"({"make":" Renault ","model":"Clio III","engine":"1.5 dCi","year":" ",
        "plate_number":"1234-B-6"})"));
    // Only the ends of the joined text are trimmed, so the space after "Renault" and the joining
    // space both remain. The blank year is left out along with its separator.
    EXPECT_EQ(v.receiptSummary(), "Renault  Clio III - 1.5 dCi - Immat: 1234-B-6");
    EXPECT_TRUE(v.receiptSummaryNote().startsWith("Véhicule: "));
    EXPECT_EQ(v.shortLabel(), "Renault  Clio III 1.5 dCi");
    // The key trims each part before joining, so it has no double space, unlike the labels.
    EXPECT_EQ(v.vehicleKey(), "RENAULT_CLIO III_1.5 DCI");
    // With a blank year the title is just the short label; once the year is set below, it is added
    // in brackets.
    EXPECT_EQ(v.displayTitle(), v.shortLabel());
    v.year = QStringLiteral("2009");
    v.vin = QStringLiteral("VF1ABC");
    EXPECT_EQ(v.displayTitle(), "Renault  Clio III 1.5 dCi (2009)");
    EXPECT_EQ(v.receiptSummary(), "Renault  Clio III - 1.5 dCi - Annee 2009 - VIN: VF1ABC - Immat: 1234-B-6");
    VehicleInfo bare;
    // With make and model cleared and a blank engine, the summary must be empty and not a row of
    // separators.
    bare.make.clear();
    bare.model.clear();
    bare.engine = QStringLiteral("  ");
    EXPECT_EQ(bare.receiptSummary(), "");
    // Both conditions are needed: a level of "exact" is not enough while the engine is marked
    // ambiguous.
    EXPECT_TRUE(VehicleInfo::fromJson(parsed(R"({"precision_level":"exact","engine_ambiguous":false})")).isFullyExact());
    EXPECT_FALSE(VehicleInfo::fromJson(parsed(R"({"precision_level":"exact","engine_ambiguous":true})")).isFullyExact());
}

TEST(VehiclePlatform, KeywordRulesInOrder)
{
    const struct {
        const char* make;
        const char* model;
        const char* engine;
        const char* key;
    } cases[] = {
        { "Peugeot", "Partner I (M59)", "1.9 D 70 ch (DW8)", "PSA_PARTNER1_DW8" },
        { "Citroën", "C3", "1.6 HDi", "PSA_DV6_208_308" },
        { "Citroen", "Xsara", "", "DACIA_M0_K9K" },
        { "Nissan", "Juke", "1.5 dCi", "DACIA_M0_K9K" },
        { "Volkswagen", "Polo III (6N)", "1.9 D / SDI 64 ch / 1.4 MPI", "PSA_PARTNER1_DW8" },
        { "Peugeot", "Partner II", "", "PSA_DV6_208_308" },
        { "Renault", "Kangoo I / II", "", "PSA_PARTNER1_DW8" },
        { "Citroën", "C-Elysée", "", "PSA_DV6_208_308" },
        { "Renault", "Clio III", "1.5 dCi", "DACIA_LOGAN1_K9K" },
        { "Renault", "Clio I", "", "RENAULT_CLASSIC_R19" },
        { "Renault", "Super5", "", "RENAULT_CLASSIC_R19" },
        { "Mercedes-Benz", "Classe  C", "", "MERCEDES_OM651" },
        { "", "Série 3", "", "BMW_N47_B47" },
        { "", "Serie 6", "", "DACIA_M0_K9K" },
        { "Renault", "Mégane", "", "RENAULT_MEGANE_K9K" },
        { "Kia", "Picanto", "", "HYUNDAI_KIA_CRDI_MPI" },
        { "", "", "", "DACIA_M0_K9K" },
    };
    // The texts are decoded as UTF-8 because several makes and models hold accented letters, which
    // a Latin-1 reading would split into two characters.
    for (const auto& c : cases)
        EXPECT_EQ(VehiclePlatform::detect(QString::fromUtf8(c.make), QString::fromUtf8(c.model), QString::fromUtf8(c.engine)), c.key)
            << c.make << " " << c.model << " " << c.engine;
}
