/*
 * Writes edited link settings back to the preferences one key at a time. Each value is compared
 * with what linkSettings() reports at that moment, and only the differing ones reach the writer;
 * with no writer set, both savers return at once.
 */
#include "core/hardware/tpe_service.h"

void TpeService::saveNetworkConfig(const QString& currencyCode, const QString& ipAddress, int port, int timeoutSeconds)
{
    if (!_write)
        return;
    const TpeLinkSettings now = linkSettings();
    // Trimmed before the comparison, so spaces typed around an address do not count as a change.
    const QString ip = ipAddress.trimmed();
    if (currencyCode != now.currencyCode)
        _write(QStringLiteral("tpe_currency"), currencyCode);
    if (ip != now.ipAddress)
        _write(QStringLiteral("tpe_ip"), ip);
    if (port != now.networkPort)
        _write(QStringLiteral("tpe_network_port"), port);
    if (timeoutSeconds != now.timeoutSeconds)
        _write(QStringLiteral("tpe_timeout"), timeoutSeconds);
}

void TpeService::saveSerialConfig(int baudRate, const QString& serialPort)
{
    if (!_write)
        return;
    const TpeLinkSettings now = linkSettings();
    const QString port = serialPort.trimmed();
    if (port != now.serialPort)
        _write(QStringLiteral("tpe_port"), port);
    if (baudRate != now.baudRate)
        _write(QStringLiteral("tpe_baud_rate"), baudRate);
}
