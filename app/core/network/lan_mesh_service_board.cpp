/*
 * Builds what a master station hands to other devices and answers their requests for it. A media
 * manifest is made from the venue's settings and, when given, a catalogue snapshot; building it
 * also fills the table of file names that the download handler consults. The board payload and the
 * identity broadcast both rebuild that manifest first, so that pictures leave as download URLs and
 * not as disk paths. The TV token is derived from the mesh secret and links the TV address, the
 * page and the board request. Stock updates take their own route: authenticate, check, apply
 * locally, then broadcast.
 */
#include "core/network/lan_mesh_service.h"
#include "core/network/mesh_event_applier.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QUrl>

#include <algorithm>
#include <exception>

#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "models/kitchen_order.h"
#include "models/restaurant_visual_identity.h"
#include "core/services/station_settings.h"
#include "utils/folder_rule.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

// What the master publishes for calling boards and satellites: the public board, the TV token
// and page, the media files of the venue, and who may push stock changes.

const QString LanMeshService::kTvTokenLabel = QStringLiteral("kavri-tv-token-v1");
// Hashed in front of the mesh secret to form a local key that _authenticateStockUpdateRequest
// accepts. The sending program must build the same text, so changing this prefix locks out senders
// that still use the old one.
const QString LanMeshService::kLoopbackAuthPrefix = QStringLiteral("kavri-loopback-v1");
// Starts the text hashed for a relay key; the tenant, a colon and the API key follow it. The same
// warning applies to changing it.
const QString LanMeshService::kRelayTokenPrefix = QStringLiteral("kavri_rt:");

namespace {

// Hashes the UTF-8 bytes and gives 64 lowercase hex digits. Keys are compared as text, so a sender
// that writes its digest in uppercase would not match.
QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Settings may be null; callers then get a default identity and need no check of their own.
RestaurantVisualIdentity identityOf(StationSettings* settings)
{
    return settings ? settings->visualIdentity() : RestaurantVisualIdentity {};
}

// Folders relative to the documents directory. They bound which article pictures may be published,
// and they are also the search order of _resolveAllowlistedMediaFile, where the first folder
// holding the name wins.
const QStringList& mediaFolders()
{
    static const QStringList folders {QStringLiteral("kavri_pos_images"), QStringLiteral("kavri_pos_images/kiosk_media"),
        QStringLiteral("product_images"), QStringLiteral("morvel_pos_images")};
    return folders;
}

} // namespace

// ----- media -----------------------------------------------------------------------------------

std::vector<MediaAssetRef> LanMeshService::buildMediaManifest(const std::optional<QVariantMap>& snapshot)
{
    // Works in two passes: gather candidate paths, then keep those that are real local files and
    // hash them. Without a snapshot only the logo, the attract background and the banner pictures
    // are gathered. Calling it changes state, as it adds to _mediaAllowlist and _mediaHashCache.
    const RestaurantVisualIdentity identity = identityOf(_services.settings);
    // In first-seen order, each once: looked up in a set, as a catalogue's pictures can number
    // tens of thousands (a list's search made each snapshot take seconds).
    QStringList candidates;
    QSet<QString> seen;
    // Absent and blank paths are dropped here, so callers can pass optional fields straight in.
    const auto add = [&candidates, &seen](const std::optional<QString>& path) {
        const QString trimmed = path.value_or(QString()).trimmed();
        if (!trimmed.isEmpty() && !seen.contains(trimmed)) {
            seen.insert(trimmed);
            candidates << trimmed;
        }
    };
    add(identity.logoPath);
    add(identity.attractBackgroundImagePath);
    for (const KioskPromoBanner& banner : identity.promoBanners)
        add(banner.imagePath);
    // The venue's own pictures are chosen on this station. An article's picture path may come
    // from the ERP or an import and could name any file the user can read: those are published
    // only from the media folders.
    const QString documents = _documentsDir();
    // Stays empty when there is no documents directory.
    QStringList publishedFolders;
    if (!documents.isEmpty()) {
        for (const QString& folder : mediaFolders())
            publishedFolders << QDir(documents).filePath(folder);
    }
    // A snapshot without "products", or with something other than a list there, adds no article
    // pictures and is not an error.
    if (snapshot && snapshot->value(QStringLiteral("products")).typeId() == QMetaType::QVariantList) {
        for (const QVariant& product : snapshot->value(QStringLiteral("products")).toList()) {
            if (product.typeId() != QMetaType::QVariantMap)
                continue;
            const QString path = product.toMap().value(QStringLiteral("image_path")).toString();
            if (FolderRule::isWithin(path, publishedFolders))
                add(path);
        }
    }
    std::vector<MediaAssetRef> manifest;
    QSet<QString> names;
    // The order of candidates matters from here on: when two files share a name, the earlier one
    // is published. The venue's pictures were added first, so they win over article pictures.
    for (const QString& path : std::as_const(candidates)) {
        // Web addresses and bundled assets are not files on the master's disk, so there is nothing
        // to hash or serve.
        if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")) || path.startsWith(QLatin1String("assets/")))
            continue;
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        const QString name = info.fileName();
        // The download URL carries only the file name, so a name can stand for one file. With
        // a/logo.png and b/logo.png as candidates, the first is listed and the second skipped.
        if (!_isSafeMediaFilename(name) || names.contains(name))
            continue;
        names.insert(name);
        const QString full = info.absoluteFilePath();
        // Lets a later download of this name find the file even when it lies outside the media
        // folders, as a logo chosen on this station may.
        _mediaAllowlist.insert(name, full);
        const qint64 modified = info.lastModified().toMSecsSinceEpoch();
        const qint64 size = info.size();
        QString digest;
        const auto cached = _mediaHashCache.constFind(full);
        // The digest is reused only while both modification time and size are unchanged, which
        // spares reading each picture again on every manifest. A file that differs in either is
        // hashed again and its entry replaced.
        if (cached != _mediaHashCache.constEnd() && cached->modifiedMs == modified && cached->size == size) {
            digest = cached->sha256;
        } else {
            QFile file(full);
            if (!file.open(QIODevice::ReadOnly)) {
                kWarning("LanMeshServer") << "Media manifest skip " + full + ": " + file.errorString();
                continue;
            }
            QCryptographicHash hash(QCryptographicHash::Sha256);
            // Hashes from the open device, so a large media file need not be held in memory whole.
            // A read that stops before the end returns false and the file is left out of the
            // manifest.
            if (!hash.addData(&file)) {
                kWarning("LanMeshServer") << "Media manifest skip " + full + ": " + file.errorString();
                continue;
            }
            digest = QString::fromLatin1(hash.result().toHex());
            _mediaHashCache.insert(full, {modified, size, digest});
        }
        MediaAssetRef asset;
        asset.filename = name;
        asset.sha256 = digest;
        asset.sizeBytes = size;
        // Encoded because names may hold spaces or accents: "menu 1.png" becomes
        // /api/media/menu%201.png. _handleMediaDownload reverses this.
        asset.relativeUrl = QStringLiteral("/api/media/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
        // The absolute path is kept so that _resolvePublishedImage can match a configured path to
        // its URL; mediaManifestForWire strips it before sending.
        asset.originalPath = full;
        manifest.push_back(asset);
    }
    return manifest;
}

// Use this, not the manifest itself, for anything that leaves the master. The order of the assets
// is kept.
QVariantList LanMeshService::mediaManifestForWire(const std::vector<MediaAssetRef>& manifest)
{
    QVariantList list;
    for (const MediaAssetRef& asset : manifest) {
        QVariantMap map = asset.toJson();
        // Satellites download by name; where the file lives on the master is nobody's business.
        map.remove(QStringLiteral("original_path"));
        list << map;
    }
    return list;
}

// Gives the download URL for a file in the manifest, the address itself for a web picture, and an
// empty string for anything else. Callers leave the field out when the result is empty, so a local
// path that was not published is not sent in its place.
QString LanMeshService::_resolvePublishedImage(const std::optional<QString>& path, const std::vector<MediaAssetRef>& manifest) const
{
    const QString trimmed = path.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return {};
    // Manifest paths are absolute, so a path configured relative to the working directory matches
    // only after the same conversion.
    const QString full = QFileInfo(trimmed).absoluteFilePath();
    for (const MediaAssetRef& asset : manifest) {
        if (asset.originalPath == trimmed || asset.originalPath == full)
            return asset.relativeUrl;
    }
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://")))
        return trimmed;
    return {};
}

// Turns a bare file name into a path on disk, first from the names already published, then by
// looking in the media folders. The second step lets a picture be served before any manifest has
// listed it.
std::optional<QString> LanMeshService::_resolveAllowlistedMediaFile(const QString& name)
{
    if (!_isSafeMediaFilename(name))
        return std::nullopt;
    const auto known = _mediaAllowlist.constFind(name);
    // The file may have been moved or deleted since it was listed. In that case the folder search
    // below runs, and a hit there replaces the stale entry.
    if (known != _mediaAllowlist.constEnd() && QFileInfo(*known).isFile())
        return *known;
    const QString documents = _documentsDir();
    if (documents.isEmpty())
        return std::nullopt;
    for (const QString& folder : mediaFolders()) {
        const QString candidate = QDir(documents).filePath(folder + u'/' + name);
        if (QFileInfo(candidate).isFile()) {
            _mediaAllowlist.insert(name, candidate);
            return candidate;
        }
    }
    return std::nullopt;
}

MeshHttpResponse LanMeshService::_handleMediaDownload(const MeshHttpRequest&, const QString& encodedName)
{
    const QByteArray raw = encodedName.toUtf8();
    // Text that is not valid UTF-8 would be decoded with replacement characters and so name
    // another file. Encoding the result again reveals this: %FF decodes to the byte FF, becomes
    // U+FFFD, and comes back as EF BF BD, which differs, so the answer is 400.
    const QByteArray decodedBytes = QByteArray::fromPercentEncoding(raw);
    const QString name = QString::fromUtf8(decodedBytes);
    if (name.toUtf8() != decodedBytes)
        return MeshHttpResponse::empty(400);
    // Runs on the decoded name, so that an encoded separator such as %2F is judged as the
    // character it stands for.
    if (!_isSafeMediaFilename(name))
        return MeshHttpResponse::empty(400);
    const std::optional<QString> path = _resolveAllowlistedMediaFile(name);
    if (!path || !QFileInfo(*path).isFile())
        return MeshHttpResponse::empty(404);
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        kWarning("LanMeshServer") << "Media read error for " + name + ": " + file.errorString();
        return MeshHttpResponse::empty(500);
    }
    MeshHttpResponse response;
    response.status = 200;
    response.body = file.readAll();
    // readAll returns whatever it could read, even after a failure. Without this check a truncated
    // picture would go out with status 200.
    if (file.error() != QFileDevice::NoError) {
        kWarning("LanMeshServer") << "Media read error for " + name + ": " + file.errorString();
        return MeshHttpResponse::empty(500);
    }
    response.contentType = _mimeTypeForFilename(name).toLatin1();
    // Caches may keep the file for 3600 seconds, one hour. A picture replaced under the same name
    // can therefore still appear in its old form for that long.
    response.setHeader("Cache-Control", "public, max-age=3600");
    return response;
}

// Sends the identity with a logo URL and the manifest in place of the master's logo and background
// paths. The manifest must be built before the logo is resolved, since the URL is looked up in it.
void LanMeshService::broadcastVisualIdentity()
{
    const RestaurantVisualIdentity identity = identityOf(_services.settings);
    const std::vector<MediaAssetRef> manifest = buildMediaManifest(std::nullopt);
    QVariantMap map = identity.toMap();
    const QString logo = _resolvePublishedImage(identity.logoPath, manifest);
    if (!logo.isEmpty())
        map.insert(QStringLiteral("logo_url"), logo);
    map.remove(QStringLiteral("logo_path"));
    map.remove(QStringLiteral("attract_background_image_path"));
    map.insert(QStringLiteral("media_manifest"), mediaManifestForWire(manifest));
    broadcastEvent(QStringLiteral("VISUAL_IDENTITY_UPDATED"), map);
}

// ----- the calling board -----------------------------------------------------------------------

QVariantMap LanMeshService::buildPublicTvBoardPayload()
{
    // Filters the kitchen orders, groups them by ticket, reduces each group to one entry, then
    // sorts the entries into the two columns. Banners and branding are added from the visual
    // identity.
    const RestaurantVisualIdentity identity = identityOf(_services.settings);
    const std::vector<MediaAssetRef> manifest = buildMediaManifest(std::nullopt);
    const QString storeName = _brandName();

    // The orders that share one key, never empty since a group is created only to receive an
    // order.
    struct Group {
        QList<KitchenOrder> orders;
    };
    // QHash has no dependable order, so the keys are kept apart in first-seen order. The stable
    // sorts below then leave entries with equal times in that order.
    QStringList keys;
    QHash<QString, Group> groups;
    for (const KitchenOrder& order : database().kitchen().getKitchenOrders(true)) {
        if (order.isVoidNotice)
            continue;
        // Normalised because it is both compared here and made part of the grouping key: "
        // Dine_In" and "dine_in" must count as the same type.
        const QString type = order.orderType.trimmed().toLower();
        // Dine-in orders need showOnTv to appear; other types appear whatever that flag says.
        if (!order.showOnTv && (order.isDineIn() || type == QLatin1String("dine_in")))
            continue;
        // Dropped before grouping, so they have no say in the status of their ticket. A ticket
        // with one served and one ready order counts as ready.
        if (order.status == KitchenStatus::served || order.status == KitchenStatus::cancelled || order.status == KitchenStatus::held)
            continue;
        // The orders of one ticket (one per station) make one entry. Tills number their tickets
        // each on their own, so two open tickets can share a number: the ticket they name tells
        // them apart. A kiosk's paid order names its sale instead (its numbers start again
        // when the kiosk restarts); orders that name neither are matched on the number.
        const QString ticket = order.tabId.value_or(QString()).trimmed();
        const QString sale = order.saleId.value_or(QString()).trimmed();
        // "#a12" and "A12" both become "A12", so orders written either way meet in one group.
        const QString number = order.orderNumber.trimmed().toUpper().remove(u'#');
        // The order type is part of a number key, so takeaway 12 ("takeaway::12") stays apart from
        // another type's 12. An order with no ticket, sale or number falls back to its own id and
        // forms an entry alone.
        const QString key = !ticket.isEmpty() ? QStringLiteral("tab_id::") + ticket
            : !sale.isEmpty()                 ? QStringLiteral("sale_id::") + sale
            : number.isEmpty()                ? order.id
                                              : type + QStringLiteral("::") + number;
        if (!groups.contains(key))
            keys << key;
        groups[key].orders << order;
    }
    QList<QPair<QDateTime, QVariantMap>> ready;
    QList<QPair<QDateTime, QVariantMap>> preparing;
    for (const QString& key : std::as_const(keys)) {
        QList<KitchenOrder> orders = groups.value(key).orders;
        // One order that is not ready keeps the whole ticket in the preparing column.
        const bool allReady = std::all_of(orders.cbegin(), orders.cend(), [](const KitchenOrder& o) { return o.status == KitchenStatus::ready; });
        // The first order after this sort gives the entry its id, number and time. For orders
        // created at 12:00 and 12:05 that is the 12:05 one when both are ready, otherwise the
        // 12:00 one.
        std::stable_sort(orders.begin(), orders.end(), [allReady](const KitchenOrder& a, const KitchenOrder& b) {
            return allReady ? a.createdAt > b.createdAt : a.createdAt < b.createdAt;
        });
        const KitchenOrder& first = orders.first();
        const bool anyPreparing = std::any_of(orders.cbegin(), orders.cend(), [](const KitchenOrder& o) { return o.status == KitchenStatus::preparing; });
        // Taken from the first order, in sorted order, that has a call number. It stays an invalid
        // QVariant when none has.
        QVariant callNumber;
        for (const KitchenOrder& order : std::as_const(orders)) {
            if (order.dailyCallNumber) {
                callNumber = *order.dailyCallNumber;
                break;
            }
        }
        // A ticket with one ready and one pending order has status "pending", and becomes
        // "preparing" once any of its orders is. Both cases go in the preparing column. Payment
        // and TV display are true as soon as one order of the ticket has them.
        const QVariant entry = QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("id"), first.id},
            {QStringLiteral("order_number"), first.orderNumber},
            {QStringLiteral("order_type"), first.orderType},
            {QStringLiteral("status"), allReady ? QStringLiteral("ready") : anyPreparing ? QStringLiteral("preparing") : QStringLiteral("pending")},
            {QStringLiteral("created_at"), IsoDateTime::toText(first.createdAt)},
            {QStringLiteral("is_paid"), std::any_of(orders.cbegin(), orders.cend(), [](const KitchenOrder& o) { return o.isPaid; })},
            {QStringLiteral("show_on_tv"), std::any_of(orders.cbegin(), orders.cend(), [](const KitchenOrder& o) { return o.showOnTv; })},
            {QStringLiteral("daily_call_number"), callNumber},
        });
        (allReady ? ready : preparing).append({first.createdAt, QVariantMap {{QStringLiteral("entry"), entry}}});
    }
    // Newest ready tickets come first, while the preparing column starts with the one waiting
    // longest.
    std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::stable_sort(preparing.begin(), preparing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Drops the sort time, which served only to order the columns, and keeps the entry itself.
    const auto entries = [](const QList<QPair<QDateTime, QVariantMap>>& list) {
        QVariantList out;
        for (const auto& item : list)
            out << item.second.value(QStringLiteral("entry"));
        return out;
    };

    QVariantList banners;
    for (const KioskPromoBanner& banner : identity.promoBanners) {
        if (!banner.isActive)
            continue;
        // Multi-word fields are written in both camelCase and snake_case, so a reader of either
        // finds them. A new field or a changed value must be entered under both names.
        JsonText::OrderedObject object {
            {QStringLiteral("id"), banner.id},
            {QStringLiteral("title"), banner.title},
            {QStringLiteral("subtitle"), banner.subtitle},
            {QStringLiteral("badgeText"), banner.badgeText},
            {QStringLiteral("badge_text"), banner.badgeText},
            {QStringLiteral("priceText"), banner.priceText},
            {QStringLiteral("price_text"), banner.priceText},
        };
        // Both image keys are absent, not empty, when the picture is not published.
        const QString image = _resolvePublishedImage(banner.imagePath, manifest);
        if (!image.isEmpty()) {
            object.append({QStringLiteral("imageUrl"), image});
            object.append({QStringLiteral("image_url"), image});
        }
        object.append({QStringLiteral("gradientStartHex"), banner.gradientStartHex});
        object.append({QStringLiteral("gradient_start_hex"), banner.gradientStartHex});
        object.append({QStringLiteral("gradientEndHex"), banner.gradientEndHex});
        object.append({QStringLiteral("gradient_end_hex"), banner.gradientEndHex});
        object.append({QStringLiteral("durationSeconds"), banner.durationSeconds});
        object.append({QStringLiteral("duration_seconds"), banner.durationSeconds});
        // Constant, as inactive banners were skipped at the top of the loop.
        object.append({QStringLiteral("isActive"), true});
        object.append({QStringLiteral("is_active"), true});
        banners << QVariant::fromValue(object);
    }
    // A blank brand name falls back to the store name, which is also sent separately at the top
    // level.
    const QString brand = identity.brandName.trimmed().isEmpty() ? storeName : identity.brandName.trimmed();
    const QString ticker = identity.tvTickerMessage.trimmed();
    JsonText::OrderedObject branding {
        {QStringLiteral("brand_name"), brand},
        {QStringLiteral("brandName"), brand},
        {QStringLiteral("show_brand_name_under_logo"), identity.showBrandNameUnderLogo},
        {QStringLiteral("showBrandNameUnderLogo"), identity.showBrandNameUnderLogo},
    };
    const QString logo = _resolvePublishedImage(identity.logoPath, manifest);
    if (!logo.isEmpty()) {
        branding.append({QStringLiteral("logo_url"), logo});
        branding.append({QStringLiteral("logoUrl"), logo});
    }
    branding.append({QStringLiteral("primary_color_hex"), identity.primaryColorHex});
    branding.append({QStringLiteral("primaryColorHex"), identity.primaryColorHex});
    branding.append({QStringLiteral("secondary_color_hex"), identity.secondaryColorHex});
    branding.append({QStringLiteral("secondaryColorHex"), identity.secondaryColorHex});
    branding.append({QStringLiteral("tv_ticker_message"), ticker});
    branding.append({QStringLiteral("tvTickerMessage"), ticker});
    branding.append({QStringLiteral("promoBanners"), banners});
    branding.append({QStringLiteral("promo_banners"), banners});

    // Read back as plain maps, so that callers can look inside the board like any payload.
    bool ok = false;
    return JsonText::parse(JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), true},
        {QStringLiteral("storeName"), storeName},
        {QStringLiteral("store_name"), storeName},
        {QStringLiteral("preparing"), entries(preparing)},
        {QStringLiteral("ready"), entries(ready)},
        {QStringLiteral("branding"), QVariant::fromValue(branding)},
        {QStringLiteral("tickerMessage"), ticker},
        {QStringLiteral("ticker_message"), ticker},
        {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
    })), &ok).toMap();
}

// HMAC-SHA256 of a fixed label, keyed with the mesh secret, cut to the first 32 of its 64 hex
// digits (128 bits). Nothing is stored: the same secret gives the same token after a restart, and
// a new secret ends the old token. Without a secret there is no token.
QString LanMeshService::smartTvToken() const
{
    if (_meshSecret.isEmpty())
        return {};
    return QString::fromLatin1(QMessageAuthenticationCode::hash(kTvTokenLabel.toUtf8(), _meshSecret.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// The check for an empty token matters: with no mesh secret, nothing a caller presents may count
// as a match.
bool LanMeshService::_verifyTvToken(const QString& text) const
{
    const QString token = smartTvToken();
    return !token.isEmpty() && !text.trimmed().isEmpty() && _constantTimeEquals(text.trimmed(), token);
}

// Without a known local IP the address points to this machine itself, so it then works only in a
// browser running here.
QString LanMeshService::smartTvBrowserUrl() const
{
    QString url = QStringLiteral("http://") + _localIp.value_or(QStringLiteral("127.0.0.1")) + u':' + QString::number(activePort()) + QStringLiteral("/tv");
    const QString token = smartTvToken();
    if (!token.isEmpty())
        url += QStringLiteral("?tv_token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    return url;
}

MeshHttpResponse LanMeshService::_handleSmartTvHtml(const MeshHttpRequest& request)
{
    // The first non-empty page found is kept and reused, so later requests do not read the disk.
    // The embedded resource is tried before the two paths relative to the working directory.
    if (!_tvPageCache || _tvPageCache->isEmpty()) {
        for (const QString& path : {QStringLiteral(":/assets/web_tv/index.html"), QStringLiteral("assets/web_tv/index.html"), QStringLiteral("suite/web_tv/index.html")}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                if (!text.isEmpty()) {
                    _tvPageCache = text;
                    break;
                }
            }
        }
    }
    QString page = _tvPageCache.value_or(QString());
    // This waiting page is not put in the cache, so the next request looks for the real one again.
    if (page.isEmpty()) {
        page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kavri TV</title>\n"
                              "<style>body{margin:0;height:100vh;display:flex;align-items:center;justify-content:center;"
                              "background:#0f172a;color:#f1f5f9;font-family:sans-serif}</style>\n</head>\n"
                              "<body><h1>Kavri TV — En attente du serveur Master POS</h1></body>\n</html>\n");
    }
    const QString token = smartTvToken();
    // The token is written into this request's copy of the page and never into _tvPageCache, which
    // is shared by all requests. When a pairing code is required, only a browser that already
    // presented the right token gets it back.
    if (!token.isEmpty() && (!_pairingCodeRequired || _verifyTvToken(request.queryValue(QStringLiteral("tv_token"))))) {
        // A page without a closing head tag is sent unchanged, without the token.
        const qsizetype head = page.indexOf(QLatin1String("</head>"));
        if (head >= 0)
            page.insert(head, QStringLiteral("  <meta name=\"kavri-tv-token\" content=\"") + token + QStringLiteral("\" />\n"));
    }
    MeshHttpResponse response;
    response.status = 200;
    response.contentType = "text/html; charset=utf-8";
    response.body = page.toUtf8();
    return response;
}

MeshHttpResponse LanMeshService::_handleTvBoardRequest(const MeshHttpRequest& request)
{
    // The query parameter takes precedence; the header is read only when the parameter is empty.
    // Failing both, a verified lease of a device that has not been revoked also opens the board,
    // whatever its kind.
    QString presented = request.queryValue(QStringLiteral("tv_token"));
    if (presented.isEmpty())
        presented = request.headerText("x-kavri-tv-token");
    if (!_verifyTvToken(presented)) {
        const std::optional<LanLeaseToken> lease = _decodeAndVerifyLease(bearerCredential(request));
        if (!lease || _revokedDeviceIds.contains(lease->deviceId))
            return MeshHttpResponse::refusal(401, QStringLiteral("TV_TOKEN_REQUIRED"), QStringLiteral("Jeton d'affichage TV invalide ou manquant."));
    }
    // A failure while building the board becomes a JSON answer with status 500; the cause goes to
    // the log and the screen gets a general message.
    try {
        return MeshHttpResponse::json(200, buildPublicTvBoardPayload());
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Calling board payload failed:" << error.what();
        return MeshHttpResponse::json(500, QVariantMap {{QStringLiteral("success"), false},
            {QStringLiteral("error"), QStringLiteral("Tableau d'appel indisponible : réessayez dans un instant.")}});
    }
}

// ----- stock updates ---------------------------------------------------------------------------

bool LanMeshService::_authenticateStockUpdateRequest(const MeshHttpRequest& request) const
{
    // Stock changes are accepted from tills (their lease) and from programs on this machine that
    // hold the local key, such as the stock relay; kiosks, boards and tablets may not push them.
    if (const std::optional<LanLeaseToken> lease = _decodeAndVerifyLease(bearerCredential(request))) {
        // A lease that fails this test does not end the matter: the request may still qualify
        // through the local key below.
        if (!_revokedDeviceIds.contains(lease->deviceId) && meshPeerKindOf(lease->deviceId, lease->appType) == MeshPeerKind::secondaryPos)
            return true;
    }
    // Keys count only for requests from this machine. Sent from elsewhere on the network, even a
    // correct key is refused here.
    if (!_isLoopbackAddress(request.peerText()))
        return false;
    const QString key = request.headerText("x-kavri-auth");
    if (key.isEmpty())
        return false;
    // Each candidate is compared and the results are combined with |=, which does not stop at the
    // first match. Replacing it with || would make the time taken depend on which key matched.
    bool accepted = false;
    if (!_meshSecret.isEmpty()) {
        // The secret is accepted as it is or as the digest of prefix and secret, so a local
        // program need not send the secret itself.
        accepted |= _constantTimeEquals(key, _meshSecret);
        accepted |= _constantTimeEquals(key, sha256Hex(kLoopbackAuthPrefix + _meshSecret));
    }
    // Non-empty only when settings exist, which is why the block below uses the pointer without
    // testing it again.
    const QString apiKey = _services.settings ? _services.settings->dolibarrApiKey().trimmed() : QString();
    if (!apiKey.isEmpty()) {
        // A relay key is tied to a tenant, and the relay may know that tenant under a different
        // name than this station does, so several are tried. For tenant "default" and API key K
        // the hashed text is "kavri_rt:default:K". The tenant header only adds a candidate; the
        // digest still requires the API key.
        QStringList tenants;
        const auto add = [&tenants](const QString& tenant) {
            if (!tenant.trimmed().isEmpty() && !tenants.contains(tenant.trimmed()))
                tenants << tenant.trimmed();
        };
        add(StationSettings::tenantSlugFor(_services.settings->dolibarrUrl(), QString()));
        add(_services.settings->activeTenantSlug());
        add(request.headerText("x-kavri-tenant"));
        add(QStringLiteral("default"));
        add(QStringLiteral("default_tenant"));
        for (const QString& tenant : std::as_const(tenants))
            accepted |= _constantTimeEquals(key, sha256Hex(kRelayTokenPrefix + tenant + u':' + apiKey));
    }
    return accepted;
}

MeshHttpResponse LanMeshService::_handleStockUpdate(const MeshHttpRequest& request)
{
    // Comes before the body is read, so an unauthenticated sender learns nothing about whether its
    // JSON was valid.
    if (!_authenticateStockUpdateRequest(request))
        return MeshHttpResponse::refusal(401, QStringLiteral("UNAUTHORIZED_STOCK_UPDATE"), QStringLiteral("Authentification LAN requise pour la mise à jour du stock."));
    const std::optional<QVariantMap> body = _readJsonBody(request);
    if (!body)
        return MeshHttpResponse::json(400, QVariantMap {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Corps JSON invalide.")}});
    try {
        // Must precede any change: data rejected here by an exception ends in the 400 below with
        // nothing applied or broadcast.
        MeshEventApplier::checkStockChange(*body);
        _applyingRemoteStock = true;
        // Clears the flag on every way out of the try block, whether by return, exception or
        // normal end. It lives until the end of that block, so the flag is still set while
        // broadcastEvent runs; an early exit without it would leave the flag on for later,
        // unrelated changes.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset {_applyingRemoteStock};
        // Not stored here, it is sent to no other station and its author is told.
        if (!_applyIncomingMeshEvent(QStringLiteral("STOCK_UPDATED"), *body))
            return MeshHttpResponse::json(400, QVariantMap {{QStringLiteral("success"), false},
                {QStringLiteral("error"), QStringLiteral("Mise à jour du stock non enregistrée sur le poste maître : réessayez.")}});
        broadcastEvent(QStringLiteral("STOCK_UPDATED"), *body);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Error processing stock update:" << error.what();
        return MeshHttpResponse::json(400, QVariantMap {{QStringLiteral("success"), false},
            {QStringLiteral("error"), QStringLiteral("Mise à jour du stock refusée : données illisibles.")}});
    }
    return MeshHttpResponse::json(200, QVariantMap {{QStringLiteral("success"), true}, {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()}});
}
