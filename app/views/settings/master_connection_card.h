#pragma once

#include <QWidget>

class LanMeshService;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SettingsProvider;

// The store-network card of a station: where it stands towards the master, the master's
// address (empty: found by its beacon), the pairing code shown on the master, and
// "Connecter & Synchroniser". Connecting asks for the settings right, saves the address,
// restarts the client with the typed code (kept in the vault by the service, never in a
// preference) and reports the outcome: synchronised, connected, refused by the master (its own
// French reason, such as a wrong code), or still searching. On the master it starts the server.
class MasterConnectionCard : public QWidget {
    Q_OBJECT

public:
    MasterConnectionCard(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent = nullptr);

    // How long a connection may take before the card says it is still searching.
    void setConnectWaitMs(int ms);
    bool isSyncing() const { return _syncing; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placeButton();
    void connectAndSync();
    void onServiceChanged();
    void finish(const QString& message, bool failure);

    LanMeshService& _mesh;
    SettingsProvider& _settings;
    QLabel* _liveIcon = nullptr;
    QLabel* _headline = nullptr;
    QPushButton* _copyIp = nullptr;
    QLabel* _detail = nullptr;
    QLineEdit* _address = nullptr;
    QWidget* _codeBox = nullptr;
    QLineEdit* _code = nullptr;
    QPushButton* _connect = nullptr;
    class QBoxLayout* _fieldRow = nullptr; // the fields, and the button beside them when wide
    class QVBoxLayout* _column = nullptr;
    bool _buttonBeside = false;
    QLabel* _status = nullptr;
    QTimer* _wait = nullptr;
    bool _syncing = false;
};
