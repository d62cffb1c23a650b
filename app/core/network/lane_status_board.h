#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class LanMeshService;
struct Shift;

// The master's live view of its secondary tills: the last figures each till reported (with a
// sale hand-over that carried its shift, or a shift report), by normalised station code. Kept
// in memory only and emptied when the master server stops. A child of the service; lives on
// its thread.
class LaneStatusBoard : public QObject {
    Q_OBJECT

public:
    // The board of the service, created at the first call.
    static LaneStatusBoard& of(LanMeshService& mesh);

    // Replaces the till's entry and notifies the service's listeners.
    void recordLaneHeartbeat(int pendingRelayCount, const Shift& shift, const QString& stationCode, const QString& stationName);
    QHash<QString, QVariantMap> heartbeats() const { return _heartbeats; }

    // Every till, the master first, then the others by station code (see LaneSaleRoutes).
    QVariantList buildLiveLanesStatus();

private:
    explicit LaneStatusBoard(LanMeshService& mesh);
    double threshold() const;

    LanMeshService& _mesh;
    QHash<QString, QVariantMap> _heartbeats;
};
