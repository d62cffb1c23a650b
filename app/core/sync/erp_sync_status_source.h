#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

// One status report of the ERP synchronisation.
struct SyncStatusEvent {
    bool isOnline = false;
    bool isSyncing = false;
    int pendingCount = 0;
    QString message;
};

// What the sync-status holder mirrors and steers of the ERP synchronisation service. The
// service lives on the UI thread; its long operations answer through futures.
class ErpSyncStatusSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isConfigured() const = 0;
    virtual bool isOnline() const = 0;
    virtual bool isForceOffline() const = 0;
    virtual void setForceOffline(bool value) = 0;
    // True when the ERP answers; a full synchronisation starts when the link comes back.
    virtual QFuture<bool> checkConnection() = 0;
    virtual QFuture<void> syncAll() = 0;
    // Replaces a running timer; nothing more for an interval of 0 or less or without a link.
    virtual void startPeriodicSync(qint64 intervalSeconds) = 0;

signals:
    void statusStream(const SyncStatusEvent& event);
};
