#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "app/models/pos_user.h"

class AuthProvider;
class QuillonSettingsDialog;

// The operator editor of the users sub-tab: the values being typed for one operator, kept for
// the whole life of the settings window (tab and sub-tab changes rebuild the views, not this),
// and the actions that store them through the authentication holder. A PIN is only ever set,
// never read back.
//
// UI thread only. Owned by the settings window.
class SettingsUsersEditor : public QObject {
    Q_OBJECT

public:
    explicit SettingsUsersEditor(QuillonSettingsDialog& dialog);

    std::optional<PosUser> selected() const { return _selected; }
    bool isCreating() const { return _creating; }
    QString name() const { return _name; }
    QString email() const { return _email; }
    QString pin() const { return _pin; }
    bool isPinMasked() const { return _pinMasked; }
    QString role() const { return _role; }
    bool isActive() const { return _active; }
    bool permission(const QString& flag) const { return _permissions.value(flag).toBool(); }
    QVariantMap permissions() const { return _permissions; }

    // Typing: no redraw.
    void setName(const QString& text) { _name = text; }
    void setEmail(const QString& text) { _email = text; }
    void setPin(const QString& text) { _pin = text; }
    void setActive(bool on) { _active = on; }
    void togglePinMasked();
    // False (and the entry kept on) when it would take the right to manage users away from the
    // last active operator holding it, or from the operator logged in.
    bool setPermission(const QString& flag, bool on);

    bool saveUser(bool silent = false);
    bool hasUnsavedUserChanges() const;
    void selectUserToEdit(const std::optional<PosUser>& target);
    void startCreateUser();
    void deleteUser();
    void applyRoleTemplate(const QString& role);
    PosPermissions currentStoreCashierTemplate() const;
    // Selects the logged-in or first operator while nothing is selected nor being created.
    void selectInitialUser();

    struct PinStatus {
        enum class Tone { none, conflict, weak, valid };
        Tone tone = Tone::none;
        QString text;
    };
    PinStatus pinStatus() const;

    QList<PosUser> users() const;
    AuthProvider* auth() const;

signals:
    // The values changed through an action (not through typing): the views redraw.
    void changed();

private:
    void load(const PosUser& user);
    void resetEmpty();
    void lockWhenClosed();
    void warn(const QString& text);
    void refuse(const QString& text, int ms = 4000);
    // The stored row when it still is as this editor loaded it; else says why and answers false.
    bool checkNotChangedElsewhere();

    QuillonSettingsDialog& _dialog;
    std::optional<PosUser> _selected;
    bool _creating = false;
    QString _name;
    QString _email;
    QString _pin;
    bool _pinMasked = false;
    QString _role = QStringLiteral("cashier");
    bool _active = true;
    QVariantMap _permissions;
};
