#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QSslCertificate>
#include <QString>

struct SaleOrder;
class StationSettings;

// The outcome of one e-mail: success only when the server accepted the message, and a French
// message that the screens show unchanged.
struct EmailSendResult {
    bool success = false;
    QString message;
};

// One message to send: one recipient, a plain-text and an HTML alternative.
struct SmtpMessage {
    QString host;
    int port = 465;
    bool ssl = true; // implicit TLS on the implicit-TLS port, STARTTLS on any other port
    QString username;
    QString password; // used as given; never logged
    QString senderAddress; // empty: the username
    QString senderName;
    QString recipient;
    QString subject;
    QString plainText;
    QString html;
    // How long the server may stay silent before a reply counts as lost.
    int replyTimeoutMs = 15000;
    // The port whose connections are encrypted from the first byte: 465, the submission port
    // over TLS. Only a test relay on a free loopback port sets another.
    int implicitTlsPort = 465;
    // Authorities trusted besides the system's roots (a private mail relay's own; empty normally).
    QList<QSslCertificate> extraCaCertificates;
};

// The receipt e-mail and the small SMTP client it goes through: one message per connection,
// no retry, no queue. Every failure comes back as a result; nothing is thrown to the caller.
// The conversation runs on a worker thread with its own socket; the settings are read on the
// calling (UI) thread before it starts.
class EmailService {
public:
    EmailService() = delete;

    // The receipt of a stored sale to `address`, laid out from the print settings of the receipt.
    static QFuture<EmailSendResult> sendReceiptEmail(const QString& address, const SaleOrder& sale, const StationSettings& settings);

    struct ReceiptBodies {
        QString html;
        QString plainText;
    };
    static ReceiptBodies buildReceiptEmailBodies(const SaleOrder& sale, const StationSettings& settings);
    // "€" for EUR, "$" for USD, else the setting trimmed, "DH" when empty.
    static QString _currencySymbol(const QString& currency);

    // The form of an address: no at sign nor space on either side of the one at sign, and a dot
    // with text on both sides after it.
    static bool isValidEmail(const QString& text);
    // One real message that proves an account before it is saved. A blank recipient becomes the
    // user when that is an address, else `savedCompanyEmail`; the password is used as given.
    static QFuture<EmailSendResult> testSmtpConnection(const QString& storeName, const QString& host, const QString& password, int port,
                                                       const QString& recipient, bool ssl, const QString& user,
                                                       const QString& savedCompanyEmail = QString());
    // The message testSmtpConnection sends, at `now`; none with the refusal when no recipient holds.
    static SmtpMessage buildSmtpTestMessage(const QString& storeName, const QString& host, const QString& password, int port,
                                            const QString& recipient, bool ssl, const QString& user, const QString& savedCompanyEmail,
                                            const QDateTime& now, QString* refusal);

    static QFuture<EmailSendResult> sendSmtpEmail(const SmtpMessage& message);
    // The same conversation, blocking the calling thread (a worker's).
    static EmailSendResult sendSmtpEmailBlocking(const SmtpMessage& message);

    // The message text (LF line ends) with the date and boundary of `now`.
    static QString buildMessageText(const SmtpMessage& message, const QString& sender, const QDateTime& now);
    // CR LF line ends and a doubled dot at the start of a line, as DATA carries them.
    static QByteArray toDataBytes(const QString& text);
    static QString _encodeHeaderUtf8(const QString& text);
    static QString _wrapBase64(const QByteArray& base64);

    // The name this client announces (EHLO, HELO and the Message-ID).
    static QString clientHostName() { return QStringLiteral("kavri-pos.local"); }
};
