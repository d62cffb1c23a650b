#pragma once

#include <QWidget>

class HubDeviceListModel;
class HubDeviceRowDelegate;
class LanMeshService;
class QLabel;
class QListView;
class QPushButton;
class QBoxLayout;
class SettingsProvider;

// The hub's right column: the studio card, the satellites connected now (or, with none, the
// apps that can join), and the revoked devices. Laid out by its own width: compact below 520
// (the studio button under its text), narrow below 460 (each "Révoquer" under its texts).
class HubFleetColumn : public QWidget {
    Q_OBJECT

public:
    HubFleetColumn(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent = nullptr);

    void refresh();
    bool isCompact() const { return _compact; }
    bool isNarrow() const { return _narrow; }
    QListView* satelliteList() const { return _satellites; }
    QListView* revokedList() const { return _revoked; }
    HubDeviceRowDelegate* satelliteDelegate() const { return _satelliteDelegate; }
    HubDeviceRowDelegate* revokedDelegate() const { return _revokedDelegate; }

    // "KAVRI RESTO · 3 slides diaporama · Synchronisé en direct sur toutes vos bornes et TV."
    static QString studioLine(const QString& brandName, int bannerCount);

signals:
    void revokeRequested(int row);
    void unrevokeRequested(const QString& deviceId);
    void studioRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyWidth(int width);
    void _fitList(QListView* list);

    LanMeshService& _mesh;
    SettingsProvider& _settings;
    QBoxLayout* _studioRow = nullptr;
    QLabel* _studioText = nullptr;
    QPushButton* _studio = nullptr;
    QLabel* _heading = nullptr;
    QListView* _satellites = nullptr;
    HubDeviceListModel* _satelliteModel = nullptr;
    HubDeviceRowDelegate* _satelliteDelegate = nullptr;
    QWidget* _empty = nullptr;
    QLabel* _revokedHeading = nullptr;
    QListView* _revoked = nullptr;
    HubDeviceListModel* _revokedModel = nullptr;
    HubDeviceRowDelegate* _revokedDelegate = nullptr;
    bool _compact = false;
    bool _narrow = false;
};
