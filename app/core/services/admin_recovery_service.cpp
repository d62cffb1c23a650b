/*
 * Issues a one-time recovery code and exchanges it for a new administrator PIN. Generation stores
 * only the hash through the settings object; verification normalizes and hashes the typed code the
 * same way and compares the two. The reset checks the PIN, then the code, then picks the account
 * and looks for a PIN conflict, and only after that changes anything. It clears the stored hash
 * before updating the user and restores it if either write throws. Refusals come back as results
 * with a French message, while storage failures are thrown.
 */
#include "core/services/admin_recovery_service.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <stdexcept>

#include "app/models/pos_user.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "utils/log.h"

namespace {

// Fixed in every build: changing it invalidates every code already issued.
constexpr char kHashPrefix[] = "KAVRI-ADMIN-RECOVERY-V01:";
// The subtraction leaves out the terminating zero. The build stops if an edit changes the prefix
// length.
static_assert(sizeof(kHashPrefix) - 1 == 25);

bool isPinOfDigits(const QString& pin)
{
    if (pin.size() < 4 || pin.size() > 8)
        return false;
    // The explicit range refuses digits of other scripts, which QChar::isDigit would accept.
    for (QChar c : pin)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

const QString kEmptyCode = QStringLiteral("Veuillez saisir votre code de récupération administrateur (KVR-XXXX-XXXX-XXXX).");
const QString kBadLength = QStringLiteral("Le nouveau code PIN doit contenir entre 4 et 8 chiffres.");
const QString kTooSimple = QStringLiteral("Code PIN trop simple ou interdit (évitez 1234, 0000, 1111, 5678, chiffres répétés ou séquentiels).");

} // namespace

AdminRecoveryService::AdminRecoveryService(PosDatabase& database, AdminRecoverySettings& settings)
    : _database(database)
    , _settings(settings)
{
}

QString AdminRecoveryService::normalizeCode(const QString& code)
{
    // Makes the way a code is typed irrelevant: " kvr-ab2c 9xyz " becomes "KVRAB2C9XYZ". Issued
    // and typed codes both pass through here, so a change would stop stored hashes from matching.
    static const QRegularExpression separators(QStringLiteral("[\\s-]+"));
    return code.trimmed().toUpper().remove(separators);
}

QString AdminRecoveryService::hashRecoveryCode(const QString& code)
{
    const QByteArray bytes = (QString::fromLatin1(kHashPrefix) + normalizeCode(code)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString AdminRecoveryService::generateAndStoreRecoveryCode()
{
    QString code = QStringLiteral("KVR");
    for (int group = 0; group < 3; ++group) {
        code.append(u'-');
        // bounded(32) gives 0 to 31, one index for each of the 32 characters of kAlphabet, so the
        // bound must follow the alphabet's length. system() draws from the operating system's
        // secure generator; twelve characters of five bits make 60 random bits.
        for (int i = 0; i < 4; ++i)
            code.append(QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(32)]));
    }
    // Stored before the code is returned, so a failure here throws and the caller never shows a
    // code that cannot work. The new hash replaces the previous one, which ends the validity of an
    // older code.
    _settings.setAdminRecoveryCodeHash(hashRecoveryCode(code));
    return code;
}

bool AdminRecoveryService::verifyRecoveryCode(const QString& code) const
{
    // An empty hash means that no code was issued or that it was consumed, and nothing typed can
    // match.
    const QString stored = _settings.adminRecoveryCodeHash().trimmed();
    if (stored.isEmpty())
        return false;
    // Discards short input before hashing; a complete code has 15 characters once normalized.
    if (normalizeCode(code).size() < 8)
        return false;
    const QString typed = hashRecoveryCode(code);
    if (typed.size() != stored.size())
        return false;
    // Differences are gathered over the full length instead of stopping at the first one, so the
    // duration does not show how much of the hash matched.
    ushort difference = 0;
    for (qsizetype i = 0; i < typed.size(); ++i)
        difference |= typed.at(i).unicode() ^ stored.at(i).unicode();
    return difference == 0;
}

AdminRecoveryVerification AdminRecoveryService::verifyRecoveryCredential(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return {kEmptyCode, QStringLiteral("none"), false};
    if (verifyRecoveryCode(code))
        return {QStringLiteral("Code de récupération administrateur vérifié."), QStringLiteral("recovery_code"), true};
    return {QStringLiteral("Code de récupération administrateur invalide ou déjà utilisé pour cette caisse."), QStringLiteral("none"), false};
}

bool AdminRecoveryService::isWeakOrSequentialPin(const QString& pin)
{
    const QString p = pin.trimmed();
    if (PosUser::isWeakPin(p))
        return true;
    // Both flags survive only while each step is the same: "3456" stays ascending, "4321"
    // descending, and "1235" loses both at its last step. Text of fewer than two characters keeps
    // both and counts as weak.
    bool ascending = true;
    bool descending = true;
    for (qsizetype i = 1; i < p.size(); ++i) {
        const int step = p.at(i).unicode() - p.at(i - 1).unicode();
        ascending = ascending && step == 1;
        descending = descending && step == -1;
    }
    return ascending || descending;
}

AdminPinResetResult AdminRecoveryService::resetAdminPinWithCredential(const QString& code, const QString& newPin)
{
    // The PIN is judged first, so an unusable one is refused without testing the code or recording
    // a failed attempt.
    const QString pin = newPin.trimmed();
    if (!isPinOfDigits(pin))
        return {std::nullopt, kBadLength, false};
    if (isWeakOrSequentialPin(pin))
        return {std::nullopt, kTooSimple, false};
    const AdminRecoveryVerification verification = verifyRecoveryCredential(code);
    if (!verification.ok) {
        _database.recordAudit(QStringLiteral("pin_recovery"), QStringLiteral("Tentative échouée de récupération PIN Administrateur"),
            QStringLiteral("Système"), {.userRole = QStringLiteral("admin")});
        return {std::nullopt, verification.message, false};
    }

    // Any spelling of the administrator role that the station accepts.
    std::optional<PosUser> admin;
    // An active administrator is preferred. An inactive one is taken only when there is no other,
    // and is reactivated below, so that a station with its sole administrator disabled can still
    // be recovered.
    const QList<PosUser> users = _database.people().getUsers();
    for (const PosUser& u : users)
        if (u.isAdmin() && u.isActive) {
            admin = u;
            break;
        }
    if (!admin)
        for (const PosUser& u : users)
            if (u.isAdmin()) {
                admin = u;
                break;
            }
    if (!admin)
        return {std::nullopt, QStringLiteral("Aucun compte Administrateur trouvé dans la base locale."), false};
    // A PIN names its operator at login: another's would open the administrator's session to
    // them. The code is kept for a second try.
    if (const std::optional<PosUser> other = _database.people().findUserByPinConflict(pin, admin->id))
        return {std::nullopt,
            QStringLiteral("Ce code PIN est déjà utilisé par un autre utilisateur (\"%1\"). Chaque opérateur doit avoir un code PIN unique.")
                .arg(other->name),
            false};

    // Prepared in memory only; the stored account stays unchanged until updateUser.
    PosUser updated = admin->withNewPin(pin);
    updated.isActive = true;
    // The code is consumed before the PIN is saved, and given back when the PIN cannot be: a
    // PIN saved while the consumption failed would be reported as an error and leave the
    // one-time code valid again after a restart.
    const QString previousHash = _settings.adminRecoveryCodeHash();
    // A failed restoration is logged and not thrown, so that the caller receives the error that
    // made it necessary.
    const auto giveTheCodeBack = [&] {
        try {
            _settings.setAdminRecoveryCodeHash(previousHash);
        } catch (const std::exception& error) {
            kWarning("AdminRecoveryService") << "recovery code not restored:" << error.what();
        }
    };
    try {
        _settings.setAdminRecoveryCodeHash(QString());
    } catch (...) {
        // The setter may have changed its value before throwing, so the old hash is put back here
        // as well.
        giveTheCodeBack();
        throw;
    }
    try {
        // Zero updated rows means that the account was not saved. Throwing inside the try sends
        // this case through the same restoration as a database error.
        if (_database.people().updateUser(updated) == 0)
            throw std::runtime_error("compte administrateur introuvable lors de l'enregistrement");
    } catch (...) {
        giveTheCodeBack();
        throw;
    }
    // Recorded only once the code is consumed and the PIN saved, so a success entry never stands
    // for a reset that was undone.
    _database.recordAudit(QStringLiteral("pin_recovery"),
        QStringLiteral("PIN Administrateur réinitialisé avec succès via Code de récupération unique (code consommé)"), updated.name,
        {.entityId = QString::number(updated.id), .entityType = QStringLiteral("user"), .userRole = QStringLiteral("admin")});
    return {updated.name,
        QStringLiteral("Code PIN de %1 réinitialisé avec succès. Pensez à générer un nouveau code de récupération.").arg(updated.name), true};
}
