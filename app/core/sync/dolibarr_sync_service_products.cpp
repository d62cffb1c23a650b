// Product fields sent to the ERP, the product pull and the product and stock lookups.

#include "core/sync/dolibarr_sync_service.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "models/record_reading.h"
#include "utils/folder_rule.h"
#include "utils/log.h"
#include "utils/rounding.h"

using namespace RecordReading;
using Rounding::roundTo;

namespace {

// Carries products between the station's own records and the ERP's REST interface, in both
// directions. On the way out, prices and VAT are completed, category names are written into the
// description as tags, and the category link and the picture follow as separate requests. On the
// way in, parseDolibarrProduct turns a JSON record into a Product for the paged pull and for the
// single lookups, so a change there reaches the stored catalogue and a scanned article alike. The
// tags written by the description builder are those the parser looks for, so the two have to
// change together. Request errors thrown as std::exception end here as a log line: callers get an
// empty or partial result, not an exception.
constexpr int kProductPage = 250;
// Bounds the paged loops at 500 x 250 = 125000 products, so an ERP that keeps answering full
// pages, for instance by ignoring the page number, cannot hold the loop forever.
constexpr int kMaxProductPages = 500;

// The text under `key`, trimmed; empty when absent.
QString trimmedOf(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return isAbsent(value) ? QString() : value.toString().trimmed();
}

// Amounts up to 0.0001, negative ones included, count as zero. The price code uses this to decide
// whether a price or a rate was given at all, so a rate of 0.00005 means no VAT.
bool positive(double value)
{
    return value > 0.0001;
}

// Returns the trimmed text between a tag and the next separator, or an empty string when the tag
// is missing. From "Catégorie: Freinage | Sous-catégorie: Disques" the tag "Catégorie:" gives
// "Freinage".
QString tagValue(const QString& description, const QString& tag)
{
    qsizetype at = -1;
    // "Catégorie:" must not match inside "Sous-catégorie:" (the match is case-sensitive, and
    // the capital C only starts the top-level tag).
    at = description.indexOf(tag);
    if (at < 0)
        return QString();
    qsizetype start = at + tag.size();
    qsizetype end = start;
    // The bar separates tags on one line and a line break ends the tag line; a tag that closes the
    // text simply runs to its end. A category name that itself holds a bar would be cut there.
    while (end < description.size() && description.at(end) != u'|' && description.at(end) != u'\r' && description.at(end) != u'\n')
        ++end;
    return description.mid(start, end - start).trimmed();
}

// Picks a part family from the reference's prefix or from words in the label. The reference is
// raised to capitals and the label lowered, so new prefixes have to be written in capitals and new
// words in lower case, or they can't match.
QString guessAutoPartsFamily(const QString& refText, const QString& labelText)
{
    const QString ref = refText.toUpper();
    const QString label = labelText.toLower();
    struct Rule {
        const char* family;
        QStringList prefixes;
        QStringList words;
    };
    // The first matching rule wins, so order matters. "liquide de frein" stands before the brake
    // rule, whose word "frein" would otherwise claim it, and "ELEC-DEM" and "ELEC-ALT" stand
    // before the rule holding the shorter "ELEC-". Put a narrower rule above the broader one that
    // would swallow it.
    static const QList<Rule> rules = {
        {"Huiles & Lubrifiants", {}, {QStringLiteral("liquide de frein")}},
        {"Freinage", {"FR-", "PDF", "GDB", "FDB"}, {"frein", "plaquette", "disque de frein", QStringLiteral("étrier")}},
        {"Filtration", {"FILT-"}, {"filtre"}},
        {"Huiles & Lubrifiants", {"OIL-", "FLUID-"}, {"huile", "lubrifiant", "lave-glace"}},
        {"Suspension & Direction", {"SUSP-", "DIR-"},
            {"amortisseur", "rotule", "triangle", "biellette", "silentbloc", "roulement", QStringLiteral("crémaillère")}},
        {"Embrayage & Transmission", {"EMB-", "TRANS-"}, {"embrayage", "volant moteur", "cardan"}},
        {"Distribution & Courroies", {"DIST-"}, {"distribution", "courroie", "galet", "poulie"}},
        {"Refroidissement & Thermique", {"REF-"},
            {QStringLiteral("pompe à eau"), "radiateur", "thermostat", "vase d'expansion", "ventilateur", "antigel", "refroidissement"}},
        {"Batteries, Démarrage & Allumage", {"BAT-", "ALL-", "ELEC-DEM", "ELEC-ALT"},
            {"batterie", QStringLiteral("démarreur"), "alternateur", "bougie", "bobine"}},
        {"Échappement & Dépollution", {"ECHAP-", "DEP-"}, {QStringLiteral("échappement"), "catalyseur", "vanne egr", "sonde lambda"}},
        {"Éclairage & Capteurs", {"ECL-", "CAPT-", "ELEC-"}, {"phare", "ampoule", "capteur", QStringLiteral("débitmètre"), "commodo"}},
        {"Alimentation Moteur & Turbo", {"ALIM-"}, {"turbo", "injecteur", "gavage", "papillon"}},
        {"Carrosserie & Vitrage", {"CAR-"},
            {QStringLiteral("rétroviseur"), "essuie-glace", QStringLiteral("lève-vitre"), QStringLiteral("vérin"), "serrure"}},
    };
    for (const Rule& rule : rules) {
        // A rule is tried whole, prefixes then words, before the next one. A word of an earlier
        // rule therefore beats a prefix of a later one: reference "OIL-10" with the label "Filtre
        // à huile" lands in "Filtration".
        for (const QString& prefix : rule.prefixes)
            if (ref.startsWith(prefix))
                return QString::fromUtf8(rule.family);
        for (const QString& word : rule.words)
            if (label.contains(word))
                return QString::fromUtf8(rule.family);
    }
    // Catch-all family, so the caller gets a non-empty category for an article no rule recognises.
    return QStringLiteral("Accessoires, Outillage & Consommables");
}

// An article the ERP has taken off sale ("status", else "tosell", at "0").
bool isOffSale(const QVariantMap& record)
{
    const QVariant status = record.contains(QStringLiteral("status")) ? record.value(QStringLiteral("status")) : record.value(QStringLiteral("tosell"));
    return status.toString().trimmed() == u"0";
}

// A body that is not valid JSON gives a null document rather than an exception. isArray and
// isObject are then false and array() is empty, which is what the callers test.
QJsonDocument jsonOf(const DolibarrHttpReply& reply)
{
    return QJsonDocument::fromJson(reply.body);
}

} // namespace

// ----- product fields -------------------------------------------------------------------------

QString DolibarrSyncService::_resolveProductPriceBaseType(const QVariantMap& payload) const
{
    const ErpLinkSettings link = linkSettings();
    // With VAT switched off the net and gross prices sent are the same figure, so the net base is
    // forced even if the payload asks for "TTC".
    if (link.vatDisabled)
        return QStringLiteral("HT");
    const QString given = trimmedOf(payload, "price_base_type").toUpper();
    // Case and outer spaces in the payload are forgiven, but a value other than these two is
    // ignored and the link setting decides.
    if (given == u"HT" || given == u"TTC")
        return given;
    return link.pricesIncludeTax ? QStringLiteral("TTC") : QStringLiteral("HT");
}

// Produces a consistent set of net price, gross price and rate, even when the payload holds just
// one of the prices. Each figure is taken from the payload first, then from the fallback product;
// without either, prices become 0 and the rate comes from the link settings.
QVariantMap DolibarrSyncService::_buildDolibarrPricingFields(const QVariantMap& payload, const std::optional<Product>& fallback) const
{
    const ErpLinkSettings link = linkSettings();
    double rate = decimalMarkReal(payload.value(QStringLiteral("vat_rate"))).value_or(fallback ? fallback->vatRate : link.defaultVatRate);
    double applied = 0;
    if (!link.vatDisabled) {
        // The rate is held between 0 and 100, so 150 is sent as 100 and -5 as 0. When VAT is
        // disabled this block is skipped and the rate stays 0, whatever the payload says.
        applied = std::clamp(rate, 0.0, 100.0);
        if (!positive(applied))
            applied = 0;
    }
    // "price_ht" wins over "price"; the second is read only when the first is missing or
    // unreadable, and it is taken as a net price.
    std::optional<double> htRead = decimalMarkReal(payload.value(QStringLiteral("price_ht")));
    if (!htRead)
        htRead = decimalMarkReal(payload.value(QStringLiteral("price")));
    const double ht = htRead.value_or(fallback ? fallback->priceHt : 0.0);
    const double ttc = decimalMarkReal(payload.value(QStringLiteral("price_ttc"))).value_or(fallback ? fallback->priceTtc : 0.0);
    const double factor = 1 + applied / 100;
    double htSent = 0;
    // A net price is used as it stands, rounded to four decimals. Otherwise it is worked out from
    // the gross one: 9.99 at 20 % gives 9.99 / 1.2 = 8.325. Without VAT the gross price is itself
    // the net price.
    if (positive(ht))
        htSent = roundTo(ht, 4);
    else if (positive(ttc))
        htSent = positive(applied) ? roundTo(ttc / factor, 4) : roundTo(ttc, 4);
    // Starts from the net price, which is the right gross price when no VAT applies. With VAT, a
    // given gross price is kept rather than recomputed from the rounded net one, so 9.99 stays
    // 9.99; if none was given, 100 at 20 % becomes 120.
    double ttcSent = htSent;
    if (!link.vatDisabled && positive(applied))
        ttcSent = positive(ttc) ? ttc : factor * htSent;
    // Rounding to two decimals comes last, after the multiplication, so the four decimals of the
    // net price still count in the gross amount.
    ttcSent = roundTo(ttcSent, 2);
    return {
        {QStringLiteral("price"), htSent},
        {QStringLiteral("price_ttc"), ttcSent},
        {QStringLiteral("tva_tx"), applied},
        {QStringLiteral("price_base_type"), _resolveProductPriceBaseType(payload)},
        {QStringLiteral("default_vat_code"), QString()},
    };
}

// Puts the category names in front of the free text as one tag line, for instance "Catégorie:
// Freinage | Sous-catégorie: Disques". parseDolibarrProduct reads the same spellings back, accents
// and capitals included.
QString DolibarrSyncService::_buildProductDescriptionWithCategoryTags(const QVariantMap& payload, const std::optional<QString>& existing)
{
    QStringList tags;
    const QString category = trimmedOf(payload, "category");
    const QString sub = trimmedOf(payload, "subcategory");
    const QString subsub = trimmedOf(payload, "subsubcategory");
    if (!category.isEmpty())
        tags.append(QStringLiteral("Catégorie: ") + category);
    if (!sub.isEmpty())
        tags.append(QStringLiteral("Sous-catégorie: ") + sub);
    if (!subsub.isEmpty())
        tags.append(QStringLiteral("Sous-sous-catégorie: ") + subsub);
    const QString tagLine = tags.join(QStringLiteral(" | "));
    const QVariant own = payload.value(QStringLiteral("description"));
    // The payload's own description replaces the existing one; the existing text serves when the
    // payload has none, so an update that doesn't mention the description keeps it.
    const QString free = (!isAbsent(own) ? own.toString() : existing.value_or(QString())).trimmed();
    if (free.isEmpty())
        return tagLine;
    QStringList kept;
    for (QString line : free.split(u'\n')) {
        line = line.trimmed();
        // Drops the tag line of an earlier send before the new one is added. Otherwise each update
        // would stack another line on top, and the old tags would remain in the text.
        if (line.isEmpty() || line.startsWith(QStringLiteral("Catégorie:")) || line.contains(QStringLiteral("| Sous-catégorie:"))
            || line.contains(QStringLiteral("| Sous-sous-catégorie:")))
            continue;
        kept.append(line);
    }
    if (kept.isEmpty())
        return tagLine;
    // With no category in the payload the free text goes out alone, without an empty first line.
    return tagLine.isEmpty() ? kept.join(u'\n') : tagLine + u'\n' + kept.join(u'\n');
}

// Reduces a text to what can sit between the quotes of an sqlfilters expression. Quotes, brackets,
// semicolons, backslashes, line breaks and null characters are dropped, so "Dupont (Paris)"
// becomes "Dupont Paris". The result may be empty, which callers have to check.
QString DolibarrSyncService::sanitizeSqlFilterValue(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text)
        if (c != u'\'' && c != u'"' && c != u'(' && c != u')' && c != u';' && c != u'\\' && c != u'\r' && c != u'\n' && c != QChar(0))
            cleaned.append(c);
    // Runs after the character pass because dropping a character can bring two others together:
    // -'- has become -- by the time it is looked for here.
    cleaned.replace(QStringLiteral("--"), QString());
    cleaned.replace(QStringLiteral("/*"), QString());
    cleaned.replace(QStringLiteral("*/"), QString());
    // Trimming precedes the cut, so leading spaces don't use up the 100 characters.
    return cleaned.trimmed().left(100);
}

// Links an ERP product to one ERP category, found through the local category list. It does nothing
// if no level is named or no named level has an ERP id yet, and a std::exception is logged rather
// than passed on, so the product itself still counts as sent.
void DolibarrSyncService::_linkProductToDolibarrCategory(const QString& base, const DolibarrHttp::Headers& headers, qint64 productId,
    const QVariantMap& payload)
{
    try {
        if (productId < 1)
            return;
        // Deepest level first: the loop posts one link for the first level that is known to the
        // ERP, so the product lands in the most precise category available. If the sub-subcategory
        // has no ERP id, the subcategory is tried next.
        const QStringList levels = {trimmedOf(payload, "subsubcategory"), trimmedOf(payload, "subcategory"), trimmedOf(payload, "category")};
        if (std::all_of(levels.begin(), levels.end(), [](const QString& l) { return l.isEmpty(); }))
            return;
        const QList<PosCategory> categories = database().catalog().getAllCategoriesList();
        for (const QString& level : levels) {
            if (level.isEmpty())
                continue;
            for (const PosCategory& category : categories) {
                // Names are compared without case or outer spaces. A local category that has no
                // ERP id is passed over, since the address of the request needs that id.
                if (category.name.trimmed().toLower() == level.toLower() && category.dolibarr_id.value_or(0) >= 1) {
                    _post(base + QStringLiteral("/categories/%1/objects/product/%2").arg(*category.dolibarr_id).arg(productId), headers, 5000);
                    return;
                }
            }
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Category link failed:" << error.what();
    }
}

// Finds an ERP category by label and parent. Through "answered" the caller can tell a category
// that doesn't exist from a question that got no usable reply; creating one after a mere timeout
// could produce a duplicate.
std::optional<qint64> DolibarrSyncService::_lookupRemoteCategoryId(const QString& base, const DolibarrHttp::Headers& headers, const QString& name,
    qint64 parentId, bool* answered)
{
    // Set to false before the request, so an exception on the way leaves the caller with "not
    // answered".
    if (answered)
        *answered = false;
    try {
        DolibarrHttpReply reply = _get(base + QStringLiteral("/categories?type=product&limit=500"), headers, 6000);
        // Second attempt with the numeric form of the type, for an ERP that refuses the word. The
        // status tested from here on is that of the last request made.
        if (reply.status != 200)
            reply = _get(base + QStringLiteral("/categories?type=0&limit=500"), headers, 6000);
        const QJsonDocument document = jsonOf(reply);
        // Not found counts as a real answer: the ERP holds no such list. A 200 whose body is not
        // an array does not count.
        if (answered)
            *answered = reply.status == 404 || (reply.status == 200 && document.isArray());
        if (reply.status != 200)
            return std::nullopt;
        const QString wanted = name.trimmed().toLower();
        for (const QJsonValue& value : document.array()) {
            if (!value.isObject())
                continue;
            const QVariantMap record = value.toObject().toVariantMap();
            // The parent is compared too, since the same label may exist under several parents. A
            // missing or unreadable parent reads as 0, so a parentId of 0 looks for a top-level
            // category.
            if (trimmedOf(record, "label").toLower() != wanted || lenientInteger(record.value(QStringLiteral("fk_parent"))).value_or(0) != parentId)
                continue;
            const qint64 id = lenientInteger(record.value(QStringLiteral("id"))).value_or(0);
            if (id >= 1)
                return id;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Category lookup failed:" << error.what();
    }
    return std::nullopt;
}

// Sends a product's picture to the ERP when it is a file on this station. Web addresses and
// bundled "assets/" paths are passed over, and each check that fails ends quietly, leaving the
// product without an upload.
void DolibarrSyncService::_uploadProductImageIfLocal(const QString& base, const DolibarrHttp::Headers& headers, const QString& refText,
    const std::optional<QString>& imagePath)
{
    try {
        const QString ref = refText.trimmed();
        const QString path = imagePath.value_or(QString()).trimmed();
        if (ref.isEmpty() || path.isEmpty() || path.startsWith(QStringLiteral("http://")) || path.startsWith(QStringLiteral("https://"))
            || path.startsWith(QStringLiteral("assets/")))
            return;
        // Only a picture of our own image folders leaves the station: a path that came from
        // elsewhere (an import, a pull) could name any file the user can read.
        const QFileInfo info(path);
        // The canonical path has links and ".." resolved, so the folder check below judges where
        // the file really lies. It is empty when the file doesn't exist. The size limit of 5242880
        // bytes is 5 MiB.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !info.isFile() || info.size() < 1 || info.size() > 5242880)
            return;
        if (!FolderRule::isWithin(canonical, imageFolders()))
            return;
        QFile file(canonical);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        // The type is judged by the first bytes, not by the file extension: PNG, JPEG, GIF or
        // WebP. For WebP the marker sits at byte 8, after "RIFF" and a four-byte length.
        const bool picture = bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff") || bytes.startsWith("GIF87a")
            || bytes.startsWith("GIF89a") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
        if (!picture)
            return;
        // Members in the order the ERP documents them; QJsonObject would sort them.
        QByteArray body = "{\"filename\":" + QJsonDocument(QJsonArray{info.fileName()}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
            + ",\"modulepart\":\"product\",\"ref\":" + QJsonDocument(QJsonArray{ref}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
            + ",\"subdir\":\"\",\"filecontent\":\"" + bytes.toBase64() + "\",\"fileencoding\":\"base64\",\"overwriteifexists\":1}";
        // The reply is not examined, so a refused upload has no effect on the caller.
        _post(base + QStringLiteral("/documents/upload"), headers, 10000, body);
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Photo upload failed:" << error.what();
    }
}

// Looks up a third party by exact name, with "mode" passed through to the ERP's list. As in the
// category lookup, "answered" separates "no such name" from "no usable reply".
std::optional<qint64> DolibarrSyncService::_lookupRemoteThirdpartyByName(const QString& base, const DolibarrHttp::Headers& headers,
    const QString& name, int mode, bool* answered)
{
    const QString cleaned = sanitizeSqlFilterValue(name);
    // A name the filter cannot carry is never found, however often it is asked.
    if (answered)
        *answered = cleaned.isEmpty();
    if (cleaned.isEmpty())
        return std::nullopt;
    try {
        const QString filter = QStringLiteral("(t.nom:=:'") + cleaned + QStringLiteral("')");
        // Spaces are left out of the percent encoding and then turned into plus signs. A plus in
        // the name has already become %2B by then, so the two can't be confused.
        QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(filter, " "));
        encoded.replace(u' ', u'+');
        // The encoded filter goes in after the mode and with the last arg call on a numbered
        // marker, because a further call would take escapes such as %27 for place markers of its
        // own.
        const DolibarrHttpReply reply = _get(base + QStringLiteral("/thirdparties?mode=%1&sqlfilters=%2&limit=5").arg(mode).arg(encoded), headers, 5000);
        const QJsonDocument document = jsonOf(reply);
        if (answered)
            *answered = reply.status == 404 || (reply.status == 200 && document.isArray());
        if (reply.status != 200)
            return std::nullopt;
        // The ERP's match is checked again here, without regard to case, so a server that ignores
        // the filter and returns other names doesn't yield a wrong id.
        const QString wanted = name.trimmed().toLower();
        for (const QJsonValue& value : document.array()) {
            if (!value.isObject())
                continue;
            const QVariantMap record = value.toObject().toVariantMap();
            const QString remote = (record.contains(QStringLiteral("name")) ? trimmedOf(record, "name") : trimmedOf(record, "nom")).toLower();
            const qint64 id = lenientInteger(record.value(QStringLiteral("id"))).value_or(0);
            if (remote == wanted && id >= 1)
                return id;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Thirdparty lookup failed:" << error.what();
    }
    return std::nullopt;
}

// ----- parsing ----------------------------------------------------------------------------------

std::optional<double> DolibarrSyncService::_parseWarehouseStockEntry(const QVariant& entry)
{
    if (entry.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = entry.toMap();
        // The first key that holds a value decides, in this order. If that value can't be read as
        // a number the result is empty, and the later keys are not tried.
        for (const char* key : {"real", "stock_reel", "stock", "physical"})
            if (map.contains(QLatin1String(key)) && !isAbsent(map.value(QLatin1String(key))))
                return decimalMarkReal(map.value(QLatin1String(key)));
        return std::nullopt;
    }
    return decimalMarkReal(entry);
}

// Finds the quantity that matters to one warehouse, by default the station's own. The
// per-warehouse breakdown is preferred, and the product's overall "stock_reel" is the fallback.
// Empty means unknown, which is different from 0.
std::optional<double> DolibarrSyncService::_extractEffectiveRemoteStock(const QVariantMap& record, std::optional<qint64> warehouseId) const
{
    const qint64 warehouse = warehouseId.value_or(linkSettings().effectiveWarehouseId());
    const QVariant stocks = record.value(QStringLiteral("stock_warehouse"));
    if (stocks.typeId() == QMetaType::QVariantMap && !stocks.toMap().isEmpty()) {
        const QVariantMap byWarehouse = stocks.toMap();
        if (warehouse >= 1) {
            const QString key = QString::number(warehouse);
            if (byWarehouse.contains(key)) {
                if (const std::optional<double> quantity = _parseWarehouseStockEntry(byWarehouse.value(key)))
                    return quantity;
            } else {
                // The breakdown lacks this warehouse. If its keys are all numbers they are
                // warehouse ids, and the absence means no stock there: with {"3": {"real": 5}} and
                // warehouse 2 the answer is 0, not the total of 5. With other keys the breakdown
                // can't be read that way and the total is used.
                bool allIntegers = true;
                for (auto it = byWarehouse.begin(); it != byWarehouse.end(); ++it) {
                    bool ok = false;
                    it.key().trimmed().toLongLong(&ok);
                    allIntegers = allIntegers && ok;
                }
                if (allIntegers)
                    return 0.0;
            }
        }
    }
    if (!record.contains(QStringLiteral("stock_reel")))
        return std::nullopt;
    return decimalMarkReal(record.value(QStringLiteral("stock_reel")));
}

// Builds a Product by correcting a copy of the ERP record and handing it to Product::fromMap.
// Category, prices, rate, stock and picture are settled here first, because fromMap sees only what
// the copy contains.
Product DolibarrSyncService::parseDolibarrProduct(const QVariantMap& record) const
{
    const ErpLinkSettings link = linkSettings();
    const QString description = record.value(QStringLiteral("description")).toString();
    QString category, sub, subsub;
    if (description.contains(QStringLiteral("Catégorie:"))) {
        // Find the top-level tag where it is not the tail of a "Sous-catégorie:" tag.
        category = tagValue(description, QStringLiteral("Catégorie:"));
        sub = tagValue(description, QStringLiteral("Sous-catégorie:"));
        subsub = tagValue(description, QStringLiteral("Sous-sous-catégorie:"));
    }
    // Brings variant family names to the spelling guessAutoPartsFamily uses, so one family doesn't
    // show up under two names. A name not listed passes through unchanged, as the lookup's default
    // is the name itself.
    static const QMap<QString, QString> renamed = {
        {QStringLiteral("Outillage & Accessoires"), QStringLiteral("Accessoires, Outillage & Consommables")},
        {QStringLiteral("Moteur & Alimentation"), QStringLiteral("Alimentation Moteur & Turbo")},
        {QStringLiteral("Démarrage, Charge & Batterie"), QStringLiteral("Batteries, Démarrage & Allumage")},
        {QStringLiteral("Carrosserie & Essuyage"), QStringLiteral("Carrosserie & Vitrage")},
        {QStringLiteral("Huiles, Liquides & Entretien"), QStringLiteral("Huiles & Lubrifiants")},
        {QStringLiteral("Refroidissement & Climatisation"), QStringLiteral("Refroidissement & Thermique")},
        {QStringLiteral("Éclairage, Capteurs & Électricité"), QStringLiteral("Éclairage & Capteurs")},
    };
    category = renamed.value(category, category);
    // No tag in the description: the category is guessed in auto-parts mode, otherwise a general
    // name is used according to the trade the link is set for.
    if (category.isEmpty()) {
        if (link.autoPartsMode)
            category = guessAutoPartsFamily(record.value(QStringLiteral("ref")).toString(), record.value(QStringLiteral("label")).toString());
        else
            category = link.hospitalityMode ? QStringLiteral("Carte") : QStringLiteral("Général");
    }

    QVariantMap copy = record;
    // The ERP's own field names come first, and the local spelling is read when they are missing.
    // A rate that can't be read becomes 20, whereas an explicit 0 stays 0.
    const double rate = decimalMarkReal(record.contains(QStringLiteral("tva_tx")) ? record.value(QStringLiteral("tva_tx")) : record.value(QStringLiteral("vat_rate")))
                            .value_or(20.0);
    const std::optional<double> htRead =
        decimalMarkReal(record.contains(QStringLiteral("price")) ? record.value(QStringLiteral("price")) : record.value(QStringLiteral("price_ht")));
    const std::optional<double> ttcRead = decimalMarkReal(record.value(QStringLiteral("price_ttc")));
    const double ht = htRead.value_or(0.0);
    const double ttc = ttcRead.value_or(0.0);
    const double factor = 1 + rate / 100;
    // The figures read here are the ones stored: a price written "12,00" reads here, and the
    // record's own reading takes only a point, which would sell the article at 0,00.
    if (htRead)
        copy.insert(QStringLiteral("price_ht"), ht);
    if (ttcRead)
        copy.insert(QStringLiteral("price_ttc"), ttc);
    copy.insert(QStringLiteral("vat_rate"), rate);
    // Fills in whichever price is missing from the other. At 20 %, a net price of 10 gives 12.00
    // gross, and a gross price of 12 gives 10 net. If both are present neither is recomputed; if
    // neither is, both stay as they were.
    if (positive(ht) && !positive(ttc))
        copy.insert(QStringLiteral("price_ttc"), roundTo(ht * factor, 2));
    else if (positive(ttc) && !positive(ht))
        copy.insert(QStringLiteral("price_ht"), positive(rate) ? roundTo(ttc / factor, 4) : ttc);
    copy.insert(QStringLiteral("category"), category);
    copy.insert(QStringLiteral("subcategory"), sub);
    if (!subsub.isEmpty())
        copy.insert(QStringLiteral("subsubcategory"), subsub);
    else
        copy.remove(QStringLiteral("subsubcategory"));
    // Replaces the record's total with the station warehouse's quantity when it is known. It reads
    // the original record, so the changes made to the copy have no influence.
    if (const std::optional<double> stock = _extractEffectiveRemoteStock(record))
        copy.insert(QStringLiteral("stock_reel"), *stock);
    std::optional<QString> image;
    // "url" is preferred to "image_path"; with neither, the path is resolved from an empty value.
    if (const QString url = trimmedOf(record, "url"); !url.isEmpty())
        image = url;
    else if (const QString path = trimmedOf(record, "image_path"); !path.isEmpty())
        image = path;
    image = Product::resolveImagePath(image);
    copy.insert(QStringLiteral("image_path"), image ? QVariant(*image) : QVariant());
    return Product::fromMap(copy);
}

// ----- pulls and lookups ------------------------------------------------------------------------

void DolibarrSyncService::_pullProductsUnlocked()
{
    if (_forceOffline)
        return;
    const QString base = _getBaseUrl();
    if (base.trimmed().isEmpty())
        return;
    const DolibarrHttp::Headers headers = _getHeaders();
    PosDatabase& db = database();
    try {
        // Products are stored page by page, so a pull that stops halfway keeps the pages already
        // read. Sorting by row id gives the pages a fixed order, without which a product could
        // appear twice or be skipped between two requests.
        for (int page = 0; page < kMaxProductPages; ++page) {
            const DolibarrHttpReply reply = _get(base + QStringLiteral("/products?limit=%1&page=%2&sortfield=t.rowid&sortorder=ASC&includestockdata=1")
                                                     .arg(kProductPage).arg(page),
                headers, 12000);
            if (reply.status != 200)
                return;
            const QJsonDocument document = jsonOf(reply);
            if (!document.isArray())
                return;
            const QJsonArray elements = document.array();
            if (elements.isEmpty())
                return;
            QList<Product> products;
            // Articles off sale travel as bare ids beside the products to store. Their record is
            // not parsed and their warehouse stock is not collected.
            QList<qint64> disabled;
            struct StockRecord {
                qint64 productId;
                qint64 warehouseId;
                double stock;
            };
            QList<StockRecord> stocks;
            for (const QJsonValue& value : elements) {
                if (!value.isObject())
                    continue;
                const QVariantMap record = value.toObject().toVariantMap();
                const qint64 id = lenientInteger(record.value(QStringLiteral("id"))).value_or(0);
                // A record without a readable id names no ERP product: stored, it would become
                // product 0, or take over an article created offline under its reference.
                if (id < 1)
                    continue;
                if (isOffSale(record)) {
                    disabled.append(id);
                    continue;
                }
                products.append(parseDolibarrProduct(record));
                const QVariantMap byWarehouse = record.value(QStringLiteral("stock_warehouse")).toMap();
                for (auto it = byWarehouse.begin(); it != byWarehouse.end(); ++it) {
                    bool ok = false;
                    const qint64 warehouse = it.key().trimmed().toLongLong(&ok);
                    // Keys that aren't warehouse ids are skipped, and so are quantities that can't
                    // be read: an unknown stock must not be written as 0.
                    if (!ok || warehouse < 1)
                        continue;
                    if (const std::optional<double> quantity = _parseWarehouseStockEntry(it.value()))
                        stocks.append({id, warehouse, *quantity});
                }
            }
            if (!products.isEmpty() || !disabled.isEmpty())
                db.catalog().upsertProducts(products, disabled);
            // Stock rows are written after the products of the same page, so they refer to
            // articles the catalogue has just received.
            for (const StockRecord& stock : stocks)
                db.stock().upsertWarehouseStock(stock.productId, stock.warehouseId, stock.stock);
            // A page that isn't full is the last one, which saves a request for an empty page. The
            // raw element count is used, since records skipped above would make a full page look
            // short.
            if (elements.size() < kProductPage)
                return;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Product pull stopped:" << error.what();
    }
}

// Reads one product afresh from the ERP without storing it. Offline mode, an invalid id, a refused
// request and a product not found all give the same empty result.
std::optional<Product> DolibarrSyncService::fetchSingleProduct(qint64 productId)
{
    if (_forceOffline || productId < 1)
        return std::nullopt;
    const QString base = _getBaseUrl();
    if (base.isEmpty())
        return std::nullopt;
    try {
        const DolibarrHttpReply reply = _get(base + QStringLiteral("/products/%1?includestockdata=1").arg(productId), _getHeaders(), 4000);
        const QJsonDocument document = jsonOf(reply);
        if (reply.status != 200 || !document.isObject())
            return std::nullopt;
        const QVariantMap record = document.object().toVariantMap();
        // Only the product asked for: an empty object, or another article's record, would put
        // its zeros or the other one's price and stock onto this one.
        if (lenientInteger(record.value(QStringLiteral("id"))).value_or(0) != productId)
            return std::nullopt;
        return parseDolibarrProduct(record);
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Product read failed:" << error.what();
    }
    return std::nullopt;
}

// Finds a product by scanned or typed code: first through the barcode filter, then through the
// reference address if the first reply doesn't carry the code.
std::optional<Product> DolibarrSyncService::fetchProductByBarcodeOrRef(const QString& codeText)
{
    // An article the ERP took off sale is dropped by the pull: found again here, a scan would
    // bring it back onto the till and sell it.
    const QString code = codeText.trimmed();
    const QString base = _getBaseUrl();
    if (_forceOffline || code.isEmpty() || base.isEmpty())
        return std::nullopt;
    const DolibarrHttp::Headers headers = _getHeaders();
    // The ERP may ignore the barcode filter and answer its first product: only a product that
    // really carries the code is taken.
    const auto matches = [&code](const Product& product) {
        return product.barcode.value_or(QString()).trimmed().compare(code, Qt::CaseInsensitive) == 0
            || product.ref.trimmed().compare(code, Qt::CaseInsensitive) == 0
            || product.packBarcode.value_or(QString()).trimmed().compare(code, Qt::CaseInsensitive) == 0;
    };
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(code));
    try {
        const DolibarrHttpReply byBarcode = _get(base + QStringLiteral("/products?barcode=%1&limit=1").arg(encoded), headers, 4000);
        const QJsonDocument list = jsonOf(byBarcode);
        if (byBarcode.status == 200 && list.isArray() && !list.array().isEmpty() && list.array().first().isObject()) {
            const QVariantMap record = list.array().first().toObject().toVariantMap();
            const Product product = parseDolibarrProduct(record);
            // A product that matches but is off sale ends the search here; the reference lookup is
            // not tried after it.
            if (matches(product))
                return isOffSale(record) ? std::nullopt : std::optional<Product>(product);
        }
        const DolibarrHttpReply byRef = _get(base + QStringLiteral("/products/ref/%1").arg(encoded), headers, 4000);
        const QJsonDocument object = jsonOf(byRef);
        // The id has to be present, since an object without one describes no ERP product.
        if (byRef.status == 200 && object.isObject() && object.object().contains(QStringLiteral("id"))) {
            const QVariantMap record = object.object().toVariantMap();
            const Product product = parseDolibarrProduct(record);
            if (matches(product) && !isOffSale(record))
                return product;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Product lookup failed:" << error.what();
    }
    return std::nullopt;
}

// Maps product ids to quantities for one warehouse, without writing to the database. Empty means
// the read couldn't start or its first page failed. After a later failure the pages already read
// are returned, so a missing id means "not read" rather than "no stock".
std::optional<QHash<qint64, double>> DolibarrSyncService::fetchWarehouseProductStocks(qint64 warehouseId)
{
    const QString base = _getBaseUrl();
    const DolibarrHttp::Headers headers = _getHeaders();
    if (_forceOffline || warehouseId < 1 || !isConfigured() || base.trimmed().isEmpty() || apiKeyOf(headers).isEmpty())
        return std::nullopt;
    // Decides how a record without a warehouse breakdown is read further down; fetched once,
    // before the pages, so the same choice holds for the whole read.
    const bool isStationWarehouse = warehouseId == linkSettings().effectiveWarehouseId();
    QHash<qint64, double> quantities;
    try {
        for (int page = 0; page < kMaxProductPages; ++page) {
            const DolibarrHttpReply reply = _get(base + QStringLiteral("/products?limit=%1&page=%2&sortfield=t.rowid&sortorder=ASC&includestockdata=1")
                                                     .arg(kProductPage).arg(page),
                headers, 12000);
            if (reply.status != 200) {
                if (page == 0)
                    return std::nullopt;
                break;
            }
            const QJsonArray elements = jsonOf(reply).array();
            if (elements.isEmpty())
                break;
            for (const QJsonValue& value : elements) {
                if (!value.isObject())
                    continue;
                const QVariantMap record = value.toObject().toVariantMap();
                const qint64 id = lenientInteger(record.value(QStringLiteral("id"))).value_or(0);
                if (id < 1)
                    continue;
                const QVariantMap byWarehouse = record.value(QStringLiteral("stock_warehouse")).toMap();
                if (!byWarehouse.isEmpty()) {
                    const QString key = QString::number(warehouseId);
                    // The breakdown exists but has no entry for this warehouse, or an unreadable
                    // one: the product is listed with 0, so callers can set an old quantity back
                    // to zero.
                    quantities.insert(id, byWarehouse.contains(key) ? _parseWarehouseStockEntry(byWarehouse.value(key)).value_or(0.0) : 0.0);
                } else {
                    // Without a breakdown the overall stock is credited to the station's warehouse
                    // alone. Giving it to each warehouse asked for would count the same goods
                    // several times.
                    quantities.insert(id, isStationWarehouse ? decimalMarkReal(record.value(QStringLiteral("stock_reel"))).value_or(0.0) : 0.0);
                }
            }
            if (elements.size() < kProductPage)
                break;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Warehouse stock read stopped:" << error.what();
        if (quantities.isEmpty())
            return std::nullopt;
    }
    return quantities;
}
