/*
 * Proves an SMTP account by sending one real message through it. testSmtpConnection has
 * buildSmtpTestMessage choose recipient and sender and write both bodies; a refusal comes back as
 * an already finished future, without any connection, and otherwise the message takes the normal
 * path of sendSmtpEmail. The time is a parameter of the builder, so the same input gives the same
 * message.
 */
#include "core/services/email_service.h"

#include <QtConcurrent>

#include "core/services/receipt_line_helpers.h"

bool EmailService::isValidEmail(const QString& text)
{
    return ReceiptLineHelpers::isValidEmail(text);
}

SmtpMessage EmailService::buildSmtpTestMessage(const QString& storeName, const QString& host, const QString& password, int port,
                                               const QString& recipient, bool ssl, const QString& user, const QString& savedCompanyEmail,
                                               const QDateTime& now, QString* refusal)
{
    const QString store = storeName.trimmed();
    const QString login = user.trimmed();
    QString to = recipient.trimmed();
    // A login that is not an address, such as "apikey", cannot receive mail, so the company
    // address is used instead.
    if (to.isEmpty())
        to = isValidEmail(login) ? login : savedCompanyEmail.trimmed();
    if (!isValidEmail(to)) {
        // The pointer may be null; the caller then sees only a message with empty host and
        // recipient.
        if (refusal)
            *refusal = QStringLiteral("Veuillez saisir un Identifiant SMTP valide (adresse e-mail) ou un E-mail société pour recevoir le message de test.");
        return {};
    }
    const QString subjectName = store.isEmpty() ? QStringLiteral("Caisse") : store;
    const QString shownName = store.isEmpty() ? QStringLiteral("Kavri POS") : store;
    const QString when = now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString where = host.trimmed() + u':' + QString::number(port);

    SmtpMessage message;
    message.host = host.trimmed();
    message.port = port;
    message.ssl = ssl;
    message.username = login;
    message.password = password;
    // When the login is no address, the message goes from the recipient to itself, so the sender
    // is always valid.
    message.senderAddress = isValidEmail(login) ? login : to;
    message.senderName = shownName;
    message.recipient = to;
    message.subject = QStringLiteral("Test Messagerie Kavri POS - ") + subjectName;
    message.plainText = QStringLiteral("Bonjour,\n\nCeci est un e-mail de test réel envoyé depuis Kavri POS (") + store + QStringLiteral(") le ") + when
        + QStringLiteral(".\nVotre configuration SMTP (") + where + QStringLiteral(") est opérationnelle pour l'envoi des tickets clients.\n");
    // For the HTML body only; the plain text takes the names unescaped.
    const auto esc = [](const QString& text) { return ReceiptLineHelpers::_escapeHtml(text); };
    message.html = QStringLiteral("<html><body style=\"font-family: sans-serif;\"><div style=\"border: 1px solid #d0d7de; border-radius: 8px; padding: 16px;\">")
        + QStringLiteral("<h2>Configuration SMTP Opérationnelle</h2><p>Cet e-mail confirme que <strong>") + esc(shownName)
        + QStringLiteral("</strong> est connecté à votre serveur SMTP <code>") + esc(message.host) + u':' + QString::number(port)
        + QStringLiteral("</code>.</p><p style=\"font-size: 12px;\">Date du test : ") + esc(when) + QStringLiteral("</p></div></body></html>");
    return message;
}

QFuture<EmailSendResult> EmailService::testSmtpConnection(const QString& storeName, const QString& host, const QString& password, int port,
                                                          const QString& recipient, bool ssl, const QString& user, const QString& savedCompanyEmail)
{
    QString refusal;
    const SmtpMessage message = buildSmtpTestMessage(storeName, host, password, port, recipient, ssl, user, savedCompanyEmail,
                                                     QDateTime::currentDateTime(), &refusal);
    // An empty refusal is the only sign of success, so the string must start empty.
    if (!refusal.isEmpty())
        return QtFuture::makeReadyFuture(EmailSendResult { false, refusal });
    return sendSmtpEmail(message);
}
