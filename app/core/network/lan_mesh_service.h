#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The station's one store-network object. Only the sending entry point the database writes
// need lives here for now: while neither the master server nor the client runs, an event has
// nowhere to go and is dropped.
//
// Threading: broadcastEvent may be called from any thread; it never throws towards its caller.
class LanMeshService : public QObject {
    Q_OBJECT

public:
    static LanMeshService& instance();

    explicit LanMeshService(QObject* parent = nullptr);

    bool isServerRunning() const { return _isServerRunning; }
    bool isClientConnected() const { return _clientConnected; }

    // Sends one event to the other stations. `sender` is given only when relaying a frame
    // received from that socket, so that it does not go back to its author.
    void broadcastEvent(const QString& eventName, const QVariant& payload, QObject* sender = nullptr);

private:
    bool _isServerRunning = false;
    bool _clientConnected = false;
};
