/*
 * Holds the life of an operator's record: reading and writing the users row, hashing and checking
 * the PIN, and answering role questions. A PIN always goes through a salt, then hashPin, then
 * storedPinHash, which adds the station's pepper when there is one. The prefix of a stored hash
 * tells verifyPin which of the two forms to compute. Rows that still hold a clear PIN are hashed
 * on reading by fromMap, while plainPinUpdate gives the columns that convert them for good.
 */
#include "pos_user.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include "core/services/pin_pepper.h"
#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

// Version tag of the stored hashes; changing it invalidates every PIN already stored.
constexpr char kPinHashPrefix[] = "KAVRI-PIN-HASH-1:";
// sizeof counts the closing null, hence the minus one. The check stops an accidental edit that
// changes the tag's length.
static_assert(sizeof(kPinHashPrefix) - 1 == 17);
// The count is part of the hash format: with another value, no hash stored so far would match its
// PIN.
constexpr int kPinHashRounds = 2048;
// Marks a hash stored with the station's pepper.
constexpr char kPepperedPrefix[] = "p1$";

// Tells an absent key, which callers give a default, from a value of the wrong type, which throws.
std::optional<QString> textKey(const QVariantMap& map, const char* key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (isAbsent(v))
        return std::nullopt;
    if (v.typeId() != QMetaType::QString)
        throw RecordFormatError(QStringLiteral("Texte attendu pour « %1 »").arg(QLatin1String(key)));
    return v.toString();
}

std::optional<qint64> integerKey(const QVariantMap& map, const char* key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (isAbsent(v))
        return std::nullopt;
    if (!isIntegral(v))
        throw RecordFormatError(QStringLiteral("Entier attendu pour « %1 »").arg(QLatin1String(key)));
    return v.toLongLong();
}

// Missing and blank text both become empty, so callers need one isEmpty test.
QString nonEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

QString PosUser::generateSalt()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // bounded(256) gives 0 to 255, so each byte can take its full range.
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

QString PosUser::hashPin(const QString& pin, const QString& salt)
{
    // With salt "ab" and PIN " 1234 " the first input is the tag followed by "ab:1234".
    QByteArray bytes = (QString::fromLatin1(kPinHashPrefix) + salt + u':' + pin.trimmed()).toUtf8();
    for (int i = 0; i < kPinHashRounds; ++i) {
        // Each round hashes the previous 32 raw bytes followed by the salt and the round number,
        // for example ":ab:0" in the first. The order and the separators are fixed by the hashes
        // already stored.
        bytes.append((u':' + salt + u':' + QString::number(i)).toUtf8());
        bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }
    return QString::fromLatin1(bytes.toHex());
}

QString PosUser::storedPinHash(const QString& pin, const QString& salt)
{
    const QString plain = hashPin(pin, salt);
    const QByteArray pepper = PinPepper::instance().key();
    if (pepper.isEmpty())
        return plain;
    // The HMAC is taken over the hexadecimal text of the hash, not its raw bytes. The result has 3
    // + 64 = 67 characters, against 64 without a pepper.
    return QString::fromLatin1(kPepperedPrefix)
        + QString::fromLatin1(QMessageAuthenticationCode::hash(plain.toLatin1(), pepper, QCryptographicHash::Sha256).toHex());
}

bool PosUser::pinHashNeedsPepper() const
{
    return !pinHash.isEmpty() && !pinHash.startsWith(QLatin1String(kPepperedPrefix)) && PinPepper::instance().isSet();
}

bool PosUser::verifyPin(const QString& pin) const
{
    const QString typed = pin.trimmed();
    const QString stored = effectivePinHash();
    if (typed.isEmpty() || stored.isEmpty() || pinSalt.isEmpty())
        return false;
    QString computed;
    // The stored form decides, not the presence of a pepper, so a hash without the prefix still
    // verifies on a station that has one.
    if (stored.startsWith(QLatin1String(kPepperedPrefix))) {
        // Without the pepper, storedPinHash would return the plain form, which cannot match a
        // prefixed hash.
        if (!PinPepper::instance().isSet())
            return false;
        computed = storedPinHash(typed, pinSalt);
    } else {
        computed = hashPin(typed, pinSalt);
    }
    // The loop below indexes both texts by the computed length, so the lengths must be equal
    // first.
    if (computed.size() != stored.size())
        return false;
    // Differences are gathered over the whole text instead of leaving at the first one, so the
    // time does not tell how many characters match.
    ushort difference = 0;
    for (qsizetype i = 0; i < computed.size(); ++i)
        difference |= computed.at(i).unicode() ^ stored.at(i).unicode();
    return difference == 0;
}

bool PosUser::isWeakPin(const QString& pin)
{
    // Accepts 4 to 8 digits from 0 to 9; digits of other scripts count as weak, as do letters.
    const QString p = pin.trimmed();
    if (p.size() < 4 || p.size() > 8)
        return true;
    for (QChar c : p)
        if (c < u'0' || c > u'9')
            return true;
    static const QStringList denylist{"1234", "5678", "0000", "1111", "000000", "123456"};
    if (denylist.contains(p))
        return true;
    // Catches one digit repeated, such as "7777". The length test above guarantees that at(0)
    // exists.
    return p.count(p.at(0)) == p.size();
}

bool PosUser::isCurrentlyLocked() const
{
    // The lock ends by itself when its time passes; nothing is written to lift it.
    return lockedUntil.isValid() && lockedUntil > QDateTime::currentDateTime();
}

PosUser PosUser::fromMap(const QVariantMap& map)
{
    PosUser u;
    // Read first, because the salt, the hash and the length below all fall back on it.
    const QString legacyPin = nonEmpty(textKey(map, "pin"));
    u.pin.clear();
    u.pinSalt = nonEmpty(textKey(map, "pin_salt"));
    // The salt must be settled before the hash is computed from it. A row without one gets a new
    // salt at each reading, so salt and hash have to be saved together.
    if (u.pinSalt.isEmpty() && !legacyPin.isEmpty())
        u.pinSalt = generateSalt();
    u.pinHash = nonEmpty(textKey(map, "pin_hash"));
    if (u.pinHash.isEmpty() && !legacyPin.isEmpty())
        u.pinHash = storedPinHash(legacyPin, u.pinSalt);
    // A stored length wins; otherwise a clear PIN "12345" gives 5, and no PIN gives 4.
    u.pinLength = integerKey(map, "pin_length").value_or(legacyPin.isEmpty() ? 4 : legacyPin.size());
    const std::optional<QString> locked = textKey(map, "locked_until");
    if (locked && !locked->isEmpty())
        u.lockedUntil = IsoDateTime::parse(*locked);
    u.id = integerKey(map, "id").value_or(1);
    u.name = textKey(map, "name").value_or(QStringLiteral("Utilisateur"));
    u.email = textKey(map, "email");
    const std::optional<QString> role = textKey(map, "role");
    u.role = role.value_or(QStringLiteral("cashier"));
    // Only 1 counts as true here and for is_active; another integer reads as false.
    u.mustChangePin = integerKey(map, "must_change_pin").value_or(0) == 1;
    u.failedAttempts = integerKey(map, "failed_attempts").value_or(0);
    u.nfcBadgeUid = textKey(map, "nfc_badge_uid");
    u.isActive = integerKey(map, "is_active").value_or(1) == 1;
    // Stored permissions take precedence over the role, even when their text is unreadable and
    // gives the cashier preset. The role chooses a preset only when the key is absent.
    const std::optional<QString> permissions = textKey(map, "permissions_json");
    if (permissions)
        u.permissions = PosPermissions::fromJson(*permissions);
    else if (role == QLatin1String("admin"))
        u.permissions = PosPermissions::admin();
    else if (role == QLatin1String("manager"))
        u.permissions = PosPermissions::manager();
    else
        u.permissions = PosPermissions::cashier();
    u.avatar = textKey(map, "avatar");
    return u;
}

QVariantMap PosUser::toMap() const
{
    // An operator without a salt is written with a new one, but this object keeps its empty salt.
    return {
        {"id", id},
        {"name", name},
        {"email", orNull(email)},
        {"role", role},
        {"pin", QStringLiteral("")},
        {"pin_salt", pinSalt.isEmpty() ? generateSalt() : pinSalt},
        {"pin_hash", pinHash.isNull() ? QStringLiteral("") : pinHash}, // empty text, never a null column
        {"pin_length", pinLength},
        {"must_change_pin", mustChangePin ? 1 : 0},
        {"failed_attempts", failedAttempts},
        {"locked_until", IsoDateTime::toVariant(lockedUntil)},
        {"nfc_badge_uid", orNull(nfcBadgeUid)},
        {"is_active", isActive ? 1 : 0},
        {"permissions_json", permissions.toJson()},
        {"avatar", orNull(avatar)},
    };
}

PosUser PosUser::withPin(qint64 id, const QString& name, const std::optional<QString>& email, const QString& role,
                         const QString& pin, bool isActive, const PosPermissions& permissions,
                         const std::optional<QString>& nfcBadgeUid, const std::optional<QString>& avatar)
{
    PosUser u;
    u.id = id;
    u.name = name;
    u.email = email;
    u.role = role;
    u.isActive = isActive;
    u.permissions = permissions;
    u.nfcBadgeUid = nfcBadgeUid;
    u.avatar = avatar;
    return u.withNewPin(pin);
}

PosUser PosUser::withNewPin(const QString& newPin) const
{
    // A blank PIN leaves the hash empty, and verifyPin then refuses whatever is typed.
    const QString trimmed = newPin.trimmed();
    // Starts from a copy, so the identity, role, permissions and badge carry over.
    PosUser u = *this;
    u.pin.clear();
    u.pinSalt = generateSalt();
    u.pinHash = trimmed.isEmpty() ? QString() : storedPinHash(trimmed, u.pinSalt);
    u.pinLength = trimmed.isEmpty() ? 4 : trimmed.size();
    u.mustChangePin = false;
    u.failedAttempts = 0;
    u.lockedUntil = QDateTime();
    return u;
}

std::optional<QVariantMap> PosUser::plainPinUpdate(const QVariantMap& row)
{
    const QVariant pinValue = row.value("pin");
    const QString legacyPin = isAbsent(pinValue) ? QString() : textForm(pinValue).trimmed();
    const QVariant hashValue = row.value("pin_hash");
    const QString storedHash = isAbsent(hashValue) ? QString() : textForm(hashValue).trimmed();
    if (legacyPin.isEmpty()) {
        // A column of spaces holds no PIN to hash but is still blanked; an empty or absent one
        // needs no write.
        if (!isAbsent(pinValue) && !textForm(pinValue).isEmpty())
            return QVariantMap{{"pin", QStringLiteral("")}};
        return std::nullopt;
    }
    // A clear PIN beside a hash is a leftover: the hash stays authoritative, the clear copy goes.
    if (!storedHash.isEmpty())
        return QVariantMap{{"pin", QStringLiteral("")}};
    // A salt already in the row is replaced, which is possible because no hash depends on it at
    // this point.
    const QString salt = generateSalt();
    return QVariantMap{
        {"pin", QStringLiteral("")},
        {"pin_salt", salt},
        {"pin_hash", storedPinHash(legacyPin, salt)},
        {"pin_length", static_cast<qint64>(legacyPin.size())},
        {"must_change_pin", isWeakPin(legacyPin) ? 1 : 0},
    };
}

bool PosUser::isAdmin() const
{
    // Roles are compared without regard to case, in their English or French form.
    const QString r = role.toLower();
    return r == QLatin1String("admin") || r == QLatin1String("administrateur");
}

bool PosUser::isManager() const
{
    const QString r = role.toLower();
    return r == QLatin1String("manager") || r == QLatin1String("responsable");
}

bool PosUser::isCashier() const
{
    const QString r = role.toLower();
    return r == QLatin1String("cashier") || r == QLatin1String("caissier");
}

bool PosUser::hasPermission(const QString& name) const
{
    // An unknown name yields an invalid value, so it is answered with false.
    const QVariant flag = permissions.toMap().value(name);
    return flag.typeId() == QMetaType::Bool && flag.toBool();
}

QRgb PosUser::roleColor() const
{
    // Colour, display name and badge share this order of tests, and a role that is neither of the
    // two is shown as a cashier.
    if (isAdmin())
        return 0xFF3B82F6;
    if (isManager())
        return 0xFFFF9800;
    return 0xFF2196F3;
}

QString PosUser::roleDisplayName() const
{
    if (isAdmin())
        return QStringLiteral("Administrateur");
    if (isManager())
        return QStringLiteral("Responsable Magasin");
    return QStringLiteral("Caissier");
}

QString PosUser::roleBadge() const
{
    if (isAdmin())
        return QStringLiteral("ADMIN");
    if (isManager())
        return QStringLiteral("RESPONSABLE");
    return QStringLiteral("CAISSIER");
}
