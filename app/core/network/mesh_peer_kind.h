#pragma once

#include <QSet>
#include <QString>

#include "models/satellite_mesh_models.h"

// What a connection to the master is allowed to do depends on who holds it: a secondary till
// (its device id begins with "pos_secondary_") or one of the satellite kinds.
enum class MeshPeerKind { secondaryPos, kds, kiosk, tv, tvBrowser, waiter };

using MeshPeerKinds = QSet<MeshPeerKind>;

inline size_t qHash(MeshPeerKind kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(kind), seed);
}

inline constexpr const char* kSecondaryPosPrefix = "pos_secondary_";

bool isSecondaryPosDeviceId(const QString& deviceId);
MeshPeerKind meshPeerKindOf(const QString& deviceId, SatelliteAppType appType);
QString meshPeerKindCode(MeshPeerKind kind);
