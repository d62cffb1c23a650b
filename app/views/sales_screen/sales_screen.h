#pragma once

#include <QPointer>
#include <QWidget>

class LockScreenDialog;

// The cashier's main screen. Until the sales screen is built, a plain page with its title;
// while nobody is logged in, its body is the lock screen, until a first login.
class SalesScreen : public QWidget {
    Q_OBJECT

public:
    explicit SalesScreen(QWidget* parent = nullptr);

    LockScreenDialog* embeddedLockScreen() const { return _lockScreen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _updateBody();

    QPointer<LockScreenDialog> _lockScreen;
};
