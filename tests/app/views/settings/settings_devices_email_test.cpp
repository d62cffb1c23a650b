/*
 * Checks the e-mail tab at two levels. Plain tests cover the draft's port rules and the building
 * of the test message, without a window. The window tests then type into the tab, save or cancel,
 * and send through a fake SMTP server that records the connections, commands and data it receives.
 * Throughout, the password must keep its spaces, reach the server as typed and appear neither in
 * the stored settings nor in what is displayed.
 */
#include <gtest/gtest.h>

#include "core/services/email_service.h"
#include "fake_smtp_server.h"
#include "settings_devices_fixture.h"
#include "views/settings/settings_email_draft.h"

namespace {

const QString kResult = QStringLiteral("settings_smtp_result");

} // namespace

class SettingsEmailTabTest : public SettingsDevicesTest {
protected:
    QLineEdit* field(const char* key) { return in<QLineEdit>(QString::fromLatin1(key)); }
};

// Turning SSL off moves 465 to 587 and turning it on moves 587 to 465; a custom port such as 2525
// is left alone both ways. A blank port has two readings: the test follows the SSL switch, while
// the save takes 465 whatever the switch says.
TEST(SettingsEmailDraftRules, TheSslSwitchMovesOnlyTheUsualPortsAndABlankPortReadsPerUse)
{
    const struct {
        QString port;
        bool sslOn;
        QString after;
    } cases[] = {
        { QStringLiteral("465"), false, QStringLiteral("587") },
        { QStringLiteral(" 587 "), true, QStringLiteral("465") },
        { QStringLiteral("2525"), false, QStringLiteral("2525") },
        { QStringLiteral("2525"), true, QStringLiteral("2525") },
        { QStringLiteral("587"), false, QStringLiteral("587") },
    };
    for (const auto& c : cases) {
        SettingsEmailDraft d;
        d.smtpPortText = c.port;
        d.setSsl(c.sslOn);
        // For " 587 " with SSL on the result is "465", so the spaces are ignored when the port is
        // recognised. "587" with SSL off is already the right one and stays.
        EXPECT_EQ(d.smtpPortText, c.after) << c.port.toStdString();
        EXPECT_EQ(d.smtpSsl, c.sslOn);
    }
    SettingsEmailDraft blank;
    blank.smtpPortText = QStringLiteral("  ");
    blank.smtpSsl = false;
    EXPECT_EQ(blank.testPort(), 587);
    EXPECT_EQ(blank.savedPort(), 465);
    blank.smtpSsl = true;
    EXPECT_EQ(blank.testPort(), 465);
    EXPECT_EQ(blank.savedPort(), 465);
    // Text that is no number is saved like a blank one, as 465.
    blank.smtpPortText = QStringLiteral("abc");
    EXPECT_EQ(blank.savedPort(), 465);
}

TEST(SettingsEmailTestMessage, TheStoreNameAndHostAreEscapedAndABlankRecipientFallsBack)
{
    // A fixed moment, so the date in the message can be compared to the second.
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 26, 53));
    QString refusal;
    // The explicit recipient is blank here, so the login, being an address, serves as both
    // recipient and sender. Name, host and login come back trimmed; the password does not, as
    // spaces may belong to it.
    SmtpMessage m = EmailService::buildSmtpTestMessage(QStringLiteral(" <Atlas & Fils> "), QStringLiteral(" smtp.test "), QStringLiteral(" secret "), 587,
                                                       QString(), false, QStringLiteral(" caisse@atlas.ma "), QString(), at, &refusal);
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(m.recipient, QStringLiteral("caisse@atlas.ma"));
    EXPECT_EQ(m.senderAddress, QStringLiteral("caisse@atlas.ma"));
    EXPECT_EQ(m.password, QStringLiteral(" secret "));
    EXPECT_EQ(m.subject, QStringLiteral("Test Messagerie Kavri POS - <Atlas & Fils>"));
    EXPECT_EQ(m.plainText, QStringLiteral("Bonjour,\n\nCeci est un e-mail de test réel envoyé depuis Kavri POS (<Atlas & Fils>) le 14/03/2026 09:26:53.\n"
                                          "Votre configuration SMTP (smtp.test:587) est opérationnelle pour l'envoi des tickets clients.\n"));
    // The name is escaped in the HTML part alone; the subject and plain text keep its raw "<", "&"
    // and ">".
    EXPECT_TRUE(m.html.contains(QStringLiteral("Cet e-mail confirme que <strong>&lt;Atlas &amp; Fils&gt;</strong> est connecté à votre serveur SMTP "
                                               "<code>smtp.test:587</code>.")));
    // The escaping covers the slash too, so 14/03/2026 appears with "&#47;" between its parts.
    EXPECT_TRUE(m.html.contains(QStringLiteral("Date du test : 14&#47;03&#47;2026 09:26:53")));
    EXPECT_FALSE(m.html.contains(QStringLiteral("<Atlas")));
    EXPECT_FALSE(m.plainText.contains(QStringLiteral("secret")));

    // A login that is no address: the saved company e-mail receives it and sends it.
    m = EmailService::buildSmtpTestMessage({}, QStringLiteral("smtp.test"), {}, 465, QString(), true, QStringLiteral("apikey"),
                                           QStringLiteral("gerant@atlas.ma"), at, &refusal);
    EXPECT_EQ(m.recipient, QStringLiteral("gerant@atlas.ma"));
    EXPECT_EQ(m.senderAddress, QStringLiteral("gerant@atlas.ma"));
    // With an empty store name the subject ends in "Caisse", while the sender's name stays the
    // same fixed one.
    EXPECT_EQ(m.subject, QStringLiteral("Test Messagerie Kavri POS - Caisse"));
    EXPECT_EQ(m.senderName, QStringLiteral("Kavri POS"));

    // The login is no address and there is no company e-mail, so nobody can receive the message.
    // The reason comes back through the pointer, which the first call left empty.
    EmailService::buildSmtpTestMessage({}, QStringLiteral("smtp.test"), {}, 465, QString(), true, QStringLiteral("apikey"), QString(), at, &refusal);
    EXPECT_EQ(refusal, QStringLiteral("Veuillez saisir un Identifiant SMTP valide (adresse e-mail) ou un E-mail société pour recevoir le message de test."));
}

TEST_F(SettingsEmailTabTest, EditsAreSavedAsTheSaveConvertsThemAndThePasswordStaysInTheVault)
{
    // Stored before the window opens, since the draft is filled from the settings at that time:
    // SSL starts off with port 587.
    save([](SettingsUpdate& u) {
        u.smtpPort = 587;
        u.smtpSsl = false;
        u.companyEmail = QStringLiteral(" gerant@atlas.ma ");
    });
    open(QuillonSettingsDialog::kEmailTab);
    EXPECT_EQ(field("settings_smtp_port_field")->text(), QStringLiteral("587"));
    // The test recipient is prefilled with the stored company e-mail, trimmed.
    EXPECT_EQ(field("settings_smtp_test_recipient_field")->text(), QStringLiteral("gerant@atlas.ma"));
    EXPECT_EQ(field("settings_smtp_password_field")->echoMode(), QLineEdit::Password);

    flip(QStringLiteral("settings_email_receipt_enabled"));
    field("settings_smtp_host_field")->setText(QStringLiteral("  smtp.atlas.ma "));
    field("settings_smtp_user_field")->setText(QStringLiteral(" caisse@atlas.ma "));
    const QString password = QStringLiteral("  mot de passe  ");
    field("settings_smtp_password_field")->setText(password);
    flip(QStringLiteral("settings_smtp_ssl"));
    // The first flip turns SSL on and moves the port to 465; the second turns it off and brings
    // 587 back.
    EXPECT_EQ(field("settings_smtp_port_field")->text(), QStringLiteral("465"));
    flip(QStringLiteral("settings_smtp_ssl"));
    EXPECT_EQ(field("settings_smtp_port_field")->text(), QStringLiteral("587"));
    // Left blank with SSL off, which is where the two readings part: the test would use 587, but
    // the save below stores 465.
    field("settings_smtp_port_field")->setText(QStringLiteral("  "));
    picture(dialog, QStringLiteral("settings_email_wide"));
    saveAndClose();

    EXPECT_TRUE(settings->emailReceiptEnabled());
    EXPECT_EQ(settings->smtpHost(), QStringLiteral("smtp.atlas.ma"));
    EXPECT_EQ(settings->smtpUser(), QStringLiteral("caisse@atlas.ma"));
    EXPECT_EQ(settings->smtpPort(), 465);
    EXPECT_FALSE(settings->smtpSsl());
    // Host and login lose their outer spaces in the save, the password keeps both of its own on
    // each side.
    EXPECT_EQ(settings->smtpPassword(), password);
    const QVariantMap stored = store.getAll();
    // Searches for the password without its outer spaces, so a trimmed copy under some key would
    // be caught as well.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        EXPECT_FALSE(it.value().toString().contains(QStringLiteral("mot de passe"))) << it.key().toStdString();
}

TEST_F(SettingsEmailTabTest, AnInvalidRecipientIsRefusedBeforeAnyConnection)
{
    FakeSmtpServer smtp;
    open(QuillonSettingsDialog::kEmailTab);
    field("settings_smtp_host_field")->setText(QStringLiteral("127.0.0.1"));
    field("settings_smtp_port_field")->setText(QString::number(smtp.port()));
    // Has an "@" but no dot in the domain, which is enough for a refusal.
    field("settings_smtp_test_recipient_field")->setText(QStringLiteral("client@atlas"));
    click(QStringLiteral("settings_smtp_test"));
    QLabel* box = resultOf(kResult);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(TestSupport::shownText(box->text()).endsWith(QStringLiteral("Veuillez saisir une adresse e-mail destinataire valide pour le test SMTP.")));
    EXPECT_FALSE(box->property("success").toBool());
    // The notice is worded more briefly than the box, which adds that the address was for the SMTP
    // test.
    EXPECT_EQ(dialogNotice(), QStringLiteral("Veuillez saisir une adresse e-mail destinataire valide."));
    // Lets anything the click had posted run first, so that a count of zero connections is not
    // simply read too early.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(smtp.connections, 0);
    picture(dialog->tabContent(), QStringLiteral("settings_email_invalid_recipient"));
}

TEST_F(SettingsEmailTabTest, AnEmptyRecipientTakesTheStoreEmailAndARealMessageIsSentWithoutSaving)
{
    FakeSmtpServer smtp;
    open(QuillonSettingsDialog::kEmailTab);
    const QVariantMap before = store.getAll();
    // Typed with spaces and never saved: the test has to take the name and address from the draft
    // and trim them.
    dialog->draft().companyName = QStringLiteral(" Atlas ");
    dialog->draft().companyEmail = QStringLiteral(" gerant@atlas.ma ");
    field("settings_smtp_test_recipient_field")->clear();
    field("settings_smtp_host_field")->setText(QStringLiteral(" 127.0.0.1 "));
    flip(QStringLiteral("settings_smtp_ssl"));
    // Entered after the SSL switch, because the switch may rewrite the port field when it holds
    // 465 or 587.
    field("settings_smtp_port_field")->setText(QString::number(smtp.port()));
    field("settings_smtp_user_field")->setText(QStringLiteral(" caisse@atlas.ma "));
    field("settings_smtp_password_field")->setText(QStringLiteral(" s3cret "));
    click(QStringLiteral("settings_smtp_test"));
    // The fallback address is written back into the field at the click, so the operator sees where
    // the message goes.
    EXPECT_EQ(field("settings_smtp_test_recipient_field")->text(), QStringLiteral("gerant@atlas.ma"));
    // Checked before events run again: the button must be disabled while sending, or a second tap
    // would start another test.
    EXPECT_EQ(in<QPushButton>(QStringLiteral("settings_smtp_test"))->text(), QStringLiteral("Connexion SMTP..."));
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("settings_smtp_test"))->isEnabled());

    QLabel* box = resultOf(kResult);
    ASSERT_NE(box, nullptr);
    const QString sent = QStringLiteral("E-mail envoyé avec succès à gerant@atlas.ma via 127.0.0.1:%1.").arg(smtp.port());
    EXPECT_TRUE(TestSupport::shownText(box->text()).endsWith(sent)) << box->text().toStdString();
    EXPECT_TRUE(box->property("success").toBool());
    EXPECT_EQ(dialogNotice(), sent);
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settings_smtp_test"))->isEnabled());
    EXPECT_TRUE(smtp.commands.contains(QStringLiteral("RCPT TO:<gerant@atlas.ma>")));
    // The login, being an address, is the envelope sender; the company e-mail is the recipient
    // only.
    EXPECT_TRUE(smtp.commands.contains(QStringLiteral("MAIL FROM:<caisse@atlas.ma>")));
    // The password went as typed, spaces included.
    const QByteArray login = QByteArray(1, '\0') + "caisse@atlas.ma" + QByteArray(1, '\0') + " s3cret ";
    // PLAIN login joins an empty identity, the user and the password with zero bytes, then encodes
    // them in base64. The zero bytes are built separately because a C string literal would stop at
    // the first one.
    EXPECT_TRUE(smtp.commands.contains(QStringLiteral("AUTH PLAIN ") + QString::fromLatin1(login.toBase64())));
    EXPECT_TRUE(smtp.data.contains("Subject: Test Messagerie Kavri POS - Atlas"));
    EXPECT_FALSE(box->text().contains(QStringLiteral("s3cret")));
    picture(dialog->tabContent(), QStringLiteral("settings_email_test_sent"));

    cancel();
    // Sending a real message must not count as saving: after the cancel the store equals the
    // snapshot taken before any typing.
    EXPECT_EQ(store.getAll(), before);
    EXPECT_TRUE(settings->smtpHost().isEmpty());
}

TEST_F(SettingsEmailTabTest, PicturesNarrowAndRightToLeft)
{
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kEmailTab);
    // This draft keeps its test result as a plain message, so a timeout can be shown without
    // contacting a server. The redraw then brings it into the box.
    dialog->draft().email.testMessage = QStringLiteral("Délai dépassé lors de la connexion au serveur SMTP smtp.atlas.ma:465.");
    dialog->redrawTab();
    picture(dialog, QStringLiteral("settings_email_arabic_rtl"));
    delete dialog;
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
    window->resize(480, 800);
    dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kEmailTab, window.get());
    dialog->show();
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    TestSupport::settleLayouts();
    picture(dialog, QStringLiteral("settings_email_narrow"));
    picture(dialog->tabContent(), QStringLiteral("settings_email_narrow_whole_tab"));
}
