#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

#include "app/models/pos_user.h"
#include "core/database/pin_lockout_status.h"

class AuthSettings;
class PosDatabase;
class QWidget;
class SoundService;

// A refused argument (weak or already used PIN); what() is the French message.
class AuthArgumentError : public std::invalid_argument {
public:
    explicit AuthArgumentError(const QString& message)
        : std::invalid_argument(message.toStdString())
    {
    }
};

// A refused change of the operators (last active administrator, failed save); what() is the
// French message.
class AuthStateError : public std::runtime_error {
public:
    explicit AuthStateError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The station's authentication state: the operators of the tenant database, who is logged in,
// whether the station is locked, and one station-wide lockout that counts every wrong PIN typed
// here (login and supervisor checks alike) under the scope "terminal_global".
//
// A session opened without a PIN (single-operator stations) holds no permission: every
// protected action still asks for a PIN through the supervisor gate.
//
// UI thread only. Database work is synchronous; when the database fails, the cached operators
// keep the station usable and failures are counted in memory. The first load runs in the
// constructor.
class AuthProvider : public QObject {
    Q_OBJECT

public:
    static constexpr char kTerminalScope[] = "terminal_global";
    // Supervisor PIN guesses are also counted here, cleared only by a supervisor's own match:
    // a cashier's login must not wipe the guesses made at another's PIN.
    static constexpr char kSupervisorScope[] = "terminal_supervisor";
    static constexpr int kFailuresBeforeLock = 5;

    // The database and the sounds must outlive the holder. Without settings the station has no
    // store supervisor PIN.
    AuthProvider(PosDatabase& database, SoundService& sounds, AuthSettings* settings = nullptr, QObject* parent = nullptr);

    // The database the operators and the journal live in.
    PosDatabase& database() const { return db(); }

    // Makes the holder reachable from every widget below `scope` (the root view does this).
    static void provide(QWidget* scope, AuthProvider* provider);
    // The holder provided on `context` or one of its ancestors, or null.
    static AuthProvider* of(const QWidget* context);

    void setSettings(AuthSettings* settings) { _settings = settings; }

    QList<PosUser> users() const { return _users; }
    std::optional<PosUser> currentUser() const { return _currentUser; }
    bool isLocked() const { return _isLocked; }
    bool isInitialized() const { return _isInitialized; }
    // Why the last load could not read the operators, or none. The list is empty then, which
    // says nothing of the shop having none: no first administrator is created meanwhile. A read
    // that succeeds again clears it.
    std::optional<QString> usersReadError() const { return _usersReadError; }
    std::optional<QString> lastError() const { return _lastError; }
    int terminalFailedAttempts() const { return _terminalFailedAttempts; }
    QDateTime terminalLockedUntil() const { return _terminalLockedUntil; }
    // The current session was opened by a PIN (not by the single-operator login).
    bool isPinVerifiedSession() const { return _pinVerifiedSession; }

    // ----- login and locking
    bool loginWithPin(const QString& pin);
    void lock();
    void logout();
    bool autoLoginSingleOperator();
    bool isTerminalLockedOut();
    int remainingLockoutSeconds();

    // ----- operators
    void refreshUsers();
    void reloadUsers();
    bool needsInitialAdminSetup() const;
    // Throws AuthArgumentError (weak or used PIN) or AuthStateError (not stored, or the operators
    // could not be read).
    PosUser createInitialAdmin(const QString& name, const QString& pin);
    // Throws AuthStateError when refused or when the database does not store it; nothing changes then.
    void saveUser(const PosUser& user);
    // Database failures reach the caller.
    bool deleteUser(qint64 id);
    std::optional<PosUser> findConflictingPinUser(const QString& pin, std::optional<qint64> excludeUserId = std::nullopt);
    std::optional<PosUser> findConflictingPinUserSync(const QString& pin, std::optional<qint64> excludeUserId = std::nullopt) const;
    int applyStoreCashierPolicies(bool managerPinRequiredOnVoidOrder, bool managerPinRequiredOnVoidItem,
        bool managerPinRequiredOnPriceChange, bool managerPinRequiredOnRefund, bool managerPinRequiredOnOpenDrawer);

    // ----- permissions
    bool hasPermission(const QString& key) const;
    bool isAdmin() const;
    bool isManager() const;
    bool canViewShiftHistory() const;
    bool canAccessAdminTools() const;
    bool canAccessSettings() const;
    bool canAccessManagement() const;

    // ----- supervisor PIN
    // The operator who authorises, or none (then lastError may explain). Every wrong PIN counts,
    // and with it the shorter entries the quiet match tried on the way to it (`shorterGuesses`).
    std::optional<PosUser> verifyManagerOrAdminPin(const QString& pin, const std::optional<QString>& permission = std::nullopt,
                                                   const QStringList& shorterGuesses = {});
    // The match while a PIN is being typed: no sound, no message, no notification, and no
    // failure counted: the digits typed so far may be the start of a longer PIN. Only PINs of a
    // length that a supervisor PIN has are verified.
    std::optional<PosUser> tryMatchSupervisorPinQuietly(const QString& pin, const std::optional<QString>& permission = std::nullopt);
    // A PIN that the quiet match verified and that matched nobody, then erased or abandoned
    // instead of being completed: it was a guess, and counts once as a wrong PIN against the
    // lockout, so that typing and erasing is no free guess, even when a lockout began since it
    // was tried. Nothing is counted for a length that no supervisor PIN has.
    void countAbandonedSupervisorPin(const QString& pin);
    int maxActiveSupervisorPinLength() const;
    // The longest pinLength of the active operators; 0 without one.
    int longestActivePinLength() const;

signals:
    void changed();

private:
    void _initUsers();
    void _rebindCurrentUser();
    void _putUser(const PosUser& user);
    enum class PinCheck { login, supervisor };
    PinLockoutStatus _storedTerminalLockout();
    bool _syncAndCheckTerminalLockout();
    void _recordTerminalFailurePersisted(PinCheck check);
    void _recordTerminalFailureInMemory();
    void _clearTerminalLockoutPersisted(PinCheck check);
    void _resetUserFailures(const PosUser& user);
    void _pepperStoredPin(PosUser& user, const QString& typed);
    bool _hasEffectivePermission(const PosUser& user, const QString& key) const;
    std::optional<PosUser> _firstActiveSupervisor() const;
    std::optional<PosUser> _supervisorCandidate(const QString& pin, std::optional<int> onlyLength) const;
    bool _supervisorPinOfLength(int length) const;
    QString _lockedMessage();
    void _playBeep();
    void _playError();
    PosDatabase& db() const { return _database; }

    PosDatabase& _database;
    AuthSettings* _settings;
    SoundService& _sounds;

    QList<PosUser> _users;
    std::optional<PosUser> _currentUser;
    bool _isLocked = true;
    bool _isInitialized = false;
    bool _pinVerifiedSession = false;
    std::optional<QString> _lastError;
    std::optional<QString> _usersReadError;
    int _terminalFailedAttempts = 0;
    QDateTime _terminalLockedUntil;
};
