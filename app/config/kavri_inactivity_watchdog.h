#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class AuthProvider;
class InactivitySettings;

// Wraps the application's main area: locks the station after the configured idle minutes on
// the main sales screen alone, and makes sure a locked station always has its lock screen
// (at most one). It watches every pointer and key event of the application without consuming
// any, the activity hub, and the authentication state provided on the view tree.
//
// The settings store's change notification is connected to settingsChanged(); the on-screen
// keyboard reports its activity through InactivityGuardService::recordActivity().
// UI thread only.
class KavriInactivityWatchdog : public QWidget {
    Q_OBJECT

public:
    // `msPerMinute` scales the idle timer (tests shorten it).
    KavriInactivityWatchdog(QWidget* child, InactivitySettings* settings, QWidget* parent = nullptr, int msPerMinute = 60000);
    ~KavriInactivityWatchdog() override;

    void settingsChanged();

    bool isArmed() const { return _isArmed; }
    int armedMinutes() const { return _armedMinutes; }
    bool isTimerRunning() const { return _inactivityTimer.isActive(); }
    int timerIntervalMs() const { return _inactivityTimer.interval(); }
    bool isLockPresentationPending() const { return _isLockPresentationPending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void _attachAuthProvider();
    bool _isDedicatedTerminal() const;
    bool _isReady() const;
    bool _isOnMainPosScreenOnly() const;
    bool _isEligibleForInactivityLock() const;
    void _onStateChanged();
    void _restartInactivityTimer();
    void _recordUserActivity();
    void _onOverlayChanged();
    void _onInactivityTimeoutFired();
    void _scheduleLockDialogPresentation(const QString& name);
    QString _cartCashierName() const;

    InactivitySettings* _settings;
    int _msPerMinute;
    QPointer<AuthProvider> _authProvider;
    QMetaObject::Connection _authConnection;
    QTimer _inactivityTimer;
    int _armedMinutes = 0;
    bool _isArmed = false;
    QDateTime _lastPointerSample = QDateTime::fromMSecsSinceEpoch(0);
    bool _isLockPresentationPending = false;
};
