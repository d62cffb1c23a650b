#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <QStringList>

#include <optional>

#include "app/models/pos_user.h"

class AuthProvider;
class PinDots;
class QLabel;
class QPushButton;

// The permission gate of every protected action, and its modal PIN pad on which an
// administrator or manager (or whoever knows the store supervisor PIN) authorises the action.
//
// Both entry points answer with the operator who authorised: the logged-in operator when they
// hold the permission, else the supervisor whose PIN was verified; none when refused. Callers
// that record the action write that operator's name into the audit journal; the gate itself
// writes nothing and never shows or logs a PIN.
class SupervisorAuthDialog : public QDialog {
    Q_OBJECT
    // How many digits are typed, as the scanner service saves it and puts it back around a
    // burst: a scanned code is never typed on as a PIN. The burst's first key reaches the pad
    // before the burst is known; a PIN it completed and that the quiet match tried counts when
    // it is taken back. The digits themselves are not exposed.
    Q_PROPERTY(QVariant typedEntry READ typedEntry WRITE setTypedEntry)

public:
    static std::optional<PosUser> ensurePermission(QWidget* context, const QString& title, const QString& message,
        const std::optional<QString>& permission);
    static std::optional<PosUser> authorize(QWidget* context, const QString& title, const QString& message,
        const std::optional<QString>& permission);

    // The dialog alone, for callers that show it directly (one-off overrides). A null
    // `auth` authorises nobody.
    SupervisorAuthDialog(AuthProvider* auth, const QString& title, const QString& message,
        const std::optional<QString>& permission, QWidget* parent = nullptr);

    // The operator whose PIN closed the dialog with true.
    std::optional<PosUser> authorizedBy() const { return _authorizedBy; }
    int typedLength() const { return int(_pin.size()); }
    QVariant typedEntry() const { return typedLength(); }
    void setTypedEntry(const QVariant& length);

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _onDigitPressed(QChar digit);
    void _onBackspace();
    void _onClear();
    void _verifyPin();
    // Counts the missed entries longer than what is left of the entry.
    void _countAbandonedGuesses(qsizetype keptLength);
    void _callManager();
    void refresh();

    QPointer<AuthProvider> _auth;
    std::optional<QString> _permission;
    QString _pin;
    // The starts of the entry that the quiet match tried without a match, shortest first. None
    // is a guess while the entry goes on; each one erased or abandoned counts once.
    QStringList _missedEntries;
    std::optional<QString> _error;
    bool _managerCalled = false;
    std::optional<PosUser> _authorizedBy;

    PinDots* _dots = nullptr;
    QLabel* _errorLabel = nullptr;
    QPushButton* _callButton = nullptr;
    QLabel* _banner = nullptr;
};
