/*
 * Turns the parsed update manifest into an UpdateInfo and back into a map. Reading goes key by key
 * into a local object whose defaults stay wherever a value is missing or null. The first value of
 * a wrong kind ends the reading with no result and a reason, so a caller gets a whole release or
 * none. The small helpers each settle one kind of value: scalars and build numbers are read
 * leniently, while addresses, digests and platform entries are strict. Writing uses one fixed set
 * of keys that the reader accepts again.
 */
#include "update_info.h"

#include "utils/map_values.h"
#include "utils/number_text.h"

namespace {

bool isObjectOrNull(const QVariant& value)
{
    return MapValues::isNull(value) || value.typeId() == QMetaType::QVariantMap;
}

// Scalars as their text; a missing or null value, or a structure, gives none.
std::optional<QString> scalarText(const QVariant& value)
{
    if (MapValues::isNull(value) || value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
        return std::nullopt;
    return NumberText::of(value);
}

// An address or digest: text, or nothing. Any other kind makes the manifest unreadable.
bool readText(const QVariantMap& object, const char* key, std::optional<QString>* out, QString* error)
{
    const QVariant value = object.value(QString::fromLatin1(key));
    if (MapValues::isNull(value)) {
        *out = std::nullopt;
        return true;
    }
    if (value.typeId() != QMetaType::QString) {
        if (error)
            *error = QStringLiteral("valeur invalide pour \"%1\"").arg(QString::fromLatin1(key));
        return false;
    }
    *out = value.toString();
    return true;
}

// Trims and lower-cases so that digests compare as plain text: " AB12 " becomes "ab12". A blank
// digest becomes none, so later code needs to test only for presence. Neither length nor
// hexadecimal form is checked here.
std::optional<QString> cleanDigest(const std::optional<QString>& digest)
{
    if (!digest)
        return std::nullopt;
    const QString clean = digest->trimmed().toLower();
    if (clean.isEmpty())
        return std::nullopt;
    return clean;
}

// Never fails: whatever cannot be read as an integer gives 1, the same as the default of the
// field. The text "42" gives 42, while "7b" gives 1.
qint64 buildNumberOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    // Text must hold an integer as it stands; a real such as 12.0 is not one.
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : NumberText::of(value);
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok);
    return ok ? parsed : 1;
}

// A missing or null entry passes and leaves an empty map in *out, so the later reads on it simply
// find no address and no digest.
bool readPlatform(const QVariantMap& platforms, const char* name, QVariantMap* out, QString* error)
{
    const QVariant value = platforms.value(QString::fromLatin1(name));
    if (!isObjectOrNull(value)) {
        if (error)
            *error = QStringLiteral("entrée \"%1\" invalide").arg(QString::fromLatin1(name));
        return false;
    }
    *out = value.toMap();
    return true;
}

} // namespace

std::optional<UpdateInfo> UpdateInfo::fromJson(const QVariantMap& json, QString* error)
{
    UpdateInfo info;
    if (const auto version = scalarText(json.value(QStringLiteral("version"))))
        info.version = *version;

    // The second spelling counts only when the first is missing or null. An unreadable
    // "buildNumber" such as "x" still wins and gives 1, even beside a "build_number" of 9.
    QVariant build = json.value(QStringLiteral("buildNumber"));
    if (MapValues::isNull(build))
        build = json.value(QStringLiteral("build_number"));
    if (!MapValues::isNull(build))
        info.buildNumber = buildNumberOf(build);

    if (const auto date = scalarText(json.value(QStringLiteral("releaseDate"))))
        info.releaseDate = *date;
    if (const auto title = scalarText(json.value(QStringLiteral("title"))))
        info.title = *title;

    const QVariant changelog = json.value(QStringLiteral("changelog"));
    if (!MapValues::isNull(changelog)) {
        if (changelog.typeId() != QMetaType::QVariantList) {
            if (error)
                *error = QStringLiteral("valeur invalide pour \"changelog\"");
            return std::nullopt;
        }
        const QVariantList entries = changelog.toList();
        // A null entry is kept as the word "null", so the list has as many lines as the array in
        // the manifest.
        for (const QVariant& entry : entries)
            info.changelog << (MapValues::isNull(entry) ? QStringLiteral("null") : NumberText::of(entry));
    }

    const QVariant platformsValue = json.value(QStringLiteral("platforms"));
    if (!isObjectOrNull(platformsValue)) {
        if (error)
            *error = QStringLiteral("valeur invalide pour \"platforms\"");
        return std::nullopt;
    }
    const QVariantMap platforms = platformsValue.toMap();
    QVariantMap macos, windows, linuxEntry;
    // The chain stops at the first bad entry, so *error names that one and is not overwritten by a
    // later one.
    if (!readPlatform(platforms, "macos", &macos, error) || !readPlatform(platforms, "windows", &windows, error)
        || !readPlatform(platforms, "linux", &linuxEntry, error))
        return std::nullopt;

    // Shared by the three platforms. This is sound because readText sets it on each success, to
    // none when the key is absent, so the digest of one platform cannot pass to the next.
    std::optional<QString> digest;
    if (!readText(macos, "url", &info.macosUrl, error))
        return std::nullopt;
    if (!info.macosUrl && !readText(macos, "dmgUrl", &info.macosUrl, error))
        return std::nullopt;
    if (!readText(macos, "sha256", &digest, error))
        return std::nullopt;
    info.macosSha256 = cleanDigest(digest);

    // The first key that holds text wins and the rest are not looked at: with "setupUrl" as text
    // and "url" as a number, the address is taken and the number raises no error.
    for (const char* key : {"exeUrl", "setupUrl", "url"}) {
        if (!readText(windows, key, &info.windowsUrl, error))
            return std::nullopt;
        if (info.windowsUrl)
            break;
    }
    if (!readText(windows, "sha256", &digest, error))
        return std::nullopt;
    info.windowsSha256 = cleanDigest(digest);

    if (!readText(linuxEntry, "url", &info.linuxUrl, error) || !readText(linuxEntry, "sha256", &digest, error))
        return std::nullopt;
    info.linuxSha256 = cleanDigest(digest);
    if (!readText(linuxEntry, "signature", &info.linuxSignature, error))
        return std::nullopt;

    const QVariant mandatory = json.value(QStringLiteral("mandatory"));
    // Only a JSON true counts. The text "true" or the number 1 reads as false, without an error.
    info.mandatory = mandatory.typeId() == QMetaType::Bool && mandatory.toBool();
    return info;
}

QVariantMap UpdateInfo::toJson() const
{
    const auto entry = [](const std::optional<QString>& url, const std::optional<QString>& digest,
                          const std::optional<QString>& signature = std::nullopt) {
        // An absent address is written as an explicit null, whereas an absent digest or signature
        // leaves its key out. fromJson reads both forms as none.
        QVariantMap map{{QStringLiteral("url"), url ? QVariant(*url) : QVariant()}};
        if (digest)
            map.insert(QStringLiteral("sha256"), *digest);
        if (signature)
            map.insert(QStringLiteral("signature"), *signature);
        return map;
    };
    // The changelog goes out as a QVariantList because fromJson tests for exactly that type and
    // would refuse a QStringList.
    return {
        {QStringLiteral("version"), version},
        {QStringLiteral("buildNumber"), buildNumber},
        {QStringLiteral("releaseDate"), releaseDate},
        {QStringLiteral("title"), title},
        {QStringLiteral("changelog"), QVariant(changelog).toList()},
        {QStringLiteral("platforms"),
         QVariantMap{{QStringLiteral("macos"), entry(macosUrl, macosSha256)},
                     {QStringLiteral("windows"), entry(windowsUrl, windowsSha256)},
                     {QStringLiteral("linux"), entry(linuxUrl, linuxSha256, linuxSignature)}}},
        {QStringLiteral("mandatory"), mandatory},
    };
}
