/*
 * Exercises the recovery of an administrator's PIN with a one-time code, against a real database
 * in a temporary directory and a settings store held in memory. Generating a code stores its hash;
 * a reset checks the code and the new PIN, updates the administrator, empties the hash and writes
 * a journal entry. The cases read accounts and entries back from the database, so they see what
 * was stored and not only what the service returned. The settings store can be told to refuse
 * writes, which shows that code, PIN and hash stay consistent when a step fails.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/audit_store.h"
#include "core/services/admin_recovery_service.h"

namespace {

// Keeps the hash in a public field so that a test can inspect it, and can simulate a failed save.
class RecoveryHash : public AdminRecoverySettings {
public:
    QString adminRecoveryCodeHash() const override { return hash; }
    void setAdminRecoveryCodeHash(const QString& value) override
    {
        // Throws before the assignment, so a refused save leaves the previous hash in place, as a
        // failed write would.
        if (refuses)
            throw std::runtime_error("Réglages non enregistrés");
        hash = value;
    }
    QString hash;
    bool refuses = false;
};

// The member order matters: the directory must exist before the database opens in it, and the
// service takes both the database and the settings. Destruction runs in reverse, so the database
// is closed before its directory is removed.
struct Recovery {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("kavri_recovery.db")));
    RecoveryHash settings;
    AdminRecoveryService service{*db, settings};

    // Empties the accounts so that the ones a test adds are the only candidates for a reset.
    Recovery() { db->writer()->execute(QStringLiteral("DELETE FROM users")); }
    // The accounts all get the PIN 9137 and administrator permissions, whatever their role. Tests
    // on role therefore depend on the role text alone, and two users share a PIN, which one case
    // below uses.
    qint64 addUser(const QString& name, const QString& role, bool active = true)
    {
        return db->people().insertUser(PosUser::withPin(0, name, std::nullopt, role, QStringLiteral("9137"), active, PosPermissions::admin()));
    }
    // Reads from the database at each call, so a copy taken earlier does not follow a reset. An
    // unknown id gives a default user.
    PosUser user(qint64 id)
    {
        for (const PosUser& u : db->people().getUsers())
            if (u.id == id)
                return u;
        return PosUser();
    }
    int recoveryEntries() { return int(db->audit().getAuditLogs(QStringLiteral("pin_recovery")).size()); }
};

// The same text serves for a wrong code and for one already used, so the message does not tell
// them apart.
const QString kInvalid = QStringLiteral("Code de récupération administrateur invalide ou déjà utilisé pour cette caisse.");

} // namespace

TEST(AdminRecoveryService, ACodeIsShownOnceAndKeptOnlyAsAHash)
{
    Recovery t;
    const QString code = t.service.generateAndStoreRecoveryCode();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^KVR-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$")).match(code).hasMatch()) << code.toStdString();
    EXPECT_EQ(t.settings.hash.size(), 64);
    // Characters 4 to 7 are the first group after the prefix; finding them in the stored value
    // would mean that part of the code was kept in clear.
    EXPECT_FALSE(t.settings.hash.contains(code.mid(4, 4)));
    EXPECT_EQ(t.settings.hash, AdminRecoveryService::hashRecoveryCode(code));

    const QString body = code.mid(4).remove(u'-');
    // Lower case, outer spaces and spaces for dashes all normalise to the same code. The prefix
    // does count: the bare twelve characters are refused just below.
    const QString lowerSpaced = QStringLiteral("  kvr ") + body.left(4).toLower() + u' ' + body.mid(4, 4).toLower() + u' ' + body.mid(8).toLower() + u' ';
    EXPECT_TRUE(t.service.verifyRecoveryCode(lowerSpaced));
    EXPECT_FALSE(t.service.verifyRecoveryCode(body));
    EXPECT_FALSE(t.service.verifyRecoveryCode(QStringLiteral("KVR-12")));
    EXPECT_EQ(AdminRecoveryService::normalizeCode(QStringLiteral(" kvr-ab cd--ef ")), QStringLiteral("KVRABCDEF"));

    const AdminRecoveryVerification ok = t.service.verifyRecoveryCredential(code);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.method, QStringLiteral("recovery_code"));
    // Blank input gets a prompt to enter the code, not the message for an invalid one.
    EXPECT_EQ(t.service.verifyRecoveryCredential(QStringLiteral("  ")).message,
        QStringLiteral("Veuillez saisir votre code de récupération administrateur (KVR-XXXX-XXXX-XXXX)."));

    // There is one stored hash, so a new code replaces the old one at once, even if that was never
    // used.
    const QString next = t.service.generateAndStoreRecoveryCode();
    EXPECT_NE(next, code);
    EXPECT_FALSE(t.service.verifyRecoveryCode(code));
    EXPECT_EQ(t.service.verifyRecoveryCredential(code).message, kInvalid);
}

TEST(AdminRecoveryService, WeakAndSequentialPinsAreRefused)
{
    // A PIN is refused when it is not 4 to 8 digits, repeats one digit, or runs up or down by one.
    // 8901 passes because 9 to 0 is not a step of one, and 2468 because its steps are two. Outer
    // spaces are ignored.
    const std::pair<const char*, bool> cases[] = {
        { "2345", true }, { "98765", true }, { "7777", true }, { "5678", true }, { "000000", true },
        { "123", true }, { "123456789", true }, { "12a4", true },
        { "8901", false }, { "2468", false }, { "7391", false }, { " 8264 ", false },
    };
    for (const auto& [pin, refused] : cases)
        EXPECT_EQ(AdminRecoveryService::isWeakOrSequentialPin(QString::fromLatin1(pin)), refused) << pin;
}

TEST(AdminRecoveryService, AResetSetsTheNewPinConsumesTheCodeAndIsJournaled)
{
    Recovery t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"));
    // An inactive account with the long role name must still be found as the administrator, and
    // the reset must reactivate it.
    const qint64 admin = t.addUser(QStringLiteral("Patron"), QStringLiteral("Administrateur"), false);
    PosUser locked = t.user(admin);
    // Sets every state that could still block a login after the PIN is changed; the reset has to
    // clear them all.
    locked.failedAttempts = 4;
    locked.lockedUntil = QDateTime::currentDateTime().addSecs(900);
    locked.mustChangePin = true;
    t.db->people().updateUser(locked);
    const QString code = t.service.generateAndStoreRecoveryCode();

    const AdminPinResetResult result = t.service.resetAdminPinWithCredential(code, QStringLiteral(" 8264 "));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.adminName.value_or(QString()), QStringLiteral("Patron"));
    EXPECT_EQ(result.message, QStringLiteral("Code PIN de Patron réinitialisé avec succès. Pensez à générer un nouveau code de récupération."));
    const PosUser reset = t.user(admin);
    EXPECT_TRUE(reset.verifyPin(QStringLiteral("8264")));
    EXPECT_TRUE(reset.isActive);
    EXPECT_FALSE(reset.mustChangePin);
    EXPECT_EQ(reset.failedAttempts, 0);
    EXPECT_FALSE(reset.lockedUntil.isValid());
    // An empty hash is what makes the code single-use.
    EXPECT_TRUE(t.settings.hash.isEmpty());

    const QList<AuditLogEntry> entries = t.db->audit().getAuditLogs(QStringLiteral("pin_recovery"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().user_name, QStringLiteral("Patron"));
    // The entry holds the short role name although the account was stored as Administrateur.
    EXPECT_EQ(entries.first().user_role, QStringLiteral("admin"));
    EXPECT_EQ(entries.first().entity_type.value_or(QString()), QStringLiteral("user"));
    EXPECT_EQ(entries.first().entity_id.value_or(QString()), QString::number(admin));
    EXPECT_FALSE(entries.first().details.contains(QStringLiteral("8264")));

    // The new PIN is acceptable by itself, so this refusal comes from the consumed code.
    const AdminPinResetResult again = t.service.resetAdminPinWithCredential(code, QStringLiteral("7391"));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, kInvalid);
}

// A code that cannot be consumed leaves the PIN as it was, and the code valid: no reset is
// stored under an error, with its one-time code usable again.
TEST(AdminRecoveryService, ACodeThatCannotBeConsumedChangesNoPin)
{
    Recovery t;
    const qint64 admin = t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"));
    const QString code = t.service.generateAndStoreRecoveryCode();
    // Set after the code is generated, because generating one goes through the same setter and
    // would throw too.
    t.settings.refuses = true;
    EXPECT_THROW(t.service.resetAdminPinWithCredential(code, QStringLiteral("8264")), std::runtime_error);
    // Checks both PINs: the old one still works and the new one does not, so nothing of the failed
    // reset remains.
    EXPECT_TRUE(t.user(admin).verifyPin(QStringLiteral("9137")));
    EXPECT_FALSE(t.user(admin).verifyPin(QStringLiteral("8264")));
    t.settings.refuses = false;
    EXPECT_TRUE(t.service.verifyRecoveryCode(code));
    EXPECT_TRUE(t.service.resetAdminPinWithCredential(code, QStringLiteral("8264")).ok);
}

TEST(AdminRecoveryService, RefusalsKeepTheCodeAndOnlyWrongCodesAreJournaled)
{
    Recovery t;
    // Generating a code requires no administrator account; none exists yet at this point.
    const QString code = t.service.generateAndStoreRecoveryCode();
    EXPECT_EQ(t.service.resetAdminPinWithCredential(code, QStringLiteral("12")).message,
        QStringLiteral("Le nouveau code PIN doit contenir entre 4 et 8 chiffres."));
    EXPECT_EQ(t.service.resetAdminPinWithCredential(code, QStringLiteral("3456")).message,
        QStringLiteral("Code PIN trop simple ou interdit (évitez 1234, 0000, 1111, 5678, chiffres répétés ou séquentiels)."));
    // The code was right in both attempts, so a poorly chosen PIN leaves no trace in the journal.
    EXPECT_EQ(t.recoveryEntries(), 0);

    EXPECT_EQ(t.service.resetAdminPinWithCredential(QStringLiteral("KVR-AAAA-BBBB-CCCC"), QStringLiteral("8264")).message, kInvalid);
    EXPECT_EQ(t.service.resetAdminPinWithCredential(QStringLiteral("KVR-AAAA-BBBB-CCCD"), QStringLiteral("8264")).message, kInvalid);
    const QList<AuditLogEntry> failed = t.db->audit().getAuditLogs(QStringLiteral("pin_recovery"));
    ASSERT_EQ(failed.size(), 2);
    // No account is known to be behind a wrong code, so the entry goes to the system name.
    EXPECT_EQ(failed.first().user_name, QStringLiteral("Système"));
    EXPECT_EQ(failed.first().details, QStringLiteral("Tentative échouée de récupération PIN Administrateur"));

    // A manager does not count as administrator despite the permissions given by the helper. The
    // reset fails and the code stays usable.
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"));
    EXPECT_EQ(t.service.resetAdminPinWithCredential(code, QStringLiteral("8264")).message,
        QStringLiteral("Aucun compte Administrateur trouvé dans la base locale."));
    EXPECT_TRUE(t.service.verifyRecoveryCode(code));

    // Karim's PIN would log him in as the administrator.
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"));
    // Patron was created with 9137 as well, but the refusal names Karim, the other holder of that
    // PIN.
    const AdminPinResetResult taken = t.service.resetAdminPinWithCredential(code, QStringLiteral("9137"));
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.message, QStringLiteral("Ce code PIN est déjà utilisé par un autre utilisateur (\"Karim\"). "
                                            "Chaque opérateur doit avoir un code PIN unique."));
    EXPECT_TRUE(t.service.verifyRecoveryCode(code));
}

TEST(AdminRecoveryService, WithoutAStoredHashNoCodeIsValid)
{
    Recovery t;
    EXPECT_FALSE(t.service.verifyRecoveryCode(QStringLiteral("KVR-AAAA-BBBB-CCCC")));
    // A store that cannot keep the hash refuses the new code: none is shown that would not work.
    t.settings.refuses = true;
    EXPECT_THROW(t.service.generateAndStoreRecoveryCode(), std::runtime_error);
    EXPECT_TRUE(t.settings.hash.isEmpty());
}
