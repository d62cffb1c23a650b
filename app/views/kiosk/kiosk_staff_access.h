#pragma once

#include <QDateTime>
#include <QDialog>

class AuthProvider;
class SettingsProvider;

// The hidden staff door on the kiosk's logo: five taps, each within 3 s of the previous one.
class KioskStaffTapCounter {
public:
    // Counts a tap at `now`; true when it is the fifth in a row (the count then starts over).
    bool tap(const QDateTime& now);
    int count() const { return _count; }

private:
    int _count = 0;
    QDateTime _lastTapAt = QDateTime::fromMSecsSinceEpoch(0);
};

// Whether the staff menu asks a supervisor PIN: unless the operators could be read, none of the
// active ones is an administrator or a manager, and no store supervisor PIN is configured.
bool kioskStaffNeedsPin(const AuthProvider* auth, const SettingsProvider& settings);

// The staff menu of the kiosk: the studio, the switcher, or back to the till.
class KioskStaffMenuDialog : public QDialog {
    Q_OBJECT

public:
    enum Choice { Closed = QDialog::Rejected, AppSwitcher = 10, BackToTill = 11, Studio = 12 };

    explicit KioskStaffMenuDialog(QWidget* parent = nullptr);
};
