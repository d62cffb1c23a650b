/*
 * Runs a whole shift with the Z report mail switched on and reads back what the fake SMTP server
 * received. The settings must be saved before the shift closes, since closing it is what sends the
 * mail.
 */
#include <gtest/gtest.h>

#include "fake_smtp_server.h"
#include "../views/widgets/cart_panel_fixture.h"
#include "providers/shift_provider.h"

namespace {

class ZReportEmailHookTest : public CartViewTest {
protected:
    FakeSmtpServer relay;

    void mailTo(const QString& owner)
    {
        save([&](SettingsUpdate& u) {
            u.autoEmailZReport = true;
            u.ownerReportEmail = owner;
            u.smtpHost = QStringLiteral("127.0.0.1");
            u.smtpPort = relay.port();
            u.smtpSsl = false;
            u.smtpUser = QStringLiteral("caisse@atlas.ma");
            u.companyName = QStringLiteral("Épicerie Atlas");
        });
    }
};

} // namespace

TEST_F(ZReportEmailHookTest, ClosingAShiftMailsItsZReportToTheOwner)
{
    mailTo(QStringLiteral(" patron@atlas.ma "));
    ShiftProvider& shifts = holders->shift();
    shifts.openShift(QStringLiteral("Nadia"), 300);
    shifts.recordCashOut(QStringLiteral("Achat pain"), 20);
    ASSERT_TRUE(shifts.closeShift(300).has_value());
    // The mail goes out while the event loop turns, after closeShift() has returned. QUIT ends the
    // SMTP dialogue, so once it is seen the recipient and the message body are complete.
    ASSERT_TRUE(QTest::qWaitFor([this] { return relay.commands.contains(QStringLiteral("QUIT")); }, 20000));
    EXPECT_TRUE(relay.commands.contains(QStringLiteral("RCPT TO:<patron@atlas.ma>")));
    const QStringList parts = QString::fromUtf8(relay.data).split(QStringLiteral("Content-Transfer-Encoding: base64\r\n\r\n"));
    ASSERT_GE(parts.size(), 2);
    // parts.at(1) starts at the first base64 body, and cutting at the next boundary leaves just
    // that body to decode.
    const QString plain = QString::fromUtf8(QByteArray::fromBase64(parts.at(1).section(QStringLiteral("\r\n--"), 0, 0).toLatin1()));
    // The movements of the session come with it.
    EXPECT_TRUE(plain.contains(QStringLiteral("DÉTAIL DES MOUVEMENTS D'ESPÈCES (1)"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("PRÉLÈVEMENT -20,00 DH — Achat pain"))) << plain.toStdString();
}
