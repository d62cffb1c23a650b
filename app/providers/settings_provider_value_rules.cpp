/*
 * Puts setting values into one agreed form or judges them from their arguments alone: printer
 * transport, supervisor PIN hash and ERP link.
 */
#include "providers/settings_provider.h"

#include <QStringList>
#include <QUrl>

#include "app/models/pos_user.h"

QString SettingsProvider::_normalizeAndroidPrinterTransport(const QString& value)
{
    // " BT " becomes "bluetooth"; empty or unknown text falls through to "network".
    const QString text = value.trimmed().toLower();
    if (text == u"bluetooth" || text == u"bt")
        return QStringLiteral("bluetooth");
    if (text == u"usb" || text == u"usb_otg")
        return QStringLiteral("usb");
    if (text == u"sunmi")
        return QStringLiteral("sunmi");
    return QStringLiteral("network");
}

QString SettingsProvider::_encodeSupervisorPinHash(const QString& pin)
{
    const QString salt = PosUser::generateSalt();
    // The salt stays in front of the colon, since hashing the same PIN again needs it.
    return salt + u':' + PosUser::hashPin(pin.trimmed(), salt);
}

bool SettingsProvider::isDolibarrConfigured(const QString& dolibarrUrl, const QString& apiKey)
{
    return !dolibarrUrl.trimmed().isEmpty() && !apiKey.trimmed().isEmpty();
}
