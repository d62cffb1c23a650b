#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

#include "app/models/pos_user.h"

class AdminRecoveryService;
class AuthProvider;
class PinDots;
class QLabel;
class QPushButton;

// The PIN pad through which an operator logs in or unlocks the station, from its own keypad
// or the hardware keyboard. It cannot be dismissed: the only way out is a successful login.
// At most one is opened through show() at a time; an embedded one (the body of a page until
// a first login) counts as open too.
//
// A successful login always names the operator as the cart's cashier (the cart provided on
// the view tree, see CartCashier), even when the screen ends at that moment.
class LockScreenDialog : public QDialog {
    Q_OBJECT
    // How many digits are typed, as the scanner service saves it and puts it back around a
    // burst: a scanned code is never tried as a PIN (which would count wrong PINs towards the
    // lockout). The digits themselves are not exposed.
    Q_PROPERTY(QVariant typedEntry READ typedEntry WRITE setTypedEntry)

public:
    using OnUnlocked = std::function<void(const QString& name)>;
    using OnClosed = std::function<void(bool unlocked)>;

    // A lock screen is mounted (dialog or embedded) / show() is opening one.
    static bool isOpen();
    static bool isPresenting();

    // Opens the dialog over `context`'s window without waiting and answers true; answers false
    // and shows nothing while another lock screen is open or opening. `onClosed(true)` follows
    // the successful login that closes it.
    static bool show(QWidget* context, const std::optional<QString>& cashierName, OnUnlocked onUnlocked = {},
        OnClosed onClosed = {});
    using QDialog::show;
    // The login's notice, "Connecté : " + name + " (" + role + ")", over `window`.
    static void showLoginNotice(QWidget* window, const std::optional<PosUser>& user, const QString& name);

    // `auth` null: the authentication state provided on the view tree of `parent`.
    LockScreenDialog(AuthProvider* auth, const std::optional<QString>& cashierName, bool embedded,
        OnUnlocked onUnlocked = {}, QWidget* parent = nullptr);
    ~LockScreenDialog() override;

    int enteredLength() const { return int(_enteredPin.size()); }
    QVariant typedEntry() const { return enteredLength(); }
    void setTypedEntry(const QVariant& length);
    std::optional<QString> pinError() const { return _pinError; }
    bool isEmbedded() const { return _embedded; }
    std::optional<QString> cashierName() const { return _cashierName; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _onDigitPressed(QChar digit);
    void _onBackspace();
    void _onClear();
    void _verifyPin();
    void _onSuccess(const QString& name);
    void _openAdminRecoveryDialog();
    void _logPinLockoutEvent(const QString& method);
    void showNotice(const QString& text, QColor iconColor);
    static void showNoticeOn(QWidget* host, const QString& text, QColor iconColor);
    void refresh();
    void end();
    bool hasEnded() const { return _ended || !isVisible(); }
    void fitToWindow();

    QPointer<AuthProvider> _auth;
    // Offered by the root above the widget the lock was opened from; the recovery link does
    // nothing without it.
    AdminRecoveryService* _recovery = nullptr;
    std::optional<QString> _cashierName;
    bool _embedded;
    OnUnlocked _onUnlocked;

    QString _enteredPin;
    std::optional<QString> _pinError;
    bool _isVerifying = false;
    bool _isRecoveryOpen = false;
    bool _unlocked = false;
    bool _ended = false;

    QWidget* _card = nullptr;
    PinDots* _dots = nullptr;
    QLabel* _errorLabel = nullptr;
    QPushButton* _validate = nullptr;
    QPushButton* _recoveryLink = nullptr;
};
