/*
 * Formats amounts of money with a symbol that the caller gives or that a replaceable source
 * supplies; the formatting and the symbol rules themselves are left to MoneyText.
 */
#include "config/app_theme.h"

#include "core/platform/preference_store.h"
#include "utils/money_text.h"

namespace {

QString symbolFromPreferences()
{
    return AppTheme::currencySymbolForSetting(
        PreferenceStore::instance().getString(QStringLiteral("pos_currency")).value_or(QString()));
}

std::function<QString()>& symbolSource()
{
    // Created on first use, so it is ready even for a call made during static initialisation.
    static std::function<QString()> source = symbolFromPreferences;
    return source;
}

} // namespace

QString AppTheme::formatCurrency(double amount, const std::optional<QString>& currencySymbol)
{
    // The source is asked at each call without a symbol; nothing is cached here.
    return MoneyText::format(amount, currencySymbol ? *currencySymbol : symbolSource()());
}

void AppTheme::setCurrencySymbolSource(std::function<QString()> source)
{
    symbolSource() = source ? std::move(source) : std::function<QString()>(symbolFromPreferences);
}

QString AppTheme::currencySymbolForSetting(const QString& setting)
{
    return MoneyText::symbolForSetting(setting);
}
