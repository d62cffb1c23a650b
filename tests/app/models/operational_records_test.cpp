/*
 * Checks the records kept for printing, auditing, purchasing and loyalty as they pass between
 * typed fields and database maps. Missing values take defaults, while a value of the wrong type
 * generally raises RecordFormatError. Order lines are the exception: they are held as JSON text in
 * one column, and unreadable text there gives an empty list. Round trips compare whole maps, so a
 * key lost on either side shows up.
 */
#include <gtest/gtest.h>

#include "app/models/audit_log_entry.h"
#include "app/models/loyalty_transaction.h"
#include "app/models/print_job.h"
#include "app/models/purchase_order.h"
#include "models/record_reading.h"

TEST(PrintJob, ReaderBytesAndRetryCopy)
{
    const PrintJob empty = PrintJob::fromMap({{"payload_base64", ""}});
    EXPECT_EQ(empty.status, "pending");
    EXPECT_EQ(empty.job_type, "receipt");
    EXPECT_TRUE(empty.rawBytes().isEmpty());
    // A missing creation date is filled with a valid one.
    EXPECT_TRUE(empty.created_at.isValid());

    PrintJob job = PrintJob::fromMap({{"id", "j1"}, {"payload_base64", QByteArray("\x1b@Bonjour\n").toBase64()},
                                      {"status", "failed"}, {"retry_count", 2}, {"last_error", "Imprimante hors ligne"},
                                      {"created_at", "2024-02-01T10:00:00.000"}, {"updated_at", "2024-02-01T10:00:20.000"}});
    EXPECT_EQ(job.rawBytes(), QByteArray("\x1b@Bonjour\n"));
    // The copy replaces the retry count alone. Status, error and both dates are carried over, so a
    // caller that wants a new update time must set it.
    const PrintJob retried = job.copyWith(3);
    EXPECT_EQ(retried.retry_count, 3);
    EXPECT_EQ(retried.status, "failed");
    EXPECT_EQ(retried.last_error, "Imprimante hors ligne");
    EXPECT_EQ(retried.created_at, job.created_at);
    EXPECT_EQ(retried.updated_at, job.updated_at);
    EXPECT_EQ(PrintJob::fromMap(job.toMap()).toMap(), job.toMap());
    EXPECT_EQ(job.toMap().size(), 11);

    job.payload_base64 = "@@not base64@@";
    // The payload is decoded when the bytes are asked for, so bad base64 is reported here and not
    // when the record is read.
    EXPECT_THROW(job.rawBytes(), RecordFormatError);
    // Counts must be numeric; the text "2" is refused, not converted.
    EXPECT_THROW(PrintJob::fromMap({{"retry_count", "2"}}), RecordFormatError);
}

TEST(AuditLogEntry, ReaderDefaults)
{
    const AuditLogEntry e = AuditLogEntry::fromMap({{"amount", 12.5}});
    EXPECT_EQ(e.user_name, QStringLiteral("Système"));
    EXPECT_EQ(e.user_role, "cashier");
    EXPECT_EQ(e.action, "unknown");
    EXPECT_FALSE(e.entity_type);
    EXPECT_EQ(e.amount, 12.5);
    // A missing amount stays empty, which keeps it distinct from an amount of zero.
    EXPECT_FALSE(AuditLogEntry::fromMap({}).amount);
    EXPECT_THROW(AuditLogEntry::fromMap({{"amount", "12"}}), RecordFormatError);
    EXPECT_EQ(e.toMap().size(), 11);
    EXPECT_EQ(AuditLogEntry::fromMap(e.toMap()).toMap(), e.toMap());
}

TEST(PurchaseOrder, LinesSurviveOnlyWhenEveryLineReads)
{
    // An entry that is not an object is skipped, so the row with a stray 5 keeps two lines. A line
    // with a quantity given as text empties the whole list, including the good line beside it. A
    // product id given as text is accepted.
    const struct { QVariant itemsJson; int lines; } cases[] = {
        {QVariant("[]"), 0},
        {QVariant("   "), 0},
        {QVariant(), 0},
        {QVariant("{\"product_id\":1}"), 0},
        {QVariant("not json"), 0},
        {QVariant(R"([{"product_id":1,"ordered_qty":2},5,{"product_id":"7"}])"), 2},
        {QVariant(R"([{"product_id":1,"ordered_qty":"2"},{"product_id":2}])"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PurchaseOrder::fromMap({{"items_json", c.itemsJson}}).items_json.size(), c.lines)
            << c.itemsJson.toString().toStdString();

    const PurchaseOrder mixed = PurchaseOrder::fromMap({{"items_json", R"([{"product_id":"7"}])"}});
    EXPECT_EQ(mixed.items_json[0].product_id, 7);
    EXPECT_DOUBLE_EQ(mixed.items_json[0].vat_rate, 20);
    EXPECT_EQ(mixed.supplier_name, "Fournisseur");
    EXPECT_EQ(mixed.status, "draft");
    EXPECT_EQ(mixed.created_by, "Admin");
    // The leniency is limited to the lines: a total given as text still throws.
    EXPECT_THROW(PurchaseOrder::fromMap({{"total_ttc", "5"}}), RecordFormatError);
}

TEST(PurchaseOrder, RoundTripKeepsLinesInOrder)
{
    PurchaseOrder o;
    o.id = "po-1";
    o.po_ref = "BC-2024-001";
    o.created_at = QDateTime(QDate(2024, 4, 2), QTime(9, 0));
    o.supplier_id = 3;
    // Quantities and costs differ per line, so swapped or repeated lines would be noticed.
    for (int i = 1; i <= 3; ++i) {
        PurchaseOrderItem item;
        item.product_id = 10 + i;
        item.product_ref = QString("R%1").arg(i);
        item.ordered_qty = i * 2;
        item.unit_cost_ht = 4.25 * i;
        o.items_json.append(item);
    }
    // The argument is the received quantity, so only the middle line has 3 received.
    o.items_json[1] = o.items_json[1].copyWith(3);
    const QVariantMap m = o.toMap();
    EXPECT_EQ(m.size(), 13);
    // Keys are written in a fixed order, product_id first; sorting them by name would put
    // ordered_qty ahead.
    EXPECT_TRUE(m.value("items_json").toString().startsWith(R"([{"product_id":11,"product_ref":"R1",)"));
    const PurchaseOrder back = PurchaseOrder::fromMap(m);
    // A wrong count stops the test here, before the loop indexes past the end.
    ASSERT_EQ(back.items_json.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.items_json[i].toMap(), o.items_json[i].toMap());
    EXPECT_DOUBLE_EQ(back.items_json[1].received_qty, 3);
    EXPECT_EQ(back.toMap(), m);
}

TEST(LoyaltyTransaction, WritesElevenKeys)
{
    LoyaltyTransaction t;
    t.id = "l1";
    t.customer_id = 5;
    t.type = "earn";
    t.points_delta = 12;
    t.created_at = QDateTime(QDate(2024, 4, 2), QTime(9, 0));
    const QVariantMap m = t.toMap();
    EXPECT_EQ(m.size(), 11);
    // Dates are written as local ISO text with milliseconds and no zone suffix.
    EXPECT_EQ(m.value("created_at"), QVariant("2024-04-02T09:00:00.000"));
    // An absent key would read as null too, so the size check above is what proves all eleven are
    // written.
    EXPECT_TRUE(m.value("sale_id").isNull());
}
