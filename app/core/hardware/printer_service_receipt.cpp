/*
 * Builds the customer's sale receipt, prints the requested copies and hands the bytes back when
 * printing fails. Printing generates bytes on a pool thread from a snapshot of the settings, then
 * sends them from the service's own thread; the drawer pulse goes with the first copy alone. The
 * layout runs from shop heading to barcode through one builder, which remembers the printer's
 * alignment, so pieces must be appended in the order they are made. Text containing Arabic is
 * drawn as an image where a line supports it, and other text is sanitized for the printer's
 * character set. The item, VAT and logo helpers also serve the pre-bill.
 */
#include "core/hardware/printer_service.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QtConcurrent>

#include <cmath>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/hardware/receipt_items.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/vat_breakdown.h"
#include "models/service_channel.h"
#include "utils/money.h"
#include "utils/rounding.h"

// The sale receipt and the pieces it shares with the other documents.

namespace {

QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

// An absent value and an empty one are treated alike by the callers.
QString opt(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

bool hasArabic(const QString& text)
{
    return ArabicEscPosRasterizer::containsArabic(text);
}

QString quantityText(double quantity)
{
    // The tolerance absorbs floating-point residue: 2.9999999999 prints "3x", while 1.5 prints
    // "1.50x".
    if (std::abs(quantity - std::round(quantity)) < 1e-9)
        return QString::number(qint64(std::round(quantity))) + QLatin1Char('x');
    return Rounding::fixedText(quantity, 2) + QLatin1Char('x');
}

QString amount(double value)
{
    return Rounding::fixedText(value, 2);
}

PosStyles style(PosAlign align, bool bold = false, bool reverse = false, int width = 1, int height = 1)
{
    return PosStyles{align, bold, reverse, width, height};
}

// Letters and digits only: they are all in code set B on every printer model.
QString code128Data(const QString& text)
{
    QString result;
    // Everything else is dropped, not replaced: "A-12/7" becomes "A127". The result may be empty,
    // which the caller has to handle.
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        if ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || (code >= u'0' && code <= u'9'))
            result += ch;
    }
    return result;
}

QString rateText(double rate)
{
    // Rates within 0.01 of a whole number lose their decimals: 20.004 gives "20" and 5.5 gives
    // "5.5". resolveVatLabel() compares these texts, so such near-equal rates count as one.
    if (std::abs(rate - std::round(rate)) <= 0.01)
        return QString::number(qint64(std::round(rate)));
    return Rounding::fixedText(rate, 1);
}

} // namespace

// The receipt, pre-bill and labels all take their currency text from here, with "DH" when the
// configured symbol leaves nothing printable.
QString PrinterService::printerCurrency(const ReceiptSettings& settings)
{
    return sanitizeForPrinter(settings.asciiCurrencySymbol, QStringLiteral("DH"));
}

QFuture<PrinterResult> PrinterService::printReceipt(const SaleOrder& sale, std::optional<PaperSizeWidth> forcedWidth,
                                                   bool isDuplicate, bool kickDrawer)
{
    // A receipt that did not print is handed back with its bytes (without the drawer pulse: a
    // reprint must not open the drawer again), so that the caller keeps it in the retry queue.
    const auto keepUnprinted = [this, sale, forcedWidth, isDuplicate](const PrinterResult& result) {
        if (result.success)
            return QtFuture::makeReadyFuture(result);
        return generateReceiptBytes(sale, forcedWidth, false, isDuplicate).then([result](const QByteArray& bytes) {
            // The result arrives const, so a copy is extended with the bytes and a reason; the
            // generic reason serves when the sender gave no message.
            PrinterResult failed = result;
            failed.unprinted.push_back({ bytes, QStringLiteral("receipt"), QString(),
                result.errorMessage.value_or(QStringLiteral("Imprimante indisponible ou bourrage papier")) });
            return failed;
        });
    };
    return _printReceiptCopies(sale, forcedWidth, isDuplicate, kickDrawer).then(this, keepUnprinted).unwrap();
}

QFuture<PrinterResult> PrinterService::_printReceiptCopies(const SaleOrder& sale, std::optional<PaperSizeWidth> forcedWidth,
                                                           bool isDuplicate, bool kickDrawer)
{
    const ReceiptSettings current = receiptSettings();
    // A setting of 0 still prints one receipt and a setting of 9 prints five.
    const int copies = std::clamp(current.receiptCopies, 1, 5);
    // The caller's request opens the drawer only if the drawer is enabled and set to open on cash.
    const bool kick = kickDrawer && current.cashDrawerEnabled && current.openDrawerOnCash;
    PrintOverrides allCopies;
    allCopies.copies = copies;
    // Without a pulse all copies carry identical bytes, so one job is enough.
    if (!kick)
        return generateReceiptBytes(sale, forcedWidth, false, isDuplicate)
            .then(this, [this, allCopies](const QByteArray& bytes) { return sendBytesToPrinter(bytes, allCopies); })
            .unwrap();
    // With a pulse the work is split so that the drawer opens once: for three copies, one job with
    // the pulse, then a second job without it whose copy count is 2.
    return generateReceiptBytes(sale, forcedWidth, true, isDuplicate)
        .then(this, [this](const QByteArray& bytes) { return sendBytesToPrinter(bytes); })
        .unwrap()
        .then(this, [this, sale, forcedWidth, isDuplicate, copies](const PrinterResult& first) {
            // A failed first job stops here, so the remaining copies are not sent after it.
            if (!first.success || copies == 1)
                return QtFuture::makeReadyFuture(first);
            PrintOverrides others;
            others.copies = copies - 1;
            return generateReceiptBytes(sale, forcedWidth, false, isDuplicate)
                .then(this, [this, others](const QByteArray& bytes) { return sendBytesToPrinter(bytes, others); })
                .unwrap();
        })
        .unwrap();
}

QFuture<QByteArray> PrinterService::generateReceiptBytes(const SaleOrder& sale, std::optional<PaperSizeWidth> width,
                                                         bool kickDrawer, bool isDuplicate)
{
    // Settings and width are read on the calling thread and copied into the task. Each call takes
    // its own snapshot, so bytes generated again for further copies or after a failure follow the
    // settings of that moment.
    const ReceiptSettings current = receiptSettings();
    const PaperSizeWidth paper = width.value_or(getPreferredWidth());
    return QtConcurrent::run([=] { return buildReceiptBytes(sale, current, paper, kickDrawer, isDuplicate); });
}

// Has three outcomes: an image when the text contains Arabic, sanitized text otherwise, and the
// fallback when the text is blank. The fallback also covers text that sanitizing would leave
// empty.
QByteArray PrinterService::_emitTextOrArabicRaster(EscPosBuilder& builder, const QString& text, PaperSizeWidth width,
                                                   const PosStyles& styles, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && hasArabic(trimmed)) {
        const bool centred = styles.align == PosAlign::center;
        // An image has no printer text styles: bold, centring and double or triple height are
        // passed on, while reverse and width are not.
        return ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(trimmed, PaperSizes::dotsPerLine(width), !centred,
                                                                      styles.bold, centred, styles.height == 2 || styles.height == 3);
    }
    if (!trimmed.isEmpty())
        return builder.text(sanitizeForPrinter(text, fallback), styles);
    // Blank text without a fallback adds no bytes at all, not even an empty line.
    if (fallback.isEmpty())
        return {};
    return builder.text(sanitizeForPrinter(fallback), styles);
}

// Returns nothing for a missing path, an empty file or an unreadable picture, and leaves the
// builder untouched in those cases. The caller decides what to print in place of the logo.
std::optional<QByteArray> PrinterService::_tryBuildRasterLogoBytes(EscPosBuilder& builder,
                                                                   const std::optional<QString>& path)
{
    if (!path || path->trimmed().isEmpty())
        return std::nullopt;
    const QFileInfo file(path->trimmed());
    if (!file.isFile() || file.size() == 0)
        return std::nullopt;
    // Decoding can fail even for a file that exists and has content; the image is then null.
    const QImage image(file.filePath());
    if (image.isNull())
        return std::nullopt;
    // Not scaled: a larger picture keeps its top-left corner, as the logo was drawn for paper.
    const QImage logo = image.copy(0, 0, std::min(image.width(), 192), std::min(image.height(), 160));
    if (logo.width() < 1 || logo.height() < 1)
        return std::nullopt;
    builder.forceAlign(PosAlign::center); // the builder now knows the printer is centred
    // ESC a 1 centres the printer directly. Since the builder has already recorded that alignment,
    // these bytes must reach the output, or later text would be placed on a wrong assumption.
    return QByteArray("\x1B\x61\x01", 3) + ArabicEscPosRasterizer::rasterBytes(logo, 140);
}

std::optional<QString> PrinterService::formatItemDiscount(const CartItem& line, const QString& currency)
{
    // The discount is held per unit and shown for the whole line: 2.00 off each of 3 articles
    // prints "Remise -6.00 DH". An amount of zero falls through to the percentage test.
    if (line.discountType == DiscountType::amount && line.discountAmount > 0.001)
        return QStringLiteral("Remise -") + amount(line.discountAmount * line.quantity) + QLatin1Char(' ') + currency;
    if (line.discountPercent > 0.001)
        return QStringLiteral("Remise -") + rateText(line.discountPercent) + QLatin1Char('%');
    return std::nullopt;
}

// Names the rate only when a single one applies. The item lines are asked first; the sale's totals
// serve when no line carries a rate.
QString PrinterService::resolveVatLabel(const SaleOrder& sale)
{
    QStringList rates;
    for (const CartItem& line : sale.items) {
        // Free lines, lines worth nothing and untaxed lines have no share in the VAT, so they must
        // not turn a single rate into a mixed one.
        if (line.isComp || std::abs(line.unitPriceDiscountedTtc() * line.quantity) <= 0.001 || line.effectiveVatRate() <= 0.001)
            continue;
        const QString rate = rateText(line.effectiveVatRate());
        if (!rates.contains(rate))
            rates << rate;
    }
    if (rates.size() == 1)
        return QStringLiteral("TVA (") + rates.first() + QStringLiteral("%)");
    if (rates.size() > 1)
        return QStringLiteral("Total TVA");
    // This also keeps the division below away from a zero base.
    if (std::abs(sale.totalHt) <= 0.01 || std::abs(sale.totalVat) <= 0.001)
        return QStringLiteral("Total TVA");
    // Absolute values give a refund the same positive rate as a sale.
    const double percent = std::abs(sale.totalVat) / std::abs(sale.totalHt) * 100.0;
    const double whole = std::round(percent);
    // The margin allows for rounded totals: 20.01 of VAT on 100.00 gives 20.01 %, shown as 20 %. A
    // result of 13.7 % is too far from a whole rate and keeps the neutral label.
    if (std::abs(percent - whole) <= 0.15)
        return QStringLiteral("TVA (") + QString::number(qint64(whole)) + QStringLiteral("%)");
    return QStringLiteral("Total TVA");
}

void PrinterService::_appendVatBreakdownBytes(QByteArray& bytes, EscPosBuilder& builder, const SaleOrder& sale,
                                              PaperSizeWidth width, const QString& currency)
{
    // Both callers test this already; repeating it keeps an empty VAT block off any document that
    // calls without testing.
    if (sale.totalVat == 0 || std::abs(sale.totalVat) <= Money::kTolerance)
        return;
    const QString cur = QLatin1Char(' ') + currency;
    const std::vector<VatBreakdownLine> breakdown = VatBreakdown::computeOrderVatBreakdown(sale);
    // With fewer than two rates a table would repeat the totals, so two plain rows are enough.
    if (breakdown.size() < 2) {
        bytes += builder.row({{6, QStringLiteral("Sous-total HT")}, {6, amount(sale.totalHt) + cur, style(PosAlign::right)}});
        bytes += builder.row({{6, clean(resolveVatLabel(sale))}, {6, amount(sale.totalVat) + cur, style(PosAlign::right)}});
        return;
    }
    bytes += builder.text(QStringLiteral("DETAIL TVA"), style(PosAlign::left, true));
    // Column widths are shares of twelve: 2 + 4 + 3 + 3. The heading "Base HT" is shortened on
    // paper other than 80 mm.
    bytes += builder.row({{2, QStringLiteral("Taux"), style(PosAlign::left, true)},
                          {4, width == PaperSizeWidth::mm80 ? QStringLiteral("Base HT") : QStringLiteral("HT"),
                           style(PosAlign::right, true)},
                          {3, QStringLiteral("TVA"), style(PosAlign::right, true)},
                          {3, QStringLiteral("TTC"), style(PosAlign::right, true)}});
    for (const VatBreakdownLine& line : breakdown)
        bytes += builder.row({{2, clean(line.rateLabel)},
                              {4, amount(line.ht), style(PosAlign::right)},
                              {3, amount(line.vat), style(PosAlign::right)},
                              {3, amount(line.ttc), style(PosAlign::right)}});
    // These come from the stored sale totals and are not added up from the rows above.
    bytes += builder.row({{6, QStringLiteral("Sous-total HT")}, {6, amount(sale.totalHt) + cur, style(PosAlign::right)}});
    bytes += builder.row({{6, QStringLiteral("Total TVA")}, {6, amount(sale.totalVat) + cur, style(PosAlign::right)}});
}

// Appends each article followed by its details. Both documents share it: preBill forces the prices
// on and drops reference and serial lines, while notes, discounts and merging follow the settings
// in either case.
void PrinterService::_appendItemLines(QByteArray& bytes, EscPosBuilder& builder, const SaleOrder& sale,
                                      const ReceiptSettings& settings, PaperSizeWidth width, const QString& currency,
                                      bool preBill)
{
    // The pre-bill always shows the amounts and never the reference or serial lines.
    const bool printPrice = preBill || settings.printItemPrice;
    const QString cur = QLatin1Char(' ') + currency;
    const int dots = PaperSizes::dotsPerLine(width);
    for (const CartItem& line : ReceiptLineHelpers::prepareReceiptItems(sale.items, settings.mergeItemsOnReceipt)) {
        const QString qty = quantityText(line.quantity);
        // A free line shows the word OFFERT where the amount would stand, so its nominal price is
        // not printed as due.
        const QString lineAmount = line.isComp ? QStringLiteral("OFFERT") : amount(line.unitPriceDiscountedTtc() * line.quantity) + cur;
        const QString label = line.product.label.trimmed();
        // An Arabic label turns the whole line into one image, quantity and amount included,
        // because the columns of row() are available to text only.
        if (hasArabic(label)) {
            QString text = qty + QLatin1Char(' ') + label;
            if (line.isComp)
                text += QStringLiteral(" [OFFERT]");
            if (printPrice)
                text += QStringLiteral(" — ") + lineAmount;
            bytes += ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(text, dots, true);
        } else {
            // The name falls back to the reference and then to "Article", so a line is never
            // printed without a description.
            QString printed = clean(label, clean(line.product.ref, QStringLiteral("Article")));
            // With prices hidden, this tag is the only sign that the article was free.
            if (line.isComp)
                printed += QStringLiteral(" [OFFERT]");
            if (!printPrice) {
                bytes += builder.text(qty + QLatin1Char(' ') + printed);
            } else if (width == PaperSizeWidth::mm58) {
                // Narrow paper puts the amount on its own line, which leaves the full width to the
                // name.
                bytes += builder.text(qty + QLatin1Char(' ') + printed);
                bytes += builder.text(lineAmount, style(PosAlign::right));
            } else {
                // Quantity, name and amount share the twelve columns as 2 + 7 + 3.
                bytes += builder.row({{2, qty}, {7, printed}, {3, lineAmount, style(PosAlign::right)}});
            }
        }

        const QString ref = line.product.ref.trimmed();
        if (!preBill && settings.printItemCode && !ref.isEmpty())
            bytes += builder.text(QStringLiteral("   Ref: ") + clean(ref));
        for (const ProductModifier& modifier : line.selectedModifiers) {
            QString change;
            // A negative number already carries its sign, so a plus is written only for a
            // supplement: "(+2.00 DH)" or "(-1.50 DH)". A zero difference adds nothing.
            if (Money::isPositive(modifier.price_delta))
                change = QStringLiteral(" (+") + amount(modifier.price_delta) + cur + QLatin1Char(')');
            else if (Money::isNegative(modifier.price_delta))
                change = QStringLiteral(" (") + amount(modifier.price_delta) + cur + QLatin1Char(')');
            if (hasArabic(modifier.name))
                bytes += PrinterService::_emitTextOrArabicRaster(builder, QStringLiteral("+ ") + modifier.name.trimmed() + change, width);
            else
                bytes += builder.text(QStringLiteral("   + ") + clean(modifier.name) + change);
        }
        const QString serial = opt(line.serialNumber()).trimmed();
        if (!preBill && !serial.isEmpty())
            bytes += builder.text(QStringLiteral("   IMEI/SN: ") + clean(serial), style(PosAlign::left, true));
        const QString note = opt(line.note).trimmed();
        if (settings.printKitchenNotesOnCustomerReceipt && !note.isEmpty()) {
            if (hasArabic(note))
                bytes += PrinterService::_emitTextOrArabicRaster(builder, QStringLiteral("Note: ") + note, width);
            else
                bytes += builder.text(QStringLiteral("   Note: ") + clean(note));
        }
        // A free article has no amount left to reduce, so its discount is not mentioned.
        if (!line.isComp && settings.printItemDiscount) {
            if (const std::optional<QString> discount = PrinterService::formatItemDiscount(line, currency))
                bytes += builder.text(QStringLiteral("   (") + *discount + QLatin1Char(')'));
        }
    }
}

namespace {

// Prints the payment method, then the detail of the first matching case: a split payment, meal
// vouchers, a credit note or customer credit. Card authorisation and cash change follow
// independently of that choice.
void appendPayments(QByteArray& bytes, EscPosBuilder& builder, const SaleOrder& sale, const QString& currency)
{
    const auto money = [&](double value) { return amount(value) + QLatin1Char(' ') + currency; };
    bytes += builder.text(QStringLiteral("Mode: ") + clean(paymentMethodLabel(sale.paymentMethod)));
    const QString voucherCode = clean(opt(sale.voucherCode).trimmed());
    if (sale.paymentMethod == PaymentMethodType::split) {
        // The array fixes the printed order, and the loop below skips shares that are not
        // positive. A payment split between 50.00 in cash and 30.00 by card gives two lines.
        const std::pair<QString, double> tenders[] = {
            {QStringLiteral("  - Part Especes: "), sale.cashAmount},
            {QStringLiteral("  - Part Carte: "), sale.cardAmount},
            {QStringLiteral("  - Part Cheque: "), sale.checkAmount},
            {QStringLiteral("  - Part Virement: "), sale.transferAmount},
            {QStringLiteral("  - Part Mobile Pay: "), sale.mobilePayAmount},
            {QStringLiteral("  - Part Ticket Resto: "), sale.mealVoucherAmount},
            {QStringLiteral("  - Part Bon Avoir")
                 + (voucherCode.isEmpty() ? QString() : QStringLiteral(" (") + voucherCode + QLatin1Char(')'))
                 + QStringLiteral(": "),
             sale.voucherAmount},
            {QStringLiteral("  - Part Credit: "), sale.creditAmount},
        };
        for (const auto& [label, value] : tenders)
            if (Money::isPositive(value))
                bytes += builder.text(label + money(value));
    } else if (sale.paymentMethod == PaymentMethodType::mealVoucher || Money::isPositive(sale.mealVoucherAmount)) {
        // When the method is meal voucher but no amount was recorded, the sale total stands for
        // it. The credit note line below works the same way.
        bytes += builder.text(QStringLiteral("Ticket Resto: ")
                              + money(Money::isPositive(sale.mealVoucherAmount) ? sale.mealVoucherAmount : sale.totalTtc));
    } else if (sale.paymentMethod == PaymentMethodType::voucher || Money::isPositive(sale.voucherAmount)) {
        bytes += builder.text(QStringLiteral("Bon Avoir: ") + money(Money::isPositive(sale.voucherAmount) ? sale.voucherAmount : sale.totalTtc));
        if (!voucherCode.isEmpty())
            bytes += builder.text(QStringLiteral("Code Avoir: ") + voucherCode);
    } else if (Money::isPositive(sale.creditAmount)) {
        bytes += builder.text(QStringLiteral("Credit Client: ") + money(sale.creditAmount));
    }
    const QString authorisation = clean(opt(sale.tpeAuthNumber));
    if (!authorisation.isEmpty())
        bytes += builder.text(QStringLiteral("Autorisation TPE: ") + authorisation);
    if (sale.paymentMethod == PaymentMethodType::cash && Money::isPositive(sale.cashAmount)) {
        // Both figures are printed as recorded with the sale: 100.00 received for 83.50 shows
        // 16.50 returned only if changeGiven holds 16.50.
        bytes += builder.text(QStringLiteral("Especes recues: ") + money(sale.amountPaid));
        bytes += builder.text(QStringLiteral("Monnaie rendue: ") + money(sale.changeGiven));
    }
}

} // namespace

// Lays out the whole receipt in paper order from the sale and the settings it is given, without
// calling receiptSettings(), so generateReceiptBytes() can run it on a pool thread.
QByteArray PrinterService::buildReceiptBytes(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width,
                                             bool kickDrawer, bool isDuplicate)
{
    EscPosBuilder builder(width);
    const QString currency = printerCurrency(settings);
    const QString cur = QLatin1Char(' ') + currency;
    // The trimmed name is kept beside its sanitized form: the first is needed to draw Arabic, the
    // second for text and comparisons.
    const QString name = settings.companyName.trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName.trimmed();
    const QString cleanName = clean(name, QStringLiteral("KAVRI POS"));
    const PosStyles centred = style(PosAlign::center);
    const PosStyles centredBold = style(PosAlign::center, true);
    const PosStyles bold = style(PosAlign::left, true);
    const auto emitText = [&](const QString& text, const PosStyles& styles = {}, const QString& fallback = QString()) {
        return _emitTextOrArabicRaster(builder, text, width, styles, fallback);
    };

    QByteArray bytes;
    // The flag is a request: the drawer settings are tested again, so direct callers of
    // generateReceiptBytes() are bound by them too. The pulse precedes everything else in the job.
    if (kickDrawer && settings.cashDrawerEnabled && settings.openDrawerOnCash)
        bytes += builder.drawer();
    bytes += builder.reset();

    if (settings.printLogo) {
        if (const std::optional<QByteArray> logo = _tryBuildRasterLogoBytes(builder, settings.companyLogoPath)) {
            bytes += *logo;
            bytes += builder.feed(1);
        } else {
            // Unlike the pre-bill, a receipt without a usable logo prints the shop name between
            // brackets in its place.
            bytes += emitText(QStringLiteral("[ * ") + name + QStringLiteral(" * ]"), centredBold,
                          QStringLiteral("[ * ") + cleanName + QStringLiteral(" * ]"));
        }
    }
    bytes += emitText(name, style(PosAlign::center, true, false, 2, 2), cleanName);

    const QString header = settings.receiptHeader.trimmed();
    // The header is skipped when it repeats the shop name, either as typed or once sanitized, and
    // when nothing printable remains of it.
    if (!header.isEmpty() && header != name
        && (hasArabic(header) || (!clean(header).isEmpty() && clean(header) != cleanName)))
        bytes += emitText(header, centredBold);

    if (settings.printAddressPhone) {
        const QString address = settings.companyAddress.trimmed();
        // Arabic is tested first because sanitizing may leave nothing of an address that can still
        // be drawn as an image.
        if (hasArabic(address) || !clean(address).isEmpty())
            bytes += emitText(address, centred);
        if (!clean(settings.companyPhone).isEmpty())
            bytes += builder.text(QStringLiteral("Tél: ") + clean(settings.companyPhone), centred);
        if (!clean(settings.companyEmail).isEmpty())
            bytes += builder.text(QStringLiteral("Email: ") + clean(settings.companyEmail), centred);
    }
    if (settings.printTaxDetails) {
        if (!clean(settings.companyIce).isEmpty())
            bytes += builder.text(QStringLiteral("ICE: ") + clean(settings.companyIce), centredBold);
        // Collecting the identifiers first means that a missing one leaves no stray separator:
        // with RC and Patente alone the line holds a single bar.
        QStringList identifiers;
        if (!clean(settings.companyRc).isEmpty())
            identifiers << QStringLiteral("RC: ") + clean(settings.companyRc);
        if (!clean(settings.companyIf).isEmpty())
            identifiers << QStringLiteral("IF: ") + clean(settings.companyIf);
        if (!clean(settings.companyPatente).isEmpty())
            identifiers << QStringLiteral("Patente: ") + clean(settings.companyPatente);
        if (!identifiers.isEmpty())
            bytes += builder.text(identifiers.join(QStringLiteral(" | ")), centred);
    }
    bytes += builder.hr();

    if (isDuplicate) {
        bytes += builder.text(QStringLiteral("*** DUPLICATA ***"), style(PosAlign::center, true, true, 1, 2));
        bytes += builder.hr();
    }

    if (sale.dailyCallNumber && *sale.dailyCallNumber > 0) {
        const QString number = ReceiptItems::formatDailyCallNumber(*sale.dailyCallNumber);
        const bool atTable = !opt(sale.tableId).trimmed().isEmpty();
        // Shops outside hospitality mode, and table service with both fast-food modes off, get a
        // plain call number. Other hospitality sales get an order number with the service banner.
        if (!settings.isHospitalityMode || (!settings.payFirstFastFoodMode && !settings.isFastFoodMode && atTable)) {
            bytes += builder.text(QStringLiteral("N° Appel ") + number, style(PosAlign::center, true, false, 2, 2));
        } else {
            // Double width is kept for 80 mm paper, since this longer text takes twice the room
            // when widened.
            bytes += builder.text(QStringLiteral("N° COMMANDE : ") + number,
                                  style(PosAlign::center, true, false, width == PaperSizeWidth::mm80 ? 2 : 1, 2));
            // The printer's character set has no accents: the banner is written without them.
            QString banner = QStringLiteral("SUR PLACE");
            switch (ServiceChannels::fromString(opt(sale.orderType))) {
            case HospitalityServiceChannel::takeaway:
                banner = QStringLiteral("A EMPORTER");
                break;
            case HospitalityServiceChannel::delivery:
                banner = QStringLiteral("LIVRAISON");
                break;
            // Dine-in keeps the banner set before the switch.
            case HospitalityServiceChannel::dineIn:
                break;
            }
            bytes += builder.text(banner, style(PosAlign::center, true, true));
        }
        bytes += builder.hr();
    }

    // The sale's id stands in when the local reference has nothing printable.
    if (settings.printOrderNumber)
        bytes += builder.text(QStringLiteral("Ref. Ticket: ") + clean(sale.localRef, clean(sale.id)), bold);
    if (settings.printDate)
        bytes += builder.text(QStringLiteral("Date   : ") + sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));

    // A station recorded with the sale wins even when blank, so a reprint from another till keeps
    // the original one. The settings serve only when the sale recorded none.
    const QString stationCode = (sale.stationCode ? *sale.stationCode : settings.stationCode).trimmed();
    const QString stationName = (sale.stationName ? *sale.stationName : settings.stationName).trimmed();
    if (!stationCode.isEmpty() || !stationName.isEmpty()) {
        const QString station = !stationCode.isEmpty() && !stationName.isEmpty()
                                    ? stationCode + QStringLiteral(" · ") + stationName
                                    : stationCode + stationName;
        // When just one of code and name is filled, joining them gives that one without a
        // separator.
        bytes += emitText(QStringLiteral("Poste  : ") + station);
    }

    const QString tableName = opt(sale.tableName).trimmed();
    const QString floorName = opt(sale.floorName).trimmed();
    if (!tableName.isEmpty() && (hasArabic(tableName) || !clean(tableName).isEmpty())) {
        QString text;
        // Arabic in either name sends the whole line to the image route, so both names stay
        // unsanitized. Otherwise each is sanitized on its own, and a floor with nothing printable
        // loses its brackets too.
        if (hasArabic(tableName) || hasArabic(floorName))
            text = QStringLiteral("Table  : ") + tableName + (floorName.isEmpty() ? QString() : QStringLiteral(" (") + floorName + QLatin1Char(')'));
        else
            text = QStringLiteral("Table  : ") + clean(tableName)
                   + (clean(floorName).isEmpty() ? QString() : QStringLiteral(" (") + clean(floorName) + QLatin1Char(')'));
        bytes += emitText(text, bold);
    } else if (const QString channel = clean(ReceiptLineHelpers::formatServiceChannelLabel(sale.orderType.value_or(QString()))); !channel.isEmpty()) {
        bytes += builder.text(QStringLiteral("Service: ") + channel, bold);
    }
    if (sale.guestCount > 0)
        bytes += builder.text(QStringLiteral("Couverts: ") + QString::number(sale.guestCount));

    if (settings.printCustomer) {
        const QString customer = sale.customerName.trimmed();
        if (hasArabic(customer))
            bytes += emitText(QStringLiteral("Client : ") + customer);
        else
            bytes += builder.text(QStringLiteral("Client : ") + clean(customer, QStringLiteral("Client")));
    }
    if (settings.printCashier) {
        const QString cashier = sale.cashierName.trimmed();
        if (hasArabic(cashier))
            bytes += emitText(QStringLiteral("Caisse : ") + cashier);
        else
            bytes += builder.text(QStringLiteral("Caisse : ") + clean(cashier, QStringLiteral("Caisse")));
        const QString waiter = opt(sale.waiterName).trimmed();
        // The waiter is named only when different from the cashier. The sanitized names are
        // compared as well, since two different names may print the same.
        if (!waiter.isEmpty() && waiter != cashier) {
            if (hasArabic(waiter))
                bytes += emitText(QStringLiteral("Serveur: ") + waiter);
            else if (!clean(waiter).isEmpty() && clean(waiter) != clean(cashier))
                bytes += builder.text(QStringLiteral("Serveur: ") + clean(waiter));
        }
    }
    if (const QString note = opt(sale.vehicleNote).trimmed(); !note.isEmpty())
        bytes += emitText(note, bold);
    bytes += builder.hr();

    // false selects the receipt form, where the settings decide on prices and references.
    _appendItemLines(bytes, builder, sale, settings, width, currency, false);
    bytes += builder.hr();

    // Here the VAT detail depends on a setting, whereas the wording of the total below depends on
    // the VAT alone.
    if (std::abs(sale.totalVat) > Money::kTolerance && settings.printTaxBreakdown)
        _appendVatBreakdownBytes(bytes, builder, sale, width, currency);
    if (Money::isPositive(sale.discountTotal))
        bytes += builder.row({{6, QStringLiteral("Remise totale")},
                              {6, QStringLiteral("-") + amount(sale.discountTotal) + cur, style(PosAlign::right)}});
    if (Money::isPositive(sale.serviceChargeAmount))
        bytes += builder.row({{7, QStringLiteral("Frais de service")},
                              {5, amount(sale.serviceChargeAmount) + cur, style(PosAlign::right)}});
    bytes += builder.hr();
    const bool noVat = std::abs(sale.totalVat) <= Money::kTolerance;
    bytes += builder.row({{6, noVat ? QStringLiteral("TOTAL NET") : QStringLiteral("TOTAL TTC"), style(PosAlign::left, true, false, 1, 2)},
                          {6, amount(sale.totalTtc) + cur, style(PosAlign::right, true, false, 1, 2)}});
    if (Money::isPositive(sale.tipAmount))
        bytes += builder.row({{6, QStringLiteral("Pourboire"), bold}, {6, amount(sale.tipAmount) + cur, style(PosAlign::right, true)}});
    bytes += builder.hr();

    if (settings.printPaymentDetails)
        appendPayments(bytes, builder, sale, currency);
    if ((sale.paymentMethod == PaymentMethodType::credit || Money::isPositive(sale.creditAmount)) && settings.defaultDueDateDays > 0) {
        // The due date counts from the creation of the sale, not from the day of printing, so a
        // duplicate shows the same date while the setting is unchanged. A delay of 30 ends the
        // line with "(30j)".
        const int days = settings.defaultDueDateDays;
        bytes += builder.text(QStringLiteral("Echeance: ") + sale.createdAt.addDays(days).toString(QStringLiteral("dd/MM/yyyy"))
                                  + QStringLiteral(" (") + QString::number(days) + QStringLiteral("j)"),
                              bold);
    }

    bytes += builder.feed(1);
    bytes += builder.text(QStringLiteral("Merci pour votre confiance !"), centredBold);
    const QString footer = settings.effectiveReceiptFooter.trimmed();
    // The sanitized text is tested so that a footer with nothing printable does not leave a blank
    // line.
    if (hasArabic(footer) || !clean(footer).isEmpty())
        bytes += emitText(footer, centred);

    if (settings.printBarcode) {
        bytes += builder.feed(1);
        // The QR code carries the reference with its punctuation, which the Code 128 data below
        // leaves out.
        const QString reference = sale.localRef.isEmpty() ? sale.id : sale.localRef;
        bool printed = false;
        // Any type other than QR, an empty one included, tries Code 128 first.
        if (settings.barcodeType.trimmed().toUpper() != QLatin1String("QR")) {
            QString data = code128Data(sale.localRef);
            if (data.isEmpty())
                data = code128Data(sale.id);
            bool ok = false;
            // The prefix {B selects code set B. A symbol is kept only if the builder reports
            // success and there were characters to encode; empty data would leave the prefix
            // alone.
            const QByteArray symbol = builder.code128(QStringLiteral("{B") + data, &ok);
            if (ok && !data.isEmpty()) {
                bytes += symbol;
                printed = true;
            }
        }
        // Reached when QR was chosen or when Code 128 could not be made, so the receipt still
        // carries a code to scan.
        if (!printed)
            bytes += builder.qrCode(reference, 4);
        // The reference is printed in clear under the code, so it can be typed in when a scan
        // fails.
        bytes += builder.text(clean(sale.localRef, clean(sale.id)), centred);
    }
    // The same feed is made with or without a cut, unlike the pre-bill.
    bytes += builder.feed(2);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}
