/*
 * Asks the counter scale for a weight or a tare, and decodes 13-digit labels that carry a weight
 * or a price. An exchange starts from the caller's thread, does its blocking work on a
 * QtConcurrent worker, and comes back to the thread of qApp, where the connection flag and the
 * last weight change and their signals go out. Label decoding involves no device: it checks the
 * digits and the prefix, cuts out the item code and the value, and hands those codes on for the
 * product search. Failures are returned as a result with a message or as an empty optional.
 */
#include "core/hardware/scale_service.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>

#include "core/hardware/serial_port_bridge.h"
#include "utils/rounding.h"

namespace {

// readFrameBlocking gives this limit to the opening of the line and again to the listening, so a
// whole reading can last longer than 1800 ms.
constexpr int kReadTimeoutMs = 1800;
// Covers the tare write alone; the probe made before it runs on its own default limit.
constexpr int kTareTimeoutMs = 1500;

// Accepts ASCII digits only, where QChar::isDigit would also take digits of other scripts. Empty
// text is refused, so a caller needs no separate check for it.
bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// Splits the setting on commas, semicolons and white space and keeps entries of one or two digits
// in their order: "20; 21,ab 7" gives 20, 21 and 7.
QStringList weightPrefixes(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList prefixes;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString prefix = piece.trimmed();
        if ((prefix.size() == 1 || prefix.size() == 2) && isDigits(prefix))
            prefixes << prefix;
    }
    return prefixes;
}

// Only two-digit entries are kept, because parsePriceEmbeddedBarcode compares them with exactly
// the first two characters of a code.
QStringList pricePrefixes(const QStringList& list)
{
    QStringList prefixes;
    for (const QString& entry : list) {
        const QString prefix = entry.trimmed();
        if (prefix.size() == 2 && isDigits(prefix))
            prefixes << prefix;
    }
    return prefixes;
}

// Cuts a checked 13-digit code into the keys matchScaleProduct searches by. For 2000042012502 they
// are 2000042, 00042, 42 and 200004200000. The caller must have checked the length and the digits,
// and fills in the weight or price itself.
ScaleBarcodeParseResult labelCodes(const QString& code)
{
    ScaleBarcodeParseResult result;
    result.prefixAndCode = code.left(7);
    result.itemCode = code.mid(2, 5);
    result.normalizedItemCode = QString::number(result.itemCode.toLongLong());
    result.lookupBarcode = result.prefixAndCode + QStringLiteral("00000");
    return result;
}

// Builds a failed reading: ok stays false and weightKg stays empty. The stable flag defaults to
// true, so a failure that has nothing to do with a moving pan is not reported as one.
ScaleReadingResult notOk(const QString& message, bool stable = true, const QString& frame = QString())
{
    ScaleReadingResult result;
    result.isStable = stable;
    result.rawFrame = frame;
    result.message = message;
    return result;
}

} // namespace

// The service is created on the first call and, as a QObject, belongs to the thread that makes
// that call.
ScaleService& ScaleService::instance()
{
    static ScaleService service;
    return service;
}

// The default reader lets settings() be called before setSettingsReader; calling an empty
// std::function would throw.
ScaleService::ScaleService(QObject* parent)
    : QObject(parent)
    , _settingsReader([] { return ScaleSettings{}; })
{
}

void ScaleService::setSettingsReader(std::function<ScaleSettings()> reader)
{
    // An empty reader brings back the built-in defaults, so _settingsReader can always be called.
    _settingsReader = reader ? std::move(reader) : [] { return ScaleSettings{}; };
}

void ScaleService::setConnected(bool connected)
{
    if (connected == _isConnected)
        return;
    // The member changes before the signal goes out, so a slot that asks isConnected() already
    // gets the new value.
    _isConnected = connected;
    emit isConnectedChanged(connected);
}

void ScaleService::setLastWeight(double weightKg)
{
    // An empty optional equals no number, so a first weight of 0.0 is still stored and announced.
    if (_lastWeightKg == weightKg)
        return;
    _lastWeightKg = weightKg;
    emit lastWeightKgChanged(_lastWeightKg);
}

// Picks the request by looking for a known word anywhere in the protocol name, whatever its case;
// the first match wins and an unknown name gets W with CR LF. Line endings differ between the
// branches and are part of the command.
QByteArray ScaleService::buildWeightCommand(const QString& protocol)
{
    const QString name = protocol.toLower();
    if (name.contains(QLatin1String("mettler")) || name.contains(QLatin1String("toledo")) || name.contains(QLatin1String("sics")))
        return QByteArray("S\r\n");
    if (name.contains(QLatin1String("cas")))
        return QByteArray("W\r");
    if (name.contains(QLatin1String("dibal")))
        return QByteArray("\x05");
    if (name.contains(QLatin1String("bizerba")))
        return QByteArray("w\r\n");
    return QByteArray("W\r\n");
}

// Follows the same name matching as buildWeightCommand; a name without a branch here gets T with
// CR LF.
QByteArray ScaleService::buildTareCommand(const QString& protocol)
{
    const QString name = protocol.toLower();
    if (name.contains(QLatin1String("mettler")) || name.contains(QLatin1String("toledo")) || name.contains(QLatin1String("sics")))
        return QByteArray("T\r\n");
    if (name.contains(QLatin1String("cas")))
        return QByteArray("T\r");
    if (name.contains(QLatin1String("bizerba")))
        return QByteArray("t\r\n");
    return QByteArray("T\r\n");
}

QFuture<ScaleReadingResult> ScaleService::readWeight(const ScaleReadOptions& options)
{
    const ScaleSettings current = settings();
    // A reading refused by the flag leaves the connection state as it was. The settings screen
    // sets ignoreEnabledFlag to try a scale before it is enabled.
    if (!options.ignoreEnabledFlag && !current.scaleEnabled)
        return QtFuture::makeReadyFuture(notOk(QStringLiteral("La balance électronique est désactivée dans les paramètres.")));
    // An override that is present wins even when it is blank; a blank port then ends in the
    // message below rather than falling back to the saved port.
    const QString port = options.portOverride.value_or(current.scalePort).trimmed();
    const int baudRate = options.baudRateOverride.value_or(current.scaleBaudRate);
    const QString protocol = options.protocolOverride.value_or(current.scaleProtocol).trimmed();
    if (port.isEmpty()) {
        setConnected(false);
        return QtFuture::makeReadyFuture(notOk(QStringLiteral("Aucun port série / TCP configuré pour la balance.")));
    }
    // The worker uses only the values worked out above and static functions. Members of the
    // service are left to the continuation, so they need no lock.
    QFuture<ScaleReadingResult> reading = QtConcurrent::run([=] {
        const SerialExchangeResult reply = readFrameBlocking(port, baudRate, buildWeightCommand(protocol), kReadTimeoutMs);
        if (!reply.ok)
            return notOk(QStringLiteral("Aucune balance détectée sur ") + port + QStringLiteral(" (") + QString::number(baudRate)
                         + QStringLiteral(" bauds, ") + protocol + QStringLiteral(") : ") + reply.message);
        return parseWeightFrame(QString::fromLatin1(reply.bytes), port);
    });
    // The service may go before the reading ends (a test's own service); the singleton never does.
    return reading.then(qApp, [service = QPointer<ScaleService>(this)](const ScaleReadingResult& result) {
        // The caller still gets its result when the service is gone; only the state updates are
        // skipped.
        if (!service)
            return result;
        // An overload or an unreadable frame also has ok false, so the flag reflects the outcome
        // of the latest reading, not just whether the port opened. An unstable weight has ok true
        // and is stored as the last weight.
        service->setConnected(result.ok);
        if (result.ok && result.weightKg)
            service->setLastWeight(*result.weightKg);
        return result;
    });
}

// Works from its arguments alone: neither the saved settings nor the enabled flag is consulted.
// Success means that the bytes were written, as no reply from the scale is read.
QFuture<ScaleReadingResult> ScaleService::sendTare(int baudRate, const QString& port, const QString& protocol)
{
    const QString endpoint = port.trimmed();
    if (endpoint.isEmpty()) {
        setConnected(false);
        return QtFuture::makeReadyFuture(notOk(QStringLiteral("Aucun port configuré pour envoyer la commande de tare.")));
    }
    // Two flags keep a port that does not open apart from a write that fails, since each has its
    // own message.
    struct Outcome {
        bool reachable = false;
        bool written = false;
    };
    QFuture<Outcome> tare = QtConcurrent::run([=] {
        Outcome outcome;
        // The probe opens the endpoint once and the write opens it again.
        outcome.reachable = SerialPortBridge::probePortBlocking(endpoint, baudRate);
        if (outcome.reachable)
            outcome.written = SerialPortBridge::writeBytesBlocking(endpoint, buildTareCommand(protocol), baudRate, kTareTimeoutMs);
        return outcome;
    });
    return tare.then(qApp, [service = QPointer<ScaleService>(this), endpoint, baudRate, protocol](const Outcome& outcome) {
        const auto setConnected = [&](bool connected) {
            if (service)
                service->setConnected(connected);
        };
        if (!outcome.reachable) {
            setConnected(false);
            return notOk(QStringLiteral("Port balance ") + endpoint + QStringLiteral(" inaccessible (") + QString::number(baudRate)
                         + QStringLiteral(" bauds). Vérifiez le branchement."));
        }
        if (!outcome.written) {
            setConnected(false);
            return notOk(QStringLiteral("Échec d'envoi de la commande TARE sur ") + endpoint + QLatin1Char('.'));
        }
        setConnected(true);
        // The zero follows from the command sent, not from a reading; the next readWeight replaces
        // it.
        if (service)
            service->setLastWeight(0.0);
        ScaleReadingResult result;
        result.ok = true;
        result.weightKg = 0.0;
        result.message = QStringLiteral("Commande TARE envoyée avec succès à la balance (") + endpoint + QStringLiteral(" · ")
                         + protocol + QStringLiteral(").");
        return result;
    });
}

namespace {

// A reply can hold more than the one frame asked for: a scale that streams, or one that answers
// twice, sends the start of its next frame after this one's end. The weight is on the last
// complete line; what follows the last line end is a fragment (its "1" would read as 1 kg).
QString lastCompleteLine(const QString& frame)
{
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    QStringList lines = frame.split(lineEnd);
    // Without a line end there is no fragment to cut off: a frame ended by a pause is used whole.
    if (lines.size() < 2)
        return frame;
    // The last piece is what follows the final line end, and is empty if the frame stops there.
    // "1.250kg\r\n1" splits into "1.250kg", "" and "1"; the "1" is dropped, the blank skipped and
    // "1.250kg" returned.
    lines.removeLast();
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString line = lines.at(i);
        line.remove(QChar(0x02)).remove(QChar(0x03));
        if (!line.trimmed().isEmpty())
            return lines.at(i);
    }
    // Reached when the complete lines are all blank, as in "\r\n1.250kg", where the only text
    // comes after the line end.
    return frame;
}

} // namespace

// Turns the text of a reply into kilograms in this order: isolate the line, rule out error
// replies, note instability, then take the number and convert its unit. The port serves only for
// the message about an empty frame.
ScaleReadingResult ScaleService::parseWeightFrame(const QString& frame, const QString& port)
{
    QString cleaned = lastCompleteLine(frame);
    cleaned.remove(QChar(0x02)).remove(QChar(0x03));
    cleaned = cleaned.trimmed();
    if (cleaned.isEmpty())
        return notOk(QStringLiteral("Trame vide reçue depuis la balance")
                         + (port.isEmpty() ? QString() : QStringLiteral(" (") + port + QLatin1Char(')')) + QLatin1Char('.'),
                     true, frame);
    const QString upper = cleaned.toUpper();
    // Must come before the number search: "ERR 5" would otherwise read as 5 kg. The two short
    // replies "?" and "ES" count only when they are the whole line.
    if (upper.contains(QLatin1String("S I")) || upper.contains(QLatin1String("ERR")) || upper.contains(QLatin1String("OVER"))
        || upper.contains(QLatin1String("OL")) || upper == QLatin1String("?") || upper == QLatin1String("ES"))
        return notOk(QStringLiteral("Balance en surcharge, sous-charge ou erreur (") + cleaned + QStringLiteral(")."), false, cleaned);
    // An unstable weight is still returned with ok true; isUsableWeight is what keeps it out of a
    // sale.
    const bool unstable = upper.contains(QLatin1String("US")) || upper.contains(QLatin1String("S D"))
                          || upper.contains(QLatin1String("UNSTABLE"));

    static const QRegularExpression number(QStringLiteral("([+-]?\\s*\\d+(?:[.,]\\d+)?)\\s*(KG|G|GR|LB)?"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The last number on the line is the weight, so leading figures are passed over: "01 +1.250kg"
    // gives 1.250.
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = number.globalMatch(cleaned); it.hasNext();)
        last = it.next();
    const QString quoted = QLatin1Char('"') + cleaned + QLatin1Char('"');
    if (!last.hasMatch())
        return notOk(QStringLiteral("Impossible d'extraire un poids valide depuis la trame : ") + quoted, true, cleaned);
    QString digits = last.captured(1);
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).replace(QLatin1Char(','), QLatin1Char('.'));
    // A number without a unit is taken as kilograms.
    const QString unit = last.captured(2).isEmpty() ? QStringLiteral("kg") : last.captured(2).toLower();
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return notOk(QStringLiteral("Valeur numérique invalide reçue de la balance : ") + quoted, true, cleaned);
    double kilograms = value;
    if (unit == QLatin1String("g") || unit == QLatin1String("gr"))
        kilograms = value / 1000.0;
    else if (unit == QLatin1String("lb"))
        kilograms = value * 0.45359237;
    // Rounds to whole grams: 250 g gives 0.25, and 2 lb gives 0.90718474, kept as 0.907. A
    // negative weight passes through with ok true and is turned down by isUsableWeight.
    kilograms = Rounding::roundTo(kilograms, 3);

    ScaleReadingResult result;
    result.ok = true;
    result.weightKg = kilograms;
    result.isStable = !unstable;
    result.rawFrame = cleaned;
    result.message = QStringLiteral("Poids lu : ") + Rounding::fixedText(kilograms, 3) + QStringLiteral(" kg")
                     + (unstable ? QStringLiteral(" (instable)") : QStringLiteral(" (stable)"));
    return result;
}

std::optional<ScaleBarcodeParseResult> ScaleService::parseScaleBarcode(const QString& code, const QString& prefixes)
{
    const QString text = code.trimmed();
    // With 13 ASCII digits assured, the fixed positions below exist and the number conversions
    // cannot fail.
    if (text.size() != 13 || !isDigits(text))
        return std::nullopt;
    for (const QString& prefix : weightPrefixes(prefixes)) {
        if (!text.startsWith(prefix))
            continue;
        // Characters 7 to 11 hold the grams: 2000042012502 has 01250, so 1.25 kg, and the largest
        // value is 99.999 kg. A zero weight ends the search without trying further prefixes.
        const int weight = text.mid(7, 5).toInt();
        if (weight <= 0)
            return std::nullopt;
        ScaleBarcodeParseResult result = labelCodes(text);
        result.weightKg = weight / 1000.0;
        return result;
    }
    return std::nullopt;
}

// Decodes a label whose five value digits are cents: 2200042003504 holds 00350, a price of 3.5.
// weightKg stays 0, so a filled price is what marks this kind of label.
std::optional<ScaleBarcodeParseResult> ScaleService::parsePriceEmbeddedBarcode(const QString& code, const QStringList& prefixes)
{
    const QString text = code.trimmed();
    if (text.size() != 13 || !isDigits(text))
        return std::nullopt;
    if (!pricePrefixes(prefixes).contains(text.left(2)))
        return std::nullopt;
    const int cents = text.mid(7, 5).toInt();
    if (cents <= 0)
        return std::nullopt;
    ScaleBarcodeParseResult result = labelCodes(text);
    result.price = Rounding::roundTo(cents / 100.0, 2);
    return result;
}

std::optional<ScaleBarcodeParseResult> ScaleService::parseEmbeddedPriceOrWeightBarcode(const QString& code) const
{
    const QString text = code.trimmed();
    if (text.size() != 13 || !isDigits(text))
        return std::nullopt;
    const ScaleSettings current = settings();
    const QStringList prices = pricePrefixes(current.scalePricePrefixList);
    QStringList weights = weightPrefixes(current.scaleBarcodePrefix);
    // Prefixes 20 and 21 count as weight labels even when the setting omits them, unless the price
    // list claims them.
    for (const QString& standard : {QStringLiteral("20"), QStringLiteral("21")})
        if (!weights.contains(standard) && !prices.contains(standard))
            weights << standard;
    // Weight is tried before price, so a prefix present in both lists gives a weight first. The
    // list is joined again because parseScaleBarcode takes the prefixes as text.
    if (!weights.isEmpty())
        if (std::optional<ScaleBarcodeParseResult> weighed = parseScaleBarcode(text, weights.join(QLatin1Char(','))))
            return weighed;
    return parsePriceEmbeddedBarcode(text, prices);
}

// Searches in three full passes, from the most specific key to the loosest, so an exact label
// match late in the list beats an item code match early in it. Within a pass the first product
// wins.
std::optional<Product> ScaleService::matchScaleProduct(const QList<Product>& products, const ScaleBarcodeParseResult& parsed)
{
    // A missing barcode becomes empty text, which matches nothing as long as parsed comes from one
    // of the label parsers, whose keys are never empty.
    const auto barcodeOf = [](const Product& product) { return product.barcode.value_or(QString()).trimmed(); };
    for (const Product& product : products) {
        const QString barcode = barcodeOf(product);
        const QString ref = product.ref.trimmed();
        // Finds a product saved under a full label with a zero value: 2000042000004 starts with
        // 200004200000, whatever its last digit.
        if (barcode == parsed.prefixAndCode || ref == parsed.prefixAndCode
            || (barcode.size() == 13 && barcode.startsWith(parsed.lookupBarcode)))
            return product;
    }
    for (const Product& product : products)
        if (barcodeOf(product) == parsed.itemCode || product.ref.trimmed() == parsed.itemCode)
            return product;
    // Lets item code 00042 find a product saved as 42. Code 00000 shortens to 0 and is left out,
    // so it cannot pick a product whose reference is just 0.
    if (parsed.normalizedItemCode != QLatin1String("0"))
        for (const Product& product : products)
            if (barcodeOf(product) == parsed.normalizedItemCode || product.ref.trimmed() == parsed.normalizedItemCode)
                return product;
    return std::nullopt;
}
