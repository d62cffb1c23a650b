/*
 * Turns raw settings and names into the values other services work with: tenant slugs, station
 * codes, call numbers and VAT rates. The slug comes from the ERP address path, then its host, then
 * the company name, and the first non-empty result wins. The VAT methods read the virtual getters
 * on each call and keep no copy, so a changed setting counts from the next line priced.
 */
#include "core/services/station_settings.h"

#include <QStringList>
#include <QUrl>

#include "models/service_channel.h"

namespace {

// Callers must lower-case first: 'A' and 'é' are both refused.
bool isSlugChar(QChar c, bool allowSeparators)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return true;
    return allowSeparators && (u == u'_' || u == u'-');
}

QString keepSlugChars(const QString& text)
{
    QString result;
    for (const QChar c : text)
        if (isSlugChar(c, true))
            result.append(c);
    return result;
}

QString companySlug(const QString& companyName)
{
    const QString trimmed = companyName.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("default");
    QString slug;
    bool inRun = false;
    // Each run of refused characters becomes one underscore: "Café & Thé 2" gives "caf_th_2".
    for (const QChar c : trimmed.toLower()) {
        if (isSlugChar(c, false)) {
            slug.append(c);
            inRun = false;
        } else if (!inRun) {
            slug.append(u'_');
            inRun = true;
        }
    }
    while (slug.startsWith(u'_'))
        slug.remove(0, 1);
    while (slug.endsWith(u'_'))
        slug.chop(1);
    // A name with no Latin letter or digit is empty by now.
    return slug.isEmpty() ? QStringLiteral("default") : slug;
}

} // namespace

QString StationSettings::normalizeStationCode(const QString& code, const QString& fallback)
{
    QString result;
    for (const QChar c : code.trimmed().toUpper()) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            result.append(c);
    }
    if (result.isEmpty())
        return fallback;
    // "caisse-12" becomes "CAISSE12", then "CAISSE"; the fallback above is returned uncut.
    return result.left(6);
}

QString StationSettings::tenantSlugFor(const QString& dolibarrUrl, const QString& companyName)
{
    const QString address = dolibarrUrl.trimmed().toLower();
    if (!address.isEmpty()) {
        const QUrl url(address, QUrl::StrictMode);
        if (url.isValid()) {
            static const QStringList skipped = {QStringLiteral("api"), QStringLiteral("index.php"), QStringLiteral("htdocs")};
            QStringList segments = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
            // The path "/htdocs/shop-1/api/index.php" leaves "shop-1"; the exact match works
            // because the address was lower-cased.
            segments.removeIf([](const QString& segment) { return skipped.contains(segment); });
            if (!segments.isEmpty()) {
                const QString slug = keepSlugChars(segments.first());
                if (!slug.isEmpty())
                    return slug;
            }
            const QString hostSlug = keepSlugChars(url.host().section(u'.', 0, 0));
            if (!hostSlug.isEmpty())
                return hostSlug;
        }
    }
    return companySlug(companyName);
}

bool StationSettings::isPassagerCustomerName(const QString& name)
{
    const QString folded = name.trimmed().toLower();
    if (folded.isEmpty())
        return false;
    // The first two words match anywhere, as in "Client passager 2"; the other two must be the
    // whole name.
    return folded.contains(QStringLiteral("passager")) || folded.contains(QStringLiteral("comptoir"))
        || folded == u"client standard" || folded == u"client anonyme";
}

QString StationSettings::formatDailyCallNumber(qint64 number)
{
    // Padding doesn't cut: 1234 gives "#1234".
    return u'#' + QString::number(number).rightJustified(3, u'0');
}

bool StationSettings::isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName) const
{
    return isVatDisabled() || (removeVatForPassager() && isCustomerPassager(customerId, customerName));
}

double StationSettings::vatRateForServiceChannel(const QString& serviceType, double productVatRate, std::optional<qint64> customerId,
    const QString& customerName) const
{
    // Tested first, so an exempt customer overrides both channel and product rates.
    if (isVatDisabledForCustomer(customerId, customerName))
        return 0.0;
    if (!isHospitalityMode() || !useServiceChannelVat())
        return productVatRate;
    // Dine-in leaves the switch to share the final return.
    switch (ServiceChannels::fromString(serviceType)) {
    case HospitalityServiceChannel::takeaway:
        return takeawayVatRate();
    case HospitalityServiceChannel::delivery:
        return deliveryVatRate();
    case HospitalityServiceChannel::dineIn:
        break;
    }
    return dineInVatRate();
}
