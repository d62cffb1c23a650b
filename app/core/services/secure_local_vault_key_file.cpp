/*
 * Supplies the vault's master key, from disk or newly made. _loadOrCreateMasterKey() drives the
 * helpers: it readies the folder, reads the key file and, when that is missing or unusable, writes
 * a fresh random key. Helpers describe a failure in a French text that ends up both in the log and
 * in the caller's error. Apart from the in-memory option, a key is returned only after it was read
 * from the file or written and synced to it.
 */
#include "core/services/secure_local_vault.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utils/log.h"

// The master key file is created owner-only from its first byte (O_CREAT|O_EXCL with mode 0600)
// inside a folder that only its owner can enter, and a key file that others could read is
// refused rather than trusted: its key may already have leaked.

namespace {

// Must stay equal to the constant of the same name in secure_local_vault.cpp, since AES-256 reads
// 32 bytes from the key it is handed.
constexpr int kKeyBytes = 32;
constexpr char kKeyFileName[] = ".kavri_vault_v1.key";

QString systemError(const QString& what, int error)
{
    return QStringLiteral("%1 (%2)").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

// Owns one descriptor and closes it on every return path. Copying is disabled because two owners
// would close the same number twice; a negative value from a failed open is accepted and never
// closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }
    bool valid() const { return _fd >= 0; }

private:
    int _fd;
};

// Creates the folder (owner-only for the last level) or tightens an existing one of ours.
bool prepareFolder(const QString& folder, QString* error)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        if (errno != ENOENT) {
            *error = systemError(QStringLiteral("dossier de la clé inaccessible"), errno);
            return false;
        }
        const QString parent = QFileInfo(folder).absolutePath();
        // EEXIST is tolerated because another process may create the folder after the stat above.
        // The second stat then fetches the details of whatever is there for the checks below.
        if (!QDir().mkpath(parent) || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)) {
            *error = systemError(QStringLiteral("dossier de la clé impossible à créer"), errno);
            return false;
        }
        if (::stat(path.constData(), &info) != 0) {
            *error = systemError(QStringLiteral("dossier de la clé inaccessible"), errno);
            return false;
        }
    }
    // Applies to new and existing folders alike, and comes before chmod so that only a directory
    // of this user is changed.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *error = QStringLiteral("le dossier de la clé n'appartient pas à l'utilisateur");
        return false;
    }
    // Mask 077 covers the group and other bits: 0755 leaves 055, so the mode becomes 0700. A
    // folder already at 0700 is not touched.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), info.st_mode & 0700) != 0) {
        *error = systemError(QStringLiteral("dossier de la clé impossible à protéger"), errno);
        return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    // write() may take only part of the data: if 20 of 44 characters go out, the next round sends
    // the remaining 24. An interrupted call is repeated, and a zero return counts as failure so
    // the loop cannot spin.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // Success is reported only once the data is synced, because secrets will be encrypted under
    // this key.
    return ::fsync(fd) == 0;
}

// missing and unusable lead to a new key, while failed leaves the file as it is and gives up. Only
// failed sets the error text, and only key fills the key.
enum class ReadOutcome { key, missing, unusable, failed };

// Reads the key file; unusable means it may be replaced by a new key (empty text, wrong length).
ReadOutcome readKeyFile(const QByteArray& path, QByteArray* key, QString* error)
{
    // O_NOFOLLOW refuses a symbolic link in place of the file, and O_CLOEXEC keeps the descriptor
    // out of programs started later.
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return ReadOutcome::missing;
        *error = systemError(QStringLiteral("fichier de clé illisible"), errno);
        return ReadOutcome::failed;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, makes the checks below apply to the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        *error = systemError(QStringLiteral("fichier de clé illisible"), errno);
        return ReadOutcome::failed;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        *error = QStringLiteral("le fichier de clé n'appartient pas à l'utilisateur");
        return ReadOutcome::failed;
    }
    // Mode 0644 leaves 044 and is refused; 0600 passes.
    if ((info.st_mode & 077) != 0) {
        *error = QStringLiteral("le fichier de clé est accessible à d'autres utilisateurs");
        return ReadOutcome::failed;
    }
    QByteArray text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemError(QStringLiteral("fichier de clé illisible"), errno);
            return ReadOutcome::failed;
        }
        if (n == 0)
            break;
        text.append(buffer, n);
        // A 32-byte key is 44 base64 characters, so this bound leaves ample room for whitespace
        // while keeping a huge file out of memory.
        if (text.size() > 4096) {
            *error = QStringLiteral("le fichier de clé n'est pas une clé");
            return ReadOutcome::failed;
        }
    }
    text = text.trimmed();
    if (text.isEmpty())
        return ReadOutcome::unusable;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        *error = QStringLiteral("le fichier de clé n'est pas en base64");
        return ReadOutcome::failed;
    }
    // Valid base64 of another length, say 16 bytes, allows replacement, whereas text that is not
    // base64 at all was refused above and stays on disk.
    if (decoded.decoded.size() != kKeyBytes)
        return ReadOutcome::unusable;
    *key = decoded.decoded;
    return ReadOutcome::key;
}

// Writes a new key file. A missing file is created in place with O_EXCL, so two processes
// starting together cannot overwrite each other's key; an unusable one is replaced through a
// private temporary file renamed over it.
bool createKeyFile(const QByteArray& path, bool replace, const QByteArray& content, QString* error)
{
    if (!replace) {
        FileDescriptor fd(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            *error = systemError(QStringLiteral("fichier de clé impossible à créer"), errno);
            return false;
        }
        // The partial file is removed so that a later load does not find a truncated key.
        if (!writeAll(fd.get(), content)) {
            *error = systemError(QStringLiteral("fichier de clé impossible à écrire"), errno);
            ::unlink(path.constData());
            return false;
        }
        return true;
    }
    // mkostemp writes the chosen name into this buffer, which rename and unlink then use. The file
    // sits beside the target, so the rename stays on one file system and swaps it in one step.
    QByteArray temporary = path + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC)); // mkostemp creates with mode 0600
    if (!fd.valid()) {
        *error = systemError(QStringLiteral("fichier de clé impossible à créer"), errno);
        return false;
    }
    if (::fchmod(fd.get(), 0600) != 0 || !writeAll(fd.get(), content)
        || ::rename(temporary.constData(), path.constData()) != 0) {
        *error = systemError(QStringLiteral("fichier de clé impossible à remplacer"), errno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace

QString SecureLocalVault::defaultKeyFolder()
{
    // This location depends on the application and organisation names set in Qt; changing them
    // points to another folder, and entries sealed with the old key no longer decrypt.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString SecureLocalVault::keyFilePath() const
{
    if (_options.keyFolder.isEmpty())
        return {};
    return QDir(_options.keyFolder).filePath(QString::fromLatin1(kKeyFileName));
}

std::optional<QByteArray> SecureLocalVault::_loadOrCreateMasterKey(QString* error)
{
    // Nothing is read or written here; _getMasterKey() keeps the result for the life of the vault.
    if (_options.useInMemoryKey)
        return _generateRandomBytes(kKeyBytes);

    QString reason;
    const QString filePath = keyFilePath();
    if (filePath.isEmpty()) {
        reason = QStringLiteral("aucun dossier pour la clé");
    } else if (prepareFolder(_options.keyFolder, &reason)) {
        const QByteArray path = QFile::encodeName(filePath);
        // Two tries: another process may create the file between our read and our create.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QByteArray key;
            const ReadOutcome outcome = readKeyFile(path, &key, &reason);
            if (outcome == ReadOutcome::key)
                return key;
            if (outcome == ReadOutcome::failed)
                break;
            key = _generateRandomBytes(kKeyBytes);
            if (createKeyFile(path, outcome == ReadOutcome::unusable, key.toBase64(), &reason))
                return key;
            // Only a failed creation of a missing file that has since appeared earns the second
            // try, which starts by reading that file.
            if (outcome == ReadOutcome::unusable || !QFileInfo::exists(filePath))
                break;
        }
    }
    kWarning("SecureLocalVault") << QStringLiteral("Master key unavailable: ") + reason;
    *error = QStringLiteral("la clé de chiffrement du coffre n'a pas pu être conservée (%1).").arg(reason);
    return std::nullopt;
}
