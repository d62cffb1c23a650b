/*
 * Installs the downloaded package by handing over to a detached bash script, or simply restarts
 * the program when there is no package. restartToUpdate checks the signature and hashes the file
 * on a worker thread, then launchInstaller writes the script beside the package, starts it and
 * schedules the exit. The script waits for this process to end, since it replaces the folder the
 * program runs from. Two kinds of refusal exist: refuseInstall throws the package away, while
 * _refuseStart only reports the problem and keeps the package for another try.
 */
#include "update_service.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "utils/log.h"

namespace {

// The installer, after the program has exited: wait for it, unpack the package into a staging
// folder, find the folder that holds the program, swap it with the installed folder by moving
// (a backup is kept until the new one is in place), then start the program again. Everything it
// does is appended to the log file beside it.
constexpr char installerBody[] = R"SCRIPT(exec >>"$LOG_FILE" 2>&1
echo "=== [Kavri Updater Linux] Starting at $(date) (PID_WAIT=$TARGET_PID) ==="

tries=0
while kill -0 "$TARGET_PID" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -ge 75 ]; then
    kill -9 "$TARGET_PID" 2>/dev/null
    break
  fi
  sleep 0.2
done
sleep 0.5

INSTALL_DIR=$(dirname -- "$APP_EXECUTABLE")
EXE_NAME=$(basename -- "$APP_EXECUTABLE")

relaunch() {
  echo "Relaunching $APP_EXECUTABLE..."
  nohup "$APP_EXECUTABLE" >/dev/null 2>&1 &
}

if [ -f "$ARCHIVE_PATH" ]; then
  STAGING=$(mktemp -d "$WORK_DIR/kavri_extracted_XXXXXX")
  # An unpacking cut short (a full disk) can leave the program whole and its libraries cut:
  # such a release is never put in place of the installed one.
  EXTRACTED=1
  case "${ARCHIVE_PATH,,}" in
    *.tar.gz|*.tgz|*.tar.xz|*.txz|*.tar.bz2|*.tar)
      tar -xf "$ARCHIVE_PATH" -C "$STAGING" --no-same-owner || EXTRACTED=0 ;;
    *)
      unzip -q -o "$ARCHIVE_PATH" -d "$STAGING" || EXTRACTED=0 ;;
  esac

  FOUND_APP=""
  [ "$EXTRACTED" = 1 ] && for candidate in "$STAGING" "$STAGING"/* "$STAGING"/*/*; do
    case "$candidate" in */__MACOSX|*/__MACOSX/*) continue ;; esac
    if [ -d "$candidate" ] && [ ! -L "$candidate" ] && [ -f "$candidate/$EXE_NAME" ] && [ -x "$candidate/$EXE_NAME" ]; then
      FOUND_APP=$candidate
      break
    fi
  done

  if [ -n "$FOUND_APP" ]; then
    echo "Staged update found at: $FOUND_APP"
    BACKUP="$INSTALL_DIR.kavri_bak"
    NEW_DIR="$INSTALL_DIR.kavri_new"
    rm -rf -- "$BACKUP" "$NEW_DIR"
    # The new release is put beside the installed one first (the staging folder may be on
    # another file system, where a move is a long copy): the installed program stays whole
    # until the swap, which is then two renames.
    INSTALLED=0
    if mv -- "$FOUND_APP" "$NEW_DIR" || { rm -rf -- "$NEW_DIR"; cp -a -- "$FOUND_APP" "$NEW_DIR"; }; then
      if [ -e "$INSTALL_DIR" ]; then
        mv -- "$INSTALL_DIR" "$BACKUP"
      fi
      if [ ! -e "$INSTALL_DIR" ] && mv -- "$NEW_DIR" "$INSTALL_DIR"; then
        INSTALLED=1
      fi
    fi
    if [ -d "$NEW_DIR" ]; then
      mv -- "$NEW_DIR" "$FOUND_APP" 2>/dev/null || rm -rf -- "$NEW_DIR"
    fi
    if [ "$INSTALLED" = 1 ]; then
      rm -rf -- "$BACKUP"
      echo "Successfully updated $INSTALL_DIR"
    else
      if [ -d "$BACKUP" ] && [ ! -e "$INSTALL_DIR" ]; then
        mv -- "$BACKUP" "$INSTALL_DIR"
      fi
      echo "Direct write to $INSTALL_DIR requires admin privileges; invoking pkexec..."
      if command -v pkexec >/dev/null 2>&1; then
        pkexec /bin/sh -c 'rm -rf -- "$1.kavri_new" "$1.kavri_bak" && cp -a -- "$2" "$1.kavri_new" && mv -- "$1" "$1.kavri_bak" && mv -- "$1.kavri_new" "$1" && rm -rf -- "$1.kavri_bak"' kavri_admin "$INSTALL_DIR" "$FOUND_APP" \
          || echo "ERROR: privileged installation failed"
      else
        echo "ERROR: pkexec is not available"
      fi
    fi
  elif [ "$EXTRACTED" = 0 ]; then
    echo "ERROR: $ARCHIVE_PATH could not be unpacked whole; the installed release is kept"
  else
    echo "ERROR: No folder holding $EXE_NAME found inside $ARCHIVE_PATH"
  fi
  rm -rf -- "$STAGING"
  rm -f -- "$ARCHIVE_PATH"
fi

relaunch
exit 0
)SCRIPT";

// The folder is a directory of ours that nobody else may enter or change.
bool isPrivateFolder(const QString& path)
{
    // lstat does not follow links, so a symbolic link to a suitable directory is judged as a link
    // and fails S_ISDIR.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // 077 selects the permission bits of group and others: mode 0700 leaves 0 and passes, mode
    // 0750 leaves 050 and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Accepts regular files only, not links to them. The size is written on success alone, so a
// caller's initial -1 survives a failure.
bool isPlainFile(const QString& path, qint64* size)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *size = qint64(info.st_size);
    return true;
}

} // namespace

QString UpdateService::shellQuoted(const QString& text)
{
    QString quoted = text;
    // The shell expands nothing between single quotes, but a quote inside would end the string.
    // Each one therefore closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Puts the five variables that the fixed body reads in front of it. They must come first, because
// the body's first command already redirects its output to LOG_FILE. Paths go through shellQuoted,
// so spaces, dollar signs and quotes in them stay plain text.
QByteArray UpdateService::installerScript(qint64 targetPid, const QString& archivePath, const QString& executablePath,
                                          const QString& workDirectory, const QString& logPath)
{
    // The body needs bash rather than a plain sh: it lower-cases the archive name with
    // ${ARCHIVE_PATH,,}.
    QString header = QStringLiteral("#!/bin/bash\n");
    // Makes tar, unzip, mv and the rest come from the system folders, whatever PATH the program
    // was started with.
    header += QStringLiteral("export PATH='/usr/bin:/bin:/usr/sbin:/sbin'\n");
    header += QStringLiteral("TARGET_PID=%1\n").arg(targetPid);
    header += QStringLiteral("ARCHIVE_PATH=") + shellQuoted(archivePath) + QLatin1Char('\n');
    header += QStringLiteral("APP_EXECUTABLE=") + shellQuoted(executablePath) + QLatin1Char('\n');
    header += QStringLiteral("WORK_DIR=") + shellQuoted(workDirectory) + QLatin1Char('\n');
    header += QStringLiteral("LOG_FILE=") + shellQuoted(logPath) + QLatin1Char('\n');
    return header.toUtf8() + QByteArray(installerBody);
}

void UpdateService::refuseInstall()
{
    if (_downloadedFilePath) {
        const QFileInfo package(*_downloadedFilePath);
        // exists() follows links and is false for a dangling one, so links are asked about
        // separately; remove() then deletes the link, not its target.
        if (package.exists() || package.isSymLink())
            QFile::remove(package.absoluteFilePath());
        const QString folder = package.absolutePath();
        // The recursive delete is limited to a folder that passes the privacy test. Otherwise just
        // the package itself goes, and other people's files in a shared folder are left alone.
        if (isPrivateFolder(folder))
            QDir(folder).removeRecursively();
    }
    _downloadedFilePath.reset();
    _statusMessage = QStringLiteral("Empreinte SHA-256 invalide : installation annulée par sécurité.");
    emit changed();
}

QFuture<bool> UpdateService::restartToUpdate()
{
    kDebug("UpdateService") << "Restarting application to apply update...";
    // Without a package this is a plain restart, and the future is ready at once.
    if (!_downloadedFilePath)
        return QtFuture::makeReadyFuture(launchRelaunch());

    // Read from the latest manifest, not remembered from the download. If a check has since
    // brought in a release with another digest, the older package no longer matches and is
    // refused.
    const std::optional<QString> digest = _latestUpdate ? _latestUpdate->linuxSha256 : std::nullopt;
    // The package runs as this program: only one the release key signed is installed.
    if (!digest || !verifyPackageSignature(_config.publicKey, *digest, _latestUpdate->linuxSignature)) {
        refuseInstall();
        return QtFuture::makeReadyFuture(false);
    }
    const QString path = *_downloadedFilePath;
    struct Hashed {
        bool matches = false;
        qint64 size = -1;
    };
    // Hashing a large package would freeze the interface, so it runs on a worker thread that uses
    // only copies of the path and digest.
    return QtConcurrent::run([path, digest]() {
               Hashed result;
               // A missing file or a link leaves matches false and size -1, which the continuation
               // refuses.
               if (!isPlainFile(path, &result.size))
                   return result;
               result.matches = verifyFileSha256(path, *digest);
               return result;
           })
        .then(this, [this, path](Hashed hashed) {
            // The path is compared again because another download may have replaced or cleared the
            // package while the hash was running.
            if (!hashed.matches || _downloadedFilePath != path) {
                refuseInstall();
                return false;
            }
            return launchInstaller(path, hashed.size);
        });
}

// Expects a package that has just been hashed; hashedSize is its length at that moment and serves
// as a cheap sign of change, without a second hash. Returns true once the script is started and
// the exit is scheduled.
bool UpdateService::launchInstaller(const QString& packagePath, qint64 hashedSize)
{
    const QString folder = QFileInfo(packagePath).absolutePath();
    const qint64 pid = _config.processId > 0 ? _config.processId : QCoreApplication::applicationPid();
    const QString scriptPath = folder + QLatin1Char('/') + QLatin1String(installerScriptName);
    const QString logPath = folder + QLatin1Char('/') + QLatin1String(installerLogName);
    qint64 size = -1;
    // Time has passed since the worker looked at the file, so folder, file type and size are
    // tested again before anything is written. A package hashed at 150000000 bytes and now
    // 150000001 long is refused.
    if (!isPrivateFolder(folder) || !isPlainFile(packagePath, &size) || size != hashedSize) {
        kWarning("UpdateService").nospace() << "Error during relaunch: the update folder is no longer private to this program";
        refuseInstall();
        return false;
    }
    const QByteArray script = installerScript(pid, packagePath, executablePath(), folder, logPath);
    // QSaveFile writes to a temporary file and renames it on commit(), so a failed write leaves no
    // half-written script under the final name.
    QSaveFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size() || !file.commit()
        || !QFile::setPermissions(scriptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        kWarning("UpdateService").nospace() << "Error during relaunch: cannot write " << scriptPath;
        // The package itself is still good here, so it stays and the user can try again.
        _refuseStart(QStringLiteral("Impossible de lancer l'installation de la mise à jour."));
        return false;
    }
    // Checked once more right before it runs: the folder is still ours alone and the script and
    // package are what was written and verified.
    QFile written(scriptPath);
    qint64 scriptSize = -1;
    if (!isPrivateFolder(folder) || !isPlainFile(scriptPath, &scriptSize) || !written.open(QIODevice::ReadOnly)
        || written.readAll() != script || !isPlainFile(packagePath, &size) || size != hashedSize) {
        kWarning("UpdateService").nospace() << "Error during relaunch: the installer or the package changed before it ran";
        refuseInstall();
        return false;
    }
    kDebug("UpdateService").nospace() << "Launching detached Linux updater script: " << scriptPath;
    // The outer shell puts bash in the background and ends, which leaves the installer independent
    // of this process. The script path travels as $1, with kavri_upd as $0, so it needs no quoting
    // inside the command. A true result means that the shell started, not that the installation
    // succeeded.
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("nohup /bin/bash \"$1\" >/dev/null 2>&1 &"), QStringLiteral("kavri_upd"), scriptPath},
        folder);
    if (!started) {
        kWarning("UpdateService").nospace() << "Error during relaunch: the installer could not be started";
        _refuseStart(QStringLiteral("Impossible de lancer l'installation de la mise à jour."));
        return false;
    }
    // Scheduled only after a successful start; otherwise the program would close with nothing left
    // to reopen it.
    exitForUpdate(_config.installExitDelayMilliseconds);
    return true;
}

// This path does not wait for the process to end; it relies on timing. With the default exit delay
// of 250 ms and the shell's sleep of 0.6 s, the new instance starts about 350 ms after the exit
// begins.
bool UpdateService::launchRelaunch()
{
    const QString executable = executablePath();
    kDebug("UpdateService").nospace() << "Relaunching application: " << executable;
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 0.6; nohup \"$1\" >/dev/null 2>&1 &"), QStringLiteral("kavri_reopen"), executable},
        temporaryDirectory());
    if (!started) {
        kWarning("UpdateService").nospace() << "Error during relaunch: the program could not be started again";
        _refuseStart(QStringLiteral("Impossible de redémarrer l'application."));
        return false;
    }
    exitForUpdate(_config.relaunchExitDelayMilliseconds);
    return true;
}

// The status still says the download succeeded; the dialog shows the status as the error.
void UpdateService::_refuseStart(const QString& message)
{
    _statusMessage = message;
    emit changed();
}

// Returns at once, so the caller's future can still deliver true before the program ends. After an
// installer start, the delay, the hook and the shutdown share the script's patience: it kills the
// process on its 75th poll, after 74 sleeps of 0.2 s, about 14.8 s. A slow hook must stay well
// below that.
void UpdateService::exitForUpdate(int delayMilliseconds)
{
    QTimer::singleShot(delayMilliseconds, this, [this]() {
        // The database and other owners close their files before the process goes away.
        if (_beforeExit)
            _beforeExit();
        if (_config.exitProcess)
            _config.exitProcess(0);
        else
            QCoreApplication::exit(0);
    });
}
