// The company's legal profile, the look-alike spellings of a key, and what the catalogue asks
// of the ERP link.

#include "core/sync/dolibarr_sync_service.h"

#include <QJsonDocument>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "utils/log.h"

namespace {

// The first key that is present and not null decides the result, even when its text is blank:
// {"address": "", "adresse": "X"} gives an empty string, not "X". A number is turned into text by
// way of QVariant, so a numeric zip still reads. A caller that wants a later key when an earlier
// one is blank has to test for that itself.
QString textOf(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        return value.toVariant().toString().trimmed();
    }
    return QString();
}

} // namespace

// The walk forks at I/l and 0/O, so n such characters have up to 2^n spellings. Later characters
// vary first: "aI0" gives "aIO", "al0", "alO". A key without any of these characters, or an empty
// one, gives an empty list.
QStringList DolibarrSyncService::_generateLookalikeKeys(const QString& key)
{
    QStringList variants;
    QSet<QString> seen;
    const auto alternative = [](QChar c) -> std::optional<QChar> {
        if (c == u'I')
            return QChar(u'l');
        if (c == u'l')
            return QChar(u'I');
        if (c == u'0')
            return QChar(u'O');
        if (c == u'O')
            return QChar(u'0');
        return std::nullopt;
    };
    // Depth first, own character before its alternative; the key itself is not a variant.
    std::function<void(qsizetype, QString)> walk = [&](qsizetype position, QString text) {
        // Once 24 spellings are held, the calls still on the stack return here at once instead of
        // walking the rest of the tree.
        if (variants.size() >= 24)
            return;
        if (position == text.size()) {
            if (text != key && !seen.contains(text)) {
                seen.insert(text);
                variants.append(text);
            }
            return;
        }
        walk(position + 1, text);
        if (const std::optional<QChar> other = alternative(text.at(position))) {
            if (variants.size() >= 24)
                return;
            // The text is this call's own copy, so the swap does not reach the caller's string,
            // and the branch with the original character has already been walked.
            text[position] = *other;
            walk(position + 1, text);
        }
    };
    walk(0, key);
    return variants;
}

// Address and key each replace the saved one on their own, so a typed key can be tried against the
// saved address. A typed address goes with the LAN permission passed in (false when missing), the
// saved address with the saved permission.
std::optional<QMap<QString, QString>> DolibarrSyncService::fetchCompanyLegalProfile(std::optional<bool> allowLanHttp,
    const std::optional<QString>& apiKey, const std::optional<QString>& address)
{
    try {
        const bool allowLan = allowLanHttp.value_or(false);
        QString base;
        if (address && !address->trimmed().isEmpty()) {
            // A value returned by the validation is the refusal; an empty result means the address
            // may be used.
            if (validateDolibarrUrl(*address, allowLan))
                return std::nullopt;
            base = normalizeDolibarrUrl(*address);
        } else {
            base = _getBaseUrl();
        }
        if (base.trimmed().isEmpty())
            return std::nullopt;
        const DolibarrHttp::Headers headers = apiKey && !apiKey->trimmed().isEmpty() ? headersForKey(*apiKey) : _getHeaders();
        if (apiKeyOf(headers).isEmpty())
            return std::nullopt;
        const bool lan = address && !address->trimmed().isEmpty() ? allowLan : _allowLanHttp();
        DolibarrHttpReply reply = _http.send("GET", QUrl(base + QStringLiteral("/setup/company")), headers, std::nullopt, 10000, lan);
        if (reply.status != 200)
            reply = _http.send("GET", QUrl(base + QStringLiteral("/mysoc")), headers, std::nullopt, 10000, lan);
        const QJsonDocument document = QJsonDocument::fromJson(reply.body);
        if (reply.status != 200 || !document.isObject())
            return std::nullopt;
        const QJsonObject company = document.object();
        QStringList parts;
        for (const QString& part : {textOf(company, {"address", "adresse"}), textOf(company, {"zip"}), textOf(company, {"town", "ville"})})
            if (!part.isEmpty())
                parts.append(part);
        // The three ICE fields are tested one by one because textOf stops at a field that is
        // present but blank: idprof4 "" with idprof5 "123" has to give "123".
        QString ice = textOf(company, {"idprof4"});
        if (ice.isEmpty())
            ice = textOf(company, {"idprof5"});
        if (ice.isEmpty())
            ice = textOf(company, {"ice"});
        return QMap<QString, QString>{
            {QStringLiteral("companyName"), textOf(company, {"name", "nom"})},
            {QStringLiteral("companyAddress"), parts.join(QStringLiteral(", "))},
            {QStringLiteral("companyPhone"), textOf(company, {"phone", "phone_mobile", "tel"})},
            {QStringLiteral("companyEmail"), textOf(company, {"email"})},
            {QStringLiteral("companyRc"), textOf(company, {"idprof1", "rc"})},
            {QStringLiteral("companyPatente"), textOf(company, {"idprof2", "patente"})},
            {QStringLiteral("companyIf"), textOf(company, {"idprof3", "idprof_if"})},
            {QStringLiteral("companyIce"), ice},
        };
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Legal profile unavailable:" << error.what();
        return std::nullopt;
    }
}

// ----- CatalogErpLink ------------------------------------------------------------------------------

void DolibarrSyncService::processSyncQueue()
{
    // The wait blocks the calling thread without running its event loop, so work queued to that
    // thread is held back until the run ends.
    QFuture<int> run = processSyncQueueAsync();
    run.waitForFinished();
}

void DolibarrSyncService::pushPendingSales()
{
    QFuture<void> run = pushPendingSalesAsync();
    run.waitForFinished();
}

void DolibarrSyncService::pullProducts()
{
    _pullProductsUnlocked();
}

std::optional<QString> DolibarrSyncService::searchAndDownloadImage(const QString& /*barcode*/, const QString& /*label*/)
{
    // Both arguments are ignored and the answer is no image, whatever the article.
    return std::nullopt;
}
