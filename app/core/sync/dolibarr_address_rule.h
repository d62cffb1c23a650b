#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

// Where the ERP client may send a request (and with it the user's API key). The text rule
// reads the address as typed; the resolved rule reads the addresses its host name resolves to,
// so that a public-looking name pointing at this machine, a metadata service or, over plain
// HTTP, a public server is refused as well. Both give the French refusal, or none.
// Pure functions.
namespace DolibarrAddressRule {

// Loopback, unspecified and link-local addresses written as text (not names).
bool isLocalHostText(const QString& host);

// The rule on the address as typed: scheme, host, loopback and metadata hosts, HTTPS for
// public hosts, plain HTTP on a private LAN only when LAN HTTP is allowed.
std::optional<QString> checkText(const QString& url, bool allowLanHttp);

// The rule on what the host resolved to: every address must be usable; over plain HTTP every
// address must also be a private LAN one. An empty list is refused.
std::optional<QString> checkResolved(const QString& host, const QList<QHostAddress>& addresses, bool plainHttp);

} // namespace DolibarrAddressRule
