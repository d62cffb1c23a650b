/*
 * Covers the print queue and the journal of voids kept by the hospitality store. Print jobs are
 * stored with chosen creation times, read back as a capped list of outstanding work, then moved
 * through statuses to see which fields change. Voids are logged under a clock the test moves by
 * hand and read back by period. The clock has to be installed before any write whose time is
 * checked.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "core/database/hospitality_store.h"

namespace {

// The default status makes the job outstanding. Both timestamps get the creation time, so a
// different updated_at later on must have been written by the store.
PrintJob job(const QString& id, const QDateTime& created, const QString& status = QStringLiteral("failed"))
{
    PrintJob j;
    j.id = id;
    j.created_at = created;
    j.updated_at = created;
    j.status = status;
    j.target_printer = QStringLiteral("127.0.0.1:9100");
    j.last_error = QStringLiteral("Délai dépassé");
    j.payload_base64 = QStringLiteral("AAE=");
    return j;
}

} // namespace

TEST(HospitalityPrintJobs, OutstandingJobsOldestHundredAndStatusUpdates)
{
    TempDatabase t;
    ManualClock clock;
    t.db->hospitality().setHospitalityClock(clock.function());
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0));
    {
        // Inserted newest first, one second apart, so the oldest-first result has to come from
        // created_at. The zero padding gives ids such as "j007".
        for (int i = 149; i >= 0; --i)
            t.db->hospitality().upsertPrintJob(job(QStringLiteral("j%1").arg(i, 3, 10, QLatin1Char('0')), base.addSecs(i)));
    }
    // Older than all the others, this job would head the list if printed jobs were not left out.
    t.db->hospitality().upsertPrintJob(job(QStringLiteral("done"), base.addSecs(-10), QStringLiteral("printed")));
    const auto outstanding = t.db->hospitality().getPendingOrFailedPrintJobs();
    // 150 failed jobs are cut to the oldest 100, so "j100" to "j149" are not returned.
    ASSERT_EQ(outstanding.size(), 100);
    EXPECT_EQ(outstanding.first().id, QStringLiteral("j000"));
    EXPECT_EQ(outstanding.last().id, QStringLiteral("j099"));

    // Only the status is passed: the retry count, error and printer must keep their values, while
    // updated_at takes the time of the manual clock.
    t.db->hospitality().updatePrintJobStatus(QStringLiteral("j000"), QStringLiteral("retrying"));
    auto row = t.conn().query(QStringLiteral("SELECT * FROM print_jobs WHERE id = 'j000'")).first();
    EXPECT_EQ(row.value("retry_count").toLongLong(), 0);
    EXPECT_EQ(row.value("last_error").toString(), QStringLiteral("Délai dépassé"));
    EXPECT_EQ(row.value("target_printer").toString(), QStringLiteral("127.0.0.1:9100"));
    EXPECT_EQ(row.value("updated_at").toString(), QStringLiteral("2026-03-14T12:00:00.000"));

    t.db->hospitality().updatePrintJobStatus(QStringLiteral("j000"), QStringLiteral("printed"), 1, QString());
    // Back to pending, this job returns to the front because its creation time, ten seconds before
    // the base, is unchanged. "j000" has just left the list as printed, so "j001" follows.
    t.db->hospitality().updatePrintJobStatus(QStringLiteral("done"), QStringLiteral("pending"), std::nullopt, QString(), QStringLiteral("usb"));
    const auto after = t.db->hospitality().getPendingOrFailedPrintJobs();
    EXPECT_EQ(after.first().id, QStringLiteral("done"));
    EXPECT_EQ(after.first().target_printer, QStringLiteral("usb"));
    EXPECT_EQ(after.at(1).id, QStringLiteral("j001"));

    drainEvents();
    SignalCounter queue(t.db.get(), &PosDatabase::onPrintQueueUpdated);
    // Deleting an unknown id is no error and still sends one queue notice.
    t.db->hospitality().deletePrintJob(QStringLiteral("ghost"));
    drainEvents();
    EXPECT_EQ(queue.count, 1);
}

// A long outage wears out a hundred jobs: the newer ones, with attempts left, are still read.
TEST(HospitalityPrintJobs, JobsWithAttemptsLeftAreReadBeforeWornOutOnes)
{
    TempDatabase t;
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0));
    for (int i = 0; i < 100; ++i) {
        PrintJob worn = job(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')), base.addSecs(i));
        worn.retry_count = 5;
        t.db->hospitality().upsertPrintJob(worn);
    }
    // The newest of 101 jobs: purely by age it would be the one cut off by the limit of 100. Jobs
    // with attempts left come first, so one of the worn-out jobs is left out instead.
    t.db->hospitality().upsertPrintJob(job(QStringLiteral("new"), base.addSecs(500)));
    const auto outstanding = t.db->hospitality().getPendingOrFailedPrintJobs();
    ASSERT_EQ(outstanding.size(), 100);
    EXPECT_EQ(outstanding.first().id, QStringLiteral("new"));
    EXPECT_EQ(outstanding.at(1).id, QStringLiteral("w000"));
}

TEST(HospitalityPrintJobs, VoidJournalPeriodsIncludeTheirBounds)
{
    TempDatabase t;
    ManualClock clock;
    t.db->hospitality().setHospitalityClock(clock.function());
    // A copy taken before the clock moves, used later as the lower bound of the period.
    const QDateTime start = clock.now;
    HospitalityVoid entry;
    entry.operatorName = QStringLiteral("Nadia");
    entry.reason = QStringLiteral("Erreur de saisie");
    entry.voidType = QStringLiteral("void_item");
    entry.amountTtc = 24;
    entry.quantity = 2;
    t.db->hospitality().logHospitalityVoid(entry);
    clock.now = start.addSecs(3600);
    entry.voidType = QStringLiteral("void_order");
    entry.supervisorName = QStringLiteral("Karim");
    entry.wasSentToKitchen = true;
    t.db->hospitality().logHospitalityVoid(entry);
    // A day later, outside the hour asked for below, so this third entry must not be returned.
    clock.now = start.addDays(1);
    t.db->hospitality().logHospitalityVoid(entry);

    // The two entries lie exactly on the bounds, at 0 and 3600 seconds, and both count. The newest
    // comes first, so row 0 is the "void_order".
    const auto rows = t.db->hospitality().getHospitalityVoidLogs(start, start.addSecs(3600));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("void_type").toString(), QStringLiteral("void_order"));
    EXPECT_EQ(rows[0].value("was_sent_to_kitchen").toLongLong(), 1);
    // The first entry was logged before a supervisor was set. A null value also reads as an empty
    // string here.
    EXPECT_EQ(rows[1].value("supervisor_name").toString(), QString());
    EXPECT_EQ(rows[1].value("was_sent_to_kitchen").toLongLong(), 0);
    EXPECT_DOUBLE_EQ(rows[1].value("amount_ttc").toDouble(), 24);
}
