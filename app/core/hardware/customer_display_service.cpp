/*
 * Formats sale events as two lines of 20 characters and writes them to a serial customer display.
 * The show methods read the settings afresh on each call, stop with a disabled result if the
 * display is off, and otherwise lay out their lines with formatVfdLine, formatTwoColumns or
 * renderItemTemplate. _sendLines then brings the lines to their exact width, builds the byte frame
 * and hands the blocking write to a pool, so the caller is not held up. A failed write comes back
 * as a message in the result.
 */
#include "core/hardware/customer_display_service.h"

#include <QtConcurrent>

#include <algorithm>
#include <cmath>

#include "core/hardware/serial_port_bridge.h"
#include "utils/rounding.h"

namespace {

constexpr int kBaudRate = 9600;
constexpr int kWriteTimeoutMs = 1200;

// Replacements can be longer than their source: "12 €" has four characters and becomes "12 EUR"
// with six, so this has to run before anything is cut or padded. Characters outside both the table
// and printable ASCII become one space each.
QString transliterate(const QString& text)
{
    static const std::pair<const char16_t*, const char*> kTable[] = {
        {u"éèêë", "e"}, {u"ÉÈÊË", "E"}, {u"àâä", "a"}, {u"ÀÂ", "A"}, {u"îï", "i"}, {u"ÎÏ", "I"}, {u"ôö", "o"},
        {u"ÔÖ", "O"},   {u"ùûü", "u"},  {u"ÙÛ", "U"},  {u"ç", "c"},   {u"Ç", "C"},  {u"€", "EUR"}, {u"£", "GBP"},
        {u"’‘", "'"},   {u"“”", "\""},  {u"–—", "-"},  {u"·", "."},
    };
    QString result;
    result.reserve(text.size());
    for (QChar ch : text) {
        bool replaced = false;
        for (const auto& [sources, replacement] : kTable) {
            if (QStringView(sources).contains(ch)) {
                result += QLatin1String(replacement);
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        result += (ch.unicode() < 32 || ch.unicode() > 126) ? QChar(u' ') : ch;
    }
    return result;
}

QString trimEnd(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Step one of a display line (characters made ASCII), then cut or padded to 20, spaces kept.
QString fit(const QString& line)
{
    return transliterate(line).left(CustomerDisplayService::kWidth).leftJustified(CustomerDisplayService::kWidth, QLatin1Char(' '));
}

QString money(double value)
{
    return Rounding::fixedText(value, 2);
}

QString quantityText(double quantity)
{
    if (std::abs(quantity - std::round(quantity)) < 1e-9)
        return QString::number(qint64(std::round(quantity)));
    QString text = Rounding::fixedText(quantity, 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

CustomerDisplayResult disabled()
{
    CustomerDisplayResult result;
    result.message = QStringLiteral("Afficheur client désactivé.");
    return result;
}

} // namespace

CustomerDisplayService& CustomerDisplayService::instance()
{
    static CustomerDisplayService service;
    return service;
}

CustomerDisplayService::CustomerDisplayService(QObject* parent)
    : QObject(parent)
    , _settingsReader([] { return CustomerDisplaySettings{}; })
{
    // One thread makes the writes follow each other in the order they were queued, so two frames
    // can't mix on the port.
    _writes.setMaxThreadCount(1);
}

void CustomerDisplayService::setSettingsReader(std::function<CustomerDisplaySettings()> reader)
{
    // An empty reader is replaced by default settings because calling an empty std::function
    // throws, and the show methods call it unchecked.
    _settingsReader = reader ? std::move(reader) : [] { return CustomerDisplaySettings{}; };
}

QString CustomerDisplayService::formatVfdLine(const QString& text, int width, bool center)
{
    width = std::max(0, width);
    const QString line = transliterate(text).simplified();
    if (line.size() > width)
        return line.left(width);
    if (!center)
        return line.leftJustified(width, QLatin1Char(' '));
    // An odd remainder goes to the right: nine characters in a width of 20 leave 11 spaces, 5
    // before and 6 after.
    const int before = int(width - line.size()) / 2;
    return QString(before, QLatin1Char(' ')) + line + QString(width - line.size() - before, QLatin1Char(' '));
}

// The right text has priority and the left is cut to fit. With "12.50 EUR" on the right (9
// characters) the left gets 19 - 9 = 10, so "Cafe creme glace" shortens to "Cafe creme" and one
// space remains between them; "TOTAL" would leave a gap of 6.
QString CustomerDisplayService::formatTwoColumns(const QString& left, const QString& right)
{
    const QString rightText = trimEnd(formatVfdLine(right, kWidth));
    if (rightText.size() >= kWidth)
        return rightText.left(kWidth);
    const int room = std::clamp(int(19 - rightText.size()), 0, kWidth);
    const QString leftText = room == 0 ? QString() : trimEnd(formatVfdLine(left, room));
    const int gap = std::max(1, int(kWidth - leftText.size() - rightText.size()));
    return (leftText + QString(gap, QLatin1Char(' ')) + rightText).leftJustified(kWidth, QLatin1Char(' '));
}

// Only the euro and the dollar are normalised, from symbol or code in either case; other text is
// kept as trimmed, and a blank setting gives DH.
QString CustomerDisplayService::_asciiCurrency(const QString& currency)
{
    const QString code = currency.trimmed().toUpper();
    if (code == QLatin1String("EUR") || code == QStringLiteral("€"))
        return QStringLiteral("EUR");
    if (code == QLatin1String("USD") || code == QLatin1String("$"))
        return QStringLiteral("USD");
    return currency.trimmed().isEmpty() ? QStringLiteral("DH") : currency.trimmed();
}

std::pair<QString, QString> CustomerDisplayService::renderItemTemplate(const QString& currency, const QString& label,
                                                                       const QString& templateText, double cartTotal,
                                                                       double quantity, double unitPrice)
{
    const QString qty = quantityText(quantity);
    const QString priceText = money(unitPrice) + QLatin1Char(' ') + currency;
    const QString totalText = money(cartTotal) + QLatin1Char(' ') + currency;
    const auto fill = [&](QString text, const QString& price, const QString& total) {
        return text.replace(QLatin1String("{LABEL}"), label)
            .replace(QLatin1String("{QTY}"), qty)
            .replace(QLatin1String("{PRICE}"), price)
            .replace(QLatin1String("{TOTAL}"), total);
    };
    // A template with a line break controls both lines: the part before the first break fills line
    // one, and the rest is joined with spaces into line two. Here the amounts carry the currency.
    if (templateText.contains(QLatin1Char('\n'))) {
        QStringList lines = templateText.split(QLatin1Char('\n'));
        const QString first = lines.takeFirst();
        return {formatVfdLine(fill(first, priceText, totalText), kWidth),
                formatVfdLine(fill(lines.join(QLatin1Char(' ')), priceText, totalText), kWidth)};
    }
    const QString line2 = formatTwoColumns(QStringLiteral("TOTAL"), totalText);
    if (templateText == QLatin1String("{LABEL} {PRICE}"))
        return {formatTwoColumns(label, money(unitPrice)), line2};
    // The amount here is for the whole quantity, not one unit: 2 at 3.50 shows 7.00.
    if (templateText == QLatin1String("{QTY}x {LABEL}"))
        return {formatTwoColumns(qty + QStringLiteral("x ") + label, money(unitPrice * quantity)), line2};
    return {formatVfdLine(fill(templateText, money(unitPrice), money(cartTotal)), kWidth), line2};
}

// ESC @ resets the display and 0x0C clears it. No line break is sent between the lines, so the
// second one lands on its row only because fit() pads the first to its full width. The frame is 3
// + 20 + 20 = 43 bytes.
QByteArray CustomerDisplayService::buildEscPosVfdPayload(const QString& line1, const QString& line2)
{
    QByteArray payload("\x1B\x40\x0C");
    payload += fit(line1).toLatin1();
    payload += fit(line2).toLatin1();
    return payload;
}

QFuture<CustomerDisplayResult> CustomerDisplayService::_sendLines(const QString& line1, const QString& line2, const QString& port)
{
    CustomerDisplayResult result;
    result.line1 = fit(line1);
    result.line2 = fit(line2);
    const QString endpoint = port.trimmed();
    if (endpoint.isEmpty()) {
        result.message = QStringLiteral("Port afficheur client VFD non renseigné.");
        return QtFuture::makeReadyFuture(result);
    }
    const QByteArray payload = buildEscPosVfdPayload(result.line1, result.line2);
    // The task captures copies and not the service. The continuation has no context object, so it
    // can run on the pool thread and must not touch widgets.
    return QtConcurrent::run(&_writes, [endpoint, payload] { return SerialPortBridge::writeBytesBlocking(endpoint, payload, kBaudRate, kWriteTimeoutMs); })
        .then([result, endpoint](bool written) mutable {
            result.ok = written;
            result.message = written ? QStringLiteral("Affichage transmis sur ") + endpoint + QStringLiteral(" : [") + result.line1
                                           + QStringLiteral("] / [") + result.line2 + QLatin1Char(']')
                                     : QStringLiteral("Impossible d'écrire sur l'afficheur client (") + endpoint
                                           + QStringLiteral("). Vérifiez le port série/USB.");
            return result;
        });
}

QFuture<CustomerDisplayResult> CustomerDisplayService::showIdleWelcome()
{
    const CustomerDisplaySettings settings = _settingsReader();
    if (!settings.customerDisplayEnabled)
        return QtFuture::makeReadyFuture(disabled());
    return _sendLines(formatVfdLine(settings.customerDisplayLine1, kWidth, true),
                      formatVfdLine(settings.customerDisplayLine2, kWidth, true), settings.customerDisplayPort);
}

QFuture<CustomerDisplayResult> CustomerDisplayService::showCartTotal(int articleCount, double total)
{
    const CustomerDisplaySettings settings = _settingsReader();
    if (!settings.customerDisplayEnabled)
        return QtFuture::makeReadyFuture(disabled());
    // Both must be zero or less: a cart with free articles still shows its count and a total of
    // zero.
    if (articleCount <= 0 && total <= 0)
        return showIdleWelcome();
    return _sendLines(formatTwoColumns(QStringLiteral("ARTICLES"), QString::number(articleCount)),
                      formatTwoColumns(QStringLiteral("TOTAL"), money(total) + QLatin1Char(' ') + _asciiCurrency(settings.currency)),
                      settings.customerDisplayPort);
}

QFuture<CustomerDisplayResult> CustomerDisplayService::showItemAdded(const QString& label, double cartTotal, double quantity,
                                                                     double unitPrice)
{
    const CustomerDisplaySettings settings = _settingsReader();
    if (!settings.customerDisplayEnabled)
        return QtFuture::makeReadyFuture(disabled());
    const auto [line1, line2] = renderItemTemplate(_asciiCurrency(settings.currency), label, settings.customerDisplayFormat,
                                                   cartTotal, quantity, unitPrice);
    return _sendLines(line1, line2, settings.customerDisplayPort);
}

QFuture<CustomerDisplayResult> CustomerDisplayService::showPaymentSummary(double change, double paid)
{
    const CustomerDisplaySettings settings = _settingsReader();
    if (!settings.customerDisplayEnabled)
        return QtFuture::makeReadyFuture(disabled());
    const QString currency = _asciiCurrency(settings.currency);
    const QString line1 = formatTwoColumns(QStringLiteral("PAYE"), money(paid) + QLatin1Char(' ') + currency);
    // Anything up to 0.009 counts as no change, which absorbs floating-point remainders; a single
    // cent, 0.01, is shown.
    const QString line2 = change > 0.009 ? formatTwoColumns(QStringLiteral("RENDU"), money(change) + QLatin1Char(' ') + currency)
                                         : formatVfdLine(QStringLiteral("MERCI DE VOTRE VISITE"), kWidth, true);
    return _sendLines(line1, line2, settings.customerDisplayPort);
}

// Takes the port from the caller and does not consult the enabled setting, so a display can be
// tried before it is switched on. Each blank line gets its own default text.
QFuture<CustomerDisplayResult> CustomerDisplayService::testDisplay(const QString& port, const QString& line1, const QString& line2)
{
    const QString first = line1.trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : line1;
    const QString second = line2.trimmed().isEmpty() ? QStringLiteral("Bienvenue !") : line2;
    return _sendLines(formatVfdLine(first, kWidth, true), formatVfdLine(second, kWidth, true), port);
}
