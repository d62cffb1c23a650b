#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <sys/types.h>

#include "sales_test_support.h"
#include "core/database/catalog_store.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

// The sale write is killed with SIGKILL at random moments by a child process (this same test
// binary, running the writer case below); after every kill the file must open, pass the
// integrity check, hold each sale whole or not at all, and verify from the first link to the
// last.

namespace {

const char* const kChildDbVariable = "KAVRI_SALES_CRASH_DB";
constexpr qint64 kFirstProduct = 5001;
constexpr int kLines = 10;
constexpr double kPrice = 12.0;
constexpr double kInitialStock = 1000000.0;

void prepareFile(const QString& path)
{
    PosDatabase db(path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    for (int i = 0; i < kLines; ++i)
        insertProduct(conn, kFirstProduct + i, QStringLiteral("CRASH-%1").arg(i), kInitialStock);
    conn.execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance) VALUES (70, 'Karim', 0, 0)"));
    db.shifts().insertShift(makeShift(QStringLiteral("crash-shift"), QDateTime::currentDateTime()));
}

void checkFile(const QString& path, qint64* salesSeen)
{
    {
        std::unique_ptr<SqliteConnection> raw = SqliteConnection::open(path);
        ASSERT_EQ(raw->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    PosDatabase db(path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    const qint64 sales = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toLongLong();
    *salesSeen = sales;
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(DISTINCT local_ref) FROM sales")).toLongLong(), sales);
    // Whole or nothing: every stored sale has all its movements, and nothing else moved.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements")).toLongLong(), sales * kLines);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sales s WHERE (SELECT COUNT(*) FROM stock_movements m "
                                         "WHERE m.reason = 'Vente Caisse ' || s.local_ref) <> ?"),
                  { kLines })
                  .toLongLong(),
        0);
    for (int i = 0; i < kLines; ++i)
        EXPECT_DOUBLE_EQ(conn.scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), { kFirstProduct + i }).toDouble(),
            kInitialStock - double(sales));
    EXPECT_DOUBLE_EQ(conn.scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 70")).toDouble(), 2.0 * double(sales));
    const Shift shift = db.shifts().getShiftById(QStringLiteral("crash-shift")).value();
    EXPECT_NEAR(shift.total_cash_sales, (kPrice * kLines - 2.0) * double(sales), 1e-6);
    EXPECT_NEAR(shift.total_credit_sales, 2.0 * double(sales), 1e-6);
    const FiscalHashChain::Report report = db.fiscal().verifyFiscalHashChain();
    EXPECT_TRUE(report.valid) << report.brokenRefs.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(report.checkedSales, sales);
}

} // namespace

// The writer run by the crash test in a child process; skipped in a normal run.
TEST(SalesCrashChild, WriteSalesUntilKilled)
{
    const QString path = qEnvironmentVariable(kChildDbVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run by SalesCrashSafety only";
    PosDatabase db(path);
    db.writer();
    QList<CartItem> lines;
    for (int i = 0; i < kLines; ++i)
        lines << line(db.catalog().getProductById(kFirstProduct + i).value(), 1);
    std::fputs("READY\n", stdout);
    std::fflush(stdout);
    for (;;) {
        SaleOrder order = makeSale(db.fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01")), lines);
        order.customerId = 70;
        order.customerName = QStringLiteral("Karim");
        order.paymentMethod = PaymentMethodType::split;
        order.creditAmount = 2;
        order.cashAmount = order.totalTtc - 2;
        SaleWriteOptions options;
        options.enforcePositiveStock = true;
        db.sales().insertSaleAtomic(order, true, options);
    }
}

TEST(SalesCrashSafety, KilledWriterLeavesWholeSalesAndAnIntactChain)
{
    if (qEnvironmentVariableIsSet(kChildDbVariable))
        GTEST_SKIP();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crash.db"));
    prepareFile(path);
    // A killed child cannot remove its temporary home: its temporary folder is ours.
    QTemporaryDir childTemp;

    // A fixed number of kills, whatever the machine's speed: a loaded machine takes longer
    // over them rather than trying fewer.
    constexpr int kKills = 12;
    int kills = 0;
    qint64 sales = 0;
    qint64 previousSales = 0;
    while (kills < kKills) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildDbVariable), path);
        environment.insert(QStringLiteral("TMPDIR"), childTemp.path());
        child.setProcessEnvironment(environment);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({ QStringLiteral("--gtest_filter=SalesCrashChild.WriteSalesUntilKilled") });
        child.start();
        ASSERT_TRUE(child.waitForStarted(5000));
        QByteArray output;
        while (!output.contains("READY") && child.state() == QProcess::Running && child.waitForReadyRead(10000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("READY")) << output.constData() << child.readAllStandardError().constData();
        QThread::msleep(QRandomGenerator::global()->bounded(5, 250));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(5000));
        ++kills;
        checkFile(path, &sales);
        if (::testing::Test::HasFailure())
            break;
        EXPECT_GE(sales, previousSales);
        previousSales = sales;
    }
    std::printf("%d kills, %lld sales stored\n", kills, static_cast<long long>(sales));
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(sales, 0);
}
