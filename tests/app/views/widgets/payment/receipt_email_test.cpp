/*
 * Runs the mail service against a scripted SMTP server on the local machine, then drives the
 * preview and address dialogs that call it. Each test sets the server's replies first, sends, and
 * compares the commands and data the server recorded. Those records pile up over several sends in
 * one test, so they are cleared wherever a later check looks for something absent. Sends that read
 * the settings need enableEmail() first, while message() carries its own server and account. The
 * two TLS tests make a certificate on the spot and skip when the machine cannot.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QLabel>
#include <QRegularExpression>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/platform/preference_store.h"
#include "core/services/email_service.h"
#include "fake_smtp_server.h"
#include "payment_test_fixture.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/payment/receipt_email_dialog.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/virtual_keyboard.h"
#include "views/widgets/virtual_keyboard_key.h"

namespace {

// A certificate of our own for 127.0.0.1, made with openssl for this test only.
void giveCertificate(FakeSmtpServer& smtp)
{
    // The folder and both files vanish when this helper returns, so the certificate and the key
    // are loaded into the listener before that.
    QTemporaryDir dir;
    QProcess openssl;
    // The certificate signs itself, so a client trusts it once it is handed over as an extra
    // authority. "-nodes" leaves the key without a passphrase, as QSslKey gets none below, and the
    // subjectAltName holds an IP because the client connects to an address and not to a name.
    openssl.start(QStringLiteral("openssl"), { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                                               QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                                               QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                               QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                                               dir.filePath(QStringLiteral("cert.pem")) });
    // False also when openssl could not start or ran over 60 s. An ASSERT leaves only this helper,
    // so the callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile certFile(dir.filePath(QStringLiteral("cert.pem")));
    QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    smtp.listener.certificate = QSslCertificate(&certFile, QSsl::Pem);
    smtp.listener.key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
    // Unreadable PEM data gives a null certificate and no error, hence this check.
    ASSERT_FALSE(smtp.listener.certificate.isNull());
}

// Both are needed: the command makes the certificate, and Qt must have a TLS backend to speak with
// it.
bool tlsAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty() && QSslSocket::supportsSsl();
}

// GoogleTest builds a new fixture for each test, so recorded commands and scripted replies never
// carry over from one test to the next.
class ReceiptEmailTest : public PaymentFixture {
protected:
    FakeSmtpServer smtp;

    // A message that is valid but awkward on purpose: blanks around host and recipient, a line
    // break in the subject, a body line that starts with a dot. The first test checks what becomes
    // of each; the others change one or two fields of their own copy.
    SmtpMessage message() const
    {
        SmtpMessage m;
        m.host = QStringLiteral(" 127.0.0.1 ");
        m.port = smtp.port();
        m.ssl = false;
        m.username = QStringLiteral("caisse@atlas.ma");
        m.password = QStringLiteral("s3cret-app-pass");
        m.senderName = QStringLiteral("Épicerie Atlas");
        m.recipient = QStringLiteral("  client@exemple.ma ");
        m.subject = QStringLiteral("Votre ticket Épicerie\nAtlas - N° TK-1");
        m.plainText = QStringLiteral("Bonjour,\n.ligne à point\n");
        m.html = QStringLiteral("<p>Bonjour</p>");
        return m;
    }

    // Waits with the event loop running, which a plain result() would not do. After 30 s without
    // an answer it returns an empty result, since result() on an unfinished future would block the
    // test for good.
    EmailSendResult send(const SmtpMessage& m)
    {
        QFuture<EmailSendResult> future = EmailService::sendSmtpEmail(m);
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
        return future.isFinished() ? future.result() : EmailSendResult {};
    }


    // Saves the same account and company name as message(), so both ways of sending expect the
    // same strings. The server is filled in even when `enabled` is false: a refusal then comes
    // from the switch and not from a missing host.
    void enableEmail(bool enabled = true)
    {
        save([this, enabled] {
            SettingsUpdate u;
            u.emailReceiptEnabled = enabled;
            u.smtpHost = QStringLiteral("127.0.0.1");
            u.smtpPort = smtp.port();
            u.smtpSsl = false;
            u.smtpUser = QStringLiteral("caisse@atlas.ma");
            u.smtpPassword = QStringLiteral("s3cret-app-pass");
            u.companyName = QStringLiteral("Épicerie Atlas");
            return u;
        }());
    }

    // Two articles at 45.50 make 91.00; 100 handed over leaves 9 of change. The receipt test looks
    // for these amounts in the mail.
    SaleOrder writtenSale()
    {
        ticketOf(45.5, 2);
        CheckoutRequest request;
        request.amountPaid = 100;
        request.cashAmount = 91;
        request.changeGiven = 9;
        return cart().completeCheckout(request);
    }
};

} // namespace

TEST_F(ReceiptEmailTest, AMessageGoesThroughTheWholeConversation)
{
    // The success text names the recipient without the blanks that message() puts around it.
    const EmailSendResult result = send(message());
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("E-mail envoyé avec succès à client@exemple.ma via 127.0.0.1:%1.").arg(smtp.port()));
    // PLAIN sends an empty identity, a zero byte, the user, a zero byte and the password as one
    // base64 word. The zero bytes are built as arrays because a literal holding them would be cut
    // at the first one.
    const QByteArray plain = QByteArray(1, '\0') + "caisse@atlas.ma" + QByteArray(1, '\0') + "s3cret-app-pass";
    const QStringList expected { QStringLiteral("EHLO kavri-pos.local"), QStringLiteral("AUTH PLAIN ") + QString::fromLatin1(plain.toBase64()),
                                 QStringLiteral("MAIL FROM:<caisse@atlas.ma>"), QStringLiteral("RCPT TO:<client@exemple.ma>"), QStringLiteral("DATA"),
                                 QStringLiteral("QUIT") };
    // Comparing the whole list fixes the order too: an extra, missing or moved command fails here.
    // The text that follows DATA is recorded apart, in smtp.data.
    EXPECT_EQ(smtp.commands, expected);
    const QString data = QString::fromUtf8(smtp.data);
    // The accented sender name travels as a base64 encoded word, while the address beside it stays
    // plain. The To line must follow at once and carry the trimmed recipient.
    EXPECT_TRUE(data.startsWith(QStringLiteral("From: \"=?UTF-8?B?") + QString::fromLatin1(QStringLiteral("Épicerie Atlas").toUtf8().toBase64())
                                + QStringLiteral("?=\" <caisse@atlas.ma>\r\nTo: <client@exemple.ma>\r\n")))
        << data.toStdString();
    // The line break of the subject became a blank, inside one encoded word.
    EXPECT_TRUE(data.contains(QStringLiteral("Subject: =?UTF-8?B?") + QString::fromLatin1(QStringLiteral("Votre ticket Épicerie Atlas - N° TK-1").toUtf8().toBase64())
                              + QStringLiteral("?=\r\n")));
    // Only the shape of the date is checked, with English names and GMT, so the result does not
    // depend on the clock.
    EXPECT_TRUE(data.contains(QRegularExpression(QStringLiteral("\r\nDate: [A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} GMT\r\n"))));
    EXPECT_TRUE(data.contains(QRegularExpression(QStringLiteral("Content-Type: multipart/alternative; boundary=\"kavripos_boundary_\\d+\""))));
    // The plain text comes first and the HTML second: in multipart/alternative the last part is
    // the one a mail reader prefers. The accent and the leading dot must come back unchanged.
    EXPECT_EQ(smtp.decodedPart(1), QStringLiteral("Bonjour,\n.ligne à point\n"));
    EXPECT_EQ(smtp.decodedPart(2), QStringLiteral("<p>Bonjour</p>"));
    EXPECT_TRUE(data.endsWith(QStringLiteral("--\r\n\r\n")));

    // A line with a single dot ends an SMTP message, so each line that starts with a dot gets one
    // more: ".a" becomes "..a" and "..c" becomes "...c". Bare line feeds become CRLF, and the CRLF
    // already there is not doubled.
    EXPECT_EQ(QString::fromLatin1(EmailService::toDataBytes(QStringLiteral(".a\r\nb\n..c\n"))), QStringLiteral("..a\r\nb\r\n...c\r\n"));
    // MIME limits an encoded line to 76 characters, so 80 of them make one line of 76 and one of
    // 4.
    EXPECT_EQ(EmailService::_wrapBase64(QByteArray(80, 'A')), QString(76, u'A') + u'\n' + QString(4, u'A'));
    // Plain ASCII is left readable instead of being encoded. The CRLF pair becomes a single blank,
    // since a line break kept in a header would begin another header line.
    EXPECT_EQ(EmailService::_encodeHeaderUtf8(QStringLiteral(" plain\r\ntext ")), QStringLiteral("plain text"));
}

TEST_F(ReceiptEmailTest, AuthenticationFollowsWhatTheServerOffers)
{
    // LOGIN only: PLAIN is never tried.
    smtp.ehlo = { QStringLiteral("250-fake.test"), QStringLiteral("250 AUTH LOGIN") };
    // The service picks its mechanism from the EHLO reply, where "250-" marks a line with more to
    // come and "250 " the last one.
    EXPECT_TRUE(send(message()).success);
    EXPECT_FALSE(smtp.commands.join(u'\n').contains(QStringLiteral("AUTH PLAIN")));
    // With LOGIN the user and the password travel as two base64 lines of their own, so the server
    // records them as separate commands.
    EXPECT_TRUE(smtp.commands.contains(QString::fromLatin1(QByteArray("caisse@atlas.ma").toBase64())));
    EXPECT_TRUE(smtp.commands.contains(QString::fromLatin1(QByteArray("s3cret-app-pass").toBase64())));

    // PLAIN refused with 535, LOGIN accepted: the send goes on.
    smtp.commands.clear();
    smtp.ehlo = { QStringLiteral("250-fake.test"), QStringLiteral("250 AUTH PLAIN LOGIN") };
    // Both mechanisms are offered here, so the refusal of the first must lead to the second
    // instead of ending the send.
    smtp.plainCode = 535;
    EXPECT_TRUE(send(message()).success);
    EXPECT_TRUE(smtp.commands.contains(QStringLiteral("AUTH LOGIN")));

    // No password: no AUTH at all.
    smtp.commands.clear();
    // The user name stays because it is also the sender address of MAIL FROM; the empty password
    // alone turns authentication off.
    SmtpMessage anonymous = message();
    anonymous.password.clear();
    EXPECT_TRUE(send(anonymous).success);
    EXPECT_FALSE(smtp.commands.join(u'\n').contains(QStringLiteral("AUTH")));
}

TEST_F(ReceiptEmailTest, RefusalsAndFailuresComeBackAsFrenchMessages)
{
    const QString where = QStringLiteral("127.0.0.1:%1").arg(smtp.port());
    smtp.rcptCode = 550;
    // The server's refusal takes two lines, and the message keeps both, joined by " | ", behind
    // the reply code.
    EXPECT_EQ(send(message()).message, QStringLiteral("Destinataire refusé (550) : 550-5.1.1 no such user | 550 5.1.1 rejected"));
    // A refused recipient ends the conversation without a QUIT.
    EXPECT_FALSE(smtp.commands.contains(QStringLiteral("QUIT")));

    smtp.rcptCode = 251;
    // 251 means that the server will forward the mail, so it counts as accepted just as 250 does.
    EXPECT_TRUE(send(message()).success);

    // SSL wanted on a port other than 465 from a server without STARTTLS: nothing secret is sent.
    smtp.commands.clear();
    SmtpMessage tls = message();
    tls.ssl = true;
    EXPECT_EQ(send(tls).message,
              QStringLiteral("Le serveur SMTP n'annonce pas STARTTLS sur ce port. Utilisez le port 465 (SSL) ou désactivez SSL/TLS."));
    // One EHLO and nothing more: the send stops before AUTH, so neither user nor password crosses
    // the line in clear.
    EXPECT_EQ(smtp.commands, QStringList { QStringLiteral("EHLO kavri-pos.local") });

    smtp.closeOn = QStringLiteral("MAIL FROM");
    // A connection lost halfway is reported with host and port in front, unlike a refusal by reply
    // code, which gives the code and the server's text.
    const EmailSendResult closed = send(message());
    EXPECT_TRUE(closed.message.startsWith(QStringLiteral("Erreur SMTP (") + where + QStringLiteral(") : "))) << closed.message.toStdString();
    EXPECT_TRUE(closed.message.contains(QStringLiteral("Connexion SMTP fermée par le serveur.")));

    smtp.closeOn.clear();
    smtp.silent = true;
    SmtpMessage impatient = message();
    // 300 ms keeps this case far below the 30 s that send() is ready to wait.
    impatient.replyTimeoutMs = 300;
    EXPECT_EQ(send(impatient).message, QStringLiteral("Délai dépassé lors de la connexion au serveur SMTP ") + where + u'.');

    // Checked before any connection.
    const int before = smtp.connections;
    // Each row has one bad field and good ones elsewhere, so its message has a single possible
    // cause. Ports 0 and 70000 lie outside 1 to 65535, "a@b" has no dot in its domain, the host is
    // blank once trimmed, and a user name without "@" cannot serve as sender.
    const struct {
        QString host;
        int port;
        QString recipient;
        QString username;
        QString expected;
    } checks[] = {
        { QStringLiteral("  "), 25, QStringLiteral("a@b.ma"), QStringLiteral("u@b.ma"), QStringLiteral("Serveur SMTP (Hôte) non renseigné.") },
        { QStringLiteral("127.0.0.1"), 0, QStringLiteral("a@b.ma"), QStringLiteral("u@b.ma"), QStringLiteral("Port SMTP invalide (0).") },
        { QStringLiteral("127.0.0.1"), 70000, QStringLiteral("a@b.ma"), QStringLiteral("u@b.ma"), QStringLiteral("Port SMTP invalide (70000).") },
        { QStringLiteral("127.0.0.1"), 25, QStringLiteral("a@b"), QStringLiteral("u@b.ma"), QStringLiteral("Adresse e-mail destinataire invalide : \"a@b\".") },
        { QStringLiteral("127.0.0.1"), 25, QStringLiteral("a@b.ma"), QStringLiteral("caisse"),
          QStringLiteral("Adresse e-mail expéditeur (Identifiant SMTP) invalide : \"caisse\".") },
    };
    for (const auto& c : checks) {
        SmtpMessage m = message();
        m.host = c.host;
        m.port = c.port;
        m.recipient = c.recipient;
        m.username = c.username;
        // The blocking call can run on the test's own thread because these messages are refused
        // before any connection, which the unchanged count below confirms.
        EXPECT_EQ(EmailService::sendSmtpEmailBlocking(m).message, c.expected);
    }
    EXPECT_EQ(smtp.connections, before);
}

TEST_F(ReceiptEmailTest, TheReceiptMailFollowsThePrintSettings)
{
    enableEmail();
    SaleOrder sale = writtenSale();
    // The invoice number of the ERP takes the place of the ticket number, in the body as well as
    // in the subject.
    sale.dolibarrInvoiceRef = QStringLiteral("FA2601-0042");
    const EmailService::ReceiptBodies bodies = EmailService::buildReceiptEmailBodies(sale, *settings);
    const QStringList lines = bodies.plainText.split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("Épicerie Atlas"));
    // The tax is taken out of the price: 91.00 / 1.20 = 75.83, and 91.00 - 75.83 = 15.17.
    // contains() on the list compares whole lines, so the two blanks before "2 x 45.50" count as
    // well.
    for (const char* expected : { "Ticket N°: FA2601-0042", "Article 501", "  2 x 45.50 DH = 91.00 DH", "Total HT: 75.83 DH", "TVA (20%): 15.17 DH",
                                  "TOTAL TTC: 91.00 DH", "Mode de règlement: Espèces", "Montant reçu: 100.00 DH", "Rendu monnaie: 9.00 DH" })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << bodies.plainText.toStdString();
    EXPECT_TRUE(bodies.html.startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"fr\">")));
    EXPECT_TRUE(bodies.html.contains(QStringLiteral("TOTAL TTC :")));
    // The code is read without regard to case, and an empty one falls back to "DH".
    EXPECT_EQ(EmailService::_currencySymbol(QStringLiteral("eur")), QStringLiteral("€"));
    EXPECT_EQ(EmailService::_currencySymbol(QString()), QStringLiteral("DH"));

    QFuture<EmailSendResult> sent = EmailService::sendReceiptEmail(QStringLiteral("client@exemple.ma"), sale, *settings);
    KAVRI_WAIT_TRUE(sent.isFinished(), 30000);
    ASSERT_TRUE(sent.result().success) << sent.result().message.toStdString();
    EXPECT_TRUE(QString::fromUtf8(smtp.data).contains(QStringLiteral("Subject: =?UTF-8?B?")
                                                      + QString::fromLatin1(QStringLiteral("Votre ticket Épicerie Atlas - N° FA2601-0042").toUtf8().toBase64())));

    enableEmail(false);
    const int before = smtp.connections;
    QFuture<EmailSendResult> refused = EmailService::sendReceiptEmail(QStringLiteral("client@exemple.ma"), sale, *settings);
    // With the switch off the future is already finished on return, so there is nothing to wait
    // for, and no connection is opened.
    ASSERT_TRUE(refused.isFinished());
    EXPECT_EQ(refused.result().message, QStringLiteral("L'envoi de tickets par e-mail est désactivé dans les paramètres."));
    EXPECT_EQ(smtp.connections, before);
}

TEST_F(ReceiptEmailTest, ThePreviewSendsTheReceiptToTheAddressTyped)
{
    enableEmail();
    const SaleOrder sale = writtenSale();
    ReceiptPreviewDialog preview(sale, false, window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    ASSERT_TRUE(find<QPushButton>(&preview, QStringLiteral("previewEmail"))->isVisible());

    // The handler has to be set before the click, as the click returns only once the modal dialog
    // has closed. Expectations in a handler that never ran would pass unnoticed, so the flag
    // proves that it did.
    bool checked = false;
    whenModal<ReceiptEmailDialog>([&](ReceiptEmailDialog* dialog) {
        auto* field = find<QLineEdit>(dialog, QStringLiteral("emailAddressField"));
        EXPECT_EQ(field->text(), QString()); // a walk-in sale: no address to offer
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("emailSmtpWarning")), nullptr);
        click(dialog, QStringLiteral("emailChip_gmail.com"));
        EXPECT_EQ(field->text(), QStringLiteral("@gmail.com"));
        field->setText(QStringLiteral("abc@yahoo.fr"));
        click(dialog, QStringLiteral("emailChip_hotmail.com"));
        EXPECT_EQ(field->text(), QStringLiteral("abc@hotmail.com"));
        // A domain without a dot, a blank inside the address, and two "@": each must be refused
        // both by the button and by Enter.
        for (const char* bad : { "abc@hotmail", "ab c@hotmail.com", "a@b@c.ma" }) {
            field->setText(QString::fromUtf8(bad));
            click(dialog, QStringLiteral("emailSend"));
            EXPECT_FALSE(dialog->isSending());
            EXPECT_EQ(dialog->errorText(), QStringLiteral("Veuillez saisir une adresse e-mail valide (ex: client@gmail.com).")) << bad;
            // Enter in the field says the same and leaves the dialog open.
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(dialog->isVisible()) << bad;
            EXPECT_FALSE(dialog->isSending());
            EXPECT_EQ(dialog->errorText(), QStringLiteral("Veuillez saisir une adresse e-mail valide (ex: client@gmail.com).")) << bad;
        }
        picture(dialog, QStringLiteral("receipt_email_invalid_address"));
        // Blanks around the address are no error; RCPT TO below shows it without them.
        field->setText(QStringLiteral("  client@exemple.ma  "));
        QTest::keyClick(field, Qt::Key_Return);
        // Read straight after the key press, while the mail is still on its way. This handler does
        // not close the dialog itself.
        EXPECT_TRUE(dialog->isSending());
        EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("emailSend"))->text(), QStringLiteral("Envoi en cours..."));
        EXPECT_TRUE(dialog->isSendRingRunning());
        picture(dialog, QStringLiteral("receipt_email_sending"));
        checked = true;
    });
    click(&preview, QStringLiteral("previewEmail"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(smtp.commands.contains(QStringLiteral("RCPT TO:<client@exemple.ma>")));
    ASSERT_NE(PaymentNotice::current(&preview), nullptr);
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("E-mail envoyé avec succès à client@exemple.ma via 127.0.0.1:%1.").arg(smtp.port()));
    EXPECT_EQ(PaymentNotice::current(&preview)->colour(), PaymentPalette::success());

    // A refusal keeps the dialog open with the service's message; "Annuler" then shows nothing.
    smtp.rcptCode = 550;
    // The notice of the first send is hidden so that the last check of this test can only see one
    // from the second attempt.
    PaymentNotice::current(&preview)->hide();
    bool refused = false;
    whenModal<ReceiptEmailDialog>([&](ReceiptEmailDialog* dialog) {
        find<QLineEdit>(dialog, QStringLiteral("emailAddressField"))->setText(QStringLiteral("x@exemple.ma"));
        click(dialog, QStringLiteral("emailSend"));
        // The answer is awaited inside the handler because the dialog has to be still open when
        // its message and its stopped ring are read.
        KAVRI_WAIT_TRUE(!dialog->isSending(), 30000);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->errorText().startsWith(QStringLiteral("Destinataire refusé (550) : "))) << dialog->errorText().toStdString();
        EXPECT_FALSE(dialog->isSendRingRunning());
        picture(dialog, QStringLiteral("receipt_email_refused"));
        refused = true;
        click(dialog, QStringLiteral("emailCancel"));
    });
    click(&preview, QStringLiteral("previewEmail"));
    EXPECT_TRUE(refused);
    // No notice at all and a hidden notice both count as nothing shown; the null test comes first
    // because there may be none to ask.
    EXPECT_FALSE(PaymentNotice::current(&preview) && PaymentNotice::current(&preview)->isVisible());
}

TEST_F(ReceiptEmailTest, StartTlsProtectsTheCredentialsOnASubmissionPort)
{
    if (!tlsAvailable())
        GTEST_SKIP() << "openssl or a TLS backend is missing";
    ASSERT_NO_FATAL_FAILURE(giveCertificate(smtp));
    // The server offers STARTTLS and both mechanisms, so a client that skipped the upgrade could
    // log in in clear; the check on AUTH would catch it.
    smtp.ehlo = { QStringLiteral("250-fake.test"), QStringLiteral("250-STARTTLS"), QStringLiteral("250 AUTH PLAIN LOGIN") };

    // An authority the till does not trust: the handshake fails and no credential leaves.
    SmtpMessage m = message();
    m.ssl = true;
    const EmailSendResult untrusted = send(m);
    EXPECT_TRUE(untrusted.message.startsWith(QStringLiteral("Erreur SMTP (127.0.0.1:%1) : ").arg(smtp.port()))) << untrusted.message.toStdString();
    EXPECT_FALSE(smtp.commands.join(u'\n').contains(QStringLiteral("AUTH")));

    smtp.commands.clear();
    // A self-signed certificate is its own authority, so adding it here is enough for the
    // handshake to succeed.
    m.extraCaCertificates = { smtp.listener.certificate };
    const EmailSendResult sent = send(m);
    ASSERT_TRUE(sent.success) << sent.message.toStdString();
    // EHLO comes twice because what the server announced in clear no longer counts once the line
    // is encrypted. AUTH is the fourth command, hence after the handshake.
    const QStringList expected { QStringLiteral("EHLO kavri-pos.local"), QStringLiteral("STARTTLS"), QStringLiteral("EHLO kavri-pos.local") };
    EXPECT_EQ(smtp.commands.mid(0, 3), expected);
    EXPECT_TRUE(smtp.commands.at(3).startsWith(QStringLiteral("AUTH PLAIN ")));
    EXPECT_EQ(smtp.decodedPart(1), QStringLiteral("Bonjour,\n.ligne à point\n"));
}

TEST_F(ReceiptEmailTest, ImplicitTlsEncryptsTheWholeConversationOnItsPort)
{
    if (!tlsAvailable())
        GTEST_SKIP() << "openssl or a TLS backend is missing";
    ASSERT_NO_FATAL_FAILURE(giveCertificate(smtp));
    smtp.implicitTls = true;
    SmtpMessage m = message();
    m.ssl = true;
    // Names the port on which TLS starts with the connection itself, in place of 465. Without it,
    // `ssl` would take the STARTTLS path of the test above.
    m.implicitTlsPort = smtp.port();

    // An authority the till does not trust: the handshake fails before a single command.
    const EmailSendResult untrusted = send(m);
    EXPECT_FALSE(untrusted.success);
    EXPECT_TRUE(untrusted.message.startsWith(QStringLiteral("Erreur SMTP (127.0.0.1:%1) : ").arg(smtp.port()))) << untrusted.message.toStdString();
    // Here even EHLO must be missing, as the handshake comes before the first command.
    EXPECT_TRUE(smtp.commands.isEmpty()) << smtp.commands.join(u' ').toStdString();

    // Trusted: no STARTTLS on this port, the credentials and the message go encrypted.
    m.extraCaCertificates = { smtp.listener.certificate };
    const EmailSendResult sent = send(m);
    ASSERT_TRUE(sent.success) << sent.message.toStdString();
    // at() aborts the whole program on a missing index, so the size is asserted first.
    ASSERT_GE(smtp.commands.size(), 2);
    EXPECT_EQ(smtp.commands.at(0), QStringLiteral("EHLO kavri-pos.local"));
    EXPECT_FALSE(smtp.commands.contains(QStringLiteral("STARTTLS")));
    EXPECT_TRUE(smtp.commands.at(1).startsWith(QStringLiteral("AUTH PLAIN ")));
    EXPECT_TRUE(smtp.commands.contains(QStringLiteral("RCPT TO:<client@exemple.ma>")));
    EXPECT_EQ(smtp.decodedPart(1), QStringLiteral("Bonjour,\n.ligne à point\n"));
    EXPECT_TRUE(smtp.done());

    // A relay that talks in clear on the TLS port: the handshake fails, nothing secret leaves.
    FakeSmtpServer clear;
    SmtpMessage toClear = message();
    toClear.ssl = true;
    toClear.port = clear.port();
    // Both ports are the same, so the client starts with a handshake that this plain server does
    // not answer in TLS. The shorter timeout bounds the wait.
    toClear.implicitTlsPort = clear.port();
    toClear.replyTimeoutMs = 3000;
    const EmailSendResult refused = send(toClear);
    EXPECT_FALSE(refused.success);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("Erreur SMTP (127.0.0.1:%1) : ").arg(clear.port()))) << refused.message.toStdString();
    EXPECT_FALSE(clear.commands.join(u'\n').contains(QStringLiteral("AUTH")));
    EXPECT_FALSE(clear.commands.join(u'\n').contains(QStringLiteral("s3cret")));
}

TEST_F(ReceiptEmailTest, TheOnScreenKeyboardLeavesTheAddressAloneWhileTheMailIsSent)
{
    enableEmail();
    smtp.silent = true; // the send stays under way for the whole test
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    {
        // The inner block destroys the dialog before the keyboard it uses is hidden and withdrawn
        // from the window.
        ReceiptEmailDialog dialog(writtenSale(), QStringLiteral("client@exemple.ma"), *settings, window.get());
        dialog.useSalesDocumentsTexts();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* field = find<QLineEdit>(&dialog, QStringLiteral("emailAddressField"));
        QTest::mouseClick(field, Qt::LeftButton);
        auto* panel = dialog.findChild<VirtualKeyboard*>(QStringLiteral("dialogKeyboardPanel"));
        ASSERT_NE(panel, nullptr);
        // Both conditions matter: the panel must be on screen and tied to this field, or the key
        // pressed below would prove nothing.
        KAVRI_WAIT_TRUE(keyboard.activeController() == field && panel->isVisible(), 5000);
        VirtualKeyboardKey* letter = nullptr;
        // The key is found by the text it inserts, in either case, since the keyboard may be
        // showing capitals.
        for (VirtualKeyboardKey* key : panel->findChildren<VirtualKeyboardKey*>())
            if (key->isVisible() && key->insertText().compare(QStringLiteral("b"), Qt::CaseInsensitive) == 0)
                letter = key;
        ASSERT_NE(letter, nullptr);

        dialog.submit();
        ASSERT_TRUE(dialog.isSending());
        EXPECT_FALSE(panel->isEnabled());
        EXPECT_FALSE(find<QPushButton>(&dialog, QStringLiteral("emailChip_gmail.com"))->isEnabled());
        // A disabled panel ignores the click; otherwise a "b" would end up in the address being
        // sent.
        QTest::mouseClick(letter, Qt::LeftButton);
        EXPECT_EQ(field->text(), QStringLiteral("client@exemple.ma"));
        picture(&dialog, QStringLiteral("receipt_email_sending_keyboard"));
        // Leaves while the send is still unanswered, so the test need not wait for a timeout.
        dialog.reject();
    }
    keyboard.hide();
    // The window outlives this local provider, so its pointer is taken back before the provider
    // goes.
    VirtualKeyboardProvider::provide(window.get(), nullptr);
}

TEST_F(ReceiptEmailTest, AfterARefusalTheKeysGoBackToTheAddress)
{
    enableEmail();
    smtp.rcptCode = 550;
    // The last letter of the address is missing, yet its shape is accepted: the refusal has to
    // come from the server.
    ReceiptEmailDialog dialog(writtenSale(), QStringLiteral("client@exemple.m"), *settings, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* field = find<QLineEdit>(&dialog, QStringLiteral("emailAddressField"));
    // The first round gets a 550 for the recipient, the second cannot connect at all; the focus
    // must return to the field after both.
    for (const char* how : { "refused", "unreachable" }) {
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(dialog.isSending()) << how;
        KAVRI_WAIT_TRUE(!dialog.isSending(), 30000);
        ASSERT_TRUE(dialog.isVisible()) << how;
        EXPECT_FALSE(dialog.errorText().isEmpty()) << how;
        // The cashier corrects the address on the keyboard and sends again with Enter; a space
        // typed in it does not close the dialog.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, field) << how << " " << (focused ? focused->objectName().toStdString() : std::string("none"));
        QTest::keyClicks(focused, QStringLiteral("a "));
        EXPECT_TRUE(dialog.isVisible()) << how;
        EXPECT_EQ(field->text(), QStringLiteral("client@exemple.ma ")) << how;
        picture(&dialog, QStringLiteral("receipt_email_refused_keys_to_address"));
        field->setText(QStringLiteral("client@exemple.m"));
        smtp.listener.close(); // the second round finds no server at all
    }
    // Only the first round reached a server, so a single RCPT TO is on record after two attempts.
    EXPECT_EQ(smtp.commands.filter(QStringLiteral("RCPT TO:")).size(), 1);
}
