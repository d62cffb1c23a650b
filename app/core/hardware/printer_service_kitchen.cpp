/*
 * Turns a kitchen order into tickets and sends each to the printer of the station that prepares
 * it. Printing by station splits the order into one part per station, and each part goes through
 * the same path: read the kitchen settings, find the station's printer, build the bytes, send
 * them. Void notices and course calls are made as orders too and take that route with their own
 * header. Text holding Arabic is tested before cleaning and drawn as an image, the rest is cleaned
 * and printed as characters. A ticket that fails to print returns in its result with its bytes and
 * target.
 */
#include "core/hardware/printer_service.h"

#include <QDateTime>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "utils/rounding.h"

// Kitchen tickets: what one station prepares (or must stop preparing), on that station's printer.

namespace {

// Shared by the automatic banner of a void ticket and the header that printKitchenVoidTicket()
// sets, so both read the same.
const QString kVoidHeader = QStringLiteral("*** ANNULATION CUISINE ***");

QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

bool isArabic(const QString& text)
{
    return ArabicEscPosRasterizer::containsArabic(text);
}

// Large on 80 mm paper only when the text fits at double width.
PosStyles bannerStyle(const QString& text, PaperSizeWidth width, bool reverse)
{
    // 24 characters at double width take the room of 48 normal ones. Longer text, and all text on
    // narrow paper, falls back to single width but keeps its double height.
    const bool wide = width == PaperSizeWidth::mm80 && text.size() <= 24;
    return PosStyles{PosAlign::center, true, reverse, wide ? 2 : 1, 2};
}

const PosStyles kAlert{PosAlign::center, true, true, 1, 1};
const PosStyles kLabel{PosAlign::left, true, false, 1, 1};
const PosStyles kCourse{PosAlign::center, true, false, 1, 1};
const PosStyles kItem{PosAlign::left, true, false, 1, 2};
// The same layout as kLabel but in reverse video, so that an omission or an allergy stands out
// from ordinary options.
const PosStyles kWarning{PosAlign::left, true, true, 1, 1};

QString quantityText(double quantity)
{
    // Returns the bare number; the caller adds the "x". 2 gives "2" and 0.5 gives "0.50".
    if (std::abs(quantity - std::round(quantity)) < 1e-9)
        return QString::number(qint64(std::round(quantity)));
    return Rounding::fixedText(quantity, 2);
}

QString orderNumberText(const KitchenOrder& order)
{
    // Leading "#" signs are removed because each place that prints the number adds its own: "##12"
    // and "# 12" both become "12". A number made only of signs or blanks becomes "01".
    QString number = clean(order.orderNumber, QStringLiteral("01"));
    while (number.startsWith(QLatin1Char('#')))
        number.remove(0, 1);
    number = number.trimmed();
    return number.isEmpty() ? QStringLiteral("01") : number;
}

QString orderLine(const KitchenOrder& order, const QString& number)
{
    // The first matching kind wins, so the order of these tests matters: the table name is looked
    // at only once takeaway, delivery, kiosk and counter have been ruled out.
    if (order.isTakeaway())
        return QStringLiteral("A EMPORTER #") + number;
    if (order.isDelivery())
        return QStringLiteral("LIVRAISON #") + number;
    if (order.isKiosk()) {
        const QString tent = clean(order.tentNumber.value_or(QString()).trimmed());
        return QStringLiteral("BORNE #") + number + (tent.isEmpty() ? QString() : QStringLiteral(" (CHEVALET: ") + tent + QLatin1Char(')'));
    }
    if (order.orderType.trimmed().compare(QLatin1String("counter"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("COMPTOIR #") + number;
    if (order.isDineInCounter())
        return QStringLiteral("SUR PLACE #") + number;
    // The table's name is preferred, then its id; with neither, the line reads "TABLE: Comptoir".
    QString table = order.tableName.value_or(QString()).trimmed();
    if (table.isEmpty())
        table = order.tableId.value_or(QString()).trimmed();
    // A table named in Arabic keeps its name: the ticket prints that line as an image.
    QString line = QStringLiteral("TABLE: ") + (isArabic(table) ? table : clean(table, QStringLiteral("Comptoir")));
    // The floor is appended uncleaned. The ticket builder tests the whole line for Arabic and then
    // either draws it or cleans it, so cleaning here would lose an Arabic floor name.
    const QString floor = order.floorName.value_or(QString()).trimmed();
    if (!floor.isEmpty())
        line += QStringLiteral(" [") + floor + QLatin1Char(']');
    return line;
}

bool isWarningModifier(const QString& upper)
{
    // Expects upper-case text. The space after SANS keeps longer words out: "SANS OIGNON" and
    // "BURGER SANS SEL" match, "SANSA" does not. ALLERG counts only at the start.
    return upper.startsWith(QLatin1String("SANS ")) || upper == QLatin1String("SANS") || upper.contains(QLatin1String(" SANS "))
        || upper.startsWith(QLatin1String("ALLERG"));
}

QByteArray itemBytes(EscPosBuilder& builder, const KitchenOrderItem& item, PaperSizeWidth width, bool isVoid)
{
    QByteArray bytes;
    // A void item carries the word on its own line as well, for example "ANNULE 2x Pizza", so it
    // cannot be read as an item to prepare.
    const QString prefix = (isVoid ? QStringLiteral("ANNULE ") : QString()) + quantityText(item.quantity) + QStringLiteral("x ");
    if (isArabic(item.productLabel))
        bytes += PrinterService::_emitTextOrArabicRaster(builder, prefix + item.productLabel.trimmed(), width, kItem);
    else
        bytes += builder.text(prefix + clean(item.productLabel, QStringLiteral("Article")), kItem);
    // Arabic modifiers are drawn and leave the loop before the warning test, which knows only
    // French words. The others are skipped when nothing printable is left, and otherwise print
    // either as a warning or as a plain option.
    for (const QString& modifier : item.modifiers) {
        if (isArabic(modifier)) {
            bytes += PrinterService::_emitTextOrArabicRaster(builder, QStringLiteral("+ ") + modifier, width, kLabel);
            continue;
        }
        const QString text = clean(modifier);
        if (text.isEmpty())
            continue;
        const QString upper = text.toUpper();
        if (isWarningModifier(upper))
            bytes += builder.text(QStringLiteral("   *** ") + upper + QStringLiteral(" ***"), kWarning);
        else
            bytes += builder.text(QStringLiteral("   + ") + text, kLabel);
    }
    const QString note = item.notes.value_or(QString()).trimmed();
    if (!note.isEmpty()) {
        if (isArabic(note)) {
            bytes += PrinterService::_emitTextOrArabicRaster(builder, QStringLiteral("* NOTE: ") + note, width, kLabel);
        } else if (const QString text = clean(note); !text.isEmpty()) {
            // A note is free text, so the alert words count anywhere in it, unlike a modifier's
            // ALLERG. The upper-case copy serves only the test; the note prints as it was typed.
            const QString upper = text.toUpper();
            const bool alert = upper.contains(QLatin1String("SANS ")) || upper.contains(QLatin1String("ALLERG"));
            bytes += builder.text(QStringLiteral("   * NOTE: ") + text, PosStyles{PosAlign::left, true, alert, 1, 1});
        }
    }
    return bytes;
}

} // namespace

void PrinterService::setKitchenSettingsReader(std::function<KitchenTicketSettings()> reader)
{
    // Replaces any earlier reader. An empty function brings back the defaults built in
    // kitchenSettings().
    _kitchenSettingsReader = std::move(reader);
}

KitchenTicketSettings PrinterService::kitchenSettings() const
{
    // The reader is called each time settings are needed, so a change applies from the next
    // ticket. Without a reader, the defaults follow the receipt printer's cut setting.
    if (_kitchenSettingsReader)
        return _kitchenSettingsReader();
    KitchenTicketSettings defaults;
    defaults.autoCut = receiptSettings().autoCut;
    return defaults;
}

QString PrinterService::kitchenTicketHeaderTitle(KitchenStation station)
{
    // The switch has no default branch; the return after it covers a value outside the listed
    // stations.
    switch (station) {
    case KitchenStation::all: return QStringLiteral("*** BON CUISINE ***");
    case KitchenStation::hotKitchen: return QStringLiteral("*** BON CUISINE CHAUDE ***");
    case KitchenStation::coldKitchen: return QStringLiteral("*** BON GARDE-MANGER / FROID ***");
    case KitchenStation::bar: return QStringLiteral("*** BON BAR / CAFE ***");
    case KitchenStation::pizza: return QStringLiteral("*** BON FOUR / PIZZA ***");
    case KitchenStation::grill: return QStringLiteral("*** BON GRILL / ROTISSERIE ***");
    case KitchenStation::dessert: return QStringLiteral("*** BON PATISSERIE / DESSERTS ***");
    }
    return QStringLiteral("*** BON CUISINE ***");
}

QByteArray PrinterService::generateKitchenTicketBytes(const KitchenOrder& order, PaperSizeWidth width,
                                                      const std::optional<QString>& stationName,
                                                      const KitchenTicketOptions& options,
                                                      const KitchenTicketSettings& settings)
{
    // A blank station, or one that resolves to all, keeps the whole order and takes the order's
    // own station for the header. A specific station keeps only its items.
    const QString requested = stationName.value_or(QString()).trimmed();
    KitchenStation station = requested.isEmpty() ? KitchenStation::all : kitchenStationFromString(requested);
    std::vector<KitchenOrderItem> items;
    if (station != KitchenStation::all) {
        std::copy_if(order.items.cbegin(), order.items.cend(), std::back_inserter(items),
                     [station](const KitchenOrderItem& item) { return item.station == station; });
    } else {
        station = order.resolvedStation();
        items = order.items;
    }
    // Empty bytes tell the caller there is nothing to print. The test comes before the reset, so
    // no blank ticket is made.
    if (items.empty())
        return {};
    // Either the options or the order can declare a void, and one is enough.
    const bool isVoid = options.isVoid || order.isVoidNotice;

    EscPosBuilder builder(width);
    QByteArray bytes = builder.reset();

    QString banner;
    // A custom header takes precedence even over the void banner; a blank one is ignored. Void
    // tickets still print their banner in reverse video.
    if (options.customHeader && !options.customHeader->trimmed().isEmpty())
        banner = clean(options.customHeader->trimmed(), QStringLiteral("*** BON CUISINE ***"));
    else
        banner = isVoid ? kVoidHeader : clean(kitchenTicketHeaderTitle(station));
    bytes += builder.text(banner, bannerStyle(banner, width, isVoid));
    bytes += builder.feed(1);

    const QString number = orderNumberText(order);
    // Where the dish goes: a table or floor named in Arabic would lose its name to the text
    // printer's character set, and the kitchen would read "Comptoir" or empty brackets.
    const QString where = options.orderLabel ? options.orderLabel->trimmed() : orderLine(order, number);
    // The test runs on the uncleaned line, because cleaning would already have removed the Arabic
    // letters it looks for.
    if (isArabic(where)) {
        bytes += _emitTextOrArabicRaster(builder, where, width, bannerStyle(where, width, false));
    } else {
        // The style is chosen from the cleaned line, since its length is what has to fit on the
        // paper.
        const QString line = clean(where, QStringLiteral("COMMANDE"));
        bytes += builder.text(line, bannerStyle(line, width, false));
    }

    // The paid badge needs the setting as well as a paid order, and a void ticket leaves it out.
    if (!isVoid && order.isPaid && settings.showPaidBadgeOnKds)
        bytes += builder.text(QStringLiteral("*** PAYE / ENCAISSE ***"), kAlert);
    if (isVoid) {
        // The reason as given is kept for the Arabic test and the image, the cleaned one for plain
        // text. When neither yields something to print, a plain order not to prepare the items
        // takes their place.
        const QString given = order.voidReason.value_or(QString()).trimmed();
        const QString reason = clean(given);
        if (isArabic(given)) {
            bytes += builder.feed(1);
            bytes += _emitTextOrArabicRaster(builder, QStringLiteral("MOTIF: ") + given, width, kAlert);
        } else if (!reason.isEmpty()) {
            bytes += builder.feed(1);
            bytes += builder.text(QStringLiteral("MOTIF: ") + reason, kAlert);
        } else {
            bytes += builder.text(QStringLiteral("NE PAS PREPARER / ANNULE"), kAlert);
        }
    }

    bytes += builder.hr();
    bytes += builder.row({{6, clean(QStringLiteral("Cde: #") + number), kLabel},
                          {6, order.createdAt.toString(QStringLiteral("dd/MM HH:mm")), PosStyles::righted()}});
    // A count of zero means no guests were recorded, so the line is left out.
    if (order.guestCount > 0)
        bytes += builder.text(QStringLiteral("Couverts: ") + QString::number(order.guestCount), kLabel);
    if (isArabic(order.serverName))
        bytes += _emitTextOrArabicRaster(builder, QStringLiteral("Serveur: ") + order.serverName.trimmed(), width, PosStyles{});
    else if (const QString server = clean(order.serverName.trimmed()); !server.isEmpty())
        bytes += builder.text(QStringLiteral("Serveur: ") + server);
    if (station != KitchenStation::all)
        bytes += builder.text(QStringLiteral("Poste: ") + clean(kitchenStationDisplayName(station).toUpper()), kLabel);
    bytes += builder.hr();

    // Sets the order in which courses appear on the ticket. An item prints only if its course is
    // in this table, so a new CourseType value has to be added here too.
    static const CourseType kCourseOrder[] = {CourseType::drinks, CourseType::starter, CourseType::main, CourseType::side,
                                              CourseType::dessert};
    for (CourseType course : kCourseOrder) {
        bool started = false;
        for (const KitchenOrderItem& item : items) {
            if (item.course != course)
                continue;
            // The course title waits for the first matching item, so courses without items leave
            // neither a title nor a blank line. Within a course, items keep the order they were
            // given in.
            if (!started) {
                bytes += builder.text(QStringLiteral("-- ") + clean(courseTypeDisplayName(course).toUpper()) + QStringLiteral(" --"), kCourse);
                started = true;
            }
            bytes += itemBytes(builder, item, width, isVoid);
        }
        if (started)
            bytes += builder.feed(1);
    }

    // The separator is written inside each branch, so a remark that cleans to nothing leaves no
    // stray rule on the ticket.
    const QString notes = order.generalNotes.value_or(QString()).trimmed();
    if (!notes.isEmpty()) {
        if (isArabic(notes)) {
            bytes += builder.hr();
            bytes += _emitTextOrArabicRaster(builder, QStringLiteral("REMARQUE GENERALE: ") + notes, width, kLabel);
        } else if (const QString text = clean(notes); !text.isEmpty()) {
            bytes += builder.hr();
            bytes += builder.text(QStringLiteral("REMARQUE GENERALE: ") + text, kLabel);
        }
    }

    // The buzzer command goes before the final feed and cut. The explicit length makes the array
    // exactly these four bytes.
    if (options.ringBuzzer)
        bytes += QByteArray("\x1b\x42\x03\x02", 4);
    // Without a cutter the paper advances one line further, which leaves more blank paper under
    // the text.
    if (settings.autoCut)
        bytes += builder.feed(2) + builder.cut();
    else
        bytes += builder.feed(3);
    return bytes;
}

QFuture<PrinterResult> PrinterService::printKitchenTicket(const KitchenOrder& order, const std::optional<QString>& stationName,
                                                          const std::optional<QString>& customHeader,
                                                          std::optional<PaperSizeWidth> forcedWidth, bool isVoid)
{
    // Only the header and the void flag come from the caller; the buzzer is filled in later from
    // the station's configuration.
    KitchenTicketOptions options;
    options.customHeader = customHeader;
    options.isVoid = isVoid;
    return _printKitchenTicket(order, stationName, options, forcedWidth);
}

namespace {

PrintOverrides stationOverrides(const StationPrinterConfig& config, int copies)
{
    // Overrides stay unset for a station on the main printer, so the send falls back to the main
    // printer's settings. The number of copies is set in both cases.
    PrintOverrides overrides;
    overrides.copies = copies;
    if (!config.usesMainReceiptPrinter()) {
        overrides.printerTypeOverride = config.printerType;
        overrides.printerIpOverride = config.printerIp;
        overrides.printerPortOverride = config.printerPort;
        overrides.systemPrinterOverride = config.systemPrinterName;
    }
    return overrides;
}

// The station's printer as the failed-print queue names targets (empty: the main printer).
QString stationQueueTarget(const StationPrinterConfig& config)
{
    if (config.usesMainReceiptPrinter())
        return QString();
    // The type is compared trimmed and in lower case. A network printer gives "ip:port" and a
    // system printer its name; if that detail is missing or the type is unknown, the result is
    // empty, just as for the main printer.
    const QString type = config.printerType.trimmed().toLower();
    if (type == QLatin1String("network") && !config.printerIp.trimmed().isEmpty())
        return config.printerIp.trimmed() + QLatin1Char(':') + QString::number(config.printerPort);
    if (type == QLatin1String("usb"))
        return QStringLiteral("USB");
    if (type == QLatin1String("system") && !config.systemPrinterName.trimmed().isEmpty())
        return config.systemPrinterName.trimmed();
    return QString();
}

} // namespace

QFuture<PrinterResult> PrinterService::_printKitchenTicket(const KitchenOrder& order, const std::optional<QString>& stationName,
                                                           const KitchenTicketOptions& given,
                                                           std::optional<PaperSizeWidth> forcedWidth)
{
    // Covers the steps done before the future is returned: reading the settings, building the
    // bytes and starting the send. A printer's refusal arrives later, in the result.
    try {
        // Read once and passed on, so the choice of printer and the ticket's content rest on the
        // same settings.
        const KitchenTicketSettings current = kitchenSettings();
        const QString requested = stationName.value_or(QString()).trimmed();
        // With no station named, the printer is that of the order's own station, and the ticket
        // built below then holds the whole order.
        const KitchenStation station = requested.isEmpty() ? order.resolvedStation() : kitchenStationFromString(requested);
        const StationPrinterConfig config = current.configForStation(station);
        const QString name = kitchenStationDisplayName(station);
        const bool isVoid = given.isVoid || order.isVoidNotice;
        // A disabled station reports success without printing, as nothing went wrong. A void is
        // let through, because the kitchen must learn to stop even if the station was switched off
        // after the order went out.
        if (!config.enabled && !isVoid)
            return QtFuture::makeReadyFuture(PrinterResult::ok(QStringLiteral("Impression désactivée pour ") + name));

        // A width forced by the caller wins over the configured one; any configured value other
        // than 58 counts as 80 mm.
        const PaperSizeWidth width = forcedWidth.value_or(config.paperWidthMm == 58 ? PaperSizeWidth::mm58 : PaperSizeWidth::mm80);
        KitchenTicketOptions options = given;
        // The station's configuration decides on the buzzer, overwriting whatever the given
        // options held.
        options.ringBuzzer = config.ringBuzzer;
        const QByteArray bytes = generateKitchenTicketBytes(order, width, stationName, options, current);
        if (bytes.isEmpty())
            return QtFuture::makeReadyFuture(PrinterResult::ok(QStringLiteral("Aucun article pour ") + name + QLatin1Char('.')));

        // A ticket the station printer did not take is handed back with its bytes and the
        // printer it was meant for, so that the kitchen still gets it from the retry queue.
        const QString target = stationQueueTarget(config);
        // Copies are held between 1 and 3: a configured 0 prints one ticket and 5 prints three.
        return sendBytesToPrinter(bytes, stationOverrides(config, std::clamp(config.copies, 1, 3)))
            .then([bytes, target, name](PrinterResult result) {
                if (!result.success)
                    result.unprinted.push_back({ bytes, QStringLiteral("kitchen"), target,
                        result.errorMessage.value_or(QStringLiteral("Imprimante cuisine indisponible (") + name + QLatin1Char(')')) });
                return result;
            });
    } catch (const std::exception& error) {
        return QtFuture::makeReadyFuture(
            PrinterResult::error(QStringLiteral("Erreur impression cuisine : ") + QString::fromUtf8(error.what())));
    }
}

QFuture<std::vector<PrinterResult>> PrinterService::printKitchenTicketsByStation(const KitchenOrder& order,
                                                                                 const std::optional<QString>& customHeader,
                                                                                 bool isVoid)
{
    KitchenTicketOptions options;
    options.customHeader = customHeader;
    options.isVoid = isVoid;
    return _printKitchenTicketsByStation(order, options);
}

QFuture<std::vector<PrinterResult>> PrinterService::_printKitchenTicketsByStation(const KitchenOrder& order,
                                                                                  const KitchenTicketOptions& options)
{
    // Collects each station once, in order of first appearance: items for bar, grill, bar give
    // bar, then grill. Tickets are sent and results returned in that order.
    std::vector<KitchenStation> stations;
    for (const KitchenOrderItem& item : order.items)
        if (std::find(stations.cbegin(), stations.cend(), item.station) == stations.cend())
            stations.push_back(item.station);
    if (stations.empty())
        return QtFuture::makeReadyFuture(std::vector<PrinterResult>{});

    QList<QFuture<PrinterResult>> prints;
    for (KitchenStation station : stations) {
        // Each part keeps the order's table, number and notes and holds only its station's items.
        // The filter is needed although the ticket builder filters too: for the station "all" the
        // builder takes every item it is given, and other stations' items would print there.
        KitchenOrder part = order;
        part.items.clear();
        std::copy_if(order.items.cbegin(), order.items.cend(), std::back_inserter(part.items),
                     [station](const KitchenOrderItem& item) { return item.station == station; });
        part.station = station;
        // The station travels as its enum name, which kitchenStationFromString() reads back. An
        // item's station name must therefore survive that round trip.
        prints.append(_printKitchenTicket(part, enumName(station), options, std::nullopt));
    }
    // Every print has been started by now. The continuation runs once all are finished, so
    // result() does not wait, and one station's failure does not hold back the others' tickets.
    return QtFuture::whenAll(prints.begin(), prints.end()).then([](const QList<QFuture<PrinterResult>>& done) {
        std::vector<PrinterResult> results;
        for (const QFuture<PrinterResult>& future : done)
            results.push_back(future.result());
        return results;
    });
}

QFuture<PrinterResult> PrinterService::printKitchenVoidTicket(const KitchenOrder& order, const QString& reason)
{
    // Works on a copy, so the caller's order is not itself marked as void.
    KitchenOrder notice = order;
    notice.isVoidNotice = true;
    // A blank reason leaves the one already on the order in place.
    if (!reason.trimmed().isEmpty())
        notice.voidReason = reason.trimmed();
    KitchenTicketOptions options;
    // The flag does more than the header: it lets the ticket past a disabled station and marks
    // each item as cancelled.
    options.customHeader = kVoidHeader;
    options.isVoid = true;
    return _printKitchenTicketsByStation(notice, options).then([](const std::vector<PrinterResult>& results) {
        return _combineStationResults(results, QStringLiteral("Aucun article à annuler en cuisine."));
    });
}

QFuture<PrinterResult> PrinterService::printKitchenCourseFireTicket(CourseType course, qint64 guestCount,
                                                                    const std::vector<KitchenOrderItem>& items,
                                                                    const QString& tableLabel, const QString& serverName)
{
    const QString courseName = courseTypeDisplayName(course);
    // Returns before an order is made up, with a successful result that says there was nothing to
    // call.
    if (items.empty())
        return QtFuture::makeReadyFuture(PrinterResult::ok(QStringLiteral("Aucun article à réclamer pour ") + courseName + QLatin1Char('.')));

    // Exists only to be printed: never stored.
    KitchenOrder fire;
    // One reading of the clock serves both the id and the printed time.
    const QDateTime now = QDateTime::currentDateTime();
    fire.id = QStringLiteral("fire_") + QString::number(now.toMSecsSinceEpoch());
    // Stands where the order number would, so the ticket's reference line reads "Cde: #SUITE".
    fire.orderNumber = QStringLiteral("SUITE");
    fire.orderType = QStringLiteral("dineIn");
    fire.serverName = serverName;
    fire.guestCount = guestCount;
    fire.createdAt = now;
    fire.items = items;
    // A blank label leaves the table unset. No order label is set below either, and orderLine()
    // then picks the wording.
    if (!tableLabel.trimmed().isEmpty())
        fire.tableName = tableLabel.trimmed();

    KitchenTicketOptions options;
    options.customHeader = QStringLiteral("*** SUITE / RECLAME : ") + clean(courseName.toUpper()) + QStringLiteral(" ***");
    // The follow-up has no table of its own: the caller's label stands where the table would.
    if (fire.tableName)
        options.orderLabel = *fire.tableName + QStringLiteral(" - SUITE");
    // The items may belong to several stations, so the call is split like a normal order and the
    // results are merged into one.
    return _printKitchenTicketsByStation(fire, options).then([](const std::vector<PrinterResult>& results) {
        return _combineStationResults(results, QStringLiteral("Aucun poste cible pour la réclame."));
    });
}

QByteArray PrinterService::buildStationTestTicketBytes(const StationPrinterConfig& config, const KitchenTicketSettings& settings)
{
    const KitchenStation station = kitchenStationFromString(config.stationCode);
    // Same rule as for real tickets: only 58 means narrow paper, so the test comes out at the
    // width the kitchen will get.
    const bool narrow = config.paperWidthMm == 58;
    EscPosBuilder builder(narrow ? PaperSizeWidth::mm58 : PaperSizeWidth::mm80);
    QByteArray bytes = builder.reset();
    bytes += builder.text(QStringLiteral("TEST IMPRIMANTE"), PosStyles{PosAlign::center, true, false, 2, 2});
    bytes += builder.text(clean(kitchenTicketHeaderTitle(station)), PosStyles::centered(true));
    bytes += builder.hr();

    // The printed target shows which printer was meant, which helps when the ticket comes out on
    // the wrong one. A type other than the exact "network" or "system" is shown as USB.
    QString target;
    if (config.usesMainReceiptPrinter())
        target = QStringLiteral("Imprimante caisse principale");
    else if (config.printerType == QLatin1String("network"))
        target = QStringLiteral("Reseau ") + config.printerIp + QLatin1Char(':') + QString::number(config.printerPort);
    else if (config.printerType == QLatin1String("system"))
        target = QStringLiteral("Systeme ") + config.systemPrinterName;
    else
        target = QStringLiteral("USB direct");
    bytes += builder.text(QStringLiteral("Poste      : ") + kitchenStationDisplayName(station));
    bytes += builder.text(QStringLiteral("Cible      : ") + clean(target));
    bytes += builder.text(QStringLiteral("Largeur    : ") + (narrow ? QStringLiteral("58 mm") : QStringLiteral("80 mm")));
    // Shows the number of copies a real ticket would have, after the same limits of 1 to 3; the
    // test itself prints once.
    bytes += builder.text(QStringLiteral("Copies     : ") + QString::number(std::clamp(config.copies, 1, 3)));
    bytes += builder.text(QStringLiteral("Buzzer     : ") + (config.ringBuzzer ? QStringLiteral("Actif") : QStringLiteral("Inactif")));
    bytes += builder.text(QStringLiteral("Date/Heure : ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Imprimante poste operationnelle !"), PosStyles::centered(true));
    // Sounds the buzzer with the same bytes as a real ticket, so the test exercises it too.
    if (config.ringBuzzer)
        bytes += QByteArray("\x1b\x42\x03\x02", 4);
    if (settings.autoCut)
        bytes += builder.feed(2) + builder.cut();
    else
        bytes += builder.feed(3);
    return bytes;
}

QFuture<PrinterResult> PrinterService::testStationPrinter(const StationPrinterConfig& config)
{
    try {
        // The printer comes from the configuration passed in, while the stored kitchen settings
        // supply only the cut.
        const QByteArray bytes = buildStationTestTicketBytes(config, kitchenSettings());
        // Whether the station is enabled is not looked at, so a printer can be tried before it is
        // switched on. A failed test adds no ticket to the result for printing later.
        return sendBytesToPrinter(bytes, stationOverrides(config, 1));
    } catch (const std::exception& error) {
        return QtFuture::makeReadyFuture(
            PrinterResult::error(QStringLiteral("Erreur test imprimante poste : ") + QString::fromUtf8(error.what())));
    }
}
