/*
 * Sorts a connection into a peer kind and gives each kind its text code. The device id is looked
 * at before the announced app type: "POS_SECONDARY_2" announced as a kiosk is still a secondary
 * till, because the prefix is compared in lower case.
 */
#include "core/network/mesh_peer_kind.h"

bool isSecondaryPosDeviceId(const QString& deviceId)
{
    return deviceId.toLower().startsWith(QLatin1String(kSecondaryPosPrefix));
}

MeshPeerKind meshPeerKindOf(const QString& deviceId, SatelliteAppType appType)
{
    if (isSecondaryPosDeviceId(deviceId))
        return MeshPeerKind::secondaryPos;
    switch (appType) {
    case SatelliteAppType::kds: return MeshPeerKind::kds;
    case SatelliteAppType::kiosk: return MeshPeerKind::kiosk;
    case SatelliteAppType::tv: return MeshPeerKind::tv;
    case SatelliteAppType::tvBrowser: return MeshPeerKind::tvBrowser;
    case SatelliteAppType::waiter: return MeshPeerKind::waiter;
    }
    // Reached by an app type that no case lists: it is treated as a kitchen screen kind, kds, as
    // is an unlisted kind in meshPeerKindCode.
    return MeshPeerKind::kds;
}

QString meshPeerKindCode(MeshPeerKind kind)
{
    switch (kind) {
    case MeshPeerKind::secondaryPos: return QStringLiteral("pos_secondary");
    case MeshPeerKind::kds: return QStringLiteral("kds");
    case MeshPeerKind::kiosk: return QStringLiteral("kiosk");
    case MeshPeerKind::tv: return QStringLiteral("tv");
    case MeshPeerKind::tvBrowser: return QStringLiteral("tv_browser");
    case MeshPeerKind::waiter: return QStringLiteral("waiter");
    }
    return QStringLiteral("kds");
}
