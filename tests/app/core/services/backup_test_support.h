#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/resource.h>

#include "core/database/pos_database.h"
#include "core/services/backup_service.h"

// A tenant database in a temporary folder of its own with a backup service over it; the backups
// land in the test process's own documents folder.
struct BackupFixture {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    std::unique_ptr<BackupService> service;

    explicit BackupFixture(const QString& tenant = QStringLiteral("default"))
        : db(std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("kavri_pos.db"))))
    {
        clearBackups(); // the folder is the process's: each test starts from an empty one
        if (tenant == QLatin1String("default"))
            db->writer();
        else
            db->switchTenantDatabase(tenant); // the tenant's file in the documents folder
        service = std::make_unique<BackupService>(*db);
        BackupConfig config;
        config.testRun = false;
        service->setConfig(config);
    }

    BackupFixture(const BackupFixture&) = delete;
    BackupFixture& operator=(const BackupFixture&) = delete;
    ~BackupFixture()
    {
        service.reset();
        db.reset();
        clearBackups();
    }

    static void clearBackups() { QDir(BackupService::getBackupsDirectory()).removeRecursively(); }

    QString activePath() const { return db->getActiveDatabasePath(); }

    // Ids far above the showcase catalogue that a test run seeds.
    void addProduct(qint64 id, const QString& ref)
    {
        id += 700000000;
        db->writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, "
                                              "stock_reel, is_service, category) VALUES (?, ?, ?, 12.0, 10.0, 20.0, 6.0, 5, 0, 'Divers')"),
            { id, ref, QStringLiteral("Article ") + ref });
    }

    qint64 productCount() { return db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong(); }

    static QDir backups() { return BackupService::getBackupsDirectory(); }
};

// While it lives, no file of the process may grow beyond `bytes`: a disk that fills up, which
// stops root's writes as well (tests may run as root, where permissions would not).
struct FileSizeLimit {
    struct rlimit saved {};
    void (*savedHandler)(int) = nullptr;

    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

// A file of `size` bytes whose modification time is `minutesAgo` minutes in the past.
inline QString writeAgedFile(const QDir& folder, const QString& name, int minutesAgo, qint64 size = 16)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(size, 'x'));
    file.flush(); // a later flush would move the time again
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60LL * minutesAgo), QFileDevice::FileModificationTime);
    file.close();
    return path;
}

// A backup file name of `tenant` and `kind` for the time `minutesAgo` minutes in the past.
inline QString agedBackupName(const QString& tenant, const QString& kind, int minutesAgo)
{
    return BackupService::backupFileName(tenant, kind, QDateTime::currentDateTime().addSecs(-60LL * minutesAgo));
}
