/*
 * Runs a single-shot countdown while the station may be locked for idleness, and locks through the
 * auth provider when it ends. State and overlay changes go through _onStateChanged(), which arms
 * or disarms the countdown; user input goes through _recordUserActivity(), which restarts it. Both
 * the timeout and a lock noticed in _onStateChanged() lead to _scheduleLockDialogPresentation(),
 * which shows the lock screen from the event loop. The timer is never started without both
 * settings and an auth provider.
 */
#include "config/kavri_inactivity_watchdog.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "config/inactivity_settings.h"
#include "core/services/inactivity_guard_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_cashier.h"
#include "views/auth/lock_screen_dialog.h"

KavriInactivityWatchdog::KavriInactivityWatchdog(QWidget* child, InactivitySettings* settings, QWidget* parent, int msPerMinute)
    : QWidget(parent)
    , _settings(settings)
    , _msPerMinute(msPerMinute)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    _inactivityTimer.setSingleShot(true);
    connect(&_inactivityTimer, &QTimer::timeout, this, &KavriInactivityWatchdog::_onInactivityTimeoutFired);
    qApp->installEventFilter(this);
    InactivityGuardService::addActivityListener(this, [this] { _recordUserActivity(); });
    InactivityGuardService::addOverlayListener(this, [this] { _onOverlayChanged(); });
    // Comes last because it ends in _onStateChanged(), which may start the timer at once: the
    // timer must already be single-shot and connected.
    _attachAuthProvider();
}

KavriInactivityWatchdog::~KavriInactivityWatchdog()
{
    _inactivityTimer.stop();
    qApp->removeEventFilter(this);
    // Both listeners capture this, so they are removed before the object goes.
    InactivityGuardService::removeActivityListener(this);
    InactivityGuardService::removeOverlayListener(this);
}

void KavriInactivityWatchdog::settingsChanged()
{
    _onStateChanged();
}

bool KavriInactivityWatchdog::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The provider is searched for from this widget's place in the view tree, so a new parent or a
    // show can change the result.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        _attachAuthProvider();
    return handled;
}

void KavriInactivityWatchdog::_attachAuthProvider()
{
    AuthProvider* found = AuthProvider::of(this);
    if (found != _authProvider) {
        // The old connection is cut first, so that a provider left behind no longer drives this
        // watchdog.
        disconnect(_authConnection);
        _authProvider = found;
        if (found)
            _authConnection = connect(found, &AuthProvider::changed, this, &KavriInactivityWatchdog::_onStateChanged);
    }
    _onStateChanged();
}

bool KavriInactivityWatchdog::_isDedicatedTerminal() const
{
    return _settings && (_settings->isKdsMode() || _settings->isKioskMode() || _settings->isOrderCallingMode());
}

bool KavriInactivityWatchdog::_isReady() const
{
    // The two pointers are tested before the calls that use them. Callers rely on this: once
    // _isReady() is true, they use both without a null check.
    return _settings && _authProvider && _settings->isLoaded() && _authProvider->isInitialized() && _settings->isSetupCompleted()
        && !_authProvider->needsInitialAdminSetup();
}

bool KavriInactivityWatchdog::_isOnMainPosScreenOnly() const
{
    // A desktop window has no bottom inset; an open modal dialog covers the main screen.
    return InactivityGuardService::modalRouteDepth() == 0 && !InactivityGuardService::drawerOpen()
        && QApplication::activeModalWidget() == nullptr;
}

bool KavriInactivityWatchdog::_isEligibleForInactivityLock() const
{
    return _isReady() && !_isDedicatedTerminal() && _settings->autoLockMinutes() > 0 && _authProvider->currentUser()
        && !_authProvider->isLocked() && _isOnMainPosScreenOnly();
}

void KavriInactivityWatchdog::_onStateChanged()
{
    if (!_authProvider)
        return;
    if (_isEligibleForInactivityLock()) {
        // A running countdown is kept when nothing relevant changed. With 5 minutes set and 4
        // gone, an unrelated settings change still leaves 1 minute; changing the setting to 10
        // starts a full 10.
        if (!_isArmed || _armedMinutes != _settings->autoLockMinutes() || !_inactivityTimer.isActive()) {
            _isArmed = true;
            _restartInactivityTimer();
        }
    } else {
        _inactivityTimer.stop();
        _armedMinutes = 0;
        _isArmed = false;
    }
    // A locked station (a lock, not a logout) always gets its lock screen.
    if (_isReady() && !_isDedicatedTerminal() && _authProvider->isLocked() && _authProvider->currentUser()
        && !LockScreenDialog::isOpen() && !LockScreenDialog::isPresenting())
        _scheduleLockDialogPresentation(_authProvider->currentUser()->name);
}

void KavriInactivityWatchdog::_restartInactivityTimer()
{
    // Stopping before the check means that an early return leaves no old countdown running.
    _inactivityTimer.stop();
    if (!_authProvider || !_isEligibleForInactivityLock())
        return;
    // 15 minutes at 60000 ms each give 900000 ms. The product is computed in 64 bits: 40000
    // minutes give 2400000000, above the int maximum of 2147483647, and are cut to that.
    _armedMinutes = _settings->autoLockMinutes();
    // A timer waits at most about 24 days; a longer delay (a setting in weeks) waits that long
    // rather than wrap around to a delay of no time.
    _inactivityTimer.start(int(std::min<qint64>(qint64(_armedMinutes) * _msPerMinute, std::numeric_limits<int>::max())));
}

void KavriInactivityWatchdog::_recordUserActivity()
{
    if (_authProvider && _isEligibleForInactivityLock())
        _restartInactivityTimer();
}

void KavriInactivityWatchdog::_onOverlayChanged()
{
    _onStateChanged();
    // The filter runs before the widget handles its show or hide, so the state is evaluated again
    // from the event loop, once that event has been dealt with.
    QTimer::singleShot(0, this, &KavriInactivityWatchdog::_onStateChanged);
}

bool KavriInactivityWatchdog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        _recordUserActivity();
        break;
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::TouchUpdate: {
        const QDateTime now = QDateTime::currentDateTime();
        // Moves arrive in bursts, so they are sampled: after one counted at 0 ms, a move at 300 ms
        // is ignored and one at 500 ms restarts the countdown. Presses and keys are not sampled.
        if (_lastPointerSample.msecsTo(now) > 499) {
            _lastPointerSample = now;
            _recordUserActivity();
        }
        break;
    }
    case QEvent::Show:
    case QEvent::Hide: {
        // A modal dialog coming or going changes what covers the main screen.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal())
            _onOverlayChanged();
        break;
    }
    default:
        break;
    }
    return false;
}

QString KavriInactivityWatchdog::_cartCashierName() const
{
    const CartCashier* cart = CartCashier::of(this);
    // No cart and a blank cashier name both give an empty string, which makes callers fall back on
    // the logged-in user.
    return cart ? cart->cashierName().trimmed() : QString();
}

void KavriInactivityWatchdog::_onInactivityTimeoutFired()
{
    _inactivityTimer.stop();
    if (!_authProvider || !_isEligibleForInactivityLock())
        return;
    QString name = _authProvider->currentUser()->name;
    if (const QString cashier = _cartCashierName(); !cashier.isEmpty())
        name = cashier;
    // If lock() reports its change at once, _onStateChanged() has already scheduled the dialog and
    // the call below is dropped by the pending flag. The cashier is looked up again at
    // presentation, so that name is not lost.
    _authProvider->lock();
    _scheduleLockDialogPresentation(name);
}

void KavriInactivityWatchdog::_scheduleLockDialogPresentation(const QString& name)
{
    if (_isLockPresentationPending || LockScreenDialog::isOpen() || LockScreenDialog::isPresenting())
        return;
    _isLockPresentationPending = true;
    QTimer::singleShot(0, this, [this, name] {
        // Cleared before the checks, since an early return with the flag still set would block
        // every later presentation.
        _isLockPresentationPending = false;
        // The station may have been unlocked, or its role changed, between the scheduling and this
        // call.
        if (!_isReady() || _isDedicatedTerminal() || !_authProvider->isLocked())
            return;
        if (LockScreenDialog::isOpen() || LockScreenDialog::isPresenting())
            return;
        QString shown = name;
        if (shown.isEmpty() && _authProvider->currentUser())
            shown = _authProvider->currentUser()->name;
        // The cart's cashier at this moment wins over the name passed in; the current user's name
        // serves only when that one is empty.
        if (const QString cashier = _cartCashierName(); !cashier.isEmpty())
            shown = cashier;
        LockScreenDialog::show(this, shown);
    });
}
