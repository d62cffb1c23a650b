#pragma once

#include <QDateTime>

// The failed-PIN count of one scope (a terminal or a remote address) and its timed lock.
struct PinLockoutStatus {
    int failedAttempts = 0;
    bool isLocked = false;
    QDateTime lockedUntil; // invalid unless locked
};
