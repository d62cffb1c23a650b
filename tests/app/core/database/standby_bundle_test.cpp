/*
 * Exports a hot-standby bundle from one temporary database and imports it into another, checking
 * what is carried over, refused and left alone. The bundle is a nested map holding a schema
 * version, a map of tables, a SHA-256 digest and an HMAC signature. Most tests pass it through
 * JSON text first, so the importer works on parsed values and not on the exporter's own objects.
 * Import checks the digest, then the signature, then the schema version, and touches the tables
 * after that. To reach a later check, a test must therefore make the earlier fields valid again
 * with the shared secret.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include "core/database/standby_store.h"
#include "database_test_support.h"
#include "utils/json_text.h"
#include "core/database/catalog_store.h"

// The bundle's canonical text and digest, which the tests forge bundles with.
struct StandbyBundleTestAccess {
    // Forwards to the store's own routine, so a forged digest can differ from the importer's only
    // through the content and not through a second implementation in the test.
    static QString sha256(const QVariantMap& object) { return StandbyStore::_computeHotStandbySha256(object); }
    static QVariant canonical(const QVariant& value) { return StandbyStore::_canonicalizeHotStandbyJson(value); }
};

namespace {

// Both sides use this secret unless a test passes another one, so a signature refusal under it
// means the content or the signature itself was altered.
const QByteArray kSecret = QByteArrayLiteral("secret-du-reseau-magasin");

// Only the id and the status vary, because the status decides whether the master's shift is
// exported.
void insertShift(SqliteConnection& c, const QString& id, const QString& status)
{
    c.execute(QStringLiteral("INSERT INTO shifts (id, cashier_name, start_time, starting_cash, total_cash_sales, total_card_sales, cash_in, "
                             "cash_out, status) VALUES (?, 'Sara', '2025-01-01T08:00:00.000', 200.0, 0, 0, 0, 0, ?)"),
        { id, status });
}

// The source side of the tests: its rows are chosen so that an import can be checked by exact
// counts and values.
struct Master : TempDatabase {
    Master()
    {
        SqliteConnection& c = conn();
        // Clears whatever products the new database holds, so that exactly two are exported and
        // restoredProducts can be compared with 2.
        c.execute(QStringLiteral("DELETE FROM products"));
        insertProduct(c, 1, QStringLiteral("EAU"), 24);
        // The quotes and the newline in the reference need JSON escaping, so a fault in writing or
        // parsing would show up as a changed reference after import.
        insertProduct(c, 2, QStringLiteral("PAIN \"complet\"\n"), 3.5);
        c.execute(QStringLiteral("INSERT INTO kitchen_orders (id, order_number, created_at) VALUES ('K-1', '12', '2025-01-01T09:00:00.000')"));
        c.execute(QStringLiteral("INSERT INTO kitchen_order_items (id, kitchen_order_id, product_id, product_ref, product_label) "
                                 "VALUES ('KI-1', 'K-1', 1, 'EAU', 'Eau')"));
        // The import test sets the standby's 'ticket' counter to 140, above this 100, to show that
        // the lower figure does not win.
        c.execute(QStringLiteral("INSERT INTO fiscal_sequences VALUES ('ticket', 2025, 100, '2025-01-01T09:00:00.000')"));
        insertShift(c, QStringLiteral("SH-OPEN"), QStringLiteral("open"));
        insertShift(c, QStringLiteral("SH-CLOSED"), QStringLiteral("closed"));
    }
};

// The bundle as it travels: written as JSON text and read back.
QVariantMap overTheWire(const QVariantMap& bundle)
{
    // Parsing rebuilds the values from text, so a type that JSON text cannot carry would change
    // here, as it would between two machines.
    return JsonText::parse(JsonText::write(bundle)).toMap();
}

// Expects the import to throw HotStandbyBundleException with exactly this text. Another exception
// type is not caught here and fails the test, so a database error cannot pass for a refusal.
void expectRefused(PosDatabase& db, const QVariantMap& bundle, const char* message, const QByteArray& secret = kSecret)
{
    try {
        db.standby().importHotStandbyBundle(bundle, secret);
        ADD_FAILURE() << "accepted";
    } catch (const HotStandbyBundleException& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()).toStdString(), message);
    }
}

// A bundle changed by hand, with its digest and signature made again.
QVariantMap signedAgain(QVariantMap bundle)
{
    // The digest and the signature cover the bundle without these two fields, so both must go
    // before either is computed.
    bundle.remove(QStringLiteral("bundle_sha256"));
    bundle.remove(QStringLiteral("bundle_hmac_sha256"));
    // The signature is made over the canonical text itself, not over the digest.
    const QByteArray text = JsonText::write(StandbyBundleTestAccess::canonical(bundle));
    const QString digest = StandbyBundleTestAccess::sha256(bundle);
    bundle.insert(QStringLiteral("bundle_sha256"), digest);
    bundle.insert(QStringLiteral("bundle_hmac_sha256"), QString::fromLatin1(QMessageAuthenticationCode::hash(text, kSecret, QCryptographicHash::Sha256).toHex()));
    return bundle;
}

} // namespace

// Checks that the digest does not depend on whether the bundle was just exported or has been
// parsed again; otherwise an importer would refuse genuine bundles.
TEST(StandbyBundle, CanonicalTextIsReproducibleAndTheDigestVerifies)
{
    Master m;
    const QVariantMap bundle = m.db->standby().exportHotStandbyBundle(kSecret);
    // This number moves with the exporter's schema version, and so does the refusal message in the
    // version test below.
    EXPECT_EQ(bundle.value(QStringLiteral("schema_version")).toLongLong(), 8);
    const QByteArray text = JsonText::write(bundle);
    EXPECT_EQ(JsonText::write(overTheWire(bundle)), text); // byte for byte after a round trip
    EXPECT_TRUE(text.contains("\"stock_reel\":24.0"));      // reals keep their point
    QVariantMap unsigned_ = bundle;
    unsigned_.remove(QStringLiteral("bundle_sha256"));
    unsigned_.remove(QStringLiteral("bundle_hmac_sha256"));
    // Recomputes the digest from parsed content, as a receiver has to, and compares it with the
    // one the exporter wrote.
    EXPECT_EQ(StandbyBundleTestAccess::sha256(overTheWire(unsigned_)), bundle.value(QStringLiteral("bundle_sha256")).toString());
    const QVariantList shifts = bundle.value(QStringLiteral("tables")).toMap().value(QStringLiteral("shifts")).toList();
    // The master has two shifts, one open and one closed, and just the open one is exported.
    ASSERT_EQ(shifts.size(), 1);
    EXPECT_EQ(shifts.first().toMap().value(QStringLiteral("id")).toString().toStdString(), "SH-OPEN");
    // Pins the number of exported tables: adding or removing one means changing this figure.
    EXPECT_EQ(bundle.value(QStringLiteral("tables")).toMap().size(), 14);
}

// Tries one altered bundle after another on the same standby, then checks that its single product
// is still there.
TEST(StandbyBundle, TamperedForeignOrOtherVersionBundlesAreRefusedBeforeAnyWrite)
{
    Master m;
    const QVariantMap bundle = overTheWire(m.db->standby().exportHotStandbyBundle(kSecret));
    TempDatabase standby;
    standby.conn().execute(QStringLiteral("DELETE FROM products"));
    // Product 50 does not exist on the master, so it would disappear if a refused bundle had
    // replaced the products table.
    insertProduct(standby.conn(), 50, QStringLiteral("LOCAL"));

    QVariantMap changed = bundle;
    QVariantMap tables = changed.value(QStringLiteral("tables")).toMap();
    QVariantList products = tables.value(QStringLiteral("products")).toList();
    QVariantMap first = products.first().toMap();
    // Qt maps and lists are values: this edits a copy, which has to be put back into the list, the
    // tables map and the bundle in turn.
    first.insert(QStringLiteral("price_ttc"), 0.01);
    products[0] = first;
    tables.insert(QStringLiteral("products"), products);
    changed.insert(QStringLiteral("tables"), tables);
    expectRefused(*standby.db, changed, "Intégrité bundle Hot-Standby invalide (SHA-256)");

    QVariantMap added = bundle;
    // The digest covers unknown top-level keys too, so adding one breaks it even though no table
    // has changed.
    added.insert(QStringLiteral("extra"), 1);
    expectRefused(*standby.db, added, "Intégrité bundle Hot-Standby invalide (SHA-256)");
    QVariantMap missing = bundle;
    // A missing digest is refused like a wrong one, not treated as an unchecked bundle.
    missing.remove(QStringLiteral("bundle_sha256"));
    expectRefused(*standby.db, missing, "Intégrité bundle Hot-Standby invalide (SHA-256)");

    // A correct digest proves nothing about the sender: the signature does.
    expectRefused(*standby.db, bundle, "Signature du bundle Hot-Standby invalide (HMAC-SHA256)", QByteArrayLiteral("autre-secret"));
    QVariantMap forged = changed;
    QVariantMap content = forged;
    content.remove(QStringLiteral("bundle_sha256"));
    content.remove(QStringLiteral("bundle_hmac_sha256"));
    // The digest now matches the changed price, so the SHA-256 check passes and the old signature
    // is what stops the bundle.
    forged.insert(QStringLiteral("bundle_sha256"), StandbyBundleTestAccess::sha256(content));
    expectRefused(*standby.db, forged, "Signature du bundle Hot-Standby invalide (HMAC-SHA256)");
    QVariantMap noSignature = bundle;
    noSignature.remove(QStringLiteral("bundle_hmac_sha256"));
    expectRefused(*standby.db, noSignature, "Signature du bundle Hot-Standby invalide (HMAC-SHA256)");

    TempDatabase other;
    QVariantMap newer = overTheWire(other.db->standby().exportHotStandbyBundle(kSecret));
    // Version 9 is signed correctly with the right secret, which leaves the version as the only
    // reason to refuse.
    newer.insert(QStringLiteral("schema_version"), 9);
    content = newer;
    content.remove(QStringLiteral("bundle_sha256"));
    content.remove(QStringLiteral("bundle_hmac_sha256"));
    const QByteArray bytes = JsonText::write(StandbyBundleTestAccess::canonical(content));
    newer.insert(QStringLiteral("bundle_sha256"), StandbyBundleTestAccess::sha256(content));
    newer.insert(QStringLiteral("bundle_hmac_sha256"),
        QString::fromLatin1(QMessageAuthenticationCode::hash(bytes, kSecret, QCryptographicHash::Sha256).toHex()));
    expectRefused(*standby.db, newer, "Version de schéma du bundle Hot-Standby non prise en charge (9 au lieu de 8)");

    // One row is the count from before the first attempt, so none of the refused imports added or
    // removed a product.
    EXPECT_EQ(standby.count(QStringLiteral("products")), 1);
    EXPECT_TRUE(standby.db->catalog().getProductById(50));
}

TEST(StandbyBundle, ImportReplacesTheTablesKeepsCountersAheadAndLocalShifts)
{
    Master m;
    QVariantMap bundle = overTheWire(m.db->standby().exportHotStandbyBundle(kSecret));
    // The digest is accepted in upper case, so its hexadecimal letters are compared without regard
    // to case. Changing it does not disturb the signature, which leaves this field out.
    bundle.insert(QStringLiteral("bundle_sha256"), bundle.value(QStringLiteral("bundle_sha256")).toString().toUpper());
    TempDatabase standby;
    SqliteConnection& s = standby.conn();
    insertProduct(s, 9000, QStringLiteral("STANDBY-ONLY"));
    // 'ticket' is ahead of the master (140 against 100) and 'avoir' has no counterpart among the
    // master's inserted sequences. The larger value, 140, must stay and 'avoir' must survive at 3,
    // since going back would give out numbers already used.
    s.execute(QStringLiteral("INSERT INTO fiscal_sequences VALUES ('ticket', 2025, 140, 'x'), ('avoir', 2024, 3, 'x')"));
    insertShift(s, QStringLiteral("SH-LOCAL"), QStringLiteral("closed"));

    const HotStandbyImportResult result = standby.db->standby().importHotStandbyBundle(bundle, kSecret);
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.restoredProducts, 2);
    EXPECT_EQ(result.restoredKitchenOrders, 1);
    // The expected figure is read from the master because this fixture does not set the restaurant
    // tables itself.
    EXPECT_EQ(result.restoredTables, int(m.count(QStringLiteral("restaurant_tables"))));
    EXPECT_FALSE(standby.db->catalog().getProductById(9000));
    EXPECT_EQ(standby.db->catalog().getProductById(2)->ref.toStdString(), "PAIN \"complet\"\n");
    EXPECT_EQ(standby.count(QStringLiteral("kitchen_order_items")), 1);
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT last_value FROM fiscal_sequences WHERE seq_name = 'ticket'")).toLongLong(), 140);
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT last_value FROM fiscal_sequences WHERE seq_name = 'avoir'")).toLongLong(), 3);
    // Shifts are merged, not replaced: the standby's closed shift stays beside the open one that
    // was imported.
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM shifts WHERE id IN ('SH-LOCAL', 'SH-OPEN')")).toLongLong(), 2);
    EXPECT_FALSE(s.scalar(QStringLiteral("SELECT 1 FROM shifts WHERE id = 'SH-CLOSED'")).isValid());
}

TEST(StandbyBundle, AFailureHalfWayRollsEveryTableBack)
{
    Master m;
    const QVariantMap bundle = overTheWire(m.db->standby().exportHotStandbyBundle(kSecret));
    TempDatabase standby;
    SqliteConnection& s = standby.conn();
    s.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(s, 9000, QStringLiteral("STANDBY-ONLY"));
    s.execute(QStringLiteral("DELETE FROM kitchen_orders"));
    // The trigger makes SQLite abort the first kitchen order insert, which stops an import that
    // has already passed its integrity checks.
    s.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON kitchen_orders BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    // The database error comes out as SqliteError, distinct from the exception used for a refused
    // bundle.
    EXPECT_THROW(standby.db->standby().importHotStandbyBundle(bundle, kSecret), SqliteError);
    EXPECT_TRUE(standby.db->catalog().getProductById(9000));
    EXPECT_EQ(standby.count(QStringLiteral("products")), 1);
}

// Sent as an empty list, a table the master cannot read would empty the standby's copy: the
// export fails instead and names the table. A bundle that lacks a table leaves the standby's
// copy of it as it is.
TEST(StandbyBundle, AnUnreadableTableFailsTheExportAndALackingOneIsLeftAlone)
{
    Master m;
    // Exported while the table still exists, because the second half of the test needs a complete
    // bundle to cut down.
    const QVariantMap whole = overTheWire(m.db->standby().exportHotStandbyBundle(kSecret));
    m.conn().execute(QStringLiteral("DROP TABLE kitchen_order_items"));
    try {
        m.db->standby().exportHotStandbyBundle(kSecret);
        ADD_FAILURE() << "exported";
    } catch (const HotStandbyBundleException& error) {
        // Only the start is compared, so the detail after the parenthesis may vary while the table
        // name is still required.
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("table kitchen_order_items illisible ("))) << error.what();
    }

    QVariantMap tables = whole.value(QStringLiteral("tables")).toMap();
    tables.remove(QStringLiteral("products"));
    QVariantMap lacking = whole;
    lacking.insert(QStringLiteral("tables"), tables);
    // Without a new digest and signature the importer would refuse the bundle before reaching the
    // question of the absent table.
    lacking = signedAgain(lacking);
    TempDatabase standby;
    insertProduct(standby.conn(), 9000, QStringLiteral("STANDBY-ONLY"));
    // This standby keeps its initial products, so the count is taken now and compared after the
    // import rather than written as a number.
    const qint64 products = standby.count(QStringLiteral("products"));
    const HotStandbyImportResult result = standby.db->standby().importHotStandbyBundle(lacking, kSecret);
    EXPECT_EQ(result.restoredProducts, 0);
    EXPECT_EQ(standby.count(QStringLiteral("products")), products);
    EXPECT_TRUE(standby.db->catalog().getProductById(9000));
    // The absent products table does not stop the others: the master's one kitchen order is still
    // imported.
    EXPECT_EQ(result.restoredKitchenOrders, 1);
}
