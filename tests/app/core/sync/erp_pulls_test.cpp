/*
 * Checks how ERP answers become local data: field rules, product, category, customer, warehouse
 * and supplier exchanges, then the realtime relay. A test usually sets the fake server's answers
 * under exact paths, calls one service method, and reads the local database or the returned value.
 * Routes stay in place between calls, so several tests change a single answer and call again to
 * show the difference between a complete, a failed and an empty read. The recurring rule is that
 * doubtful data changes nothing: a failed page removes no mirror, and a record without a usable id
 * is skipped.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "sync_fixture.h"
#include "core/database/sync_queue_store.h"
#include "core/database/people_store.h"
#include "core/database/stock_store.h"
#include "core/database/catalog_store.h"

namespace {

// Serialises an array or an object for a route body. Other kinds of value become an empty object,
// because toObject returns one when the type does not match.
QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact) : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Builds count consecutive products from id first, with their numbers sent as texts. price_ttc is
// "0" on purpose, so the pull has to work the gross price out itself: 10 at 20 % gives 12.
QJsonArray productPage(int first, int count)
{
    QJsonArray page;
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        page.append(QJsonObject{{"id", QString::number(id)}, {"ref", QStringLiteral("REF-%1").arg(id)}, {"label", QStringLiteral("Article %1").arg(id)},
            {"price", "10"}, {"price_ttc", "0"}, {"tva_tx", "20"}, {"stock_reel", "4"}, {"status", "1"}});
    }
    return page;
}

// The route key holds the whole query, so the limit, sorting and parameter order have to match
// what the pull sends, character for character.
QString productsPath(int page)
{
    return QStringLiteral("/acme/api/index.php/products?limit=250&page=%1&sortfield=t.rowid&sortorder=ASC&includestockdata=1").arg(page);
}

class ErpFieldsTest : public SyncFixture {};

TEST_F(ErpFieldsTest, PricingFieldsFollowTheVatSwitchAndClampTheRate)
{
    struct Case {
        bool vatOff;
        QVariantMap payload;
        double price, ttc, rate;
        const char* base;
    };
    // With VAT off, the gross price is taken as it stands, the rate becomes 0 and the base HT.
    // With VAT on, a missing side is derived: 12 / 1.2 = 10, or 10 * 1.055 = 10.55. The rate is
    // held between 0 and 100, so 150 gives 20 and -3 leaves 10; a tiny 0.00005 counts as 0. Text
    // rates are read, and the base ends up TTC even for " ttc " or "net".
    const Case cases[] = {
        {true, {{"price_ttc", 120}, {"vat_rate", 20}, {"price_base_type", "TTC"}}, 120, 120, 0, "HT"},
        {false, {{"price_ttc", 12}, {"vat_rate", 20}}, 10, 12, 20, "TTC"},
        {false, {{"price_ht", 10}, {"vat_rate", 20}, {"price_base_type", " ttc "}}, 10, 12, 20, "TTC"},
        {false, {{"price_ht", 10}, {"vat_rate", 150}}, 10, 20, 100, "TTC"},
        {false, {{"price_ht", 10}, {"vat_rate", -3}, {"price_base_type", "net"}}, 10, 10, 0, "TTC"},
        {false, {{"price_ht", 10}, {"vat_rate", 0.00005}}, 10, 10, 0, "TTC"},
        {false, {{"price_ht", 10}, {"vat_rate", "5.5"}}, 10, 10.55, 5.5, "TTC"},
    };
    for (const Case& c : cases) {
        setLink([&](ErpLinkSettings& l) { l.vatDisabled = c.vatOff; });
        const QVariantMap fields = service->_buildDolibarrPricingFields(c.payload);
        EXPECT_DOUBLE_EQ(fields.value("price").toDouble(), c.price);
        EXPECT_DOUBLE_EQ(fields.value("price_ttc").toDouble(), c.ttc);
        EXPECT_DOUBLE_EQ(fields.value("tva_tx").toDouble(), c.rate);
        EXPECT_EQ(fields.value("price_base_type").toString(), QString::fromLatin1(c.base));
        // Holds for an empty code as well as for an absent one, since a missing map value also
        // reads as an empty string.
        EXPECT_EQ(fields.value("default_vat_code").toString(), QString());
    }
    // An unreadable rate must not turn into 0 %. When the payload has "abc", the rate of the
    // product passed as fallback is used.
    Product fallback;
    fallback.vatRate = 10;
    EXPECT_DOUBLE_EQ(service->_buildDolibarrPricingFields({{"price_ht", 10}, {"vat_rate", "abc"}}, fallback).value("tva_tx").toDouble(), 10);
}

TEST_F(ErpFieldsTest, DescriptionTagsReplaceOldTagLinesAndFilterValuesAreCleaned)
{
    // The old tag line goes as a whole, so the old subcategory X does not survive although the
    // payload names no new one. The missing level is left out of the new line, and the \r\n before
    // the free text becomes \n.
    const QVariantMap payload{{"category", "Boissons"}, {"subsubcategory", "Cola"},
        {"description", "Catégorie: Vieux | Sous-catégorie: X\r\nBouteille consignée"}};
    EXPECT_EQ(DolibarrSyncService::_buildProductDescriptionWithCategoryTags(payload),
        QStringLiteral("Catégorie: Boissons | Sous-sous-catégorie: Cola\nBouteille consignée"));
    EXPECT_EQ(DolibarrSyncService::_buildProductDescriptionWithCategoryTags({}), QString());
    // Quotes, brackets, semicolons and comment marks would change the meaning of the filter the
    // value is put into, so they are dropped: O'Brien becomes OBrien. The length is capped at 100,
    // and a run of dashes inside a word shrinks to one.
    EXPECT_EQ(DolibarrSyncService::sanitizeSqlFilterValue(QStringLiteral("  O'Brien (x); --drop /*c*/ ")), QStringLiteral("OBrien x drop c"));
    EXPECT_EQ(DolibarrSyncService::sanitizeSqlFilterValue(QString(150, u'a')), QString(100, u'a'));
    EXPECT_EQ(DolibarrSyncService::sanitizeSqlFilterValue(QStringLiteral("a---b")), QStringLiteral("a-b"));
}

TEST_F(ErpFieldsTest, LookalikeKeysAreSuggestedInDepthFirstOrder)
{
    EXPECT_EQ(DolibarrSyncService::_generateLookalikeKeys(QStringLiteral("aIb0")), QStringList({"aIbO", "alb0", "albO"}));
    // Five interchangeable letters would give at least 31 variants; the list stops at 24.
    EXPECT_EQ(DolibarrSyncService::_generateLookalikeKeys(QStringLiteral("IlI0O")).size(), 24);
    EXPECT_TRUE(DolibarrSyncService::_generateLookalikeKeys(QStringLiteral("abc")).isEmpty());
}

TEST_F(ErpFieldsTest, AThirdpartyNameWithAnApostropheNeverMatches)
{
    // The ERP's answer is compared with the requested name once more, ignoring case and outer
    // blanks, so "atlas sarl " is accepted for Atlas SARL.
    erp.routes[QStringLiteral("/acme/api/index.php/thirdparties?mode=4&sqlfilters=%28t.nom%3A%3D%3A%27Atlas+SARL%27%29&limit=5")]
        = {200, R"([{"id":"9","name":"atlas sarl "}])", {}};
    // The filter carries the cleaned name LEpi, and the ERP does have such a record. It is still
    // refused, because the answer is compared with the name as typed, L'Epi, and the apostrophe
    // makes them differ.
    erp.routes[QStringLiteral("/acme/api/index.php/thirdparties?mode=4&sqlfilters=%28t.nom%3A%3D%3A%27LEpi%27%29&limit=5")]
        = {200, R"([{"id":"5","name":"LEpi"}])", {}};
    const QString base = service->_getBaseUrl();
    EXPECT_EQ(off([&] { return service->_lookupRemoteThirdpartyByName(base, service->_getHeaders(), QStringLiteral("Atlas SARL"), 4); }), 9);
    EXPECT_EQ(off([&] { return service->_lookupRemoteThirdpartyByName(base, service->_getHeaders(), QStringLiteral("L'Epi"), 4); }), std::nullopt);
}

TEST_F(ErpFieldsTest, TheLegalProfileFallsBackOnMysocAndUsesTheTypedAddressAndKey)
{
    erp.routes[QStringLiteral("/other/api/index.php/setup/company")] = {404, "", {}};
    // This answer uses nom, adresse and ville, which the profile has to understand. The address
    // parts are joined with commas into one line.
    erp.routes[QStringLiteral("/other/api/index.php/mysoc")]
        = {200, R"({"nom":"Atlas","adresse":"12 rue Allal","zip":"10000","ville":"Rabat","idprof4":" ","idprof5":"","ice":"0015"})", {}};
    const auto profile = off([&] {
        // The typed key is trimmed and replaces the configured one in every request logged here.
        // The address comes without /api/index.php, which the service adds, as the routes above
        // show.
        return service->fetchCompanyLegalProfile(true, QStringLiteral(" typed-key "), QStringLiteral("http://erp.lan/other"));
    });
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->value("companyName"), QStringLiteral("Atlas"));
    EXPECT_EQ(profile->value("companyAddress"), QStringLiteral("12 rue Allal, 10000, Rabat"));
    EXPECT_EQ(profile->value("companyIce"), QStringLiteral("0015"));
    EXPECT_EQ(profile->size(), 8);
    for (const FakeErpServer::Seen& s : std::as_const(erp.seen))
        EXPECT_EQ(s.apiKey, QByteArray("typed-key"));
    EXPECT_FALSE(off([&] { return service->fetchCompanyLegalProfile(false, QStringLiteral("k"), QStringLiteral("http://erp.lan/other")); }).has_value());
}

// ----- product pull ----------------------------------------------------------------------------

class ProductPullTest : public SyncFixture {};

TEST_F(ProductPullTest, PagesUntilAShortPageAndDropsProductsNotForSale)
{
    // Already known locally, and listed by the ERP with status 0, so the pull has to delete it and
    // not merely skip the record.
    Product local;
    local.id = 1200;
    local.ref = QStringLiteral("OLD-1200");
    local.label = QStringLiteral("Retiré");
    db->catalog().upsertProducts({local});
    // 249 products plus the withdrawn one make a full page of 250. The page length must be counted
    // before records are dropped; counting the 249 kept would end the pull without asking for page
    // 1.
    QJsonArray first = productPage(1, 249);
    first.append(QJsonObject{{"id", "1200"}, {"ref", "OLD-1200"}, {"status", "0"}});
    erp.routes[productsPath(0)] = {200, json(first), {}};
    QJsonArray second = productPage(300, 3);
    second.append(QJsonObject{{"id", "400"}, {"ref", "TS"}, {"tosell", "0"}});
    // Here status and tosell disagree and status wins, so the product is kept. Its net price of 0
    // is derived from the gross one, 12 / 1.2 = 10. Warehouse stock comes in two shapes, an object
    // with real and a bare number, and both must be read.
    second.append(QJsonObject{{"id", "401"}, {"ref", "S1"}, {"status", "1"}, {"tosell", "0"}, {"price_ttc", "12"}, {"price", "0"},
        {"stock_warehouse", QJsonObject{{"1", QJsonObject{{"real", "7.5"}}}, {"2", 3}}}});
    erp.routes[productsPath(1)] = {200, json(second), {}};
    off([&] { service->_pullProductsUnlocked(); });
    EXPECT_EQ(seenPath(QStringLiteral("/acme/api/index.php/products")).size(), 2);
    EXPECT_FALSE(db->catalog().getProductById(1200).has_value());
    EXPECT_FALSE(db->catalog().getProductById(400).has_value());
    const std::optional<Product> p1 = db->catalog().getProductById(1);
    ASSERT_TRUE(p1.has_value());
    EXPECT_DOUBLE_EQ(p1->priceHt, 10);
    EXPECT_DOUBLE_EQ(p1->priceTtc, 12);
    const std::optional<Product> s1 = db->catalog().getProductById(401);
    ASSERT_TRUE(s1.has_value());
    EXPECT_DOUBLE_EQ(s1->priceHt, 10);
    // The product's own stock is that of the active warehouse, 7.5, and not the total of 10.5 over
    // both.
    EXPECT_DOUBLE_EQ(s1->stockReel, 7.5);
    EXPECT_DOUBLE_EQ(db->stock().getProductStockInWarehouse(401, 2), 3);
}

TEST_F(ProductPullTest, AFailedPageKeepsThePagesAlreadyApplied)
{
    // A full first page makes the pull ask for the second, which fails. Product 250, the last one
    // of the first page, proves that this page was stored whole.
    erp.routes[productsPath(0)] = {200, json(productPage(1, 250)), {}};
    erp.routes[productsPath(1)] = {503, "down", {}};
    off([&] { service->_pullProductsUnlocked(); });
    EXPECT_TRUE(db->catalog().getProductById(250).has_value());
    service->setForceOffline(true);
    erp.seen.clear();
    off([&] { service->_pullProductsUnlocked(); });
    EXPECT_TRUE(erp.seen.isEmpty());
}

// A record without a readable id names no ERP product: stored, it would become product 0, or
// take over the article created here offline under the same reference.
TEST_F(ProductPullTest, ARecordWithoutAReadableIdTouchesNoLocalProduct)
{
    Product offline;
    offline.id = DolibarrSyncService::kFirstTempId + 5;
    offline.ref = QStringLiteral("NEW-1");
    offline.label = QStringLiteral("Créé hors-ligne");
    offline.priceTtc = 18;
    db->catalog().upsertProducts({offline});
    // The first record shares its reference with the offline article and has a price of 0, so a
    // match by reference would overwrite the 18. The valid third record shows that bad neighbours
    // are skipped one by one without giving up the page.
    const QJsonArray page{QJsonObject{{"ref", "NEW-1"}, {"label", "Sans id"}, {"price", "0"}, {"status", "1"}},
        QJsonObject{{"id", "abc"}, {"ref", "ZZ"}, {"label", "Id illisible"}, {"status", "1"}},
        QJsonObject{{"id", "7"}, {"ref", "R7"}, {"label", "Article 7"}, {"price", "10"}, {"tva_tx", "20"}, {"status", "1"}}};
    erp.routes[productsPath(0)] = {200, json(page), {}};
    off([&] { service->_pullProductsUnlocked(); });
    const std::optional<Product> kept = db->catalog().getProductById(offline.id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->label, QStringLiteral("Créé hors-ligne"));
    EXPECT_DOUBLE_EQ(kept->priceTtc, 18);
    EXPECT_FALSE(db->catalog().getProductById(0).has_value());
    // Looked up by reference, because a record stored despite its unreadable id could be under any
    // number.
    EXPECT_EQ(db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE ref = 'ZZ'")).toInt(), 0);
    EXPECT_TRUE(db->catalog().getProductById(7).has_value());
}

TEST_F(ProductPullTest, ParsingReadsCategoryTagsFamiliesAndWarehouseStock)
{
    setLink([](ErpLinkSettings& l) { l.dolibarrWarehouseId = 3; });
    // The active warehouse 3 is not in the breakdown, so the stock is 0 and not the 9 held
    // elsewhere. The tag line has two levels, which leaves the third unset.
    Product tagged = service->parseDolibarrProduct(
        {{"id", 5}, {"description", "Catégorie: Freins | Sous-catégorie: Disques\nDisque ventilé"}, {"stock_warehouse", QVariantMap{{"1", 4}, {"2", 5}}}});
    EXPECT_EQ(tagged.category, QStringLiteral("Freins"));
    EXPECT_EQ(tagged.subcategory.value_or(QString()), QStringLiteral("Disques"));
    EXPECT_FALSE(tagged.subsubcategory.has_value());
    EXPECT_DOUBLE_EQ(tagged.stockReel, 0);
    // A tag may hold an older family name, which is translated to the current one.
    EXPECT_EQ(service->parseDolibarrProduct({{"description", "Catégorie: Moteur & Alimentation"}}).category, QStringLiteral("Alimentation Moteur & Turbo"));
    EXPECT_DOUBLE_EQ(service->parseDolibarrProduct({{"stock_warehouse", QVariantMap{{"3", QVariantMap{{"real", "7.5"}}}}}}).stockReel, 7.5);
    // Without a breakdown by warehouse, the overall stock_reel is the figure used.
    EXPECT_DOUBLE_EQ(service->parseDolibarrProduct({{"stock_reel", "6"}}).stockReel, 6);
    // An empty record still gives a usable product, in the general category and at 20 %.
    EXPECT_EQ(service->parseDolibarrProduct({}).category, QStringLiteral("Général"));
    EXPECT_DOUBLE_EQ(service->parseDolibarrProduct({}).vatRate, 20);

    // Prices and rates as numbers or texts, with a point or a comma, or one price missing.
    const QVariantMap priced[] = {
        {{"price", "10,00"}, {"price_ttc", "12,00"}, {"tva_tx", "20,000"}},
        {{"price", "10.00000000"}, {"price_ttc", "12.00000000"}, {"tva_tx", "20.000"}},
        {{"price", 10}, {"price_ttc", QVariant()}, {"tva_tx", 20}},
        {{"price_ttc", "12,00"}, {"tva_tx", "20"}},
        {{"price_ht", "10,00"}, {"price_ttc", "12"}, {"vat_rate", "20,0"}},
    };
    // Each record must read as 10 net, 12 gross and 20 %. A missing gross price is 10 * 1.2, a
    // missing net price 12 / 1.2. The comparison allows a tiny difference because the derived
    // values go through floating-point arithmetic.
    for (const QVariantMap& record : priced) {
        const Product read = service->parseDolibarrProduct(record);
        EXPECT_NEAR(read.priceHt, 10, 1e-9) << QJsonDocument(QJsonObject::fromVariantMap(record)).toJson().toStdString();
        EXPECT_NEAR(read.priceTtc, 12, 1e-9) << QJsonDocument(QJsonObject::fromVariantMap(record)).toJson().toStdString();
        EXPECT_NEAR(read.vatRate, 20, 1e-9) << QJsonDocument(QJsonObject::fromVariantMap(record)).toJson().toStdString();
    }

    setLink([](ErpLinkSettings& l) { l.autoPartsMode = true; });
    struct Case {
        const char* ref;
        const char* label;
        const char* family;
    };
    // The order of the rules shows in the overlaps: brake fluid belongs with the oils although its
    // label mentions brakes, and ELEC-ALT is recognised before the general ELEC. Reference
    // prefixes match in lower case too, and an article that fits no rule lands in the last family.
    const Case cases[] = {
        {"gdb1234", "", "Freinage"},
        {"X1", "Liquide de frein DOT4", "Huiles & Lubrifiants"},
        {"X2", "Filtre à huile", "Filtration"},
        {"ELEC-ALT-9", "", "Batteries, Démarrage & Allumage"},
        {"ELEC-77", "", "Éclairage & Capteurs"},
        {"ZZ", "Tapis", "Accessoires, Outillage & Consommables"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service->parseDolibarrProduct({{"ref", c.ref}, {"label", QString::fromUtf8(c.label)}}).category, QString::fromUtf8(c.family)) << c.ref;
}

TEST_F(ProductPullTest, ABarcodeLookupKeepsOnlyAProductCarryingTheCode)
{
    // The ERP ignores the filter and answers its first product: not taken; the reference route has it.
    erp.routes[QStringLiteral("/acme/api/index.php/products?barcode=6111000000017&limit=1")]
        = {200, R"([{"id":"3","ref":"A","barcode":"999"}])", {}};
    erp.routes[QStringLiteral("/acme/api/index.php/products/ref/6111000000017")] = {200, R"({"id":"4","ref":"B","barcode":"6111000000017"})", {}};
    // The scanned text has blanks around it, yet the routes hold the bare code, so it must be
    // trimmed before it is put into a path.
    std::optional<Product> found = off([&] { return service->fetchProductByBarcodeOrRef(QStringLiteral(" 6111000000017 ")); });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, 4);
    // This record has neither an id nor the scanned code, so it can't be tied to the article asked
    // for and nothing is returned.
    erp.routes[QStringLiteral("/acme/api/index.php/products/ref/6111000000017")] = {200, R"({"ref":"B"})", {}};
    EXPECT_FALSE(off([&] { return service->fetchProductByBarcodeOrRef(QStringLiteral("6111000000017")); }).has_value());

    // An article the ERP took off sale, which the pull drops, is not found again by a scan, by
    // either route; on sale, it is.
    const QString byBarcode = QStringLiteral("/acme/api/index.php/products?barcode=X1&limit=1");
    const QString byRef = QStringLiteral("/acme/api/index.php/products/ref/X1");
    // The first pair is off sale on both routes, the second only reaches the reference route, and
    // the last two are the same situations on sale. These records have no barcode field; carrying
    // X1 as their reference is enough for the barcode route to be believed, as the third row
    // shows, where the other route answers an empty object.
    const struct { const char* barcodeAnswer; const char* refAnswer; bool found; } cases[] = {
        { R"([{"id":"4","ref":"X1","status":"0"}])", R"({"id":"4","ref":"X1","status":"0"})", false },
        { "[]", R"({"id":"4","ref":"X1","tosell":"0"})", false },
        { R"([{"id":"4","ref":"X1","status":"1"}])", "{}", true },
        { "[]", R"({"id":"4","ref":"X1","tosell":"1"})", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refAnswer);
        erp.routes[byBarcode] = {200, QByteArray(c.barcodeAnswer), {}};
        erp.routes[byRef] = {200, QByteArray(c.refAnswer), {}};
        EXPECT_EQ(off([&] { return service->fetchProductByBarcodeOrRef(QStringLiteral("X1")); }).has_value(), c.found);
    }
}

// ----- categories, third parties, warehouses ---------------------------------------------------

class MasterDataPullTest : public SyncFixture {
protected:
    QString categoriesPath(int page) { return QStringLiteral("/acme/api/index.php/categories?type=product&limit=500&page=%1").arg(page); }

    // Compares names exactly, so finding "Boissons" also proves that the local "boissons " took
    // over the ERP's spelling. Callers that dereference the result rely on the category being
    // there.
    std::optional<PosCategory> categoryNamed(const QString& name)
    {
        for (const PosCategory& c : db->catalog().getAllCategoriesList())
            if (c.name == name)
                return c;
        return std::nullopt;
    }
};

TEST_F(MasterDataPullTest, CategoriesMergeByNameAndMirrorsGoneFromTheErpAreRemovedOnlyAfterACompleteRead)
{
    PosCategory boissons;
    // Differs from the ERP's label in case and by a trailing blank, and must still be recognised
    // as the same category instead of being added a second time.
    boissons.name = QStringLiteral("boissons ");
    boissons.sync_status = QStringLiteral("pending");
    db->catalog().insertCategory(boissons);
    PosCategory gone;
    gone.name = QStringLiteral("Ancienne");
    // An ERP id marks this one as a mirror, which may be removed once the ERP no longer lists it.
    // The next category has no such id and must survive every pull.
    gone.dolibarr_id = 30;
    db->catalog().insertCategory(gone);
    PosCategory localOnly;
    localOnly.name = QStringLiteral("Locale");
    db->catalog().insertCategory(localOnly);

    // Page 1 fails: everything read is merged, nothing is removed.
    QJsonArray full;
    for (int i = 0; i < 500; ++i)
        full.append(QJsonObject{{"id", QString::number(100 + i)}, {"label", QStringLiteral("C%1").arg(i)}});
    // Three special entries replace generated ones, so the page keeps its 500 records and page 1
    // is still asked for. The colour comes without its # sign, the second entry is a child of the
    // first, and the third names itself as parent, which must be stored as no parent.
    full[0] = QJsonObject{{"id", "7"}, {"label", "Boissons"}, {"color", "ff0000"}};
    full[1] = QJsonObject{{"id", "8"}, {"label", "Sodas"}, {"fk_parent", "7"}};
    full[2] = QJsonObject{{"id", "9"}, {"label", "Seule"}, {"fk_parent", "9"}};
    erp.routes[categoriesPath(0)] = {200, json(full), {}};
    erp.routes[categoriesPath(1)] = {500, "oops", {}};
    off([&] { service->_pullCategoriesUnlocked(); });
    const std::optional<PosCategory> merged = categoryNamed(QStringLiteral("Boissons"));
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(merged->dolibarr_id.value_or(0), 7);
    EXPECT_EQ(merged->color_hex.value_or(QString()), QStringLiteral("#ff0000"));
    EXPECT_EQ(categoryNamed(QStringLiteral("Sodas"))->parent_id.value_or(0), merged->id);
    EXPECT_FALSE(categoryNamed(QStringLiteral("Seule"))->parent_id.has_value());
    // The failed page could have held this category, so its absence from page 0 proves nothing
    // yet.
    EXPECT_TRUE(categoryNamed(QStringLiteral("Ancienne")).has_value());

    // The ERP has no page 1: the read is complete and the synced mirror that is gone goes.
    erp.routes[categoriesPath(1)] = {404, "", {}};
    off([&] { service->_pullCategoriesUnlocked(); });
    EXPECT_FALSE(categoryNamed(QStringLiteral("Ancienne")).has_value());
    EXPECT_TRUE(categoryNamed(QStringLiteral("Locale")).has_value());
    // 500 from the ERP plus the local one. A duplicate of Boissons would make it 502.
    EXPECT_EQ(db->catalog().getAllCategoriesList().size(), 501);
}

TEST_F(MasterDataPullTest, CustomersCarryTheirUnpaidBalanceAndTheWalkInIsDetected)
{
    const QString invoices = QStringLiteral("/acme/api/index.php/invoices?sqlfilters=%28t.paye%3A%3D%3A0%29%20and%20%28t.fk_statut%3A%3D%3A1%29&limit=500&page=0");
    // An invoice replaced by another (abandoned, still "not paid" in the ERP) is no debt, even
    // from an ERP that ignores the filter.
    erp.routes[invoices] = {200, R"([{"socid":"21","remaintopay":"300"},{"socid":"21","type":"2","remaintopay":"-100"},
        {"socid":"21","statut":"3","paye":"0","remaintopay":"300"},{"socid":"22","fk_statut":2,"paye":"1","remaintopay":"0"},
        {"fk_soc":"22","total_ttc":"500","sumpayed":"200"},{"socid":"23","type":2,"remaintopay":"50"}])", {}};
    erp.routes[QStringLiteral("/acme/api/index.php/thirdparties?limit=200&page=0&mode=1&sortfield=t.rowid&sortorder=ASC")]
        = {200, R"([{"id":"21","name":"Garage Atlas","typent_code":"TE_SMALL"},{"id":"22","name":"Karim"},{"id":"23","name":"Sara"},
        {"id":"7","name":"Client Passager"},{"id":"3","name":"Comptoir"}])", {}};
    off([&] { service->_pullCustomersUnlocked(); });
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(21)->outstandingBalance, 200);
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(22)->outstandingBalance, 300);
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(23)->outstandingBalance, 0);
    EXPECT_EQ(db->people().getCustomerById(21)->isParticulier, 0);
    // Two names in the list suit a walk-in customer. "Client Passager" is stronger than
    // "Comptoir", so 7 is stored in the settings although 3 is the lower id.
    EXPECT_EQ(service->linkSettings().dolibarrDefaultClientId, 7);

    // The unpaid invoices cannot be read this time: the debts stay as they were.
    erp.routes[invoices] = {500, "", {}};
    off([&] { service->_pullCustomersUnlocked(); });
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(21)->outstandingBalance, 200);
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(22)->outstandingBalance, 300);
    // No unpaid invoice left (the ERP says "not found"): every debt is settled.
    erp.routes[invoices] = {404, "", {}};
    off([&] { service->_pullCustomersUnlocked(); });
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(21)->outstandingBalance, 0);
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(22)->outstandingBalance, 0);
}

TEST_F(MasterDataPullTest, WalkInDetectionPrefersTheStrongestNameThenTheLowestId)
{
    const auto customer = [](qint64 id, const char* name) {
        Customer c;
        c.id = id;
        c.name = QString::fromUtf8(name);
        return c;
    };
    // A stronger name beats a lower id, hence 7 over 3. Between names of equal strength the lower
    // id decides, so 5 over 12 on the next line, whatever the capitals or additions. A bare
    // "Walk-in" is stronger than "Client Walk-in".
    EXPECT_EQ(DolibarrSyncService::detectWalkInCustomerId({customer(7, "Client Passager"), customer(3, "Comptoir")}), 7);
    EXPECT_EQ(DolibarrSyncService::detectWalkInCustomerId({customer(12, "Client Passager (POS)"), customer(5, "Client passager comptoir")}), 5);
    EXPECT_EQ(DolibarrSyncService::detectWalkInCustomerId({customer(8, "Walk-in"), customer(2, "Client Walk-in")}), 8);
    EXPECT_EQ(DolibarrSyncService::detectWalkInCustomerId({customer(2, "Garage")}), std::nullopt);

    setLink([](ErpLinkSettings& l) { l.dolibarrDefaultClientId = 4; });
    // Customer 4 is in the list and is clearly no walk-in, so the setting is corrected to 9.
    EXPECT_EQ(service->reconcileDolibarrDefaultClientId({customer(4, "Garage Martin"), customer(9, "Passager")}), 9);
    setLink([](ErpLinkSettings& l) { l.dolibarrDefaultClientId = 15; });
    // 15 is not in the list, so nothing is known against it and the configured id stays, even
    // though a walk-in candidate is present.
    EXPECT_EQ(service->reconcileDolibarrDefaultClientId({customer(9, "Passager")}), 15);
}

TEST_F(MasterDataPullTest, WarehouseAndBankListsArePagedAndATruncatedListIsNoList)
{
    QJsonArray full;
    for (int i = 0; i < 100; ++i)
        full.append(QJsonObject{{"id", QString::number(i + 1)}, {"label", QStringLiteral("E%1").arg(i)}});
    // Makes the page 101 records long with 100 usable ones. The entry without an id is dropped,
    // and the next page still has to be asked for.
    full.append(QJsonObject{{"label", "Sans id"}});
    erp.routes[QStringLiteral("/acme/api/index.php/warehouses?limit=100&page=0")] = {200, json(full), {}};
    erp.routes[QStringLiteral("/acme/api/index.php/warehouses?limit=100&page=1")] = {200, R"([{"id":"101","label":"Dernier"}])", {}};
    QList<DolibarrWarehouse> warehouses = off([&] { return service->fetchWarehouses(); });
    ASSERT_EQ(warehouses.size(), 101);
    EXPECT_EQ(warehouses.last().id, 101);
    for (const DolibarrWarehouse& w : warehouses)
        EXPECT_NE(w.label, QStringLiteral("Sans id"));

    erp.routes[QStringLiteral("/acme/api/index.php/warehouses?limit=100&page=1")] = {500, "", {}};
    // The first page was read well, but returning it alone would pass for the complete list, so
    // the result is empty.
    EXPECT_TRUE(off([&] { return service->fetchWarehouses(); }).isEmpty());

    erp.routes[QStringLiteral("/acme/api/index.php/bankaccounts?limit=100&page=0")] = {200, R"([{"id":"8","ref":"BQ","clos":"1"},{"ref":"X"}])", {}};
    const QList<DolibarrBankAccount> banks = off([&] { return service->fetchBankAccounts(); });
    ASSERT_EQ(banks.size(), 1);
    EXPECT_EQ(banks.first().id, 8);
    // clos = 1 means a closed account, which becomes status 0 here. The second account has no id
    // and is dropped.
    EXPECT_EQ(banks.first().status, 0);
}

TEST_F(MasterDataPullTest, ASupplierIsCreatedInTheErpWhenReachableElseKeptUnderAFreshTemporaryId)
{
    erp.routes[QStringLiteral("POST /acme/api/index.php/thirdparties")] = {200, "\"31\"", {}};
    Supplier draft;
    draft.name = QStringLiteral("Sotrac");
    const std::optional<Supplier> created = off([&] { return service->createSupplier(draft); });
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->id, 31);
    // Customers and suppliers share the thirdparties route, so this flag in the body is what makes
    // the new record a supplier.
    EXPECT_EQ(QJsonDocument::fromJson(seenPath(QStringLiteral("/acme/api/index.php/thirdparties")).last().body).object().value("fournisseur").toInt(), 1);

    // Already in the ERP under that name: its id is taken.
    erp.routes[QStringLiteral("POST /acme/api/index.php/thirdparties")] = {409, "exists", {}};
    // After the 409, the service looks the name up and takes the id found, 44, instead of keeping
    // a second, temporary supplier.
    erp.routes[QStringLiteral("/acme/api/index.php/thirdparties?mode=4&sqlfilters=%28t.nom%3A%3D%3A%27Sotrac%27%29&limit=5")]
        = {200, R"([{"id":"44","name":"Sotrac"}])", {}};
    EXPECT_EQ(off([&] { return service->createSupplier(draft); })->id, 44);

    erp.routes[QStringLiteral("POST /acme/api/index.php/thirdparties")] = {500, "", {}};
    // The same draft is sent twice while the ERP fails. Each call must take its own temporary id,
    // or the second supplier would overwrite the first.
    const std::optional<Supplier> first = off([&] { return service->createSupplier(draft); });
    const std::optional<Supplier> second = off([&] { return service->createSupplier(draft); });
    ASSERT_TRUE(first && second);
    EXPECT_GE(first->id, DolibarrSyncService::kFirstTempId);
    EXPECT_NE(first->id, second->id);
    // Exactly two creates are waiting, so the earlier calls that ended with ids 31 and 44 queued
    // nothing.
    EXPECT_EQ(db->syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("supplier")).size(), 2);
}

// ----- realtime relay ---------------------------------------------------------------------------

class RelayTest : public SyncFixture {};

TEST_F(RelayTest, TheTenantComesFromTheErpAddress)
{
    struct Case {
        const char* url;
        const char* tenant;
    };
    // A path segment before /api names the tenant; without one, the first part of the host does.
    // www says nothing about the tenant, so the whole host is used with underscores for dots. A
    // numeric address falls back on the slug, but an empty address gives "default" and not the
    // slug.
    const Case cases[] = {
        {"https://erp.example.com/acme/api/index.php", "acme"},
        {"https://shop1.example.com/api/index.php", "shop1"},
        {"https://www.example.com/api/index.php", "www_example_com"},
        {"https://203.0.113.4/dolibarr/api/index.php", "dolibarr"},
        {"https://203.0.113.4/api/index.php", "slug"},
        {"", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DolibarrSyncService::extractTenantFromUrl(QString::fromLatin1(c.url), QStringLiteral("slug")), QString::fromLatin1(c.tenant)) << c.url;
}

TEST_F(RelayTest, AnnouncementsAndPollsCarryTheTenantTokenNeverTheApiKey)
{
    // The announcement takes its reference and stock from the local database, so the product has
    // to be stored before the broadcast.
    Product product;
    product.id = 77;
    product.ref = QStringLiteral("R77");
    product.label = QStringLiteral("Eau");
    product.priceTtc = 6;
    product.stockReel = 11;
    db->catalog().upsertProducts({product});
    erp.routes[QStringLiteral("POST /kavri/api/realtime-stock.php?tenant=acme")] = {200, "{}", {}};
    off([&] { service->broadcastRealtimeStockEvent(QStringLiteral("STOCK_MOVEMENT"), 77); });
    // No such product exists locally. The announcement still goes out, only without the product's
    // reference.
    off([&] { service->broadcastRealtimeStockEvent(QStringLiteral("PRODUCT_UPDATE"), 404404); });
    const QList<FakeErpServer::Seen> posts = seenPath(QStringLiteral("/kavri/api/realtime-stock.php"));
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].host, QStringLiteral("relay.lan"));
    // The relay is another host than the ERP, so it is given the tenant's token in both headers
    // and never sees the key.
    EXPECT_TRUE(posts[0].apiKey.isEmpty());
    EXPECT_EQ(posts[0].headers.value("x-kavri-auth"), QByteArray("tok-acme"));
    EXPECT_EQ(posts[0].headers.value("authorization"), QByteArray("Bearer tok-acme"));
    const QJsonObject event = QJsonDocument::fromJson(posts[0].body).object();
    EXPECT_EQ(event.value("event").toString(), QStringLiteral("STOCK_UPDATED"));
    EXPECT_EQ(event.value("ref").toString(), QStringLiteral("R77"));
    EXPECT_DOUBLE_EQ(event.value("stockReel").toDouble(), 11);
    EXPECT_EQ(event.value("warehouseId").toInt(), 1);
    EXPECT_FALSE(QJsonDocument::fromJson(posts[1].body).object().contains("ref"));

    // The caller passes seconds and the relay is asked in milliseconds, hence the three extra
    // zeros. The event's own time comes in seconds and is converted the same way, the comma in
    // "12,5" is read as a decimal point, and the bare 5 in the list is skipped because it is not
    // an object.
    erp.routes[QStringLiteral("/kavri/api/realtime-stock.php?tenant=acme&since=1767225600000")]
        = {200, R"({"status":"ok","events":[{"productId":"77","ts":1700000000,"newStock":"12,5","priceTtc":1},5]})", {}};
    erp.routes[QStringLiteral("/acme/api/index.php/products/77?includestockdata=1")] = {200, R"({"id":"77","price":"5","price_ttc":"6","label":"Eau"})", {}};
    const QList<QVariantMap> events = off([&] { return service->checkRealtimeStockEvents(1767225600); });
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value("timestamp").toLongLong(), 1700000000000LL);
    EXPECT_DOUBLE_EQ(events[0].value("stockReel").toDouble(), 12.5);
    // The relayed price is replaced by the ERP's own.
    EXPECT_DOUBLE_EQ(events[0].value("priceTtc").toDouble(), 6);

    // Without an API key the link counts as unconfigured, so even the relay, which does not use
    // that key, is neither polled nor told of a sale.
    setLink([](ErpLinkSettings& l) { l.apiKey.clear(); });
    erp.seen.clear();
    EXPECT_TRUE(off([&] { return service->checkRealtimeStockEvents(0); }).isEmpty());
    off([&] { service->broadcastRealtimeStockEvent(QStringLiteral("POS_SALE")); });
    EXPECT_TRUE(erp.seen.isEmpty());
}

// Only the product asked for is its word: an empty object or another product's record would put
// its zeros, or the other article's price and stock, onto this one.
TEST_F(RelayTest, AProductReadAnsweredWithAnotherRecordGivesNoFigures)
{
    erp.routes[QStringLiteral("/kavri/api/realtime-stock.php?tenant=acme&since=0")]
        = {200, R"({"status":"ok","events":[{"productId":"77","ts":1700000000,"newStock":3,"priceTtc":1}]})", {}};
    const QString read = QStringLiteral("/acme/api/index.php/products/77?includestockdata=1");
    for (const char* answer : {"{}", R"({"id":"78","ref":"R78","price":"0.5","price_ttc":"0.6","stock_reel":"40"})"}) {
        erp.routes[read] = {200, answer, {}};
        EXPECT_FALSE(off([&] { return service->fetchSingleProduct(77); }).has_value()) << answer;
        const QList<QVariantMap> events = off([&] { return service->checkRealtimeStockEvents(0); });
        ASSERT_EQ(events.size(), 1);
        // An invalid value means no price is known, which a receiver can tell from a price of 0.
        // The relayed price of 1 is dropped too, while the relayed stock of 3 stays.
        EXPECT_FALSE(events[0].value("priceTtc").isValid()) << answer;
        EXPECT_DOUBLE_EQ(events[0].value("stockReel").toDouble(), 3);
    }
    // The id is a number here and was a text before; both forms must match the product asked for.
    erp.routes[read] = {200, R"({"id":77,"ref":"R77","price":"5","price_ttc":"6"})", {}};
    const std::optional<Product> own = off([&] { return service->fetchSingleProduct(77); });
    ASSERT_TRUE(own.has_value());
    EXPECT_DOUBLE_EQ(own->priceTtc, 6);
}

// The poll answers this station's own announcements too: their stock is this till's, its unsent
// sales already taken off, which the pulse would take off once more; the ERP's figure is read.
TEST_F(RelayTest, ThisStationsOwnAnnouncementComesBackWithoutItsFigures)
{
    setLink([](ErpLinkSettings& l) { l.stationName = QStringLiteral("Caisse 1"); });
    erp.routes[QStringLiteral("/kavri/api/realtime-stock.php?tenant=acme&since=0")] = {200,
        R"({"status":"ok","events":[{"productId":"77","ts":1700000000,"stockReel":15,"priceTtc":6,"stationId":"Caisse 1"},)"
        R"({"productId":"78","ts":1700000001,"stockReel":18,"stationId":"Caisse 2"}]})", {}};
    const QList<QVariantMap> events = off([&] { return service->checkRealtimeStockEvents(0); });
    // The station's own event is kept but stripped: its product id still tells the receiver which
    // article to read again.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].value("productId").toLongLong(), 77);
    // A leftover value under just one of these keys would be enough to be applied, so each must be
    // absent, not 0.
    for (const char* key : {"stockReel", "newStock", "priceTtc", "priceHt", "costPriceHt", "label"})
        EXPECT_FALSE(events[0].value(QLatin1String(key)).isValid()) << key;
    EXPECT_DOUBLE_EQ(events[1].value("stockReel").toDouble(), 18);
}

TEST_F(RelayTest, RecentStockMovementsReportOnlyNewOnesOfTheActiveWarehouse)
{
    const QString path = QStringLiteral("/acme/api/index.php/stockmovements?limit=100&sortfield=t.rowid&sortorder=DESC");
    // The first call only sets the starting point: movement 10 took place before this station
    // began to watch, so it is not reported.
    erp.routes[path] = {200, R"([{"id":"10","product_id":"1","warehouse_id":"1"}])", {}};
    EXPECT_TRUE(off([&] { return service->checkRecentStockMovements(); }).isEmpty());
    // 14 reports product 5, 13 belongs to another warehouse, 12 is product 5 again under its other
    // field name and is not repeated, 11 names no warehouse and is accepted, and 10 was already
    // seen. That leaves 5 and 7, newest movement first.
    erp.routes[path] = {200, R"([{"id":"14","product_id":"5","warehouse_id":"1"},{"id":"13","product_id":"6","warehouse_id":"2"},
        {"id":"12","fk_product":"5"},{"id":"11","product_id":"7"},{"id":"10","product_id":"1","warehouse_id":"1"}])", {}};
    EXPECT_EQ(off([&] { return service->checkRecentStockMovements(); }), QList<qint64>({5, 7}));
    // The same answer again gives nothing, because the mark has moved up to 14.
    EXPECT_TRUE(off([&] { return service->checkRecentStockMovements(); }).isEmpty());
}

} // namespace

// The catalogue's refresh and the periodic sync may pull the categories at the same moment: each
// ERP category is mirrored once, not once per pull.
TEST_F(MasterDataPullTest, TwoCategoryPullsAtOnceMirrorEachCategoryOnce)
{
    // Enough categories that the two merges, answered at once, overlap.
    QJsonArray categories{QJsonObject{{"id", "7"}, {"label", "Boissons"}}, QJsonObject{{"id", "8"}, {"label", "Sodas"}, {"fk_parent", "7"}}};
    // 2 + 298 = 300 records, below the limit of 500, so each pull needs a single page and the
    // server holds back exactly one request per pull.
    for (int i = 0; i < 298; ++i)
        categories.append(QJsonObject{{"id", QString::number(100 + i)}, {"label", QStringLiteral("Rayon %1").arg(i)}});
    const QString page = categoriesPath(0);
    erp.routes[page] = {200, json(categories), {}};
    // Holding the page makes both pulls wait for their answer. Otherwise the first could finish
    // before the second had asked, and the test would pass without the merges ever meeting.
    erp.held.insert(page);
    QFuture<void> first = QtConcurrent::run([&] { service->pullCategories(); });
    QFuture<void> second = QtConcurrent::run([&] { service->pullCategories(); });
    // Both have asked before either is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return erp.heldCount() == 2; }, 20000));
    erp.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, 20000));
    const QList<PosCategory> all = db->catalog().getAllCategoriesList();
    // A merge that does not see the other's rows would insert its own copies and leave more than
    // 300. The parent link is checked as well, since Sodas must point to the one Boissons that
    // exists.
    ASSERT_EQ(all.size(), 300);
    EXPECT_EQ(categoryNamed(QStringLiteral("Sodas"))->parent_id.value_or(0), categoryNamed(QStringLiteral("Boissons"))->id);
}
