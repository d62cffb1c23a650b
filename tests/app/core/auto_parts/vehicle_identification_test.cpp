/*
 * Checks how a VIN becomes a vehicle and how the counter's confirmations and product links are
 * kept. Identification tries the registry of confirmed vehicles, then the service, then the cached
 * answer, then the offline decoder, and an implausible service answer counts as none. Confirming a
 * vehicle stores it under its cleaned VIN and reports it, which changes what the next
 * identification returns. Linking a product fills a buffer in memory at once, then the database
 * and the service. The fake service is usually told to name another model than the decoder, so
 * that the result reveals its source.
 */
#include <gtest/gtest.h>

#include "auto_parts_fixture.h"
#include "core/database/auto_parts_store.h"
#include "core/services/auto_parts/vin_rules.h"
#include "utils/json_text.h"

namespace {

// Dacia Logan II (UU1 + 4SD), model year D (2013) at position 10.
const QString kLoganVin = QStringLiteral("UU14SDAA1D1234567");

// Index 9 is the tenth character, which holds the model year. The rest of the VIN stays the same,
// so differences in the result come from the year alone.
QString withYear(QChar year)
{
    QString vin = kLoganVin;
    vin[9] = year;
    return vin;
}

} // namespace

TEST(OfflineVinDecoder, YearsInsideOrOutsideTheGeneration)
{
    const VehicleInfo inside = AutoPartsService::decodeVinOffline(kLoganVin);
    EXPECT_EQ(inside.make, "Dacia");
    EXPECT_EQ(inside.model, "Logan II");
    EXPECT_EQ(inside.generation, "2012-2020");
    // The letter D means 2013, which falls within 2012-2020, so the year is taken as exact.
    EXPECT_EQ(inside.year, "2013");
    EXPECT_TRUE(inside.yearIsExact);
    EXPECT_EQ(inside.wmi, "UU1");
    // Characters 4 to 9, right after the three of the manufacturer's prefix UU1.
    EXPECT_EQ(inside.vds, "4SDAA1");
    EXPECT_EQ(inside.precisionLevel, "model_exact_confirm_engine"); // "K9K 612 / 626" leaves the engine open
    EXPECT_TRUE(inside.engineAmbiguous);
    ASSERT_FALSE(inside.compatibleVehicles.isEmpty());
    EXPECT_EQ(inside.compatibleVehicles[0].model, "Logan II");

    // B means 2011, a year before this generation began. The decoder then reports the whole range
    // rather than a year that contradicts the model.
    const VehicleInfo before = AutoPartsService::decodeVinOffline(withYear(u'B'));
    EXPECT_EQ(before.year, "2012-2020");
    EXPECT_FALSE(before.yearIsExact);
    // The letter O is not used for model years, so there is no year to check and the generation
    // stands in for it.
    const VehicleInfo noYear = AutoPartsService::decodeVinOffline(withYear(u'O'));
    EXPECT_EQ(noYear.year, noYear.generation);
    EXPECT_FALSE(noYear.yearIsExact);
}

TEST(OfflineVinDecoder, PrefixTableAndMakeOnly)
{
    // Four characters are enough for the prefix table, so a partly typed VIN can already name a
    // model.
    const VehicleInfo partner = AutoPartsService::decodeVinOffline(QStringLiteral("VF37"));
    EXPECT_EQ(partner.make, "Peugeot");
    EXPECT_EQ(partner.model, "Partner II (B9)");
    EXPECT_EQ(partner.generation, "2008-2018");

    const VehicleInfo unknown = AutoPartsService::decodeVinOffline(QStringLiteral("XYZ12345601234567"));
    // An unknown prefix still yields a make and a model as a starting point. The precision level,
    // not the make, tells the caller that the choice has to be made by hand.
    EXPECT_EQ(unknown.make, "Renault");
    EXPECT_EQ(unknown.model, "Clio IV / Kangoo");
    // Year and generation may hold this text instead of digits, so they must not be parsed as
    // numbers unchecked.
    EXPECT_EQ(unknown.year, "Année à confirmer");
    EXPECT_EQ(unknown.generation, "Année à confirmer");
    EXPECT_EQ(unknown.engineCode, "12");
    EXPECT_EQ(unknown.precisionLevel, "make_only_select_model");
    EXPECT_TRUE(unknown.engineAmbiguous);
    EXPECT_EQ(unknown.precisionNote, "Seule la marque (Renault) est identifiée par ce préfixe WMI (XYZ). Veuillez choisir le modèle et la motorisation exacts.");

    // An empty VIN is no error for the decoder either; it gives a default vehicle that asks for a
    // choice.
    const VehicleInfo empty = AutoPartsService::decodeVinOffline(QString());
    EXPECT_EQ(empty.engineCode, "STD");
    EXPECT_EQ(empty.precisionLevel, "make_only_select_model");
}

TEST(VehicleIdentification, RefusedVinsFailBeforeAnythingIsAsked)
{
    AutoPartsFixture f;
    QFuture<VehicleInfo> future = f.service->decodeVin(QStringLiteral("VF1RJ"));
    // The refusal is settled within the call, so the future is finished before any event loop
    // runs.
    ASSERT_TRUE(future.isFinished());
    try {
        // result() throws the exception stored in the future again. Reaching the next line means
        // the VIN was accepted.
        future.result();
        ADD_FAILURE() << "no refusal";
    } catch (const VinRefusedError& refusal) {
        EXPECT_TRUE(refusal.message().contains(QStringLiteral("trop court"))) << refusal.what();
    }
    EXPECT_TRUE(f.fake.requests.isEmpty());
}

TEST(VehicleIdentification, RegistryThenServiceThenCacheThenDecoder)
{
    AutoPartsFixture f;
    // The offline decoder calls this VIN a Logan II. Answering Sandero II makes it visible below
    // whether a result came from the service or its cache.
    f.fake.answer(QStringLiteral("decode_vin"), R"({"status":"success","make":"Dacia","model":"Sandero II","engine":"0.9 TCe 90 ch"})");
    // The VIN goes in as lower case and is expected in the request as upper case.
    const VehicleInfo online = AutoPartsFixture::await(f.service->decodeVin(kLoganVin.toLower()));
    EXPECT_EQ(online.model, "Sandero II");
    EXPECT_EQ(f.fake.requests.last().value(QStringLiteral("vin")), kLoganVin);

    // Implausible answers are refused: the cached good one answers instead.
    f.fake.answer(QStringLiteral("decode_vin"), R"({"status":"success","make":"Dacia","model":"Série Standard"})");
    // The answer has a success status and the right make, but its model is a placeholder text. It
    // must not overwrite the good copy in the cache either.
    EXPECT_EQ(AutoPartsFixture::await(f.service->decodeVin(kLoganVin)).model, "Sandero II");
    // Nothing usable anywhere: the offline decoder.
    f.database.db->autoParts().saveAutoPartsCache(QStringLiteral("vin_") + kLoganVin, QStringLiteral("[]"));
    EXPECT_EQ(AutoPartsFixture::await(f.service->decodeVin(kLoganVin)).model, "Logan II");

    // Confirmed at the counter: the registry answers first, even with the service reachable.
    VehicleInfo picked = AutoPartsService::decodeVinOffline(kLoganVin);
    // Waits for the confirmation to finish, so that the report is in the request list and the
    // registry can answer the identification below.
    const VehicleInfo confirmed = AutoPartsFixture::await(f.service->confirmAndSaveExactVehicle(picked));
    EXPECT_EQ(confirmed.precisionLevel, "exact_verified");
    EXPECT_EQ(confirmed.precisionNote, QStringLiteral("VIN vérifié et motorisation confirmée au comptoir (Dacia Logan II • ") + picked.engine + ").");
    // Takes a copy, as the list of requests grows again later in the test.
    const FakePartsService::Request report = f.fake.requests.last();
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.action(), "save_verified_vin");
    EXPECT_EQ(report.headers.value("content-type"), "application/json");
    // The report carries the level after confirmation, not the one the decoder gave.
    EXPECT_EQ(JsonText::parse(report.body).toMap().value(QStringLiteral("precision_level")).toString(), "exact_verified");

    f.fake.answer(QStringLiteral("decode_vin"), R"({"status":"success","make":"Dacia","model":"Sandero II"})");
    // The service could now answer plausibly with another model. The unchanged count at the end
    // shows that it was not even asked.
    const qsizetype asked = f.fake.requests.size();
    const VehicleInfo known = AutoPartsFixture::await(f.service->decodeVin(kLoganVin));
    EXPECT_EQ(known.model, "Logan II");
    EXPECT_TRUE(known.isExactVerified());
    EXPECT_EQ(known.precisionNote, "Véhicule reconnu dans le registre comptoir (100% Exact).");
    EXPECT_EQ(f.fake.requests.size(), asked);
}

TEST(VehicleIdentification, PlausibilityOfServiceAnswers)
{
    // The defaults are harmless values, so each line below varies just the field it is about.
    const auto answer = [](const char* make, const char* model = "X", const char* code = "") {
        return QVariantMap { { QStringLiteral("make"), QString::fromUtf8(make) }, { QStringLiteral("model"), QString::fromUtf8(model) },
            { QStringLiteral("engine_code"), QString::fromUtf8(code) } };
    };
    EXPECT_TRUE(AutoPartsService::_isValidServerVinPayload(kLoganVin, answer("Dacia")));
    // The prefix VF3 belongs to Peugeot, so an answer of Dacia contradicts the VIN itself.
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("VF3LCYHZ"), answer("Dacia")));
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WVWZZZ1KZ"), answer("Renault")));
    EXPECT_TRUE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WVWZZZ1KZ"), answer("Volkswagen")));
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WVWZZZ1KZ"), answer(" ")));
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WVWZZZ1KZ"), answer("Constructeur inconnu")));
    // The placeholder model is recognised without its accents and in lower case too.
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WVWZZZ1KZ"), answer("VW", "serie standard")));
    // The engine code only repeats characters 4 to 7 of the VIN, ZZZ1, in another case. That is an
    // echo of the question, not knowledge about the engine.
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WVWZZZ1KZ"), answer("VW", "Golf", "zzz1")));
    // Two characters do not make up a manufacturer's prefix, so there is nothing to check the make
    // against.
    EXPECT_FALSE(AutoPartsService::_isValidServerVinPayload(QStringLiteral("WV"), answer("VW")));
}

TEST(VehicleIdentification, ConfirmingWithoutAVinStoresNothing)
{
    AutoPartsFixture f;
    VehicleInfo v;
    const VehicleInfo confirmed = AutoPartsFixture::await(f.service->confirmAndSaveExactVehicle(v));
    // The caller still gets a confirmed vehicle; what is skipped is the storing and the reporting,
    // as there is no VIN to file it under.
    EXPECT_TRUE(confirmed.isExactVerified());
    EXPECT_TRUE(f.database.db->autoParts().getCustomerVehicles().isEmpty());
    EXPECT_TRUE(f.fake.requests.isEmpty());
}

TEST(VehicleIdentification, LinkedProductsAreRememberedStoredAndReported)
{
    AutoPartsFixture f;
    f.fake.answer(QStringLiteral("learn_compatibility"), R"({"status":"success"})");
    VehicleInfo v;
    v.vin = QStringLiteral("UU14SDAA");
    const CompatiblePartGroup pads = AutoPartsService::_buildOfflinePartGroups(v).first();
    Product product;
    // The product is made up here and is not in the catalogue; linking needs its id, reference and
    // label, not a stored article.
    product.id = 42;
    product.ref = QStringLiteral("PLQ-42");
    product.label = QStringLiteral("Plaquettes maison");

    AutoPartsFixture::await(f.service->linkProductToVehicle(pads, product, v));
    product.ref = QStringLiteral("plq42"); // the same reference once normalised
    const QFuture<void> second = f.service->linkProductToVehicle(pads, product, v);
    // PLQ-42 and plq42 count as one reference, so the second link replaces the first instead of
    // joining it. Checked before the future is waited for, because the counter must see the link
    // at once.
    ASSERT_EQ(f.service->learnedLinks().size(), 1); // in the buffer before any wait
    EXPECT_EQ(f.service->learnedLinks()[0].value(QStringLiteral("product_ref")).toString(), "plq42");
    // The second link has to be finished before the database and the last request are examined.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isFinished(); }, 15000));
    // The database holds two rows where the buffer holds one: there the two spellings remain
    // separate links.
    EXPECT_EQ(f.database.db->autoParts().getVehiclePartLinks(v.vehicleKey()).size(), 2);

    const QVariantMap body = JsonText::parse(f.fake.requests.last().body).toMap();
    EXPECT_EQ(f.fake.requests.last().action(), "learn_compatibility");
    EXPECT_EQ(body.value(QStringLiteral("vin_prefix")).toString(), "UU14SDAA");
    // Of the group's OEM references, the first one is reported.
    EXPECT_EQ(body.value(QStringLiteral("oem_ref")).toString(), pads.oemRefs.first());
    EXPECT_EQ(body.value(QStringLiteral("aftermarket_ref")).toString(), "plq42");
    EXPECT_EQ(body.value(QStringLiteral("part_type")).toString(), pads.partName);
    EXPECT_EQ(body.size(), 13);

    // The next parts search shows the link inside its group.
    f.fake.answer(QStringLiteral("search_parts"), {}, 500);
    const QList<CompatiblePartGroup> groups = AutoPartsFixture::await(f.service->searchPartsForVehicle(v));
    // The failed search falls back to the built-in groups, and the learned link is placed in front
    // of their own references.
    EXPECT_EQ(groups.first().aftermarketRefs.first().brand, "Magasin (Associé)");
}

TEST(VehicleIdentification, AVinConfirmedAsTypedIsStoredCleanedAndRecognisedNextTime)
{
    // The make and model tab confirms the VIN field's text as typed from the registration
    // document: blanks, dashes, an O for a zero.
    AutoPartsFixture f;
    // If the service were asked, it would say Sandero II, so the Logan II expected at the end can
    // only come from the registry.
    f.fake.answer(QStringLiteral("decode_vin"), R"({"status":"success","make":"Dacia","model":"Sandero II","vin":"UU14SDAA1D1234567"})");
    VehicleInfo picked = AutoPartsService::decodeVinOffline(kLoganVin);
    // Twenty characters as typed. Without the two blanks and the dash, and with the O read as a
    // zero, seventeen remain.
    picked.vin = QStringLiteral("UU14SD AA1D-1234 5O7");
    // The check cleans the text before judging it, so passing it does not mean the text is ready
    // to be stored as it stands.
    ASSERT_TRUE(VinRules::isValid17CharVin(picked.vin));
    const QString cleaned = QStringLiteral("UU14SDAA1D1234507");
    const VehicleInfo confirmed = AutoPartsFixture::await(f.service->confirmAndSaveExactVehicle(picked));
    // The returned vehicle already carries the cleaned VIN, so a caller should go on with this one
    // and not with the vehicle it passed in.
    EXPECT_EQ(confirmed.vin, cleaned);

    // The listing keeps it (a VIN longer than 17 without a plate would be purged) under the cleaned VIN ...
    const QList<QVariantMap> rows = f.database.db->autoParts().getCustomerVehicles();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(QStringLiteral("vin")).toString(), cleaned);
    // ... and the next identification of that VIN answers from the registry, not from the service.
    const VehicleInfo known = AutoPartsFixture::await(f.service->decodeVin(cleaned));
    EXPECT_TRUE(known.isExactVerified());
    EXPECT_EQ(known.model, "Logan II");
    // Identified again from the VIN tab, the car is the same row.
    f.database.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), known.vin }, { QStringLiteral("make"), known.make },
        { QStringLiteral("model"), known.model } });
    // The row is found again by its VIN. Had the typed form been stored, the same car would now be
    // listed twice.
    EXPECT_EQ(f.database.db->autoParts().getCustomerVehicles().size(), 1);
}

TEST(VehicleIdentification, AServiceAnswerWithoutTheVinKeepsTheVinAsked)
{
    AutoPartsFixture f;
    // This answer has no VIN field, so the vehicle must take it from the question.
    f.fake.answer(QStringLiteral("decode_vin"), R"({"status":"success","make":"Dacia","model":"Sandero II","engine":"0.9 TCe 90 ch"})");
    const VehicleInfo online = AutoPartsFixture::await(f.service->decodeVin(QStringLiteral("uu14sd aa1d 1234567")));
    EXPECT_EQ(online.model, "Sandero II");
    // The blanks are gone and the letters are capitals: it is the cleaned VIN that is filled in,
    // not the typed one.
    EXPECT_EQ(online.vin, kLoganVin);
    EXPECT_EQ(online.wmi, "UU1");
    EXPECT_TRUE(VinRules::isValid17CharVin(online.vin)); // so the counter stores and can confirm it
    // The cached answer, served once the service is gone, keeps it too.
    f.fake.answer(QStringLiteral("decode_vin"), {}, 503);
    // Asked in its clean form, the VIN finds the answer cached for the typed form, so both lead to
    // the same cache entry.
    const VehicleInfo cached = AutoPartsFixture::await(f.service->decodeVin(kLoganVin));
    EXPECT_EQ(cached.model, "Sandero II");
    EXPECT_EQ(cached.vin, kLoganVin);
}
