#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUrl>

#include "update_info.h"

class PlatformChannels;
class PreferenceStore;
class QNetworkAccessManager;
class QTimer;

// The public half (32 raw bytes of Ed25519, base64) of the key that signs the releases. The
// private half never leaves the release machine; a build for another signer replaces this.
inline constexpr char kReleaseSigningPublicKey[] = "08TFGrvs/yO/hBgZpZRPHXA/VZzc61Ceyk9AoOg8PEg=";

struct UpdateServiceConfig {
    // No timer is started under the test-run flag; a test that drives the timers clears it.
    bool testRun = qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
    // The key that the manifest and the package must be signed with; the release key unless a
    // test gives its own.
    QByteArray publicKey = QByteArray::fromBase64(kReleaseSigningPublicKey);

    int checkTimeoutMilliseconds = 30000;
    // A download that receives nothing for this long fails.
    int downloadStallMilliseconds = 30000;
    // The manifest announces no size: a package past this is refused as it arrives, so that an
    // endless answer cannot fill the disk. A release is a few hundred megabytes at most.
    qint64 maximumPackageBytes = qint64(1) << 30;
    int firstCheckDelayMilliseconds = 3000;
    int periodicCheckMilliseconds = 14400 * 1000;

    // Parent of the private folder of each download; empty means the system's temporary folder.
    QString temporaryDirectory;
    // The installed program; empty means this process's executable. Its folder is the
    // installation that an update replaces.
    QString executablePath;
    // The process the installer waits for; 0 means this process.
    qint64 processId = 0;
    int installExitDelayMilliseconds = 350;
    int relaunchExitDelayMilliseconds = 250;
    // Ends the program once the installer runs; by default the event loop is left with the code.
    std::function<void(int)> exitProcess;
};

// Keeps the program up to date: checks the maker's JSON manifest 3 s after start and every
// 4 hours, downloads the Linux package of a newer release into a private folder, checks its
// SHA-256 (a package without a digest is refused), and quits while a detached installer script
// swaps the installation folder and starts the program again.
//
// Nothing from the update host is trusted on its own: the manifest counts only when its
// detached signature ("<manifest>.sig") verifies, and a package is installed only when its own
// signature (the manifest's "signature" beside "sha256") verifies, both against the release key
// built in (UpdateServiceConfig::publicKey, Ed25519 through OpenSSL).
//
// Manifest and package come over HTTPS only; plain HTTP is accepted for loopback addresses.
// Every network wait is bounded; nothing blocks the UI thread. UI thread only; changed() is
// the change notification.
class UpdateService : public QObject {
    Q_OBJECT

public:
    static constexpr char autoCheckKey[] = "pos_auto_check_updates";
    static constexpr char serverUrlKey[] = "pos_update_server_url";
    static constexpr char defaultUpdateUrl[] = "https://updates.kavri.ma/kavri/pos/version.json";
    static constexpr qint64 minimumPackageBytes = 102400;
    // A manifest is a small JSON document: a body past this (1 MiB), like its signature's, is
    // cut off as it arrives rather than held in memory.
    static constexpr qint64 maximumManifestBytes = 1048576;
    static constexpr char installerScriptName[] = "kavri_linux_updater.sh";
    static constexpr char installerLogName[] = "kavri_linux_updater.log";

    // The running build; raised at init from the package information, never lowered.
    static QString currentVersion;
    static qint64 currentBuildNumber;

    static UpdateService& instance();

    // The registry (package information) and the preference store (update address, automatic
    // checks) must outlive the service.
    UpdateService(PlatformChannels& channels, PreferenceStore& preferences, UpdateServiceConfig config = UpdateServiceConfig(),
        QObject* parent = nullptr);
    ~UpdateService() override;

    bool isChecking() const { return _isChecking; }
    bool isDownloading() const { return _isDownloading; }
    double downloadProgress() const { return _downloadProgress; }
    std::optional<QString> downloadedFilePath() const { return _downloadedFilePath; }
    std::optional<UpdateInfo> latestUpdate() const { return _latestUpdate; }
    bool hasUpdate() const { return _latestUpdate.has_value(); }
    bool autoCheckEnabled() const { return _autoCheckEnabled; }
    QString updateUrl() const { return _updateUrl; }
    std::optional<QString> statusMessage() const { return _statusMessage; }
    bool hasScheduledChecks() const;

    // Runs before the program exits for an update: the owner closes the database there. The
    // preference store writes every change as it is made, so it holds nothing to flush.
    void setBeforeExit(std::function<void()> hook) { _beforeExit = std::move(hook); }

    QFuture<void> init();
    QFuture<std::optional<UpdateInfo>> checkForUpdates(bool silent = false);
    void setAutoCheck(bool enabled);
    QFuture<bool> downloadUpdate(std::function<void(double)> onProgress = {});
    // True once the installer (or the relaunch) has started and the exit is under way; false
    // when the package was refused or the installer could not be started.
    QFuture<bool> restartToUpdate();

    static bool verifyFileSha256(const QString& path, const QString& expected);
    // True when `signature` (base64) signs the package digest under `publicKey`.
    static bool verifyPackageSignature(const QByteArray& publicKey, const QString& sha256Hex, const std::optional<QString>& signature);
    // The update gives this platform a package the download would take: an address, a digest and
    // a package signature that verifies against the release key.
    bool offersPackageHere(const UpdateInfo& update) const;
    static int _compareSemver(const QString& a, const QString& b);
    // HTTPS, or plain HTTP to a loopback address.
    static bool isAllowedUpdateUrl(const QUrl& url);
    // The manifest address actually requested for a stored update address.
    static QString manifestAddress(const QString& updateUrl);
    // Single-quoted for the shell, a quote inside written as '\''.
    static QString shellQuoted(const QString& text);
    // The installer script for the given values.
    static QByteArray installerScript(qint64 targetPid, const QString& archivePath, const QString& executablePath,
                                      const QString& workDirectory, const QString& logPath);

signals:
    void changed();

private:
    struct Download;
    struct FetchOutcome {
        int status = 0;
        QByteArray body;
        QString error;
        bool timedOut = false;
        bool redirectRefused = false;
        bool tooLarge = false;  // the body went past maximumManifestBytes; nothing of it is kept
    };

    // One bounded GET that follows only allowed redirects.
    void _get(const QUrl& url, std::function<void(const FetchOutcome&)> done);
    void _reportFetchFailure(const FetchOutcome& outcome, bool silent, const std::function<void(const QString&)>& fail);
    void _applyManifest(const QByteArray& body, const std::function<void(const QString&)>& fail);

    void _loadRuntimeVersion();
    void _applyPackageVersionTuple(const QString& version, const QString& build);
    void _schedulePeriodicChecks();
    void finishCheck(const std::shared_ptr<QPromise<std::optional<UpdateInfo>>>& promise);
    void failDownload(const std::shared_ptr<Download>& download, const QString& error);
    void finishDownload(const std::shared_ptr<Download>& download);
    bool launchInstaller(const QString& packagePath, qint64 hashedSize);
    bool launchRelaunch();
    void exitForUpdate(int delayMilliseconds);
    PlatformChannels& channels() const;
    PreferenceStore& preferences() const;
    QString temporaryDirectory() const;
    QString executablePath() const;
    void refuseInstall();
    void _refuseStart(const QString& message);

    PlatformChannels& _channels;
    PreferenceStore& _preferences;
    UpdateServiceConfig _config;
    QNetworkAccessManager* _network = nullptr;
    bool _isChecking = false;
    bool _isDownloading = false;
    double _downloadProgress = 0;
    std::optional<QString> _downloadedFilePath;
    std::optional<UpdateInfo> _latestUpdate;
    bool _autoCheckEnabled = true;
    QString _updateUrl = QString::fromLatin1(defaultUpdateUrl);
    std::optional<QString> _statusMessage;
    QTimer* _firstCheckTimer = nullptr;
    QTimer* _periodicCheckTimer = nullptr;
    std::function<void()> _beforeExit;
};
