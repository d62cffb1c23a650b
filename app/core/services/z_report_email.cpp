/*
 * Checks the addresses and SMTP settings for a Z report mail, fills in the message and hands it to
 * the email service. The checks run before the bodies are built, and each refusal comes back at
 * once as a finished future with a message in French. Callers therefore handle a refusal and the
 * result of a real send in the same way.
 */
#include "core/services/z_report_email.h"

#include <QFutureInterface>

#include <exception>

#include "app/models/shift.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/station_settings.h"

namespace {

// Builds a future that is already complete. The result has to be reported before the finish, since
// a finished future takes no more results.
QFuture<EmailSendResult> answered(bool success, const QString& message)
{
    QFutureInterface<EmailSendResult> done;
    done.reportStarted();
    done.reportResult(EmailSendResult { success, message });
    done.reportFinished();
    return done.future();
}

} // namespace

QFuture<EmailSendResult> ZReportEmail::sendZReportEmail(const Shift& shift, const QList<QVariantMap>& movements, const QString& recipient,
                                                        const StationSettings& settings)
{
    // Covers what is thrown on the calling thread while the message is prepared and handed over;
    // the text of the exception ends up in the result.
    try {
        const QString to = recipient.trimmed();
        if (!ReceiptLineHelpers::isValidEmail(to))
            return answered(false, QStringLiteral("Adresse e-mail destinataire du Rapport Z invalide."));
        if (settings.smtpHost().trimmed().isEmpty())
            return answered(false, QStringLiteral("Serveur SMTP non configuré : envoi du Rapport Z ignoré."));
        const QString account = settings.smtpUser().trimmed();
        const QString companyEmail = settings.companyEmail().trimmed();
        // The SMTP account is the sender when it is itself a mail address; a plain login name
        // falls back to the company address, and with neither valid the mail is refused.
        const QString sender = ReceiptLineHelpers::isValidEmail(account) ? account : ReceiptLineHelpers::isValidEmail(companyEmail) ? companyEmail : QString();
        if (sender.isEmpty())
            return answered(false, QStringLiteral("Adresse e-mail expéditeur SMTP non configurée."));
        QString company = settings.companyName().trimmed();
        if (company.isEmpty())
            company = QStringLiteral("Kavri POS");
        // One instant for the subject and both bodies when the shift has no end time.
        const QDateTime now = QDateTime::currentDateTime();
        // Uses the same pattern as the bodies, and the same now is passed to them, so the subject
        // and the text show one closing time.
        const QString closing = (shift.end_time.isValid() ? shift.end_time : now).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        const Bodies bodies = buildZReportEmailBodies(shift, settings, movements, now);

        SmtpMessage message;
        message.host = settings.smtpHost();
        message.port = int(settings.smtpPort());
        message.ssl = settings.smtpSsl();
        message.username = settings.smtpUser();
        message.password = settings.smtpPassword();
        message.senderAddress = sender;
        message.senderName = company;
        message.recipient = to;
        message.subject = QStringLiteral("Rapport Z ") + company + QStringLiteral(" - ") + closing + QStringLiteral(" (") + shift.cashier_name + u')';
        message.plainText = bodies.plainText;
        message.html = bodies.html;
        return EmailService::sendSmtpEmail(message);
    } catch (const std::exception& error) {
        return answered(false, QStringLiteral("Erreur lors de l'envoi du Rapport Z : ") + QString::fromUtf8(error.what()));
    }
}
