/*
 * Covers the till user record: how a PIN becomes a salted hash, how rows are read and written, and
 * how roles lead to permissions. A clear PIN entering through creation, an old row or the
 * migration helper must leave only as salt, hash and length. Later checks all go through
 * verifyPin, which needs both salt and hash. Permissions have their own JSON form, and reading it
 * falls back to the cashier preset.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRegularExpression>

#include "app/models/pos_user.h"
#include "models/record_reading.h"

namespace {
bool isLowerHex(const QString& text, int size)
{
    return text.size() == size && QRegularExpression("^[0-9a-f]+$").match(text).hasMatch();
}
} // namespace

TEST(PosUser, HashIsTheIteratedSaltedSha256)
{
    // A fixed salt makes the digest repeatable, so changing the iteration count or the way the
    // inputs are combined breaks the comparison and would also lock out stored users.
    const QString salt = "00112233445566778899aabbccddeeff";
    EXPECT_EQ(PosUser::hashPin("4821", salt), "5ba5fed6beb50e4b641fa505e2436bad8f672bc0c15a7e679b16e309dc834349");
    EXPECT_EQ(PosUser::hashPin(" 4821 ", salt), PosUser::hashPin("4821", salt));
    // The salt is hashed as text, not as decoded bytes, so its letter case matters.
    EXPECT_NE(PosUser::hashPin("4821", salt.toUpper()), PosUser::hashPin("4821", salt));
    const QString a = PosUser::generateSalt();
    const QString b = PosUser::generateSalt();
    // Thirty-two hex digits hold 16 bytes of salt.
    EXPECT_TRUE(isLowerHex(a, 32));
    EXPECT_NE(a, b);
    // The same PIN under two salts gives unrelated hashes, so equal PINs cannot be spotted by
    // comparing rows.
    EXPECT_NE(PosUser::hashPin("4821", a), PosUser::hashPin("4821", b));
}

TEST(PosUser, VerifiesInConstantTimeAndRefusesMissingIngredients)
{
    // The PIN is trimmed before hashing and measuring, which is why its length is 4 and not 6.
    const PosUser u = PosUser::withPin(2, "Sara", std::nullopt, "cashier", " 4821 ", true, PosPermissions::cashier());
    EXPECT_TRUE(u.verifyPin("4821"));
    EXPECT_TRUE(u.verifyPin("  4821"));
    EXPECT_FALSE(u.verifyPin("4822"));
    EXPECT_FALSE(u.verifyPin(""));
    EXPECT_EQ(u.pinLength, 4);
    // The clear text is not kept on the object once hashed.
    EXPECT_TRUE(u.pin.isEmpty());
    // Each broken variant starts from a copy, so only the one missing or shortened part can
    // explain the refusal.
    PosUser noSalt = u;
    noSalt.pinSalt.clear();
    EXPECT_FALSE(noSalt.verifyPin("4821"));
    PosUser truncated = u;
    truncated.pinHash.chop(1);
    EXPECT_FALSE(truncated.verifyPin("4821"));

    PosUser locked = u;
    locked.failedAttempts = 3;
    locked.mustChangePin = true;
    locked.lockedUntil = QDateTime::currentDateTime().addSecs(60);
    // An empty new PIN removes the hash but still draws a fresh salt, keeps the length at 4 and
    // lifts the lock, the failure count and the duty to change.
    const PosUser cleared = locked.withNewPin("");
    EXPECT_TRUE(cleared.pinHash.isEmpty());
    EXPECT_EQ(cleared.pinLength, 4);
    EXPECT_TRUE(isLowerHex(cleared.pinSalt, 32));
    EXPECT_NE(cleared.pinSalt, u.pinSalt);
    EXPECT_FALSE(cleared.lockedUntil.isValid());
    EXPECT_EQ(cleared.failedAttempts, 0);
    EXPECT_FALSE(cleared.mustChangePin);
    EXPECT_FALSE(cleared.verifyPin("4821"));
    // With no stored hash even an empty entry is refused, so a cleared user cannot sign in.
    EXPECT_FALSE(cleared.verifyPin(""));
}

TEST(PosUser, WeakPins)
{
    // Refused are lengths outside 4 to 8, anything but digits, one repeated digit, and runs such
    // as 5678. Blank input counts as empty after trimming.
    for (const char* weak : {"123", "123456789", "12a4", "1234", "5678", "0000", "1111", "000000", "123456", "7777",
                             "999999", "", "    "})
        EXPECT_TRUE(PosUser::isWeakPin(weak)) << weak;
    // Pairs such as 1122 pass, and outer spaces are ignored.
    for (const char* strong : {"48213579", "4821", " 4821 ", "1122", "12345678"})
        EXPECT_FALSE(PosUser::isWeakPin(strong)) << strong;
}

TEST(PosUser, LegacyClearPinIsHashedAndNeverExposed)
{
    const QVariantMap legacy{{"id", 3}, {"name", "Omar"}, {"role", "cashier"}, {"pin", "4821"}, {"pin_salt", ""},
                             {"pin_hash", ""}};
    // An empty hash marks a row from before hashing, so reading it hashes the clear PIN with a new
    // salt.
    const PosUser u = PosUser::fromMap(legacy);
    EXPECT_TRUE(u.pin.isEmpty());
    EXPECT_TRUE(isLowerHex(u.pinSalt, 32));
    EXPECT_EQ(u.pinHash, PosUser::hashPin("4821", u.pinSalt));
    EXPECT_EQ(u.pinLength, 4);
    EXPECT_TRUE(u.verifyPin("4821"));
    EXPECT_TRUE(u.verifyPin(" 4821 "));
    const QVariantMap written = u.toMap();
    // The column is written as empty text and not left out, so saving overwrites an old clear
    // value.
    EXPECT_EQ(written.value("pin"), QVariant(QString("")));
    EXPECT_EQ(written.size(), 15);

    // A row that kept its clear PIN beside its hash: the clear copy is ignored on reading
    // (the stored hash stays authoritative) and blanked on the next write.
    const QString salt = PosUser::generateSalt();
    const QVariantMap leftover{{"id", 4}, {"pin", "9999"}, {"pin_salt", salt},
                               {"pin_hash", PosUser::hashPin("4821", salt)}, {"pin_length", 4}};
    const PosUser kept = PosUser::fromMap(leftover);
    EXPECT_TRUE(kept.pin.isEmpty());
    EXPECT_TRUE(kept.verifyPin("4821"));
    EXPECT_FALSE(kept.verifyPin("9999"));
    EXPECT_EQ(kept.toMap().value("pin"), QVariant(QString("")));
    // Looks through every value, in case the clear PIN leaked into another column.
    for (const QVariant& value : kept.toMap())
        EXPECT_NE(value.toString(), "9999");
}

TEST(PosUser, PlainPinUpdateForTheMigration)
{
    // The update is built from a raw row. A weak PIN such as 1234 is hashed but flagged for
    // change, while 4821 is not flagged.
    const std::optional<QVariantMap> migrated = PosUser::plainPinUpdate({{"id", 1}, {"pin", " 1234 "}, {"pin_hash", ""}});
    // Stops the test when no update came back, as the next lines dereference it.
    ASSERT_TRUE(migrated);
    EXPECT_EQ(migrated->value("pin"), QVariant(QString("")));
    EXPECT_TRUE(isLowerHex(migrated->value("pin_salt").toString(), 32));
    EXPECT_EQ(migrated->value("pin_hash"), PosUser::hashPin("1234", migrated->value("pin_salt").toString()));
    EXPECT_EQ(migrated->value("pin_length").toLongLong(), 4);
    EXPECT_EQ(migrated->value("must_change_pin"), QVariant(1));
    EXPECT_EQ(PosUser::plainPinUpdate({{"pin", "4821"}})->value("must_change_pin"), QVariant(0));

    const std::optional<QVariantMap> blanked = PosUser::plainPinUpdate({{"pin", "4821"}, {"pin_hash", "abc"}});
    ASSERT_TRUE(blanked);
    // With a hash already stored, only the pin column may be touched; a new salt would make that
    // hash useless.
    EXPECT_EQ(blanked->keys(), QStringList({"pin"}));
    // No value means the row needs no write.
    EXPECT_FALSE(PosUser::plainPinUpdate({{"pin", ""}, {"pin_hash", "abc"}}));
    EXPECT_FALSE(PosUser::plainPinUpdate({{"pin", QVariant()}}));
}

TEST(PosUser, RowReaderDefaultsAndTypes)
{
    // An empty map gives a usable cashier, active and without a hash.
    const PosUser u = PosUser::fromMap({});
    EXPECT_EQ(u.id, 1);
    EXPECT_EQ(u.name, "Utilisateur");
    EXPECT_EQ(u.role, "cashier");
    EXPECT_TRUE(u.isActive);
    EXPECT_TRUE(u.pinHash.isEmpty());
    EXPECT_EQ(u.pinLength, 4);
    EXPECT_EQ(u.permissions, PosPermissions::cashier());
    const QVariantMap noPin = u.toMap();
    // A user without a PIN is still written with a salt, beside an empty hash.
    EXPECT_TRUE(isLowerHex(noPin.value("pin_salt").toString(), 32));
    EXPECT_EQ(noPin.value("pin_hash"), QVariant(QString()));

    EXPECT_EQ(PosUser::fromMap({{"role", "admin"}}).permissions, PosPermissions::admin());
    EXPECT_EQ(PosUser::fromMap({{"role", "manager"}}).permissions, PosPermissions::manager());
    // Presets are chosen by the exact role text, so "Admin" gets cashier permissions, while
    // isAdmin ignores case and still says yes.
    const PosUser capital = PosUser::fromMap({{"role", "Admin"}});
    EXPECT_EQ(capital.permissions, PosPermissions::cashier());
    EXPECT_TRUE(capital.isAdmin());
    // A missing flag means active, but a stored 2 does not.
    EXPECT_FALSE(PosUser::fromMap({{"is_active", 2}}).isActive);
    // An unreadable lock date is treated as no lock, whereas a wrong type in id or name throws.
    EXPECT_FALSE(PosUser::fromMap({{"locked_until", "garbage"}}).lockedUntil.isValid());
    EXPECT_THROW(PosUser::fromMap({{"id", "3"}}), RecordFormatError);
    EXPECT_THROW(PosUser::fromMap({{"name", 5}}), RecordFormatError);

    // Fills the optional fields as well, so the round trip covers columns that the default user
    // leaves empty.
    PosUser full = PosUser::withPin(9, "Nadia", QString("n@x.ma"), "manager", "4821", true, PosPermissions::manager(),
                                    QString("BADGE"), QString("a.png"));
    full.lockedUntil = QDateTime(QDate(2030, 1, 1), QTime(8, 0));
    const PosUser back = PosUser::fromMap(full.toMap());
    EXPECT_EQ(back.toMap(), full.toMap());
    EXPECT_TRUE(back.verifyPin("4821"));
}

TEST(PosUser, LocksRolesAndPermissions)
{
    PosUser u;
    EXPECT_FALSE(u.isCurrentlyLocked());
    // A lock ends by time alone: a date in the past no longer counts, with nothing to reset.
    u.lockedUntil = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_FALSE(u.isCurrentlyLocked());
    u.lockedUntil = QDateTime::currentDateTime().addSecs(1);
    EXPECT_TRUE(u.isCurrentlyLocked());

    // French and English role names lead to the same label, badge and colour, and an empty or
    // unknown role is shown as cashier.
    const struct { const char* role; const char* label; const char* badge; QRgb colour; } roles[] = {
        {"admin", "Administrateur", "ADMIN", 0xFF3B82F6}, {"Administrateur", "Administrateur", "ADMIN", 0xFF3B82F6},
        {"Responsable", "Responsable Magasin", "RESPONSABLE", 0xFFFF9800}, {"", "Caissier", "CAISSIER", 0xFF2196F3},
        {"waiter", "Caissier", "CAISSIER", 0xFF2196F3},
    };
    for (const auto& r : roles) {
        u.role = r.role;
        EXPECT_EQ(u.roleDisplayName(), r.label) << r.role;
        EXPECT_EQ(u.roleBadge(), r.badge) << r.role;
        EXPECT_EQ(u.roleColor(), r.colour) << r.role;
    }
    u.permissions = PosPermissions::manager();
    EXPECT_TRUE(u.hasPermission("closeZReport"));
    EXPECT_FALSE(u.hasPermission("manageUsers"));
    // An unknown permission name is refused and does not raise an error.
    EXPECT_FALSE(u.hasPermission("flyToTheMoon"));
}

TEST(PosPermissions, PresetsAndJson)
{
    const PosPermissions admin = PosPermissions::admin();
    const PosPermissions manager = PosPermissions::manager();
    const PosPermissions cashier = PosPermissions::cashier();
    // The count guards against a permission that is added to the class but not to its map.
    EXPECT_EQ(admin.toMap().size(), 19);
    for (const QVariant& flag : admin.toMap())
        EXPECT_TRUE(flag.toBool());
    EXPECT_FALSE(manager.manageUsers);
    EXPECT_FALSE(manager.changeSettings);
    EXPECT_TRUE(manager.collectPaymentOnWaiter);
    EXPECT_TRUE(cashier.applyDiscount);
    EXPECT_TRUE(cashier.parkOrder);
    EXPECT_FALSE(cashier.voidOrder);
    EXPECT_FALSE(cashier.cashInOut);
    // The cashier preset takes switches, so a shop can widen it without another role.
    EXPECT_TRUE(PosPermissions::cashier(true, false, false, true, false).refundOrder);

    const QString json = admin.toJson();
    // The text keeps a fixed key order; sorted keys would begin with applyDiscount.
    EXPECT_TRUE(json.startsWith(R"({"voidOrder":true,"voidItem":true,)"));
    EXPECT_TRUE(json.endsWith(R"("collectPaymentOnWaiter":true})"));
    EXPECT_FALSE(json.contains(' '));
    EXPECT_EQ(PosPermissions::fromJson(json), admin);
    // Keys that are absent take the cashier values, not false.
    EXPECT_EQ(PosPermissions::fromJson("{}"), cashier);
    // One value that is not a boolean discards the whole object: manageUsers is lost here, though
    // it is honoured when it stands alone below.
    EXPECT_EQ(PosPermissions::fromJson(R"({"voidOrder":1,"manageUsers":true})"), cashier);
    EXPECT_EQ(PosPermissions::fromJson("[true]"), cashier);
    EXPECT_EQ(PosPermissions::fromJson("broken"), cashier);
    EXPECT_TRUE(PosPermissions::fromJson(R"({"manageUsers":true})").manageUsers);
}
