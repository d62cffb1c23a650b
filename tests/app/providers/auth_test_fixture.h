#pragma once

#include <QDateTime>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

#include "core/database/pos_database.h"
#include "app/models/pos_user.h"
#include "core/database/people_store.h"
#include "core/platform/platform_channels.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/auth_settings.h"
#include "utils/iso_date_time.h"

// The store's supervisor PIN as the settings store keeps it: a salt and a salted hash.
class StoreSupervisorPin : public AuthSettings {
public:
    void set(const QString& pin)
    {
        salt = PosUser::generateSalt();
        hash = PosUser::hashPin(pin, salt);
        length = int(pin.trimmed().size());
    }
    bool verifySupervisorPin(const QString& pin) const override
    {
        return !hash.isEmpty() && !PosUser::isWeakPin(pin) && PosUser::hashPin(pin, salt) == hash;
    }
    bool hasSupervisorPin() const override { return !hash.isEmpty(); }
    int supervisorPinLength() const override { return length; }

    QString salt;
    QString hash;
    int length = 4;
};

// A tenant database of its own with no operator, and the authentication state over it.
struct AuthFixture {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    StoreSupervisorPin settings;
    // Silent under the test-run flag.
    SoundService sounds{PlatformChannels::instance()};
    std::unique_ptr<AuthProvider> auth;

    AuthFixture()
        : db(std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("kavri_auth.db"))))
    {
        db->writer()->execute(QStringLiteral("DELETE FROM users"));
        auth = std::make_unique<AuthProvider>(*db, sounds, &settings);
    }

    // Work a screen left on the pool (a search, a reload) reads this database: it ends first.
    ~AuthFixture() { QThreadPool::globalInstance()->waitForDone(30000); }

    qint64 addUser(const QString& name, const QString& role, const QString& pin, bool active = true)
    {
        PosUser user = PosUser::withPin(0, name, std::nullopt, role, pin, active, PosPermissions::cashier());
        user.permissions = user.isAdmin() ? PosPermissions::admin() : user.isManager() ? PosPermissions::manager() : PosPermissions::cashier();
        const qint64 id = db->people().insertUser(user);
        auth->reloadUsers();
        return id;
    }

    PosUser stored(qint64 id)
    {
        for (const PosUser& u : db->people().getUsers())
            if (u.id == id)
                return u;
        return PosUser();
    }

    // Lets the stored terminal locks lapse, keeping their counts, and reloads as a restart would.
    void lapseTerminalLock()
    {
        db->writer()->execute(QStringLiteral("UPDATE pin_lockouts SET locked_until = ? WHERE locked_until IS NOT NULL"),
            { IsoDateTime::toText(QDateTime::currentDateTime().addSecs(-1)) });
        auth = std::make_unique<AuthProvider>(*db, sounds, &settings);
    }

    QString lastError() const { return auth->lastError().value_or(QString()); }
};
