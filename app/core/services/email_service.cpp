/*
 * Delivers one e-mail over SMTP and hands back the outcome as a result instead of an exception.
 * sendSmtpEmail copies the message to a worker thread, where sendSmtpEmailBlocking checks port and
 * addresses, opens an SmtpSession and goes through greeting, EHLO, optional STARTTLS, optional
 * login, envelope and DATA. SmtpSession turns the socket's byte stream into replies: bytes gather
 * in a buffer, whole lines in a list, and readReply takes lines until one closes the reply. The
 * conversation is in strict lock step, since the code of one reply decides what is sent next.
 * buildMessageText and toDataBytes prepare what DATA carries.
 */
#include "core/services/email_service.h"

#include <QLocale>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

#include "core/services/receipt_line_helpers.h"

namespace {

// The code comes from the last numbered line read; fullText keeps all the lines, so a refusal
// spread over several lines reaches the user whole.
struct SmtpReply {
    int code = 0;
    QStringList lines;
    QString fullText() const { return lines.join(QStringLiteral(" | ")); }
};

// A reply that did not come within its wait.
struct SmtpTimeout : std::runtime_error {
    // A type of its own lets sendSmtpEmailBlocking tell a silent server from other failures; the
    // text "timeout" itself is not shown.
    SmtpTimeout()
        : std::runtime_error("timeout")
    {
    }
};

// One conversation on one connection. Blocking calls: it lives on a worker thread.
class SmtpSession {
public:
    explicit SmtpSession(const SmtpMessage& message)
        : _timeoutMs(message.replyTimeoutMs)
    {
        // The added authorities must be in place before the handshake that checks the certificate,
        // hence here and not at connect time.
        if (!message.extraCaCertificates.isEmpty()) {
            QSslConfiguration configuration = _socket.sslConfiguration();
            configuration.addCaCertificates(message.extraCaCertificates);
            _socket.setSslConfiguration(configuration);
        }
    }

    ~SmtpSession()
    {
        // The early returns of sendSmtpEmailBlocking send no QUIT; abort drops the connection at
        // once without waiting for the server.
        _socket.abort();
    }

    void connectPlain(const QString& host, int port)
    {
        _socket.connectToHost(host, quint16(port));
        if (!_socket.waitForConnected(15000))
            throw std::runtime_error(_socket.errorString().toStdString());
    }

    void connectTls(const QString& host, int port)
    {
        // Checked against the system's trusted roots and the host name (Qt's defaults).
        _socket.connectToHostEncrypted(host, quint16(port));
        if (!_socket.waitForEncrypted(_timeoutMs))
            throw std::runtime_error(tlsError().toStdString());
    }

    void startTls()
    {
        // Lines taken in before the handshake came in clear text. They are dropped so that none
        // can be read as the answer to the EHLO sent over TLS.
        _lines.clear();
        _buffer.clear();
        _socket.startClientEncryption();
        if (!_socket.waitForEncrypted(_timeoutMs))
            throw std::runtime_error(tlsError().toStdString());
    }

    // A reply may span lines: "250-SIZE" then "250 OK" gives code 250 and two lines. A hyphen
    // after the number means more follows; a space, or nothing after the three digits, ends the
    // reply. A line without a leading number is kept in the text but never ends the reply.
    SmtpReply readReply()
    {
        SmtpReply reply;
        for (;;) {
            while (_lines.isEmpty())
                waitForLines();
            const QString line = _lines.takeFirst();
            reply.lines << line;
            bool number = false;
            const int code = line.size() >= 3 ? line.left(3).toInt(&number) : 0;
            if (!number)
                continue;
            reply.code = code;
            // The size is tested first because a bare "250" has no fourth character to look at.
            if (line.size() == 3 || line.at(3) == u' ')
                return reply;
        }
    }

    // The command comes without its line end, which is added here, and must be a single line: one
    // command, one reply.
    SmtpReply send(const QString& command)
    {
        write(command.toUtf8() + "\r\n");
        return readReply();
    }

    void write(const QByteArray& bytes)
    {
        _socket.write(bytes);
        // One wait may send only part of a long message, so the loop runs until nothing is
        // pending. The timeout applies to each wait, not to the whole transfer.
        while (_socket.bytesToWrite() > 0)
            if (!_socket.waitForBytesWritten(_timeoutMs))
                throw std::runtime_error(_socket.errorString().toStdString());
    }

    void quit()
    {
        try {
            send(QStringLiteral("QUIT"));
        } catch (const std::exception&) {
            // The message is already accepted or refused; a server that drops the line at QUIT changes nothing.
            return;
        }
    }

private:
    void takeLines()
    {
        // Decoding waits for the line feed, so a UTF-8 character cut in two by a read is whole
        // again before it becomes text. Bytes after the last line feed stay for the next call.
        _buffer += _socket.readAll();
        int end;
        while ((end = _buffer.indexOf('\n')) >= 0) {
            QString line = QString::fromUtf8(_buffer.left(end));
            line.remove(u'\r');
            _lines << line;
            _buffer.remove(0, end + 1);
        }
    }

    // May return with no complete line when only part of one has arrived; readReply then calls it
    // again. Each call starts a new timeout, so the limit is on silence, not on the length of the
    // reply.
    void waitForLines()
    {
        if (_socket.bytesAvailable() > 0) {
            takeLines();
            if (!_lines.isEmpty())
                return;
        }
        if (_socket.waitForReadyRead(_timeoutMs)) {
            takeLines();
            return;
        }
        // A server may send its last reply and close at once. What it left is read before the
        // error is judged, so its reason is reported rather than the lost connection.
        takeLines();
        if (!_lines.isEmpty())
            return;
        if (_socket.error() == QAbstractSocket::SocketTimeoutError && _socket.state() == QAbstractSocket::ConnectedState)
            throw SmtpTimeout();
        if (_socket.error() == QAbstractSocket::RemoteHostClosedError || _socket.state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error("Connexion SMTP fermée par le serveur.");
        throw std::runtime_error(_socket.errorString().toStdString());
    }

    QString tlsError() const
    {
        // Certificate errors say more than the socket's general text, which remains the answer
        // when the handshake failed without any, for instance by running out of time.
        QStringList errors;
        for (const QSslError& error : _socket.sslHandshakeErrors())
            errors << error.errorString();
        return errors.isEmpty() ? _socket.errorString() : errors.join(QStringLiteral(", "));
    }

    QSslSocket _socket;
    QByteArray _buffer;
    QStringList _lines;
    // Limits reply, write and handshake waits; connectPlain has its own fixed 15 seconds.
    int _timeoutMs;
};

EmailSendResult failure(const QString& message)
{
    return { false, message };
}

} // namespace

QString EmailService::_encodeHeaderUtf8(const QString& text)
{
    QString clean = text;
    // A line break would end the header, so the text is brought onto one line. Anything outside
    // printable ASCII, a tab included, makes the whole text an encoded word: "Café" becomes
    // "=?UTF-8?B?Q2Fmw6k=?=".
    clean.remove(u'\r');
    clean.replace(u'\n', u' ');
    clean = clean.trimmed();
    for (const QChar c : clean)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(clean.toUtf8().toBase64()) + QStringLiteral("?=");
    return clean;
}

QString EmailService::_wrapBase64(const QByteArray& base64)
{
    QStringList lines;
    // Mail lines of base64 hold at most 76 characters: 200 characters give lines of 76, 76 and 48.
    // Empty input gives an empty string.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        lines << QString::fromLatin1(base64.mid(i, 76));
    return lines.join(u'\n');
}

QString EmailService::buildMessageText(const SmtpMessage& message, const QString& sender, const QDateTime& now)
{
    // Base64 has no hyphen, so the delimiter lines, which start with two, cannot turn up inside
    // either body.
    const QString boundary = QStringLiteral("kavripos_boundary_") + QString::number(now.toMSecsSinceEpoch());
    // The C locale keeps day and month names in English, as mail dates require, whatever the
    // language of the station. The time is converted to UTC first, which makes the fixed "GMT"
    // true.
    const QString date = QLocale::c().toString(now.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" GMT");
    QStringList lines;
    lines << QStringLiteral("From: \"") + _encodeHeaderUtf8(message.senderName) + QStringLiteral("\" <") + sender + u'>';
    lines << QStringLiteral("To: <") + message.recipient.trimmed() + u'>';
    lines << QStringLiteral("Subject: ") + _encodeHeaderUtf8(message.subject);
    lines << QStringLiteral("Date: ") + date;
    lines << QStringLiteral("Message-ID: <") + QString::number(now.toMSecsSinceEpoch() * 1000) + u'@' + clientHostName() + u'>';
    lines << QStringLiteral("MIME-Version: 1.0");
    lines << QStringLiteral("Content-Type: multipart/alternative; boundary=\"") + boundary + u'"';
    lines << QString();
    lines << QStringLiteral("--") + boundary;
    lines << QStringLiteral("Content-Type: text/plain; charset=\"utf-8\"");
    lines << QStringLiteral("Content-Transfer-Encoding: base64");
    lines << QString();
    // In multipart/alternative the last part is the preferred one, so the plain text must stay
    // ahead of the HTML.
    lines << _wrapBase64(message.plainText.toUtf8().toBase64());
    lines << QStringLiteral("--") + boundary;
    lines << QStringLiteral("Content-Type: text/html; charset=\"utf-8\"");
    lines << QStringLiteral("Content-Transfer-Encoding: base64");
    lines << QString();
    lines << _wrapBase64(message.html.toUtf8().toBase64());
    lines << QStringLiteral("--") + boundary + QStringLiteral("--");
    return lines.join(u'\n') + u'\n';
}

QByteArray EmailService::toDataBytes(const QString& text)
{
    QString unix = text;
    // CR LF is reduced to LF first, otherwise the join below would leave a doubled CR.
    unix.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = unix.split(u'\n');
    // A line with a lone dot ends DATA, so a leading dot is doubled and the server takes it off
    // again: ".b" travels as "..b".
    for (QString& line : lines)
        if (line.startsWith(u'.'))
            line.prepend(u'.');
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

EmailSendResult EmailService::sendSmtpEmailBlocking(const SmtpMessage& message)
{
    const QString host = message.host.trimmed();
    const int port = message.port;
    if (host.isEmpty())
        return failure(QStringLiteral("Serveur SMTP (Hôte) non renseigné."));
    // Checked before the session narrows the port to 16 bits, where 65561 would silently become
    // 25.
    if (port < 1 || port > 65535)
        return failure(QStringLiteral("Port SMTP invalide (%1).").arg(port));
    const QString recipient = message.recipient.trimmed();
    if (!ReceiptLineHelpers::isValidEmail(recipient))
        return failure(QStringLiteral("Adresse e-mail destinataire invalide : \"") + recipient + QStringLiteral("\"."));
    const QString username = message.username.trimmed();
    const QString sender = message.senderAddress.trimmed().isEmpty() ? username : message.senderAddress.trimmed();
    if (!ReceiptLineHelpers::isValidEmail(sender))
        return failure(QStringLiteral("Adresse e-mail expéditeur (Identifiant SMTP) invalide : \"") + sender + QStringLiteral("\"."));

    const QString where = host + u':' + QString::number(port);
    // With TLS on, 465 is encrypted from the start by default, while 587 connects in clear and
    // must pass STARTTLS below. With TLS off, even 465 connects in clear.
    const bool implicitTls = message.ssl && port == message.implicitTlsPort;
    try {
        SmtpSession session(message);
        if (implicitTls)
            session.connectTls(host, port);
        else
            session.connectPlain(host, port);

        SmtpReply reply = session.readReply();
        if (reply.code != 220)
            return failure(QStringLiteral("Réponse initiale SMTP inattendue (%1) : ").arg(reply.code) + reply.fullText());
        SmtpReply capabilities = session.send(QStringLiteral("EHLO ") + clientHostName());
        if (capabilities.code != 250) {
            capabilities = session.send(QStringLiteral("HELO ") + clientHostName());
            if (capabilities.code != 250)
                return failure(QStringLiteral("Échec EHLO/HELO SMTP (%1) : ").arg(capabilities.code) + capabilities.fullText());
        }
        if (message.ssl && !implicitTls) {
            bool offered = false;
            for (const QString& line : capabilities.lines)
                offered = offered || line.toUpper().contains(QStringLiteral("STARTTLS"));
            // Sending stops here rather than going on in clear, because the user asked for
            // encryption and the password comes next.
            if (!offered)
                return failure(QStringLiteral("Le serveur SMTP n'annonce pas STARTTLS sur ce port. Utilisez le port 465 (SSL) ou désactivez SSL/TLS."));
            reply = session.send(QStringLiteral("STARTTLS"));
            if (reply.code != 220)
                return failure(QStringLiteral("Refus STARTTLS (%1) : ").arg(reply.code) + reply.fullText());
            session.startTls();
            // What the server announced before the handshake no longer counts; the login below
            // must choose from the list given over TLS.
            capabilities = session.send(QStringLiteral("EHLO ") + clientHostName());
            if (capabilities.code != 250)
                return failure(QStringLiteral("Échec EHLO après STARTTLS (%1) : ").arg(capabilities.code) + capabilities.fullText());
        }
        if (!username.isEmpty() && !message.password.isEmpty()) {
            const QString caps = capabilities.lines.join(u' ').toUpper();
            bool authenticated = false;
            // PLAIN is tried unless the server lists LOGIN without PLAIN, so also when it lists
            // neither. If PLAIN is skipped or refused, LOGIN follows.
            if (!(caps.contains(QStringLiteral("LOGIN")) && !caps.contains(QStringLiteral("PLAIN")))) {
                // A zero byte stands before the user and before the password: "a" and "b" give 00
                // 61 00 62, sent as "AGEAYg==".
                const QByteArray plain = QByteArray(1, '\0') + username.toUtf8() + QByteArray(1, '\0') + message.password.toUtf8();
                authenticated = session.send(QStringLiteral("AUTH PLAIN ") + QString::fromLatin1(plain.toBase64())).code == 235;
            }
            if (!authenticated) {
                if (session.send(QStringLiteral("AUTH LOGIN")).code != 334
                    || session.send(QString::fromLatin1(username.toUtf8().toBase64())).code != 334)
                    return failure(QStringLiteral("Authentification SMTP refusée par le serveur."));
                reply = session.send(QString::fromLatin1(message.password.toUtf8().toBase64()));
                if (reply.code != 235)
                    return failure(QStringLiteral("Échec d'authentification SMTP (%1) : vérifiez votre identifiant ou mot de passe d'application.").arg(reply.code));
            }
        }
        reply = session.send(QStringLiteral("MAIL FROM:<") + sender + u'>');
        if (reply.code != 250)
            return failure(QStringLiteral("MAIL FROM refusé (%1) : ").arg(reply.code) + reply.fullText());
        reply = session.send(QStringLiteral("RCPT TO:<") + recipient + u'>');
        // 251 also accepts the recipient: the server will forward the message.
        if (reply.code != 250 && reply.code != 251)
            return failure(QStringLiteral("Destinataire refusé (%1) : ").arg(reply.code) + reply.fullText());
        reply = session.send(QStringLiteral("DATA"));
        if (reply.code != 354)
            return failure(QStringLiteral("Commande DATA refusée (%1) : ").arg(reply.code) + reply.fullText());
        SmtpMessage sent = message;
        sent.recipient = recipient;
        // The added line end puts the closing dot on a line of its own whatever the text ends
        // with.
        session.write(toDataBytes(buildMessageText(sent, sender, QDateTime::currentDateTime())) + "\r\n.\r\n");
        const SmtpReply accepted = session.readReply();
        // The verdict is read before QUIT, so nothing that happens while closing can change it.
        session.quit();
        if (accepted.code >= 200 && accepted.code <= 299)
            return { true, QStringLiteral("E-mail envoyé avec succès à ") + recipient + QStringLiteral(" via ") + where + u'.' };
        return failure(QStringLiteral("Le serveur SMTP a rejeté le message (%1) : ").arg(accepted.code) + accepted.fullText());
    } catch (const SmtpTimeout&) {
        return failure(QStringLiteral("Délai dépassé lors de la connexion au serveur SMTP ") + where + u'.');
    } catch (const std::exception& error) {
        return failure(QStringLiteral("Erreur SMTP (") + where + QStringLiteral(") : ") + QString::fromUtf8(error.what()));
    }
}

QFuture<EmailSendResult> EmailService::sendSmtpEmail(const SmtpMessage& message)
{
    // The lambda holds its own copy, so the caller's message may be gone before the worker runs.
    return QtConcurrent::run([message] { return sendSmtpEmailBlocking(message); });
}
