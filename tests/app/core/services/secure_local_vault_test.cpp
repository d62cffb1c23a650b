/*
 * Exercises the vault that keeps secrets encrypted in the preference store, with its encryption
 * key held either in memory or in a file. A write seals the value under a preference name built
 * from the secret's own name; a read opens that entry or moves a clear copy into the vault, and
 * gives no value when the entry cannot be opened. Tests imitate a restart by building a second
 * vault over the same preferences. The last ones run the PIN pepper on top of the vault.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <sys/stat.h>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/pin_pepper.h"
#include "core/services/preference_store_access.h"
#include "core/services/secure_local_vault.h"
#include "log_capture.h"

namespace {

const QString kSecret = QStringLiteral("cle-API-très-secrète-42");

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A path that
// cannot be examined gives -1, which equals no mode a test expects.
int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The mode is set after the write because a newly created file gets its mode through the process
// umask. A failed ASSERT returns from this helper only, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content, int mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// GoogleTest builds a new fixture for each test, so root is a new temporary folder each time. The
// preference store is a process-wide instance and would carry entries from one test to the next
// without the clear in SetUp.
class VaultTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    PreferenceStoreAccess preferences{PreferenceStore::instance()};

    void SetUp() override
    {
        PlatformChannels::instance().reset();
        ASSERT_TRUE(PreferenceStore::instance().clear());
    }

    // The fixture does not create this folder. Tests that need it beforehand make it themselves;
    // in the other on-disk tests the vault has to create both levels.
    QString keyFolder() const { return root.filePath(QStringLiteral("support/kavri")); }
    SecureLocalVault::Options onDisk() const { return {keyFolder(), false}; }
    SecureLocalVault::Options inMemory() const { return {keyFolder(), true}; }
};

TEST_F(VaultTest, StoresFourFieldEntryThatReadsBack)
{
    SecureLocalVault vault(preferences, inMemory());
    for (const QString& value : {kSecret, QStringLiteral("mot de passe éàç ù"), QStringLiteral("كلمة السر"), QStringLiteral(" blancs ")}) {
        ASSERT_TRUE(vault.writeSecret(QStringLiteral("pos_smtp_password"), value).success);
        const QString stored = preferences.text(QStringLiteral("sec_v1_pos_smtp_password"));
        const QStringList fields = stored.split(u':');
        ASSERT_EQ(fields.size(), 4);
        EXPECT_EQ(fields[0], u"v1");
        EXPECT_EQ(fields[1].size(), 16);
        EXPECT_EQ(QByteArray::fromBase64(fields[2].toLatin1()).size(), value.toUtf8().size());
        EXPECT_EQ(fields[3].size(), 24);
        EXPECT_FALSE(stored.contains(value));
        EXPECT_EQ(vault.readSecret(QStringLiteral("pos_smtp_password")), value);
    }
}

TEST_F(VaultTest, EveryWriteDrawsAFreshNonce)
{
    SecureLocalVault vault(preferences, inMemory());
    const QString key = SecureLocalVault::storageKeyFor(QStringLiteral("dolibarr_api_key"));
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
    const QString first = preferences.text(key);
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
    const QString second = preferences.text(key);
    EXPECT_NE(first, second);
    EXPECT_NE(first.section(u':', 1, 1), second.section(u':', 1, 1));
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key")), kSecret);
    // An entry carries its own nonce, so an older one put back still opens under the same key.
    preferences.setString(key, first);
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key")), kSecret);
}

TEST_F(VaultTest, EmptyValueRemovesEntryAndClearCopies)
{
    SecureLocalVault vault(preferences, inMemory());
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("pos_smtp_password"), kSecret).success);
    preferences.setString(QStringLiteral("pos_smtp_password"), QStringLiteral("clair"));
    preferences.setString(QStringLiteral("smtp_password"), QStringLiteral("ancien"));
    // An empty value means removal of the sealed entry, the clear copy under the secret's own name
    // and the listed legacy key. A clear copy left behind would be moved back into the vault by a
    // later read.
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("pos_smtp_password"), QString(), {QStringLiteral("smtp_password")}).success);
    EXPECT_FALSE(preferences.contains(QStringLiteral("sec_v1_pos_smtp_password")));
    EXPECT_FALSE(preferences.contains(QStringLiteral("pos_smtp_password")));
    EXPECT_FALSE(preferences.contains(QStringLiteral("smtp_password")));
    EXPECT_EQ(vault.readSecret(QStringLiteral("pos_smtp_password")), std::nullopt);
}

TEST_F(VaultTest, DeleteLeavesLegacyKeys)
{
    SecureLocalVault vault(preferences, inMemory());
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("kavri_mesh_secret_v2"), kSecret).success);
    preferences.setString(QStringLiteral("kavri_mesh_secret_v2"), QStringLiteral("clair"));
    preferences.setString(QStringLiteral("old_mesh"), QStringLiteral("ancien"));
    // deleteSecret gets no legacy list, so it removes the sealed entry and the clear copy of the
    // same name and leaves old_mesh alone.
    ASSERT_TRUE(vault.deleteSecret(QStringLiteral("kavri_mesh_secret_v2")).success);
    EXPECT_FALSE(preferences.contains(QStringLiteral("sec_v1_kavri_mesh_secret_v2")));
    EXPECT_FALSE(preferences.contains(QStringLiteral("kavri_mesh_secret_v2")));
    EXPECT_TRUE(preferences.contains(QStringLiteral("old_mesh")));
}

TEST_F(VaultTest, EntryCopiedToAnotherNameOrTamperedReadsAbsentAndIsLoggedWithoutSecret)
{
    SecureLocalVault vault(preferences, inMemory());
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("pos_glovo_webhook_secret"), kSecret).success);
    const QString stored = preferences.text(QStringLiteral("sec_v1_pos_glovo_webhook_secret"));
    QString tampered = stored;
    const qsizetype at = stored.section(u':', 0, 1).size() + 2; // first ciphertext character
    // The swap always changes the character yet stays in the base64 alphabet, so the entry keeps
    // its four fields and fails at decryption, not at the format check.
    tampered[at] = tampered[at] == u'A' ? u'B' : u'A';

    LogCapture log;
    // The copy is intact and the key is the right one; it is refused because the entry is bound to
    // the secret's name, which stops one secret from being served as another.
    preferences.setString(QStringLiteral("sec_v1_pos_yassir_webhook_secret"), stored);
    EXPECT_EQ(vault.readSecret(QStringLiteral("pos_yassir_webhook_secret")), std::nullopt);
    preferences.setString(QStringLiteral("sec_v1_pos_glovo_webhook_secret"), tampered);
    EXPECT_EQ(vault.readSecret(QStringLiteral("pos_glovo_webhook_secret")), std::nullopt);

    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[SecureLocalVault] Decrypt failed for \"pos_yassir_webhook_secret\": ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[SecureLocalVault] Decrypt failed for \"pos_glovo_webhook_secret\": ")));
    EXPECT_FALSE(log.joined().contains(kSecret));
    // The undecryptable entry stays until the next write replaces it.
    EXPECT_EQ(preferences.text(QStringLiteral("sec_v1_pos_glovo_webhook_secret")), tampered);
}

TEST_F(VaultTest, MalformedEntriesReadAbsentWithoutLogLine)
{
    SecureLocalVault vault(preferences, inMemory());
    LogCapture log;
    // Too few fields, too many, another version mark and plain text: each is turned away by its
    // shape before any decryption, hence the empty log.
    for (const QString& stored : {QStringLiteral("v1:AAAA:BBBB"), QStringLiteral("v1:a:b:c:d"), QStringLiteral("v2:a:b:c"),
                                  QStringLiteral("texte en clair")}) {
        preferences.setString(QStringLiteral("sec_v1_dolibarr_api_key"), stored);
        EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key")), std::nullopt) << stored.toStdString();
    }
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(VaultTest, ClearLegacyCopyMovesIntoTheVault)
{
    SecureLocalVault vault(preferences, inMemory());
    const QStringList legacy{QStringLiteral("pos_dolibarr_api_key")};
    preferences.setString(QStringLiteral("pos_dolibarr_api_key"), kSecret);
    // The read itself does the move: it finds no sealed entry, takes the legacy value, seals it
    // and deletes the clear copy. The repeated read below can then only be served by the sealed
    // entry.
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key"), legacy), kSecret);
    EXPECT_FALSE(preferences.contains(QStringLiteral("pos_dolibarr_api_key")));
    EXPECT_TRUE(preferences.text(QStringLiteral("sec_v1_dolibarr_api_key")).startsWith(QStringLiteral("v1:")));
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key"), legacy), kSecret);

    // The plain key under the secret's own name is read before the legacy keys.
    preferences.remove(QStringLiteral("sec_v1_dolibarr_api_key"));
    preferences.setString(QStringLiteral("dolibarr_api_key"), QStringLiteral("nouveau"));
    preferences.setString(QStringLiteral("pos_dolibarr_api_key"), QStringLiteral("ancien"));
    // Both clear copies are deleted although only "nouveau" is kept; the older value is discarded
    // with its key.
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key"), legacy), u"nouveau");
    EXPECT_FALSE(preferences.contains(QStringLiteral("dolibarr_api_key")));
    EXPECT_FALSE(preferences.contains(QStringLiteral("pos_dolibarr_api_key")));
}

TEST_F(VaultTest, InMemoryKeyTouchesNoDiskAndDoesNotSurviveARestart)
{
    EXPECT_TRUE(SecureLocalVault::defaultOptions().useInMemoryKey); // the test-run flag is set
    {
        SecureLocalVault vault(preferences, inMemory());
        ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
    }
    EXPECT_FALSE(QFile::exists(keyFolder()));
    // The sealed entry is still in the preferences, but its key went with the first vault, so the
    // new one cannot open it.
    SecureLocalVault restarted(preferences, inMemory());
    EXPECT_EQ(restarted.readSecret(QStringLiteral("dolibarr_api_key")), std::nullopt);
}

TEST_F(VaultTest, KeyFileIsCreatedOwnerOnlyAndServesTheNextRun)
{
    {
        SecureLocalVault vault(preferences, onDisk());
        ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
        EXPECT_EQ(vault.keyFilePath(), keyFolder() + QStringLiteral("/.kavri_vault_v1.key"));
    }
    const QString keyFile = keyFolder() + QStringLiteral("/.kavri_vault_v1.key");
    EXPECT_EQ(modeOf(keyFile), 0600);
    EXPECT_EQ(modeOf(keyFolder()), 0700);
    const QByteArray content = readFile(keyFile);
    // 32 bytes make 11 groups of three, the last one padded, and each group gives 4 characters: 44
    // in all, which leaves no room for a trailing newline.
    EXPECT_EQ(content.size(), 44);
    EXPECT_EQ(QByteArray::fromBase64(content).size(), 32);

    SecureLocalVault restarted(preferences, onDisk());
    EXPECT_EQ(restarted.readSecret(QStringLiteral("dolibarr_api_key")), kSecret);
    // An unchanged file shows that the second vault loaded the key and did not generate one; a new
    // key would make the earlier entries unreadable.
    EXPECT_EQ(readFile(keyFile), content);
}

TEST_F(VaultTest, ExistingFolderOpenToOthersIsClosed)
{
    ASSERT_TRUE(QDir().mkpath(keyFolder()));
    ASSERT_EQ(::chmod(QFile::encodeName(keyFolder()).constData(), 0755), 0);
    SecureLocalVault vault(preferences, onDisk());
    ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
    EXPECT_EQ(modeOf(keyFolder()), 0700);
}

TEST_F(VaultTest, KeyFileOfWrongLengthIsReplacedByAnOwnerOnlyKey)
{
    ASSERT_TRUE(QDir().mkpath(keyFolder()));
    const QString keyFile = keyFolder() + QStringLiteral("/.kavri_vault_v1.key");
    // The first content decodes to 16 bytes instead of 32, the second is only whitespace. Neither
    // holds a usable key, so the vault writes a new one in its place.
    for (const QByteArray& content : {QByteArray(16, 'k').toBase64(), QByteArray("  \n")}) {
        writeFile(keyFile, content, 0600);
        SecureLocalVault vault(preferences, onDisk());
        ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
        EXPECT_EQ(QByteArray::fromBase64(readFile(keyFile)).size(), 32);
        EXPECT_EQ(modeOf(keyFile), 0600);
        // The key file's name starts with a dot, so without the Hidden filter the count would be
        // 0.
        EXPECT_EQ(QDir(keyFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    }
}

TEST_F(VaultTest, UnsafeOrUnreadableKeyFileIsRefusedAndLeftUntouched)
{
    ASSERT_TRUE(QDir().mkpath(keyFolder()));
    const QString keyFile = keyFolder() + QStringLiteral("/.kavri_vault_v1.key");
    struct Case {
        QByteArray content;
        int mode;
    };
    // The first two hold a well-formed 32-byte key but let everyone, then the group, read it; the
    // third has the right mode but is not base64. Rewriting such a file could lose the key that
    // earlier entries depend on.
    for (const Case& c : {Case{QByteArray(32, 'k').toBase64(), 0644}, Case{QByteArray(32, 'k').toBase64(), 0640},
                          Case{"ceci n'est pas du base64 !", 0600}}) {
        writeFile(keyFile, c.content, c.mode);
        SecureLocalVault vault(preferences, onDisk());
        LogCapture log;
        const VaultResult result = vault.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret);
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.message.contains(QStringLiteral("n'a pas été enregistré"))) << result.message.toStdString();
        EXPECT_FALSE(preferences.contains(QStringLiteral("sec_v1_dolibarr_api_key")));
        EXPECT_EQ(readFile(keyFile), c.content);
        EXPECT_EQ(modeOf(keyFile), c.mode);
        EXPECT_FALSE(log.joined().contains(kSecret));
        EXPECT_FALSE(log.joined().contains(QString::fromLatin1(c.content)));
    }
}

TEST_F(VaultTest, KeyThatCannotBePersistedFailsWritesAndKeepsClearCopies)
{
    // A plain file where the parent folder should be makes creating the key folder impossible,
    // whatever rights the test runs with.
    writeFile(root.filePath(QStringLiteral("support")), "un fichier, pas un dossier", 0600);
    SecureLocalVault vault(preferences, onDisk());
    const VaultResult result = vault.writeSecret(QStringLiteral("pos_smtp_password"), kSecret);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.contains(QStringLiteral("clé de chiffrement du coffre")));
    EXPECT_FALSE(preferences.contains(QStringLiteral("sec_v1_pos_smtp_password")));

    // With the key expected on disk, an empty folder path also fails the write; there is no
    // fallback to a key in memory.
    SecureLocalVault noFolder(preferences, {QString(), false});
    EXPECT_FALSE(noFolder.writeSecret(QStringLiteral("pos_smtp_password"), kSecret).success);

    // A clear legacy copy is still returned and kept, so nothing is lost.
    preferences.setString(QStringLiteral("smtp_password"), kSecret);
    // Without a key the value cannot be sealed, so the read skips the move and returns the clear
    // copy. Deleting it here would destroy the only copy.
    EXPECT_EQ(vault.readSecret(QStringLiteral("pos_smtp_password"), {QStringLiteral("smtp_password")}), kSecret);
    EXPECT_EQ(preferences.text(QStringLiteral("smtp_password")), kSecret);
}

TEST_F(VaultTest, EntriesUnderAnotherKeyReadAbsent)
{
    SecureLocalVault first(preferences, onDisk());
    ASSERT_TRUE(first.writeSecret(QStringLiteral("dolibarr_api_key"), kSecret).success);
    QTemporaryDir otherRoot;
    SecureLocalVault other(preferences, {otherRoot.filePath(QStringLiteral("k")), false});
    EXPECT_EQ(other.readSecret(QStringLiteral("dolibarr_api_key")), std::nullopt);
}

TEST_F(VaultTest, ConcurrentFirstUsesShareOneKey)
{
    {
        SecureLocalVault writer(preferences, onDisk());
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(writer.writeSecret(QStringLiteral("s%1").arg(i), QStringLiteral("valeur %1").arg(i)).success);
    }
    // A fresh vault whose first eight uses arrive together: they share one load of the file.
    SecureLocalVault restarted(preferences, onDisk());
    QList<int> indexes{0, 1, 2, 3, 4, 5, 6, 7};
    // The reads run on pool threads and the results come back in input order once all are done.
    // Distinct values per index would reveal a read mixed up between threads.
    const QList<bool> matches = QtConcurrent::blockingMapped(indexes, [&](int i) {
        return restarted.readSecret(QStringLiteral("s%1").arg(i)) == QStringLiteral("valeur %1").arg(i);
    });
    EXPECT_EQ(matches, QList<bool>(8, true));
}

} // namespace

// The PIN pepper lives in the vault, encrypted: created once, then read back the same.
TEST_F(VaultTest, PinPepperIsCreatedOnceAndReadBack)
{
    SecureLocalVault vault(preferences, inMemory());
    // The first call finds no entry and stores a new pepper; the second has to return those same
    // bytes, since a different pepper would no longer match PINs stored with the first.
    const QByteArray first = PinPepper::loadOrCreate(vault);
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(PinPepper::loadOrCreate(vault), first);
    EXPECT_FALSE(preferences.contains(QStringLiteral("pin_pepper")));
    EXPECT_TRUE(preferences.contains(SecureLocalVault::storageKeyFor(QStringLiteral("pin_pepper"))));
}

// The vault's key is not found at one start (its folder not there yet, a copy restored without
// it): the stored pepper does not decrypt, and a new one written over it would leave every PIN
// stored with it unverifiable for good, even once the key is back.
TEST_F(VaultTest, APepperThatCannotBeReadIsNeverWrittenOver)
{
    const QString entry = SecureLocalVault::storageKeyFor(QStringLiteral("pin_pepper"));
    QByteArray first;
    {
        SecureLocalVault vault(preferences, onDisk());
        first = PinPepper::loadOrCreate(vault);
        ASSERT_EQ(first.size(), 32);
    }
    const QString sealed = preferences.text(entry);
    {
        SecureLocalVault keyElsewhere(preferences, {root.filePath(QStringLiteral("ailleurs")), false});
        // readSecret gives the same absent answer for a missing entry and for one it cannot open,
        // so loadOrCreate has to tell them apart. Here it returns an empty pepper instead of
        // creating one.
        EXPECT_TRUE(PinPepper::loadOrCreate(keyElsewhere).isEmpty());
    }
    EXPECT_EQ(preferences.text(entry), sealed);
    SecureLocalVault vault(preferences, onDisk());
    EXPECT_EQ(PinPepper::loadOrCreate(vault), first);
}
