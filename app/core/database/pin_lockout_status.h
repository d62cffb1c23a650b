#pragma once

#include <QDateTime>

#include <algorithm>

// The failed-PIN count of one scope (a terminal or a remote address) and its timed lock.
struct PinLockoutStatus {
    int failedAttempts = 0;
    bool isLocked = false;
    QDateTime lockedUntil; // invalid unless locked

    // Two scopes that both stand for one door (a login's and a supervisor's guesses): the
    // higher count, and locked as long as either is.
    static PinLockoutStatus laterOf(const PinLockoutStatus& a, const PinLockoutStatus& b)
    {
        PinLockoutStatus merged;
        merged.failedAttempts = std::max(a.failedAttempts, b.failedAttempts);
        merged.isLocked = a.isLocked || b.isLocked;
        if (merged.isLocked)
            merged.lockedUntil = !a.isLocked ? b.lockedUntil : !b.isLocked ? a.lockedUntil : std::max(a.lockedUntil, b.lockedUntil);
        return merged;
    }
};
