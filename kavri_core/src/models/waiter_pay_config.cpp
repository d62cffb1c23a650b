/*
 * Reads the waiter payment switches from the settings map, writes them out under other key names,
 * and answers whether a payment method may be used. The main switch overrides the method switches,
 * which keep their own values while it is off.
 */
#include "waiter_pay_config.h"

#include "utils/map_values.h"

namespace {

// A key that is present but null counts as missing, so it takes the default instead of reading as
// false.
bool settingFlag(const QVariantMap& settings, const char* key, bool whenMissing)
{
    const QVariant value = settings.value(QString::fromLatin1(key));
    return MapValues::isNull(value) ? whenMissing : MapValues::flag(value);
}

} // namespace

WaiterPayConfig WaiterPayConfig::fromSettings(const QVariantMap& settings)
{
    // The defaults passed here repeat the member initialisers of the struct; change both together,
    // or a default-constructed configuration will differ from one read from empty settings.
    WaiterPayConfig c;
    c.waiterPayEnabled = settingFlag(settings, "pos_waiter_pay_enabled", false);
    c.waiterPayAllowCash = settingFlag(settings, "pos_waiter_pay_allow_cash", true);
    c.waiterPayAllowCard = settingFlag(settings, "pos_waiter_pay_allow_card", true);
    c.waiterPayAllowMixed = settingFlag(settings, "pos_waiter_pay_allow_mixed", true);
    c.waiterPayAutoPrintReceipt = settingFlag(settings, "pos_waiter_pay_auto_print_receipt", true);
    c.waiterPayRequireOpenShift = settingFlag(settings, "pos_waiter_pay_require_open_shift", true);
    c.waiterPayEnableTips = settingFlag(settings, "pos_enable_tips", false);
    c.waiterPayAllowAllWaiters = settingFlag(settings, "pos_waiter_pay_allow_all_waiters", false);
    return c;
}

// These keys have no "pos_" prefix, so this map is not input for fromSettings, which would find
// none of its keys and return the defaults.
QVariantMap WaiterPayConfig::toMap() const
{
    return {
        {QStringLiteral("waiter_pay_enabled"), waiterPayEnabled},
        {QStringLiteral("waiter_pay_allow_cash"), waiterPayAllowCash},
        {QStringLiteral("waiter_pay_allow_card"), waiterPayAllowCard},
        {QStringLiteral("waiter_pay_allow_mixed"), waiterPayAllowMixed},
        {QStringLiteral("waiter_pay_auto_print_receipt"), waiterPayAutoPrintReceipt},
        {QStringLiteral("waiter_pay_require_open_shift"), waiterPayRequireOpenShift},
        {QStringLiteral("waiter_pay_enable_tips"), waiterPayEnableTips},
        {QStringLiteral("waiter_pay_allow_all_waiters"), waiterPayAllowAllWaiters},
    };
}

bool WaiterPayConfig::isMethodAllowed(const QString& method) const
{
    if (!waiterPayEnabled)
        return false;
    const QString m = method.trimmed().toLower();
    if (m == QLatin1String("cash"))
        return waiterPayAllowCash;
    if (m == QLatin1String("card"))
        return waiterPayAllowCard;
    // Both names share one switch. An empty or unknown method falls through to false, so a new
    // method stays refused until it gets a branch here.
    if (m == QLatin1String("split") || m == QLatin1String("mixed"))
        return waiterPayAllowMixed;
    return false;
}

// Must use no value that operator== ignores, or equal configurations could hash differently.
size_t qHash(const WaiterPayConfig& c, size_t seed) noexcept
{
    return qHashMulti(seed, c.waiterPayEnabled, c.waiterPayAllowCash, c.waiterPayAllowCard, c.waiterPayAllowMixed,
                      c.waiterPayAutoPrintReceipt, c.waiterPayRequireOpenShift, c.waiterPayEnableTips,
                      c.waiterPayAllowAllWaiters);
}
