/*
 * Asks a card terminal to take an amount and turns its answer into an approved or refused result.
 * A payment reads the mode and link settings on the caller's thread, then runs a blocking exchange
 * over TCP or a serial line on a pool thread; manual mode approves at once without a terminal.
 * Both exchanges send the same framed request, strip acknowledgements, check the answer's LRC and
 * give up after three tries. What they accept goes to one response parser, which refuses whatever
 * it does not recognise.
 */
#include "core/hardware/tpe_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtConcurrent>

#include "core/hardware/serial_port_bridge.h"
#include "core/platform/preference_store.h"
#include "utils/rounding.h"
#include "utils/log.h"

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr int kConnectTimeoutMs = 4000;

QString hex2(int value)
{
    // The mask and padding give exactly two digits: 7 becomes "07" and 171 becomes "AB".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

void dropLeadingAcks(QByteArray& buffer)
{
    qsizetype n = 0;
    while (n < buffer.size() && buffer.at(n) == kAck)
        ++n;
    // Only the leading run is removed. A byte of the same value further in must stay, because the
    // LRC at the end of a frame can itself be 0x06.
    buffer.remove(0, n);
}

bool onlyAcks(const QByteArray& bytes)
{
    // This is also true for no bytes at all, so a caller that needs a real acknowledgement has to
    // test for empty first.
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c == kAck; });
}

// A frame opened (STX) and never closed (no ETX after it): what it holds is cut short, so a
// declined "RC=05" would read as "RC=0", an approval.
bool frameCutShort(const QByteArray& bytes)
{
    const qsizetype stx = bytes.indexOf(kStx);
    return stx >= 0 && bytes.indexOf(kEtx, stx + 1) < 0;
}

QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

QString enumName(TpeMode mode)
{
    switch (mode) {
    case TpeMode::network:
        return QStringLiteral("network");
    case TpeMode::serial:
        return QStringLiteral("serial");
    case TpeMode::manual:
        break;
    }
    return QStringLiteral("manual");
}

// Missing or unknown text means manual, the mode that contacts no terminal. "ip" is accepted as
// another spelling of network, but enumName writes only "network" back.
TpeMode tpeModeFromString(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"network" || t == u"ip")
        return TpeMode::network;
    if (t == u"serial")
        return TpeMode::serial;
    return TpeMode::manual;
}

TpeService& TpeService::instance()
{
    static TpeService service;
    return service;
}

TpeService::TpeService(QObject* parent)
    : QObject(parent)
{
    _read = [](const QString& key) { return PreferenceStore::instance().get(key); };
    _write = [](const QString& key, const QVariant& value) {
        // Whatever is not a string is stored as an integer, so a value with a fraction would lose
        // it here.
        if (value.typeId() == QMetaType::QString)
            PreferenceStore::instance().setString(key, value.toString());
        else
            PreferenceStore::instance().setInt(key, value.toLongLong());
    };
}

void TpeService::setPreferenceAccess(std::function<QVariant(const QString&)> read,
                                     std::function<void(const QString&, const QVariant&)> write)
{
    // Either function may be empty: reads then give manual mode and the default link settings, and
    // writes are skipped.
    _read = std::move(read);
    _write = std::move(write);
}

TpeMode TpeService::getTpeMode() const
{
    const QVariant value = _read ? _read(QStringLiteral("tpe_mode")) : QVariant();
    return tpeModeFromString(value.typeId() == QMetaType::QString ? value.toString() : QString());
}

void TpeService::setTpeMode(TpeMode mode)
{
    // The mode is stored before the signal goes out, so a listener that calls getTpeMode already
    // reads the new one. The probe comes last, once _mode, the store and the listeners agree.
    if (_write)
        _write(QStringLiteral("tpe_mode"), enumName(mode));
    _mode = mode;
    emit modeChanged(mode);
    probeTpeStatus();
}

void TpeService::loadMode()
{
    _mode = getTpeMode();
    emit modeChanged(_mode);
    probeTpeStatus();
}

TpeLinkSettings TpeService::linkSettings() const
{
    TpeLinkSettings s;
    if (!_read)
        return s;
    const auto text = [&](const char* key, const QString& fallback) {
        const QVariant v = _read(QString::fromLatin1(key));
        // Blank text counts as unset and gives the default; other text is trimmed, so a stray
        // space around an address does not reach the socket.
        return v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty() ? v.toString().trimmed() : fallback;
    };
    const auto integer = [&](const char* key, int fallback) {
        const QVariant v = _read(QString::fromLatin1(key));
        bool ok = false;
        const int value = v.toInt(&ok);
        // Text is turned down even when it holds digits: a port stored as the string "9100" gives
        // the fallback, while the number 9100 is used.
        return v.isValid() && ok && v.typeId() != QMetaType::QString ? value : fallback;
    };
    s.ipAddress = text("tpe_ip", s.ipAddress);
    s.networkPort = integer("tpe_network_port", s.networkPort);
    s.timeoutSeconds = integer("tpe_timeout", s.timeoutSeconds);
    const QVariant currency = _read(QStringLiteral("tpe_currency"));
    if (currency.typeId() == QMetaType::QString)
        s.currencyCode = currency.toString();
    s.serialPort = text("tpe_port", s.serialPort);
    s.baudRate = integer("tpe_baud_rate", s.baudRate);
    return s;
}

QFuture<TpeTransactionResult> TpeService::processPayment(double amount)
{
    // The mode comes from the preferences at each payment and not from _mode, so a payment does
    // not depend on loadMode having run.
    const TpeMode mode = getTpeMode();
    if (mode == TpeMode::manual) {
        TpeTransactionResult result;
        result.approved = true;
        result.isManual = true;
        result.authorizationCode = QStringLiteral("MANUEL-TPE");
        result.transactionReference = QStringLiteral("TPE-MANUEL-") + nowMs();
        return QtFuture::makeReadyFuture(result);
    }
    // The settings are read here and copied into the task, which captures no service object. A
    // change of preferences during a payment therefore does not affect the one under way.
    const TpeLinkSettings settings = linkSettings();
    if (mode == TpeMode::network)
        return QtConcurrent::run([settings, amount] { return processNetworkBlocking(settings, amount); });
    return QtConcurrent::run([settings, amount] { return processSerialBlocking(settings, amount); });
}

QByteArray TpeService::buildConcertFrame(const QString& currencyCode, double amount)
{
    // The centimes the ticket prints for the amount: multiplied by 100 in floating point, a
    // half-price 5.35 (2.675, just below the half-centime) reads 267.5 and would be charged
    // 2.68 while the ticket, the sale and the shift's card total say 2.67.
    const qint64 cents = std::llround(Rounding::cents(amount) * 100);
    // The amount travels as centimes padded with zeros to eight digits: 12.50 becomes 1250, then
    // "00001250", and the body starts with "01000001250C" before the currency code.
    const QString digits = QStringLiteral("%1").arg(cents, 8, 10, QLatin1Char('0'));
    const QByteArray body = (QStringLiteral("010") + digits + u'C' + currencyCode).toLatin1();
    QByteArray frame;
    frame.append(kStx);
    frame.append(body);
    frame.append(kEtx);
    // mid(1) leaves out the STX but keeps the ETX, the same span that parseConcertFrame checks.
    // The LRC has to be computed once the ETX is in place, as it covers it.
    frame.append(char(computeConcertLrc(frame.mid(1))));
    return frame;
}

int TpeService::computeConcertLrc(const QByteArray& bytes)
{
    int lrc = 0;
    for (char c : bytes)
        lrc ^= quint8(c);
    return lrc & 0xFF;
}

ConcertFrameParseResult TpeService::parseConcertFrame(const QByteArray& bytes)
{
    ConcertFrameParseResult r;
    // A result returned with isComplete unset means "read more", not an error; the network loop
    // keeps its buffer and waits for the next bytes.
    if (bytes.isEmpty())
        return r;
    const qsizetype stx = bytes.indexOf(kStx);
    const qsizetype nak = bytes.indexOf(kNak);
    // A NAK counts only ahead of any STX. Inside a frame, or as its LRC, the same byte value is
    // data and must not be taken for a rejection.
    if (nak >= 0 && (stx < 0 || nak < stx)) {
        r.isComplete = true;
        r.isNak = true;
        r.errorMessage = QStringLiteral("Trame rejetée par le TPE (NAK).");
        return r;
    }
    if (stx < 0)
        return r;
    const qsizetype etx = bytes.indexOf(kEtx, stx + 1);
    // The ETX alone does not complete a frame: the LRC byte behind it must have arrived too, or
    // the comparison below would read past the end.
    if (etx < 0 || etx + 1 >= bytes.size())
        return r;
    r.isComplete = true;
    // With the STX at 0 and the ETX at 5, this covers bytes 1 to 5, the LRC is byte 6 and
    // frameBytes holds the seven bytes 0 to 6. Whatever follows the frame is left out of it.
    r.expectedLrc = computeConcertLrc(bytes.mid(stx + 1, etx - stx));
    r.receivedLrc = quint8(bytes.at(etx + 1));
    r.frameBytes = bytes.mid(stx, etx - stx + 2);
    r.lrcValid = r.expectedLrc == r.receivedLrc;
    if (!r.lrcValid)
        r.errorMessage = QStringLiteral("Erreur de contrôle LRC TPE (reçu 0x") + hex2(r.receivedLrc) + QStringLiteral(", attendu 0x")
            + hex2(r.expectedLrc) + QStringLiteral(").");
    return r;
}

// Takes the payload out of its frame, or the printable characters when there is no frame, then
// tries three readings in order: a keyed status such as "RC=00", a bare approval word, and fixed
// positions. The order matters, as a keyed status settles the result before the looser readings
// are tried. Text that fits none of them is refused.
TpeTransactionResult TpeService::parseConcertResponse(const QByteArray& bytes, const QString& channel, bool requireLrc)
{
    Q_UNUSED(channel);
    if (bytes.isEmpty())
        return TpeTransactionResult::refused(QStringLiteral("Aucune réponse reçue du TPE."));
    QByteArray payloadBytes;
    const qsizetype stx = bytes.indexOf(kStx);
    const qsizetype etx = bytes.indexOf(kEtx, stx < 0 ? 0 : stx + 1);
    if (stx >= 0 && etx > stx) {
        if (etx + 1 < bytes.size()) {
            const ConcertFrameParseResult inspection = parseConcertFrame(bytes);
            if (!inspection.lrcValid)
                return TpeTransactionResult::refused(inspection.errorMessage.value_or(QStringLiteral("Erreur de contrôle LRC TPE.")));
        } else if (requireLrc) {
            return TpeTransactionResult::refused(QStringLiteral("Trame TPE incomplète : octet LRC manquant après ETX."));
        }
        payloadBytes = bytes.mid(stx + 1, etx - stx - 1);
    } else {
        // Without a frame, control bytes are dropped and only ASCII 32 to 126 is kept, so an
        // acknowledgement mixed into a plain "OK" does not spoil the comparison below.
        for (char c : bytes)
            if (quint8(c) >= 32 && quint8(c) <= 126)
                payloadBytes.append(c);
    }
    const QString text = QString::fromLatin1(payloadBytes).trimmed();
    if (text.isEmpty())
        return TpeTransactionResult::refused(bytes.contains(kNak) ? QStringLiteral("Trame rejetée par le TPE (NAK).")
                                                                  : QStringLiteral("Réponse TPE illisible ou vide."));

    // The key and its value must stand between separators or at the ends of the text, so "RC"
    // inside a longer word is not a status. From "RC=05;AUTH=123456" the code read is "05", and
    // the payment is refused.
    static const QRegularExpression keyed(QStringLiteral("(?:^|[;|&\\s])(?:REP|STAT|STATUS|CODE|RC)\\s*[:=]\\s*([0-9A-Z]{1,3})(?:$|[;|&\\s])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch status = keyed.match(text);
    if (status.hasMatch()) {
        const QString code = status.captured(1).toUpper();
        if (code != u"00" && code != u"0")
            return TpeTransactionResult::refused(QStringLiteral("Transaction refusée par le TPE (Code: ") + code + QStringLiteral(")."));
        static const QRegularExpression auth(QStringLiteral("(?:AUTH|AUTO|AUTHCODE)\\s*[:=]\\s*([A-Z0-9\\-]{3,16})"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ref(QStringLiteral("(?:REF|TX|STAN|TICKET)\\s*[:=]\\s*([A-Z0-9\\-]{3,24})"),
                                            QRegularExpression::CaseInsensitiveOption);
        TpeTransactionResult result;
        result.approved = true;
        // The authorization code and the reference are optional: the status alone decides, and an
        // approval without them leaves those fields unset.
        const QRegularExpressionMatch a = auth.match(text);
        if (a.hasMatch())
            result.authorizationCode = a.captured(1);
        const QRegularExpressionMatch r = ref.match(text);
        if (r.hasMatch())
            result.transactionReference = r.captured(1);
        return result;
    }
    if (text == u"00" || text.toUpper() == u"OK" || text.toUpper() == u"APPROVED") {
        TpeTransactionResult result;
        result.approved = true;
        return result;
    }
    std::optional<QString> statusCode;
    std::optional<QString> authCode;
    bool approved = false;
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    static const QRegularExpression codeRun(QStringLiteral("[A-Z0-9]{6,12}"));
    // Positional form: two leading digits, a status of two digits or one, then eight digits.
    // "015100001250" has status "51" followed by "00001250", so it is refused.
    const bool twoDigits = text.size() >= 11 && text.at(0).isDigit() && text.at(1).isDigit();
    if (twoDigits) {
        const QString st = text.mid(2, 2);
        if (text.size() >= 12 && QStringList { "00", "01", "05", "17", "51" }.contains(st) && eightDigits.match(text.mid(4, 8)).hasMatch()) {
            statusCode = st;
            approved = st == u"00";
            if (text.size() >= 17) {
                const QRegularExpressionMatch m = codeRun.match(text.mid(12));
                if (m.hasMatch())
                    authCode = m.captured(0).trimmed();
            }
        } else if (eightDigits.match(text.mid(3, 8)).hasMatch()) {
            statusCode = text.mid(2, 1);
            approved = *statusCode == u"0";
            if (text.size() >= 16) {
                // The first run of 6 to 12 capitals or digits after the eight digits becomes the
                // authorization code; a shorter one is ignored and does not change the verdict.
                const QRegularExpressionMatch m = codeRun.match(text.mid(11));
                if (m.hasMatch())
                    authCode = m.captured(0).trimmed();
            }
        }
    }
    if (!statusCode)
        return TpeTransactionResult::refused(QStringLiteral("Transaction refusée ou réponse TPE non reconnue (") + text + QStringLiteral(")."));
    if (!approved)
        return TpeTransactionResult::refused(QStringLiteral("Transaction refusée ou annulée sur le TPE (Statut: ") + *statusCode + QStringLiteral(")."));
    TpeTransactionResult result;
    result.approved = true;
    result.authorizationCode = authCode;
    return result;
}

// Sends the request and collects bytes until a frame is complete, the deadline passes or the
// terminal closes the line. It blocks for as long as the customer takes to pay, so it must stay
// off the interface thread.
TpeTransactionResult TpeService::processNetworkBlocking(const TpeLinkSettings& settings, double amount)
{
    const QByteArray frame = buildConcertFrame(settings.currencyCode, amount);
    QTcpSocket socket;
    const auto failure = [&](const QString& error) {
        kWarning("TpeService") << "Network payment error:" << error;
        socket.abort();
        return TpeTransactionResult::refused(QStringLiteral("Impossible de communiquer avec le TPE (") + settings.ipAddress + u':'
                                             + QString::number(settings.networkPort) + QStringLiteral(") : ") + error);
    };
    socket.connectToHost(settings.ipAddress, quint16(settings.networkPort));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return failure(socket.errorString());
    // Connecting has its own limit, so the customer's time starts only here. One deadline covers
    // every repeat, and a setting of 0 or less still gives one second.
    QDeadlineTimer deadline(qint64(std::max(1, settings.timeoutSeconds)) * 1000);
    socket.write(frame);
    socket.flush();
    QByteArray buffer;
    int repeats = 0;
    const TpeTransactionResult timeout = TpeTransactionResult::refused(
        QStringLiteral("Délai d'attente TPE dépassé. Le client n'a pas validé son paiement."));
    for (;;) {
        if (deadline.hasExpired()) {
            socket.abort();
            return timeout;
        }
        // Bytes already buffered are taken before waiting, as waitForReadyRead waits for new ones.
        // The wait is at least 1 ms because a negative value would mean no limit.
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            // A lost connection is not a timeout: the terminal may have answered before closing,
            // so what has arrived is judged after the loop.
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            socket.abort();
            return timeout;
        }
        buffer.append(socket.readAll());
        dropLeadingAcks(buffer);
        if (buffer.isEmpty())
            continue;
        const ConcertFrameParseResult inspection = parseConcertFrame(buffer);
        // The buffer is kept, so a frame split over several reads is put together. An answer
        // without an STX never completes here and is judged only if the terminal closes the line.
        if (!inspection.isComplete)
            continue;
        if (inspection.isNak) {
            buffer.clear();
            // NAKs and bad checksums share this counter. With two repeats allowed, the request
            // goes out three times at most.
            if (repeats >= 2) {
                socket.abort();
                return TpeTransactionResult::refused(QStringLiteral("Trame rejetée par le TPE (NAK après tentatives)."));
            }
            socket.write(frame);
            socket.flush();
            ++repeats;
            continue;
        }
        if (inspection.lrcValid) {
            socket.write(QByteArray(1, kAck));
            socket.flush();
            // disconnectFromHost lets pending bytes leave first, where abort would drop an
            // acknowledgement not yet sent.
            socket.disconnectFromHost();
            return parseConcertResponse(inspection.frameBytes, QStringLiteral("NET"), true);
        }
        // The damaged answer is discarded before the NAK, or the repeated one would be appended
        // behind it and the bad frame found again. Only the NAK goes out, not the request, so no
        // second payment is asked for.
        buffer.clear();
        socket.write(QByteArray(1, kNak));
        socket.flush();
        if (repeats >= 2) {
            socket.abort();
            return TpeTransactionResult::refused(inspection.errorMessage.value_or(QStringLiteral("Erreur de contrôle LRC sur la réponse TPE.")));
        }
        ++repeats;
    }
    // The terminal closed the connection.
    buffer.append(socket.readAll());
    dropLeadingAcks(buffer);
    if (buffer.isEmpty())
        return TpeTransactionResult::refused(QStringLiteral("Connexion TPE fermée avant réception de la réponse."));
    const ConcertFrameParseResult inspection = parseConcertFrame(buffer);
    if (inspection.isComplete && !inspection.lrcValid)
        return TpeTransactionResult::refused(inspection.errorMessage.value_or(QStringLiteral("Erreur de contrôle LRC sur la trame TPE.")));
    if (frameCutShort(buffer))
        return TpeTransactionResult::refused(QStringLiteral("Trame TPE incomplète : ETX manquant."));
    // The line is closed and no LRC can follow any more, so requireLrc is false here; an LRC that
    // did arrive is still checked.
    return parseConcertResponse(buffer, QStringLiteral("NET"), false);
}

TpeTransactionResult TpeService::processSerialBlocking(const TpeLinkSettings& settings, double amount)
{
    const QByteArray frame = buildConcertFrame(settings.currencyCode, amount);
    // The product is computed on 64 bits and capped: 3,000,000 seconds would be 3,000,000,000 ms,
    // beyond the 2,147,483,647 an int holds.
    const int timeoutMs = int(std::min<qint64>(qint64(std::max(1, settings.timeoutSeconds)) * 1000, std::numeric_limits<int>::max()));
    QByteArray toSend = frame;
    for (int exchange = 1; exchange <= 3; ++exchange) {
        // Each exchange has a fresh deadline, unlike the network loop, so three exchanges can last
        // up to about three times the setting.
        const QDeadlineTimer deadline(timeoutMs);
        SerialExchangeResult reply = SerialPortBridge::transactBlocking(settings.serialPort, settings.baudRate, toSend, std::nullopt, timeoutMs);
        // The terminal acknowledges the request at once and answers once the customer has paid,
        // long after the line fell silent: an acknowledgement alone is no answer, the line is
        // listened to again within the wait (taken for a refusal, the card would be charged twice).
        while (reply.ok && !reply.bytes.isEmpty() && onlyAcks(reply.bytes) && !deadline.hasExpired())
            reply = SerialPortBridge::transactBlocking(settings.serialPort, settings.baudRate, QByteArray(), std::nullopt,
                                                       int(std::max<qint64>(1, deadline.remainingTime())));
        // A link error or a timeout ends the payment without another exchange: the terminal may
        // already have the request, and sending it again could charge the card twice.
        if (!reply.ok) {
            if (reply.error == SerialExchangeResult::Error::timeout)
                return TpeTransactionResult::refused(QStringLiteral("Délai d'attente dépassé sur le TPE série (") + settings.serialPort
                                                     + QStringLiteral("). Aucun retour du terminal."));
            kWarning("TpeService") << "Serial payment error:" << reply.message;
            return TpeTransactionResult::refused(QStringLiteral("Erreur de liaison série TPE (") + settings.serialPort + QStringLiteral(" @ ")
                                                 + QString::number(settings.baudRate) + QStringLiteral(" bauds) : ") + reply.message);
        }
        QByteArray bytes = reply.bytes;
        dropLeadingAcks(bytes);
        const ConcertFrameParseResult inspection = parseConcertFrame(bytes);
        if (inspection.isNak) {
            if (exchange == 3)
                return TpeTransactionResult::refused(QStringLiteral("Trame rejetée par le TPE série (NAK)."));
            // The terminal turned the request down, so the whole frame is sent again. This also
            // replaces a NAK left in toSend by an earlier exchange.
            toSend = frame;
            continue;
        }
        if (inspection.isComplete && inspection.lrcValid) {
            SerialPortBridge::writeBytesBlocking(settings.serialPort, QByteArray(1, kAck), settings.baudRate, 2000);
            return parseConcertResponse(inspection.frameBytes, QStringLiteral("SER"), true);
        }
        if (inspection.isComplete) {
            SerialPortBridge::writeBytesBlocking(settings.serialPort, QByteArray(1, kNak), settings.baudRate, 2000);
            if (exchange == 3)
                return TpeTransactionResult::refused(inspection.errorMessage.value_or(QStringLiteral("Erreur de contrôle LRC sur la réponse TPE série.")));
            // The next exchange opens with a NAK in place of the request: the terminal has already
            // answered, and only its answer is wanted again.
            toSend = QByteArray(1, kNak);
            continue;
        }
        // Either the LRC or the ETX is missing. Each exchange starts from the bytes of its own
        // reply, so the partial frame is dropped and a full repeat is asked for.
        if ((bytes.contains(kStx) && bytes.contains(kEtx)) || frameCutShort(bytes)) {
            SerialPortBridge::writeBytesBlocking(settings.serialPort, QByteArray(1, kNak), settings.baudRate, 2000);
            if (exchange == 3)
                return TpeTransactionResult::refused(frameCutShort(bytes) ? QStringLiteral("Trame TPE série incomplète : ETX manquant.")
                                                                          : QStringLiteral("Trame TPE série incomplète : octet LRC manquant."));
            toSend = QByteArray(1, kNak);
            continue;
        }
        // Only bytes without an STX get this far. If nothing but acknowledgements came before the
        // deadline, bytes is empty and the parser refuses it as no answer.
        return parseConcertResponse(bytes, QStringLiteral("SER"), false);
    }
    return TpeTransactionResult::refused(QStringLiteral("Aucune réponse reçue du TPE."));
}

TpeTestResult TpeService::testConnectionBlocking(int baudRate, const QString& ipAddress, TpeMode mode, int port, const QString& serialPort)
{
    if (mode == TpeMode::manual)
        return { true,
                 QStringLiteral("Mode Saisie Manuelle : Aucun terminal connecté directement à la caisse. Le caissier encaisse sur le TPE autonome et "
                                "reporte la référence ticket."),
                 std::nullopt };
    QElapsedTimer clock;
    if (mode == TpeMode::network) {
        const QString address = ipAddress.trimmed();
        if (address.isEmpty())
            return { false, QStringLiteral("Adresse IP du TPE non renseignée."), std::nullopt };
        // The clock starts after the settings check, so a missing address is reported with no
        // duration, while a failed connection carries the time it took.
        clock.start();
        const QString where = address + u':' + QString::number(port);
        QTcpSocket socket;
        socket.connectToHost(address, quint16(port));
        if (port >= 1 && port <= 65535 && socket.waitForConnected(2000)) {
            socket.abort();
            return { true,
                     QStringLiteral("Connexion TCP établie avec succès avec le TPE (") + where
                         + QStringLiteral("). Le terminal bancaire est prêt pour les encaissements."),
                     clock.elapsed() };
        }
        // A wait that ran out can leave the socket still connecting, which also counts as a
        // timeout. The error and state must be read before abort, which resets the socket.
        const QString error = socket.error() == QAbstractSocket::SocketTimeoutError || socket.state() != QAbstractSocket::UnconnectedState
                                  ? QStringLiteral("délai de connexion dépassé")
                                  : socket.errorString();
        socket.abort();
        return { false,
                 QStringLiteral("Impossible de joindre le TPE sur ") + where + QStringLiteral(" (") + error
                     + QStringLiteral("). Vérifiez que le TPE est allumé, relié au même réseau, et que la liaison caisse est activée."),
                 clock.elapsed() };
    }
    const QString device = serialPort.trimmed();
    if (device.isEmpty())
        return { false, QStringLiteral("Port série TPE non renseigné."), std::nullopt };
    clock.start();
    const QString line = device + QStringLiteral(" (") + QString::number(baudRate) + QStringLiteral(" bauds)");
    // As in network mode, no payment request is built here: success tells that the link opens, not
    // that the terminal would accept a payment.
    if (SerialPortBridge::probePortBlocking(device, baudRate, 1500))
        return { true, QStringLiteral("Port série TPE ") + line + QStringLiteral(" ouvert et prêt pour le protocole Concert / CMI."), clock.elapsed() };
    return { false,
             QStringLiteral("Impossible d'ouvrir le port série TPE ") + line
                 + QStringLiteral(". Vérifiez le câble USB/RS-232 et le numéro de port COM."),
             clock.elapsed() };
}

QFuture<TpeTestResult> TpeService::testConnection(int baudRate, const QString& ipAddress, TpeMode mode, int port, const QString& serialPort)
{
    // The capture copies both strings, so the task does not depend on the caller's references,
    // which may be gone by the time it runs.
    return QtConcurrent::run([=] { return testConnectionBlocking(baudRate, ipAddress, mode, port, serialPort); });
}

