#pragma once

#include <QWidget>

class LanMeshService;
class PairingQrView;
class QLabel;
class QPushButton;
class SettingsProvider;

// The hub's left column: the master's address (and the start button while its server is
// stopped), the pairing card, the pairing QR code and the Smart TV link. It reads everything
// from the store network and the settings at each refresh; its buttons ask the hub to act.
class HubTelemetryColumn : public QWidget {
    Q_OBJECT

public:
    HubTelemetryColumn(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent = nullptr);

    void refresh();
    void setStartingServer(bool starting);

    // "192.168.1.20:8089", with 127.0.0.1 while no address is known.
    static QString masterAddress(const LanMeshService& mesh);
    // The pairing text of this master, as the QR code carries it.
    static QString pairingPayload(const LanMeshService& mesh, const SettingsProvider& settings);

signals:
    void copyRequested(const QString& text, const QString& label);
    void startServerRequested();

private:
    LanMeshService& _mesh;
    SettingsProvider& _settings;
    QLabel* _address = nullptr;
    QPushButton* _start = nullptr;
    PairingQrView* _qr = nullptr;
    QLabel* _qrChip = nullptr;
    QLabel* _tvUrl = nullptr;
    bool _starting = false;
};
