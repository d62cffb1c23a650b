#pragma once

#include <QDialog>

class HubFleetColumn;
class HubTelemetryColumn;
class LanMeshService;
class QBoxLayout;
class QLabel;
class QScrollArea;
class QTimer;
class SettingsProvider;

// The master's window onto the satellites of the shop's network: its server (state, start),
// address, pairing code and QR code, the Smart TV link, the satellites connected now (revoke)
// and the revoked ones (re-authorise), and the studio. It holds no network state of its own:
// it redraws from the store network and the settings whenever either announces a change, and
// every action is a call to them. Opening it starts nothing; closing it stops nothing.
// UI thread only.
class ConnectedScreensHubDialog : public QDialog {
    Q_OBJECT

public:
    ConnectedScreensHubDialog(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent = nullptr);

    // Shows the hub over `context` and returns when it closes. The settings are those provided
    // to the screens; the store network is the process's.
    static void show(QWidget* context);
    static void show(QWidget* context, LanMeshService& mesh, SettingsProvider& settings);
    using QDialog::show;

    // The pairing text a satellite reads: compact JSON {"kavri_pair":1,"ip","port","pin","store"},
    // at most 228 UTF-8 bytes, the store name shortened one character at a time when needed.
    static QString buildPairingPayload(const QString& ip, const QString& pairingCode, int port, const QString& storeName);

    // The size for a window of `window`: W − 2m within 260..1080, H − 2m within 240..740.
    static QSize sizeFor(QSize window);
    bool isTwoColumns() const { return _twoColumns; }
    bool isCompact() const { return _compact; }
    bool isStartingServer() const { return _startingServer; }
    HubTelemetryColumn* telemetryColumn() const { return _left; }
    HubFleetColumn* fleetColumn() const { return _right; }
    QString lastNotice() const { return _lastNotice; }

    // The steps of the hub's actions (its buttons call them).
    void copyToClipboard(const QString& text, const QString& label);
    void ensureServerRunning();
    void confirmRevoke(int row);
    void openStudio();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Tone { info, success, failure };
    void _refresh();
    void _fit();
    void _layoutFor(int width);
    void _notify(const QString& message, Tone tone);

    LanMeshService& _mesh;
    SettingsProvider& _settings;
    QLabel* _title = nullptr;
    QLabel* _badge = nullptr;
    QBoxLayout* _columns = nullptr;
    QScrollArea* _leftScroll = nullptr;
    QScrollArea* _rightScroll = nullptr;
    QScrollArea* _singleScroll = nullptr;
    QWidget* _singleHolder = nullptr;
    HubTelemetryColumn* _left = nullptr;
    HubFleetColumn* _right = nullptr;
    QLabel* _notice = nullptr;
    QTimer* _noticeTimer = nullptr;
    QString _lastNotice;
    bool _startingServer = false;
    bool _twoColumns = true;
    bool _compact = false;
    bool _laidOut = false;
};
