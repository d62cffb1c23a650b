/*
 * Keeps the running version and asks a server whether a newer release exists. At start, init reads
 * the installed version and the preferences, then sets the timers that begin silent checks. A
 * check fetches the manifest, then its signature, and only a verified manifest is parsed and
 * compared with the running version. The outcome lands in _latestUpdate and _statusMessage, which
 * observers are told to reread through changed(). _isChecking keeps two checks from overlapping,
 * so a check that has raised it must end in finishCheck.
 */
#include "update_service.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/update_signature.h"
#include "utils/json_text.h"
#include "utils/log.h"

#ifndef KAVRI_VERSION
// This fallback is the value that the version code below treats as "unknown" when a package
// reports it.
#define KAVRI_VERSION "0.0.0"
#endif

// Starting values for the whole process. _applyPackageVersionTuple can raise them but does not
// lower them.
QString UpdateService::currentVersion = QStringLiteral(KAVRI_VERSION);
qint64 UpdateService::currentBuildNumber = 1;

namespace {

// Cuts the build suffix, then the pre-release suffix, and splits the rest: "1.4.2-beta+7" gives 1,
// 4, 2. A piece that is not a number counts as 0, so "1.x.3" gives 1, 0, 3.
QList<qint64> semverParts(const QString& text)
{
    const QString core = text.section(QLatin1Char('+'), 0, 0).section(QLatin1Char('-'), 0, 0).trimmed();
    QList<qint64> parts;
    const QStringList pieces = core.split(QLatin1Char('.'));
    for (const QString& piece : pieces) {
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok);
        parts << (ok ? value : 0);
    }
    return parts;
}

} // namespace

UpdateService& UpdateService::instance()
{
    static UpdateService* service = new UpdateService(PlatformChannels::instance(), PreferenceStore::instance());  // lives as long as the process
    return *service;
}

// Both collaborators are held by reference and must outlive the service. The network manager is a
// child object and is destroyed with it.
UpdateService::UpdateService(PlatformChannels& channels, PreferenceStore& preferences, UpdateServiceConfig config, QObject* parent)
    : QObject(parent), _channels(channels), _preferences(preferences), _config(std::move(config)), _network(new QNetworkAccessManager(this))
{
}

UpdateService::~UpdateService() = default;

PlatformChannels& UpdateService::channels() const
{
    return _channels;
}

PreferenceStore& UpdateService::preferences() const
{
    return _preferences;
}

QString UpdateService::temporaryDirectory() const
{
    QString folder = _config.temporaryDirectory.isEmpty() ? QDir::tempPath() : _config.temporaryDirectory;
    // "/tmp//" becomes "/tmp", but a lone "/" stays, since removing it would leave no path at all.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QString UpdateService::executablePath() const
{
    return _config.executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : _config.executablePath;
}

// The first timer fires once and is then inactive, so after that the periodic timer alone keeps
// this true.
bool UpdateService::hasScheduledChecks() const
{
    return (_firstCheckTimer && _firstCheckTimer->isActive()) || (_periodicCheckTimer && _periodicCheckTimer->isActive());
}

// Compares the first three parts as numbers, so 1.10.0 is above 1.9.3, and a part that is absent
// counts as 0, so "1.2" equals "1.2.0". Gives 1, -1 or 0; suffixes play no role because
// semverParts drops them.
int UpdateService::_compareSemver(const QString& a, const QString& b)
{
    const QList<qint64> left = semverParts(a);
    const QList<qint64> right = semverParts(b);
    for (int i = 0; i < 3; ++i) {
        const qint64 x = i < left.size() ? left[i] : 0;
        const qint64 y = i < right.size() ? right[i] : 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

// Allows https to any host, and plain http only to this machine. It serves both the configured
// address and each redirect target, so a change here affects both.
bool UpdateService::isAllowedUpdateUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // Only a literal address can match, with no name lookup: "::1" is loopback, while an ordinary
    // host name gives a null address and is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Accepts a folder or a full manifest address: a path ending in "updates/" becomes
// "updates/version.json", and one ending in ".json" stays as it is. An empty address stays empty,
// which checkForUpdates relies on to stop early.
QString UpdateService::manifestAddress(const QString& updateUrl)
{
    QString address = updateUrl.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (!address.isEmpty() && !address.endsWith(QLatin1String(".json")))
        address += QStringLiteral("/version.json");
    return address;
}

// Merges the package's own version into the running one, upwards only. From 1.0.0 build 1, a
// package 1.2.0 with build "34" gives 1.2.0 build 34; a further 1.2.0 with build "30" leaves 34,
// and a 1.1.0 is ignored. For a higher version whose build is not a positive number, the version
// changes and the old build number stays.
void UpdateService::_applyPackageVersionTuple(const QString& version, const QString& build)
{
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("0.0.0"))
        return;
    bool parsed = false;
    const qint64 buildNumber = build.trimmed().toLongLong(&parsed);
    const int comparison = _compareSemver(trimmed, currentVersion);
    if (comparison > 0) {
        currentVersion = trimmed;
        if (parsed && buildNumber > 0)
            currentBuildNumber = buildNumber;
    } else if (comparison == 0 && parsed) {
        currentBuildNumber = std::max(currentBuildNumber, buildNumber);
    }
}

// A failed call or an empty version is only logged, and the values already held remain in force,
// so start-up goes on.
void UpdateService::_loadRuntimeVersion()
{
    const PlatformReply reply = channels().call(QString::fromLatin1(PlatformChannelNames::packageInfo), QStringLiteral("getAll"));
    if (!reply.isSuccess()) {
        kWarning("UpdateService").nospace() << "Package version unavailable: " << reply.errorCode << ' ' << reply.errorMessage;
        return;
    }
    const QVariantMap info = reply.value.toMap();
    const QString version = info.value(QStringLiteral("version")).toString().trimmed();
    const QString build = info.value(QStringLiteral("buildNumber")).toString();
    if (version.isEmpty() || version == QLatin1String("0.0.0")) {
        kWarning("UpdateService") << "Package version unavailable: empty version";
        return;
    }
    _applyPackageVersionTuple(version, build);
    kDebug("UpdateService").nospace() << "Loaded package version: " << currentVersion << " (Build " << currentBuildNumber
                                      << ", native=" << version << '+' << build << ')';
}

// All the work is done before it returns, and the future is already finished. The version is read
// first because later checks compare against it, and the preferences before the timers because
// scheduling depends on _autoCheckEnabled.
QFuture<void> UpdateService::init()
{
    _loadRuntimeVersion();
    _autoCheckEnabled = preferences().getBool(QString::fromLatin1(autoCheckKey)).value_or(true);
    QString url = preferences().getString(QString::fromLatin1(serverUrlKey)).value_or(QString::fromLatin1(defaultUpdateUrl));
    // A stored address containing either of these fragments is replaced by the default and written
    // back, so the next start reads the new one. If the write fails, this run still uses the
    // default.
    if (url.contains(QLatin1String("ostravine/updates")) || url.contains(QLatin1String("kavri/updates"))) {
        url = QString::fromLatin1(defaultUpdateUrl);
        if (!preferences().setString(QString::fromLatin1(serverUrlKey), url))
            kWarning("UpdateService").nospace() << "Error loading update preferences: the default address could not be saved";
    }
    _updateUrl = url;
    emit changed();
    _schedulePeriodicChecks();
    return QtFuture::makeReadyFuture();
}

// Drops both timers before creating new ones, so repeated calls leave at most one pair and restart
// the delays. The pointers are cleared because hasScheduledChecks reads them even when no new
// timers follow.
void UpdateService::_schedulePeriodicChecks()
{
    delete _firstCheckTimer;
    delete _periodicCheckTimer;
    _firstCheckTimer = nullptr;
    _periodicCheckTimer = nullptr;
    if (!_autoCheckEnabled || _config.testRun)
        return;
    _firstCheckTimer = new QTimer(this);
    _firstCheckTimer->setSingleShot(true);
    connect(_firstCheckTimer, &QTimer::timeout, this, [this]() {
        if (_autoCheckEnabled)
            checkForUpdates(true);
    });
    _periodicCheckTimer = new QTimer(this);
    connect(_periodicCheckTimer, &QTimer::timeout, this, [this]() {
        // A tick that falls during a download is dropped, not postponed; the next chance comes one
        // period later.
        if (_autoCheckEnabled && !_isDownloading)
            checkForUpdates(true);
    });
    _firstCheckTimer->start(_config.firstCheckDelayMilliseconds);
    _periodicCheckTimer->start(_config.periodicCheckMilliseconds);
}

// The new setting takes effect and is announced before it is saved. A refused write is only
// logged, so the choice then holds for this run but is not stored.
void UpdateService::setAutoCheck(bool enabled)
{
    _autoCheckEnabled = enabled;
    _schedulePeriodicChecks();
    emit changed();
    if (!preferences().setBool(QString::fromLatin1(autoCheckKey), enabled))
        kWarning("UpdateService").nospace() << "Error saving auto check preference: the preference store refused the write";
}

// The single way out of a started check. Without it _isChecking would stay set and later calls
// would return at once without asking the server. The flag falls before changed() is emitted, so
// observers see the check as ended. The result is whatever _latestUpdate holds, so a failed check
// hands back the update found earlier, if there was one.
void UpdateService::finishCheck(const std::shared_ptr<QPromise<std::optional<UpdateInfo>>>& promise)
{
    _isChecking = false;
    emit changed();
    promise->addResult(_latestUpdate);
    promise->finish();
}

// Starts one GET and calls done from the finished signal, also after an abort. The callbacks share
// one outcome, whose flags record why the service itself aborted, since the reply would show only
// a cancelled request.
void UpdateService::_get(const QUrl& url, std::function<void(const FetchOutcome&)> done)
{
    QNetworkRequest request(url);
    // With this policy Qt waits for redirectAllowed before following a redirect, so each hop
    // passes through isAllowedUpdateUrl. An https address that redirects to plain http on another
    // host is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = _network->get(request);
    auto outcome = std::make_shared<FetchOutcome>();
    connect(reply, &QNetworkReply::redirected, reply, [reply, outcome](const QUrl& target) {
        if (isAllowedUpdateUrl(target)) {
            emit reply->redirectAllowed();
        } else {
            outcome->redirectRefused = true;
            reply->abort();
        }
    });
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, outcome]() {
        outcome->timedOut = true;
        reply->abort();
    });
    // The limit covers the whole exchange, redirects and body included, because the timer is not
    // restarted when data arrives.
    timer->start(_config.checkTimeoutMilliseconds);
    // The body is taken as it arrives, so that an endless answer (a captive portal, a hostile
    // peer) is cut off at the cap instead of filling memory until the time-out.
    const auto keep = [reply, outcome]() {
        // Aborting can lead to this being run again through finished; once the answer is marked
        // too large, nothing more is collected.
        if (outcome->tooLarge)
            return;
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // Reads at most one byte past the cap, which is enough to tell a body that fits from one
        // that does not. With exactly the cap already held, one more byte is requested, and its
        // arrival makes the body too large.
        if (!declared.isValid() || declared.toLongLong() <= maximumManifestBytes)
            outcome->body += reply->read(maximumManifestBytes + 1 - outcome->body.size());
        if ((declared.isValid() && declared.toLongLong() > maximumManifestBytes) || outcome->body.size() > maximumManifestBytes) {
            outcome->tooLarge = true;
            outcome->body.clear();
            reply->abort();
        }
    };
    // Listening to the headers as well lets an oversized declared length end the request before
    // any of the body is kept.
    connect(reply, &QNetworkReply::metaDataChanged, reply, keep);
    connect(reply, &QNetworkReply::readyRead, reply, keep);
    connect(reply, &QNetworkReply::finished, this, [reply, timer, outcome, keep, done = std::move(done)]() {
        timer->stop();
        reply->deleteLater();
        // Bytes can still be waiting when the reply finishes, so they are collected once more,
        // unless the reply has been closed and can no longer be read.
        if (reply->isOpen())
            keep();
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // 0 stands for no HTTP answer at all, such as a failed connection; _reportFetchFailure
        // relies on this to choose between the status code and the error text.
        outcome->status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
        outcome->error = reply->errorString();
        done(*outcome);
    });
}

// The service's own reasons are tested before the status, because an aborted reply may already
// carry a 200. A plain 503 reaches the status branch and is shown by number; with status 0 the
// network error text is used. It does not end the check, so callers must still call finishCheck.
void UpdateService::_reportFetchFailure(const FetchOutcome& outcome, bool silent, const std::function<void(const QString&)>& fail)
{
    if (outcome.timedOut) {
        kWarning("UpdateService").nospace() << "Check timed out after " << _config.checkTimeoutMilliseconds / 1000 << "s";
        if (!silent)
            _statusMessage = QStringLiteral("Délai d'attente dépassé (connexion lente). Veuillez réessayer.");
    } else if (outcome.redirectRefused) {
        fail(QStringLiteral("redirection vers une adresse non sécurisée refusée"));
    } else if (outcome.tooLarge) {
        fail(QStringLiteral("le manifeste dépasse la taille admise (1 Mo)"));
    } else if (outcome.status > 0) {
        _statusMessage = QStringLiteral("Impossible de joindre le serveur de mise à jour (%1).").arg(outcome.status);
    } else {
        fail(outcome.error);
    }
}

// Expects bytes whose signature has already been verified. If they cannot be read as a release,
// fail is called and _latestUpdate stays untouched.
void UpdateService::_applyManifest(const QByteArray& body, const std::function<void(const QString&)>& fail)
{
    bool ok = false;
    const QVariant json = JsonText::parse(body, &ok);
    QString error;
    std::optional<UpdateInfo> info;
    if (!ok || json.typeId() != QMetaType::QVariantMap)
        error = QStringLiteral("le manifeste n'est pas un objet JSON");
    else
        info = UpdateInfo::fromJson(json.toMap(), &error);
    if (!info) {
        fail(error);
        return;
    }
    // The build number only breaks a tie: against a running 1.2.0 build 34, a manifest with 1.2.0
    // build 35 is newer, but 1.1.9 build 99 is not.
    int comparison = _compareSemver(info->version, currentVersion);
    if (comparison == 0 && info->buildNumber > currentBuildNumber)
        comparison = 1;
    if (comparison > 0) {
        _latestUpdate = info;
        _statusMessage = QStringLiteral("Mise à jour v") + info->version + QStringLiteral(" disponible !");
    } else {
        // Withdraws an update found by an earlier check when the manifest no longer announces
        // anything newer.
        _latestUpdate.reset();
        _statusMessage = QStringLiteral("Votre application est à jour (v") + currentVersion + QStringLiteral(").");
    }
}

// The signature covers a message built from the digest, not the package bytes, so it vouches for a
// file only once that file's own hash has been matched with the digest. Malformed base64 decodes
// to nothing rather than to the characters that happen to be valid.
bool UpdateService::verifyPackageSignature(const QByteArray& publicKey, const QString& sha256Hex, const std::optional<QString>& signature)
{
    if (!signature || sha256Hex.trimmed().isEmpty())
        return false;
    const QByteArray raw = QByteArray::fromBase64(signature->trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return UpdateSignature::verify(publicKey, UpdateSignature::packageMessage(sha256Hex), raw);
}

// A release can be newer and still not be installable here: it needs a Linux address, a digest and
// a signature that verifies. The digest is tested before it is dereferenced, so the order of the
// conditions matters.
bool UpdateService::offersPackageHere(const UpdateInfo& update) const
{
    return !update.linuxUrl.value_or(QString()).trimmed().isEmpty() && update.linuxSha256
        && verifyPackageSignature(_config.publicKey, *update.linuxSha256, update.linuxSignature);
}

QFuture<std::optional<UpdateInfo>> UpdateService::checkForUpdates(bool silent)
{
    // A call during a running check does not wait for it: it gets a finished future with the last
    // known update, which the running check may still replace.
    if (_isChecking)
        return QtFuture::makeReadyFuture(_latestUpdate);
    _isChecking = true;
    _statusMessage = QStringLiteral("Vérification des mises à jour...");
    emit changed();

    // Held through a shared pointer because QPromise can only be moved, while the callbacks that
    // carry it are stored in std::function, which needs copies.
    auto promise = std::make_shared<QPromise<std::optional<UpdateInfo>>>();
    promise->start();
    QFuture<std::optional<UpdateInfo>> future = promise->future();

    const QString address = manifestAddress(_updateUrl);
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        finishCheck(promise);
        return future;
    }
    // Always logs, but shows the error only for a check that is not silent. It does not finish the
    // promise, so each path that uses it must still reach finishCheck.
    const auto fail = [this, silent](const QString& error) {
        kWarning("UpdateService").nospace() << "Check error: " << error;
        if (!silent)
            _statusMessage = QStringLiteral("Erreur lors de la vérification : ") + error;
    };
    if (!isAllowedUpdateUrl(url)) {
        fail(QStringLiteral("adresse de mise à jour non sécurisée (HTTPS requis)"));
        finishCheck(promise);
        return future;
    }

    // The manifest counts only with its detached signature ("<manifest>.sig", the base64 of the
    // Ed25519 signature of the exact bytes served) made by the release key: whoever answers for
    // the update host cannot announce a package of their own.
    _get(url, [this, url, silent, fail, promise](const FetchOutcome& manifest) {
        // The flags are tested beside the status because a reply cut off by the service can still
        // report 200.
        if (manifest.timedOut || manifest.redirectRefused || manifest.tooLarge || manifest.status != 200) {
            _reportFetchFailure(manifest, silent, fail);
            finishCheck(promise);
            return;
        }
        // Built from the address first asked for, not from a redirect target: "version.json" leads
        // to "version.json.sig".
        const QUrl signatureUrl(url.toString() + QStringLiteral(".sig"), QUrl::StrictMode);
        // The body is copied into the callback because the outcome is only borrowed for the
        // duration of the first one, which returns before the signature arrives.
        _get(signatureUrl, [this, silent, fail, promise, body = manifest.body](const FetchOutcome& signature) {
            // A 404 is let through on purpose: it means that no signature is published, which the
            // branch below reports as an unsigned manifest instead of a network failure.
            if (signature.timedOut || signature.redirectRefused || (signature.status != 200 && signature.status != 404)) {
                _reportFetchFailure(signature, silent, fail);
                finishCheck(promise);
                return;
            }
            const QByteArray raw = QByteArray::fromBase64(signature.body.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
            // Verification runs on the bytes exactly as received, before any parsing. Parsing and
            // writing the JSON again first could change spacing or key order and break a valid
            // signature.
            if (signature.status != 200 || !UpdateSignature::verify(_config.publicKey, body, raw)) {
                kWarning("UpdateService") << "Check error: the manifest signature is missing or does not verify";
                _statusMessage = QStringLiteral("Manifeste de mise à jour non signé ou altéré : mise à jour refusée par sécurité.");
                finishCheck(promise);
                return;
            }
            _applyManifest(body, fail);
            finishCheck(promise);
        });
    });
    // Usually returned before any answer has come; the result arrives when finishCheck runs from
    // one of the callbacks.
    return future;
}
