/*
 * Checks the Z report e-mail from the figures of a shift to the message a relay receives. The
 * fixture saves shop and SMTP settings that point at its own FakeSmtpServer, so the tests of the
 * bodies call buildZReportEmailBodies() directly while the sending tests go through send() and
 * then read what the relay recorded. The expected texts are written out in French with comma
 * decimals, and the shift's amounts are chosen so that the totals can be checked by hand. The last
 * tests cover cash gaps around one cent, where binary fractions could change the state or the sign
 * shown.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include "../../providers/settings_fixture.h"
#include "app/models/shift.h"
#include "core/services/z_report_email.h"
#include "fake_smtp_server.h"

namespace {

// An invalid reason or cashier leaves its key out of the map, while amount and created_at are put
// in even when invalid. The builder thus meets both a missing key and a key without a value.
QVariantMap movement(const QString& type, const QVariant& amount, const QVariant& reason, const QVariant& cashier, const QVariant& at)
{
    QVariantMap m { { QStringLiteral("type"), type }, { QStringLiteral("amount"), amount }, { QStringLiteral("created_at"), at } };
    if (reason.isValid())
        m.insert(QStringLiteral("reason"), reason);
    if (cashier.isValid())
        m.insert(QStringLiteral("cashier_name"), cashier);
    return m;
}

class ZReportEmailTest : public SettingsFixture {
protected:
    std::unique_ptr<SettingsProvider> settings;
    FakeSmtpServer relay;

    // The test runner calls only this override, so the base SetUp() has to be called here, before
    // loaded() is used.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        settings = loaded();
        SettingsUpdate u;
        // The angle brackets, ampersand and quotes are there for the HTML test, which expects them
        // escaped; the plain text must carry them unchanged.
        u.companyName = QStringLiteral("Café <Atlas> & Fils");
        u.stationName = QStringLiteral("Caisse \"1\"");
        u.currency = QStringLiteral("MAD");
        u.smtpHost = QStringLiteral("127.0.0.1");
        // Taken from the running relay, so the fixture's mails end up there and the success
        // message can be checked with the same port.
        u.smtpPort = relay.port();
        u.smtpSsl = false;
        u.smtpUser = QStringLiteral("caisse@atlas.ma");
        u.smtpPassword = QStringLiteral("app-pass");
        save(*settings, u);
    }

    // The drawer should hold 500 + 1234.50 + 200 - 150 = 1784.50, since card and the other
    // payments do not enter it. The eight sales figures add up to 2250.00. Tips and the counted
    // cash are left unset, for each test to fill in when it needs them.
    static Shift closedShift()
    {
        Shift s;
        s.id = QStringLiteral("SH-1");
        s.cashier_name = QStringLiteral("Nadia <b>");
        s.start_time = QDateTime(QDate(2026, 3, 2), QTime(8, 5));
        s.end_time = QDateTime(QDate(2026, 3, 2), QTime(20, 40));
        s.starting_cash = 500;
        s.total_cash_sales = 1234.5;
        s.total_card_sales = 800.25;
        s.total_check_sales = 100;
        s.total_transfer_sales = 50;
        s.total_mobile_pay_sales = 20;
        s.total_meal_voucher_sales = 30;
        s.total_voucher_sales = 10;
        s.total_credit_sales = 5.25;
        s.cash_in = 200;
        s.cash_out = 150;
        s.status = QStringLiteral("closed");
        return s;
    }

    // Waits up to 30 seconds with the event loop running, as the sending needs it to progress.
    // After a timeout the test is marked as failed and an empty result comes back, because
    // future.result() would block on an unfinished future.
    EmailSendResult send(const Shift& shift, const QString& to, const QList<QVariantMap>& movements = {})
    {
        QFuture<EmailSendResult> future = ZReportEmail::sendZReportEmail(shift, movements, to, *settings);
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
        return future.isFinished() ? future.result() : EmailSendResult {};
    }

};

} // namespace

// Compares the whole ticket, so a changed label, space, line order or rounding makes it fail. The
// counted 1797.00 against the expected 1784.50 gives the +12,50 of the gap line.
TEST_F(ZReportEmailTest, ThePlainTextIsTheZTicketWithEveryFigureToTheCent)
{
    Shift shift = closedShift();
    shift.total_tips = 12.3;
    shift.actual_cash = 1797.0; // expected 1784.50: 12.50 over
    // The three movements go through the fallbacks. The first is complete and its reason gets
    // trimmed; the second has no reason, no cashier and an unreadable date; the third has a blank
    // reason and no amount. Missing texts become the default label and the shift's cashier, a
    // missing time reads --:-- and a missing amount 0,00.
    const QList<QVariantMap> movements {
        movement(QStringLiteral("in"), 200, QStringLiteral("  Monnaie  "), QStringLiteral("Karim"), QStringLiteral("2026-03-02T10:15:00.000")),
        movement(QStringLiteral("out"), 150, QVariant(), QVariant(), QStringLiteral("pas une date")),
        movement(QStringLiteral("in"), QVariant(), QStringLiteral("   "), QVariant(), QVariant()),
    };
    const QString text = ZReportEmail::buildZReportEmailBodies(shift, *settings, movements).plainText;
    // Both separators are 40 characters wide.
    const QString rule(40, u'-');
    const QString doubleRule(40, u'=');
    const QStringList expected {
        doubleRule,
        QStringLiteral("RAPPORT Z — CLÔTURE DE CAISSE"),
        QStringLiteral("Café <Atlas> & Fils"),
        QStringLiteral("Poste : Caisse \"1\""),
        doubleRule,
        QStringLiteral("Caissier  : Nadia <b>"),
        QStringLiteral("Ouverture : 02/03/2026 08:05"),
        QStringLiteral("Clôture   : 02/03/2026 20:40"),
        rule,
        QStringLiteral("VENTILATION DES ENCAISSEMENTS"),
        QStringLiteral("  Espèces              : 1 234,50 MAD"),
        QStringLiteral("  Carte / TPE          : 800,25 MAD"),
        QStringLiteral("  Chèque               : 100,00 MAD"),
        QStringLiteral("  Virement             : 50,00 MAD"),
        QStringLiteral("  Mobile Pay           : 20,00 MAD"),
        QStringLiteral("  Ticket Resto         : 30,00 MAD"),
        QStringLiteral("  Bon d'Avoir          : 10,00 MAD"),
        QStringLiteral("  Crédit / Compte Clt  : 5,25 MAD"),
        QStringLiteral("  TOTAL VENTES         : 2 250,00 MAD"),
        QStringLiteral("  Pourboires (Tips)    : 12,30 MAD"),
        rule,
        QStringLiteral("TRÉSORERIE & CONTRÔLE TIROIR"),
        QStringLiteral("  Fond de caisse       : 500,00 MAD"),
        QStringLiteral("  Apports (+)          : +200,00 MAD"),
        QStringLiteral("  Prélèvements (-)     : -150,00 MAD"),
        QStringLiteral("  Attendu en tiroir    : 1 784,50 MAD"),
        QStringLiteral("  Compté en tiroir     : 1 797,00 MAD"),
        QStringLiteral("  Écart (Excédent)    : +12,50 MAD"),
        rule,
        QStringLiteral("DÉTAIL DES MOUVEMENTS D'ESPÈCES (3)"),
        QStringLiteral("  [10:15] APPORT +200,00 MAD — Monnaie (Karim)"),
        QStringLiteral("  [--:--] PRÉLÈVEMENT -150,00 MAD — Prélèvement (Nadia <b>)"),
        QStringLiteral("  [--:--] APPORT +0,00 MAD — Apport de caisse (Nadia <b>)"),
        doubleRule,
        QStringLiteral("Rapport généré automatiquement par Kavri POS."),
    };
    // join() puts line feeds only between the lines, and the ticket also ends with one.
    EXPECT_EQ(text, expected.join(u'\n') + u'\n');
}

TEST_F(ZReportEmailTest, TheGapStateAndSignFollowTheCount)
{
    // A counted value of nullopt stands for a drawer that nobody counted.
    struct Case {
        std::optional<double> counted;
        const char* stateLine;
    };
    // Expected in the drawer: 1 784,50.
    const Case cases[] = {
        { std::nullopt, "  Écart (Équilibré)    : 0,00 MAD" },
        { 1784.50 - 12.50, "  Écart (Manquant)    : -12,50 MAD" },
        { 1784.507, "  Écart (Équilibré)    : +0,01 MAD" },
        { 1784.50, "  Écart (Équilibré)    : 0,00 MAD" },
    };
    for (const Case& c : cases) {
        Shift shift = closedShift();
        shift.actual_cash = c.counted;
        const ZReportEmail::Bodies bodies = ZReportEmail::buildZReportEmailBodies(shift, *settings, {});
        EXPECT_TRUE(bodies.plainText.contains(QString::fromUtf8(c.stateLine))) << c.stateLine;
        // The uncounted drawer still gets its counted line, with zero in it.
        if (!c.counted) {
            EXPECT_TRUE(bodies.plainText.contains(QStringLiteral("  Compté en tiroir     : 0,00 MAD")));
        }
        // closedShift() has no tips and no movements are passed, so both sections must be left out
        // rather than shown empty.
        EXPECT_FALSE(bodies.plainText.contains(QStringLiteral("Pourboires")));
        EXPECT_FALSE(bodies.plainText.contains(QStringLiteral("MOUVEMENTS")));
        EXPECT_FALSE(bodies.html.contains(QStringLiteral("Mouvements d'espèces")));
        EXPECT_FALSE(bodies.html.contains(QStringLiteral("Pourboires")));
    }
    // In the HTML the colour follows the sign of the gap: 1797 is 12.50 over and gets the first
    // colour, 1772 is 12.50 short and gets the other.
    Shift over = closedShift();
    over.actual_cash = 1797.0;
    EXPECT_TRUE(ZReportEmail::buildZReportEmailBodies(over, *settings, {}).html.contains(QStringLiteral("color:#0d9488;\">+12,50 MAD")));
    over.actual_cash = 1772.0;
    EXPECT_TRUE(ZReportEmail::buildZReportEmailBodies(over, *settings, {}).html.contains(QStringLiteral("color:#dc2626;\">-12,50 MAD")));
}

// Texts typed by users must reach the HTML as text, never as tags. That holds for the company, the
// station, the shift's cashier and both texts of a movement.
TEST_F(ZReportEmailTest, TheHtmlEscapesTheShopAndCashierTexts)
{
    const QList<QVariantMap> movements {
        movement(QStringLiteral("out"), 40, QStringLiteral("Achat <pain>"), QStringLiteral("Ali & Co"), QStringLiteral("2026-03-02T11:00:00.000")),
    };
    const QString html = ZReportEmail::buildZReportEmailBodies(closedShift(), *settings, movements).html;
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("Café &lt;Atlas&gt; &amp; Fils")));
    EXPECT_TRUE(html.contains(QStringLiteral("Nadia &lt;b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Caisse &quot;1&quot;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Achat &lt;pain&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Ali &amp; Co")));
    // The escaped form could be right in one place and the raw one still present in another, so
    // the raw forms are looked for as well.
    EXPECT_FALSE(html.contains(QStringLiteral("<Atlas>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Nadia <b>")));
    // Fixed labels show the same escaping as typed texts, with the apostrophe and the slash
    // written as numeric entities.
    EXPECT_TRUE(html.contains(QStringLiteral("Mouvements d&#39;espèces (1)")));
    EXPECT_TRUE(html.contains(QStringLiteral("-40,00 MAD")));
    EXPECT_TRUE(html.contains(QStringLiteral("Crédit &#47; Compte Client")));
    EXPECT_TRUE(html.contains(QStringLiteral("Rapport Z généré automatiquement par Kavri POS.")));
}

// Follows one report through to the relay: the envelope addresses, the encoded subject and the
// decoded plain text. The recipient is typed with blanks around it, and both the success message
// and RCPT TO must show it trimmed.
TEST_F(ZReportEmailTest, AReportGoesToTheRelayWithItsSubjectAndBothParts)
{
    Shift shift = closedShift();
    const EmailSendResult result = send(shift, QStringLiteral("  patron@atlas.ma "));
    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("E-mail envoyé avec succès à patron@atlas.ma via 127.0.0.1:%1.").arg(relay.port()));
    EXPECT_TRUE(relay.commands.contains(QStringLiteral("MAIL FROM:<caisse@atlas.ma>")));
    EXPECT_TRUE(relay.commands.contains(QStringLiteral("RCPT TO:<patron@atlas.ma>")));
    const QString subject = QStringLiteral("Rapport Z Café <Atlas> & Fils - 02/03/2026 20:40 (Nadia <b>)");
    // The subject contains an accented letter, so it travels encoded; the test encodes the same
    // text and looks for that form in the raw message.
    EXPECT_TRUE(QString::fromUtf8(relay.data).contains(QStringLiteral("Subject: ") + EmailService::_encodeHeaderUtf8(subject)));
    // Part 1 must decode to exactly what the builder returns for the same shift, so sending
    // neither loses nor rewraps a line.
    EXPECT_EQ(relay.decodedPart(1), ZReportEmail::buildZReportEmailBodies(shift, *settings, {}).plainText);

    // No end time: the close time is the moment of sending.
    shift.end_time = QDateTime();
    // The clock may pass to the next minute while the mail is on its way. A send started at
    // 20:40:59 may carry 20:40 or 20:41, so the time before and the time after are both accepted.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(send(shift, QStringLiteral("patron@atlas.ma")).success);
    const QDateTime after = QDateTime::currentDateTime();
    const QString plain = relay.decodedPart(1);
    EXPECT_TRUE(plain.contains(QStringLiteral("Clôture   : ") + before.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                || plain.contains(QStringLiteral("Clôture   : ") + after.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
}

// Each step saves only the fields it changes and builds on the settings left by the step before,
// so the order of the steps matters.
TEST_F(ZReportEmailTest, EachRefusalStopsBeforeAnyConnection)
{
    const Shift shift = closedShift();
    // A domain without a dot is not accepted as a recipient.
    EXPECT_EQ(send(shift, QStringLiteral("patron@atlas")).message, QStringLiteral("Adresse e-mail destinataire du Rapport Z invalide."));

    SettingsUpdate account;
    account.smtpUser = QStringLiteral("caisse");
    account.companyEmail = QStringLiteral("contact@atlas.ma");
    save(*settings, account);
    // A user that is no address: the company's address sends.
    ASSERT_TRUE(send(shift, QStringLiteral("patron@atlas.ma")).success);
    EXPECT_TRUE(relay.commands.contains(QStringLiteral("MAIL FROM:<contact@atlas.ma>")));
    // The count is taken after the successful send above; the two refusals that follow must leave
    // it as it is.
    const int connections = relay.connections;

    // The SMTP user is still "caisse" from the step before, so now neither candidate for the
    // sender is an address.
    SettingsUpdate noSender;
    noSender.companyEmail = QStringLiteral("contact");
    save(*settings, noSender);
    EXPECT_EQ(send(shift, QStringLiteral("patron@atlas.ma")).message, QStringLiteral("Adresse e-mail expéditeur SMTP non configurée."));

    // A host of blanks counts as no host. The user becomes a proper address again, otherwise the
    // missing sender could be the reason for the refusal instead of the host.
    SettingsUpdate noHost;
    noHost.smtpHost = QStringLiteral("   ");
    noHost.smtpUser = QStringLiteral("caisse@atlas.ma");
    save(*settings, noHost);
    const EmailSendResult refused = send(shift, QStringLiteral("patron@atlas.ma"));
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, QStringLiteral("Serveur SMTP non configuré : envoi du Rapport Z ignoré."));
    EXPECT_EQ(relay.connections, connections);
}

// The default name has to appear in the text, in the HTML heading and as the display name of the
// From header.
TEST_F(ZReportEmailTest, WithoutCompanyNameTheReportIsKavriPos)
{
    SettingsUpdate u;
    u.companyName = QString();
    u.stationName = QString();
    save(*settings, u);
    const ZReportEmail::Bodies bodies = ZReportEmail::buildZReportEmailBodies(closedShift(), *settings, {});
    // The closing rule comes right after the name, which also shows that no empty station line is
    // left between them.
    EXPECT_TRUE(bodies.plainText.contains(QStringLiteral("CLÔTURE DE CAISSE\nKavri POS\n") + QString(40, u'=')));
    EXPECT_FALSE(bodies.plainText.contains(QStringLiteral("Poste :")));
    EXPECT_TRUE(bodies.html.contains(QStringLiteral(">Kavri POS</h2>")));
    ASSERT_TRUE(send(closedShift(), QStringLiteral("patron@atlas.ma")).success);
    EXPECT_TRUE(QString::fromUtf8(relay.data).contains(QStringLiteral("From: \"") + EmailService::_encodeHeaderUtf8(QStringLiteral("Kavri POS"))
                                                       + QStringLiteral("\" <caisse@atlas.ma>")));
}

TEST_F(ZReportEmailTest, AOneCentGapIsNeverCalledBalanced)
{
    // 10.01 - 10.00 is a hair under 0.01 in binary: the count is still one cent over or under.
    Shift shift;
    shift.cashier_name = QStringLiteral("Nadia");
    shift.start_time = QDateTime(QDate(2026, 3, 2), QTime(8, 5));
    shift.end_time = QDateTime(QDate(2026, 3, 2), QTime(20, 40));
    // No float or movements are set, so the expected cash is the cash sales alone.
    shift.total_cash_sales = 10.0;
    shift.actual_cash = 10.01;
    EXPECT_TRUE(ZReportEmail::buildZReportEmailBodies(shift, *settings, {}).plainText.contains(QStringLiteral("  Écart (Excédent)    : +0,01 MAD")));
    // The same two amounts swapped, for the shortage side.
    shift.total_cash_sales = 10.01;
    shift.actual_cash = 10.0;
    const ZReportEmail::Bodies under = ZReportEmail::buildZReportEmailBodies(shift, *settings, {});
    EXPECT_TRUE(under.plainText.contains(QStringLiteral("  Écart (Manquant)    : -0,01 MAD")));
    EXPECT_TRUE(under.html.contains(QStringLiteral("color:#dc2626;\">-0,01 MAD")));
}

TEST_F(ZReportEmailTest, ADrawerCountedToTheCentReadsNoMinusBeforeNothing)
{
    // The shift's cash sales are sums of tickets (0.10 + 0.20 is a hair above 0.30 in binary), and
    // its cash out a sum of movements: a count equal to the expected cash, or a cash out taken
    // back whole, leaves a difference of nothing that must not read as a shortage.
    Shift shift;
    shift.cashier_name = QStringLiteral("Nadia");
    shift.start_time = QDateTime(QDate(2026, 3, 2), QTime(8, 5));
    shift.end_time = QDateTime(QDate(2026, 3, 2), QTime(20, 40));
    // The expected drawer is 0.30 + 0.30 - 0.30 = 0.30 and the count is 0.30, yet the sums leave a
    // tiny negative remainder.
    shift.total_cash_sales = 0.1 + 0.2;
    shift.cash_in = 0.3;
    shift.cash_out = 0.1 + 0.2;
    shift.actual_cash = 0.3;
    // Guards the test itself: if the amounts no longer left a remainder below zero, the checks
    // below would pass without testing anything.
    ASSERT_LT(shift.discrepancy(), 0.0) << "the binary leftover this test is about";
    const ZReportEmail::Bodies bodies = ZReportEmail::buildZReportEmailBodies(shift, *settings, {});
    EXPECT_TRUE(bodies.plainText.contains(QStringLiteral("  Écart (Équilibré)    : 0,00 MAD"))) << bodies.plainText.toStdString();
    EXPECT_TRUE(bodies.plainText.contains(QStringLiteral("  Attendu en tiroir    : 0,30 MAD")));
    // A remainder rounded to two decimals keeps its minus sign in ordinary number formatting,
    // hence the search for -0,00 in both bodies.
    EXPECT_FALSE(bodies.plainText.contains(QStringLiteral("-0,00"))) << bodies.plainText.toStdString();
    EXPECT_FALSE(bodies.html.contains(QStringLiteral("-0,00")));
}
