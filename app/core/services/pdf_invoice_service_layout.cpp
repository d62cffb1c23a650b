// The layout of the A4 sale document: one flow of blocks on A4 pages, laid out twice (once to
// count the pages, once to draw them with "Page n / total"). The Arabic layout is the mirror
// image of the French one: every block is placed through mirrored() and its alignment flipped.

#include "core/services/pdf_invoice_service.h"

#include "core/services/pdf_page.h"
#include "core/services/pdf_document_blocks.h"

#include <algorithm>

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextOption>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "utils/money.h"
#include "utils/money_text.h"
#include "core/database/pos_database.h"
#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/vat_breakdown.h"
#include "core/utils/french_amount_in_words.h"
#include "core/utils/moroccan_fiscal_validators.h"
#include "core/services/station_settings.h"
#include "utils/rounding.h"

namespace {

using namespace PdfPageFrame;
using Span = PdfSpan;
using Page = PdfPage;
using PdfBlocks::money;
using PdfBlocks::quantityText;
using Texts = PdfBlocks::Texts;

// A rate within 0.01 of a whole number prints without decimals: 20.004 gives "20". Others keep one
// decimal, so 12.5 gives "12.5" and 19.98, being 0.02 away from 20, gives "20.0".
QString percentText(double percent)
{
    const double whole = std::round(percent);
    return std::abs(percent - whole) < 0.01 ? QString::number(qint64(whole)) : QString::number(percent, 'f', 1);
}

// French wording comes from the shared paymentMethodLabel(); the Arabic wording is kept here. A
// method added to the enum but not to this switch falls through to the final return and prints its
// shared label in the Arabic layout.
QString methodLabel(PaymentMethodType method, bool arabic)
{
    if (!arabic)
        return paymentMethodLabel(method);
    switch (method) {
    case PaymentMethodType::cash:
        return QStringLiteral("نقداً");
    case PaymentMethodType::card:
        return QStringLiteral("بطاقة بنكية");
    case PaymentMethodType::split:
        return QStringLiteral("دفع متعدد");
    case PaymentMethodType::credit:
        return QStringLiteral("كريدي الزبون");
    case PaymentMethodType::mealVoucher:
        return QStringLiteral("قسيمة مطعم");
    case PaymentMethodType::check:
        return QStringLiteral("شيك");
    case PaymentMethodType::transfer:
        return QStringLiteral("تحويل بنكي");
    case PaymentMethodType::mobilePay:
        return QStringLiteral("الدفع بالهاتف");
    case PaymentMethodType::voucher:
        return QStringLiteral("قسيمة شراء");
    }
    return paymentMethodLabel(method);
}

// Everything the layout reads, prepared once.
struct SaleDocument {
    // The order stays raw: texts read straight from it (cashier, table, vehicle note, line labels)
    // go through _sanitizeRaw() where they are used, while the name, address and contact fields
    // below are already cleaned by buildSalePdfBytes().
    SaleOrder order;
    PdfDocumentType type = PdfDocumentType::facture;
    bool isDuplicate = false;
    // Set for a facture whose order is a refund; it then overrides type in title() and sentence().
    bool creditNote = false;
    QString symbol;
    QString reference;
    QString company, address, phone, email, ice, iff, rc, patente;
    std::optional<QImage> logo;
    QString customerName, customerAddress, customerPhone, customerEmail, customerIce;
    bool iceWarning = false;
    // Comes from prepareReceiptItems(), which is told whether to merge items, so it may differ
    // from order.items. The table must read this list.
    QList<CartItem> lines;
    // Decided by the order's VAT total and not by the line rates. It switches the table's rate
    // column, the totals and the wording of the amount due.
    bool hasVat = false;
    // Stays empty when hasVat is false.
    std::vector<VatBreakdownLine> vat;
    QString words;
    // Days added to the sale date for the due date of a credit payment; 0 or less prints no due
    // date.
    qint64 dueDays = 0;
};

// Draws one document onto one PdfPage. The blocks share the cursor p.y: each works out its height,
// reserves it with p.ensure(), draws from p.y and then moves p.y down. The height must be known
// before drawing, so several helpers take a draw flag and run the same arithmetic with or without
// painting. Since the layout runs twice, a block must take the same room both times or the page
// total would be wrong.
class SaleLayout {
public:
    SaleLayout(const SaleDocument& doc, Page& page)
        : d(doc)
        , p(page)
        , t { page.arabic() }
    {
    }

    // The blocks must stay in this order, as each one starts where the previous left p.y. The
    // numbers between them are the vertical gaps.
    void run()
    {
        header();
        p.y += 14;
        p.rule(marginLeft, p.y, contentWidth, borderLight, 0.8);
        p.y += 10;
        customerPanel();
        if (d.iceWarning) {
            p.y += 8;
            const Span warn { t.ar ? QStringLiteral("تنبيه ضريبي (المادة ") + t.ltr(QStringLiteral("145-III"))
                                        + QStringLiteral(") : المعرف الموحد للمقاولة (ICE) للزبون المهني ناقص أو غير مطابق (15 رقماً).")
                                   : QStringLiteral("Avertissement conformité CGI Art. 145-III : ICE client B2B manquant ou invalide (15 chiffres Modulo 97 requis sur facture entreprise)."),
                              8.2, true, warnAmber };
            // The 12 is 6 of padding above and below the text, and the 16 is 8 on either side. The
            // text has to be measured at the width it is drawn with, or its wrapping would not
            // match the box.
            const double h = p.height(warn, contentWidth - 16) + 12;
            p.ensure(h);
            p.box(QRectF(marginLeft, p.y, contentWidth, h), warnTint, warnAmber, 0.9, 4);
            p.text(QRectF(marginLeft + 8, p.y + 6, contentWidth - 16, h - 12), warn);
            p.y += h;
        }
        p.y += 14;
        itemsTable();
        p.y += 14;
        summaryRow();
        p.y += 14;
        wordsBox();
        p.y += 18;
        signatures();
    }

    // "ICE : ...  ·  IF : ..." or the company name, and the page label, on every page.
    static void footer(const SaleDocument& d, Page& p, int page, int total)
    {
        // Static, so the footer callback can call it with just the document, the page and its
        // numbers, without building a SaleLayout.
        PdfBlocks::legalFooter(p, PdfBlocks::Company { d.company, d.address, d.phone, d.email, d.ice, d.iff, d.rc, d.patente, std::nullopt }, page, total);
    }

private:
    // Held by reference, so the document must outlive the layout.
    const SaleDocument& d;
    Page& p;
    Texts t;

    // Lines stacked in a column; returns the height used.
    double column(double x, double y0, double width, const QList<std::pair<Span, double>>& spans, Qt::Alignment align, bool draw)
    {
        // Measuring and drawing share this loop, so the two heights agree. The result does not
        // depend on y0, which lets callers measure at 0. Heights of 20 and 10 with gaps of 0 and 2
        // give 32.
        double y = y0;
        for (const auto& [span, gap] : spans) {
            // Skipped before its gap is added, so an absent field leaves no hole. Callers rely on
            // this and pass an empty text for whatever is missing.
            if (span.text.isEmpty())
                continue;
            y += gap;
            const double h = p.height(span, width);
            if (draw)
                p.text(QRectF(x, y, width, h), span, align);
            y += h;
        }
        return y - y0;
    }

    // The credit note is tested first because its type is still facture, which the switch would
    // print as "FACTURE".
    QString title() const
    {
        if (d.creditNote)
            return t("AVOIR / NOTE DE CRÉDIT", "إشعار دائن");
        switch (d.type) {
        case PdfDocumentType::facture:
            return t("FACTURE", "فاتورة");
        case PdfDocumentType::devis:
            return t("DEVIS", "عرض أسعار");
        case PdfDocumentType::bonLivraison:
            return t("BON DE LIVRAISON", "وصل تسليم");
        }
        return QString();
    }

    // Whole sentences are kept per document because the French agrees in gender: "Arrêtée" for la
    // facture, "Arrêté" for the others.
    QString sentence() const
    {
        if (d.creditNote)
            return t("Arrêté le présent avoir à la somme de :", "حُدِّد مبلغ هذا الإشعار الدائن في :");
        switch (d.type) {
        case PdfDocumentType::facture:
            return t("Arrêtée la présente facture à la somme de :", "حُدِّد مبلغ هذه الفاتورة في :");
        case PdfDocumentType::devis:
            return t("Arrêté le présent devis à la somme de :", "حُدِّد مبلغ عرض الأسعار هذا في :");
        case PdfDocumentType::bonLivraison:
            return t("Arrêté le présent bon de livraison à la somme de :", "حُدِّد مبلغ وصل التسليم هذا في :");
        }
        return QString();
    }

    // Company details on one side, a card with the title badge and references on the other. Both
    // start at the same p.y and the row is as tall as the taller one, so p.y moves only at the
    // end.
    void header()
    {
        const double cardWidth = 205;
        const double companyWidth = contentWidth - cardWidth - 16;
        // A logo takes a 56 square plus a gap of 12; without one the text starts at the margin and
        // gains those 68.
        const double textX = marginLeft + (d.logo ? 56 + 12 : 0);
        const double textWidth = companyWidth - (d.logo ? 56 + 12 : 0);
        QStringList contact;
        if (!d.phone.isEmpty())
            contact << t("Tél", "الهاتف") + QStringLiteral(" : ") + t.ltr(d.phone);
        if (!d.email.isEmpty())
            contact << t("Email", "البريد الإلكتروني") + QStringLiteral(" : ") + d.email;
        // The ICE label is added only when there is a number: "ICE : " alone would not be empty,
        // and column() would print it.
        const QList<std::pair<Span, double>> company {
            { Span { d.company, 16, true }, 0 },
            { Span { d.address, 8.5, false, inkMuted }, 3 },
            { Span { contact.join(QStringLiteral("  ·  ")), 8.5, false, inkMuted }, 2 },
            { Span { d.ice.isEmpty() ? QString() : QStringLiteral("ICE : ") + d.ice, 8.5, true }, 2 },
        };
        // With a logo the block is at least 56 high, so that a short address does not let the next
        // block run into the image.
        const double companyHeight = std::max(column(textX, p.y, textWidth, company, Qt::AlignLeft, false), d.logo ? 56.0 : 0.0);

        QList<std::pair<Span, double>> card {
            { Span { t("Réf.", "المرجع") + QStringLiteral(" : ") + d.reference, 9.5, true }, 0 },
            { Span { t("Date", "التاريخ") + QStringLiteral(" : ") + d.order.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")), 8.5, false, inkMuted }, 2 },
            { Span { t("Caissier", "أمين الصندوق") + QStringLiteral(" : ") + PdfInvoiceService::_sanitizeRaw(d.order.cashierName), 8.2, false, inkMuted }, 2 },
        };
        const QString table = d.order.tableName.value_or(QString()).trimmed();
        if (!table.isEmpty())
            card.append({ Span { t("Table", "طاولة") + QStringLiteral(" : ") + PdfInvoiceService::_sanitizeRaw(table), 8.2, false, inkMuted }, 2 });
        // An absent number counts as 0 and prints nothing, which also makes the dereference below
        // valid.
        if (d.order.dailyCallNumber.value_or(0) > 0)
            card.append({ Span { t("N° Appel", "رقم الطلب") + QStringLiteral(" : ") + t.ltr(StationSettings::formatDailyCallNumber(*d.order.dailyCallNumber)), 8.2, false,
                                 inkMuted },
                          2 });
        const Span badge { title(), 11.5, true, Qt::white, 0.6 };
        // The 8 is 4 above and 4 below the text; the drawing code insets the title by the same 4.
        const double badgeHeight = p.height(badge, cardWidth - 20) + 8;
        const Span duplicate { t("DUPLICATA", "نسخة طبق الأصل"), 9.5, true, duplicateCrimson, 1.2 };
        const double duplicateHeight = d.isDuplicate ? p.height(duplicate, cardWidth - 20) + 6 : 0;
        const double cardInner = cardWidth - 20;
        const double linesHeight = column(0, 0, cardInner, card, Qt::AlignRight, false);
        // Top margin, badge, optional duplicate stamp with its gap of 5, gap of 6, lines, bottom
        // margin. The steps of y below repeat these numbers, so a change to one must be made in
        // both places.
        const double cardHeight = 10 + badgeHeight + (d.isDuplicate ? 5 + duplicateHeight : 0) + 6 + linesHeight + 10;

        const double rowHeight = std::max(companyHeight, cardHeight);
        // Reserved before any drawing, since both columns are placed from the p.y that holds after
        // this call.
        p.ensure(rowHeight);
        if (d.logo) {
            p.box(QRectF(marginLeft, p.y, 56, 56), Qt::white, borderSubtle, 0.6, 4);
            p.image(QRectF(marginLeft + 3, p.y + 3, 50, 50), *d.logo);
        }
        column(textX, p.y, textWidth, company, Qt::AlignLeft, true);

        const double cardX = marginLeft + contentWidth - cardWidth;
        double y = p.y;
        p.box(QRectF(cardX, y, cardWidth, cardHeight), surfaceTint, borderLight, 0.8, 4);
        y += 10;
        // The badge hugs its title with 8 on either side, up to the card's inner width of 185: a
        // title 100 wide gives 116. It is then placed against the card's far edge, less the margin
        // of 10.
        const double badgeWidth = std::min(cardInner, p.textWidth(badge) + 16);
        p.box(QRectF(cardX + cardWidth - 10 - badgeWidth, y, badgeWidth, badgeHeight), slateHeader, QColor(), 0, 3);
        p.text(QRectF(cardX + cardWidth - 10 - badgeWidth, y + 4, badgeWidth, badgeHeight - 8), badge, Qt::AlignHCenter | Qt::AlignTop);
        y += badgeHeight;
        if (d.isDuplicate) {
            y += 5;
            const double w = std::min(cardInner, p.textWidth(duplicate) + 14);
            p.box(QRectF(cardX + cardWidth - 10 - w, y, w, duplicateHeight), duplicateTint, duplicateCrimson, 1.2, 2);
            p.text(QRectF(cardX + cardWidth - 10 - w, y + 3, w, duplicateHeight - 6), duplicate, Qt::AlignHCenter | Qt::AlignTop);
            y += duplicateHeight;
        }
        y += 6;
        // Same spans and width as in the measurement, so the lines end 10 above the card's bottom
        // edge.
        column(cardX + 10, y, cardInner, card, Qt::AlignRight, true);
        p.y += rowHeight;
    }

    // The customer's details fill the panel; when an ICE is known, a badge takes the far end and
    // the text gets a narrower column.
    void customerPanel()
    {
        QStringList contact;
        if (!d.customerPhone.isEmpty())
            contact << t("Tél", "الهاتف") + QStringLiteral(" : ") + t.ltr(d.customerPhone);
        if (!d.customerEmail.isEmpty())
            contact << t("Email", "البريد الإلكتروني") + QStringLiteral(" : ") + d.customerEmail;
        const QString vehicle = PdfInvoiceService::_sanitizeRaw(d.order.vehicleNote.value_or(QString()).trimmed());
        const QList<std::pair<Span, double>> customer {
            { Span { t("CLIENT / DESTINATAIRE", "الزبون / المستلم"), 7.5, true, inkMuted, 0.8 }, 0 },
            { Span { d.customerName, 11, true }, 3 },
            { Span { d.customerAddress.isEmpty() ? QString() : t("Adresse", "العنوان") + QStringLiteral(" : ") + d.customerAddress, 8.5, false, inkMuted }, 1.5 },
            { Span { contact.join(QStringLiteral("  ·  ")), 8.5, false, inkMuted }, 1.5 },
            { Span { vehicle.isEmpty() ? QString() : t("Véhicule / Réf.", "المركبة / المرجع") + QStringLiteral(" : ") + vehicle, 8.5, true }, 3 },
        };
        const double badgeWidth = d.customerIce.isEmpty() ? 0 : 150;
        // With a badge the text gives up 150 plus a gap of 12, so a long address wraps instead of
        // running under it.
        const double innerWidth = contentWidth - 20 - (badgeWidth > 0 ? badgeWidth + 12 : 0);
        // The badge is 34 high, which sets a minimum of 34 + 20 = 54 for a panel that has one,
        // however short the text.
        const double height = std::max(column(0, 0, innerWidth, customer, Qt::AlignLeft, false), badgeWidth > 0 ? 34.0 : 0.0) + 20;
        p.ensure(height);
        p.box(QRectF(marginLeft, p.y, contentWidth, height), surfaceTint, borderLight, 0.8, 4);
        column(marginLeft + 10, p.y + 10, innerWidth, customer, Qt::AlignLeft, true);
        if (badgeWidth > 0) {
            const QRectF badge(marginLeft + contentWidth - 10 - badgeWidth, p.y + 10, badgeWidth, 34);
            p.box(badge, iceTint, iceAccent, 0.9, 4);
            p.text(badge.adjusted(6, 4, -6, 0), Span { t("ICE CLIENT (B2B)", "المعرف الموحد ICE"), 7, true, iceAccent, 0.6 }, Qt::AlignRight | Qt::AlignTop);
            p.text(badge.adjusted(6, 15, -6, 0), Span { d.customerIce, 10, true }, Qt::AlignRight | Qt::AlignTop);
        }
        p.y += height;
    }

    // The small lines under a designation, in print order: modifiers, serial number, note,
    // discount. An empty list leaves just the label in the row.
    QStringList detailLines(const CartItem& line) const
    {
        QStringList details;
        for (const ProductModifier& modifier : line.selectedModifiers) {
            QString text = PdfInvoiceService::_sanitizeRaw(QStringLiteral("+ ") + modifier.name);
            // A surcharge gets an explicit plus sign and a reduction relies on the sign from
            // money(). A difference within the tolerance prints the modifier's name without a
            // price.
            if (modifier.price_delta > Money::kTolerance)
                text += QStringLiteral(" (") + t.ltr(u'+' + money(d.symbol, modifier.price_delta)) + u')';
            else if (modifier.price_delta < -Money::kTolerance)
                text += QStringLiteral(" (") + t.ltr(money(d.symbol, modifier.price_delta)) + u')';
            details << text;
        }
        // The first entry of the serial list wins; the line's own serialNumber() is used when that
        // list is empty.
        const QString serial = (!line.serialNumbers.isEmpty() ? line.serialNumbers.first() : line.serialNumber().value_or(QString())).trimmed();
        if (!serial.isEmpty())
            details << PdfInvoiceService::_sanitizeRaw(QStringLiteral("IMEI/SN : ") + serial);
        const QString note = line.note.value_or(QString()).trimmed();
        if (!note.isEmpty())
            details << PdfInvoiceService::_sanitizeRaw(t("Note", "ملاحظة") + QStringLiteral(" : ") + note);
        // A free line shows no discount, as its total already reads OFFERT. The amount kind is per
        // unit: 2.00 off on a quantity of 3 prints -6.00. discountPercent is the gate for both
        // kinds.
        if (!line.isComp && line.discountPercent > 0.001) {
            if (line.discountType == DiscountType::amount)
                details << t("Remise", "خصم") + u' ' + t.ltr(u'-' + money(d.symbol, line.discountAmount * line.quantity));
            else
                details << t("Remise", "خصم") + u' ' + t.ltr(u'-' + percentText(line.discountPercent) + u'%');
        }
        return details;
    }

    // Draws the heading, then one row per line. A row is measured in full before it is drawn, so
    // it can be moved whole to the next page.
    void itemsTable()
    {
        // Widths in parts: Réf, Désignation, Qté, P.U HT, TVA %, Total.
        const double parts[] = { 1.3, 3.8, 0.8, 1.5, 0.9, 1.6 };
        double sum = 0;
        for (double v : parts)
            sum += v;
        // Seven edges for six columns. The parts add up to 9.9, so the designation gets 3.8 / 9.9,
        // about 38 % of the width. Dividing by the sum means a part can be changed without
        // adjusting the others.
        double xs[7];
        xs[0] = marginLeft;
        for (int i = 0; i < 6; ++i)
            xs[i + 1] = xs[i] + contentWidth * parts[i] / sum;
        // Gives only the horizontal extent, with 4 of padding on either side; y and height are 0
        // and each caller supplies its own.
        const auto cell = [&](int column) { return QRectF(xs[column] + 4, 0, xs[column + 1] - xs[column] - 8, 0); };
        const QStringList heads { t("Réf", "المرجع"), t("Désignation", "البيان"), t("Qté", "الكمية"), t("P.U HT", "سعر الوحدة"), t("TVA %", "الضريبة %"),
                                  d.hasVat ? t("Total TTC", "المجموع") : t("Total Net", "الصافي للدفع") };
        const double headHeight = 18;
        // Asks for 24 more than the heading needs, 42 in all, to avoid leaving it alone at the
        // foot of a page.
        p.ensure(headHeight + 24);
        p.box(QRectF(marginLeft, p.y, contentWidth, headHeight), slateHeader);
        for (int c = 0; c < 6; ++c) {
            const QRectF r = cell(c);
            p.text(QRectF(r.x(), p.y + 4, r.width(), headHeight - 4), Span { heads[c], 8.2, true, Qt::white },
                   (c <= 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop);
        }
        p.y += headHeight;
        int index = 0;
        for (const CartItem& line : d.lines) {
            // A document without VAT takes none off its prices, whatever rate its lines still carry.
            const double rate = d.hasVat ? line.vatRateOverride.value_or(line.product.vatRate) : 0.0;
            // Price per unit with VAT and after discount. The HT column divides it by the rate, so
            // 120 at 20 % shows 100, and the last column multiplies it by the quantity.
            const double unit = line.unitPriceDiscountedTtc();
            const QString label = PdfInvoiceService::_sanitizeRaw(line.product.label + (line.isComp ? QStringLiteral(" [OFFERT]") : QString()));
            const bool arabicLabel = ArabicEscPosRasterizer::containsArabic(line.product.label);
            // Right-aligned in the Arabic layout as every designation is (the page flips it there),
            // and an Arabic name inside the French one.
            const Qt::Alignment designationAlign = arabicLabel && !t.ar ? Qt::AlignRight : Qt::AlignLeft;
            // Built once per row and used for both measuring and drawing, so the two see the same
            // lines.
            const QStringList details = detailLines(line);
            const QRectF designation = cell(1);
            const Span labelSpan { label, 8.5, true };
            // Label plus, for each detail, its height and a gap of 1. A label of 10 and two
            // details of 9 give 30, and the padding brings the row to 40. The drawing steps below
            // must add up the same way.
            double h = p.height(labelSpan, designation.width());
            for (const QString& detail : details)
                h += 1 + p.height(Span { detail, 7.5, false, inkMuted }, designation.width());
            // Indexed by column. Entry 1 is left empty because the designation has several lines
            // and is drawn separately; the loops over 0, 2, 3, 4, 5 skip it for that reason. A
            // free line shows a zero price and OFFERT in place of its total.
            const QString values[] = {
                PdfInvoiceService::_sanitizeRaw(line.product.ref),
                QString(),
                quantityText(line.quantity),
                line.isComp ? QStringLiteral("0,00") : money(d.symbol, rate > 0 ? unit / (1 + rate / 100) : unit),
                d.hasVat ? VatBreakdown::formatVatRateLabel(rate) : QStringLiteral("0%"),
                line.isComp ? t("OFFERT", "مجاني") : money(d.symbol, unit * line.quantity),
            };
            // The row is as tall as its tallest cell: a long reference wraps inside its own
            // column instead of running into the designation or under the next row.
            const auto valueSpan = [&](int c) { return Span { values[c], 8.3, c == 5, inkPrimary, 0, c == 0 }; };
            for (int c : { 0, 2, 3, 4, 5 })
                h = std::max(h, p.height(valueSpan(c), cell(c).width()));
            const double rowHeight = h + 10;
            // Tested by hand instead of with p.ensure(), because the table has to be closed with a
            // rule on the old page before the new one starts.
            if (p.y + rowHeight > contentBottom) {
                p.rule(marginLeft, p.y, contentWidth, borderLight, 0.7);
                p.newPage();
            }
            // The shading alternates on a counter that runs on across pages. The box is painted
            // before the texts, which it would otherwise cover.
            p.box(QRectF(marginLeft, p.y, contentWidth, rowHeight), index % 2 == 0 ? QColor(Qt::white) : surfaceTint, borderLight, 0.7);
            const double y = p.y + 5;
            for (int c : { 0, 2, 3, 4, 5 }) {
                const QRectF r = cell(c);
                p.text(QRectF(r.x(), y, r.width(), rowHeight), valueSpan(c), (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop);
            }
            double dy = y;
            const double lh = p.height(labelSpan, designation.width());
            p.text(QRectF(designation.x(), dy, designation.width(), lh), labelSpan, designationAlign | Qt::AlignTop);
            dy += lh;
            for (const QString& detail : details) {
                // The gap of 1 goes above the detail: it is drawn at dy + 1 and dy then advances
                // by dh + 1, matching the sum used for the row height.
                const Span span { detail, 7.5, false, inkMuted };
                const double dh = p.height(span, designation.width());
                p.text(QRectF(designation.x(), dy + 1, designation.width(), dh), span, designationAlign | Qt::AlignTop);
                dy += dh + 1;
            }
            p.rule(marginLeft, p.y + rowHeight, contentWidth, borderSubtle, 0.5);
            p.y += rowHeight;
            ++index;
        }
    }

    // Label at one end, value at the other; returns the height.
    double totalLine(double x, double y, double width, const QString& label, const QString& value, bool muted, bool draw)
    {
        return PdfBlocks::totalLine(p, x, y, width, label, value, muted, draw);
    }

    // Returns the height used, with or without drawing. The conditions depend only on the order,
    // so the measured height and the drawn one agree.
    double totalsBox(double x, double y0, double width, bool draw)
    {
        const SaleOrder& o = d.order;
        const bool hasDiscount = o.discountTotal > Money::kTolerance;
        const bool hasTip = o.tipAmount > Money::kTolerance;
        const double inner = width - 16;
        double y = y0 + 6;
        if (hasDiscount) {
            // The gross total is rebuilt from the net one: 90 to pay after a discount of 10 shows
            // 100, then -10.
            y += totalLine(x + 8, y, inner, t("Sous-total Brut TTC", "المجموع الإجمالي الخام"), money(d.symbol, o.totalTtc + o.discountTotal), false, draw);
            y += totalLine(x + 8, y, inner, t("- Remise", "خصم"), u'-' + money(d.symbol, o.discountTotal), false, draw);
            if (draw)
                p.rule(x + 8, y + 2, inner, borderSubtle, 0.6);
            y += 4;
        }
        y += totalLine(x + 8, y, inner, hasDiscount ? t("Total HT Net", "المجموع الصافي بدون ضريبة") : t("Total HT", "المجموع بدون ضريبة"),
                       money(d.symbol, o.totalHt), false, draw);
        if (d.hasVat)
            y += totalLine(x + 8, y, inner, t("Total TVA", "مجموع الضريبة"), money(d.symbol, o.totalVat), false, draw);
        // Service and delivery charges are printed muted, for information: the bar below shows
        // totalTtc as it stands and does not add them.
        if (o.serviceChargeAmount > Money::kTolerance)
            y += totalLine(x + 8, y, inner, t("dont Frais de service", "منها رسوم الخدمة"), money(d.symbol, o.serviceChargeAmount), true, draw);
        if (o.deliveryFee > Money::kTolerance)
            y += totalLine(x + 8, y, inner, t("dont Frais de livraison", "منها رسوم التوصيل"), money(d.symbol, o.deliveryFee), true, draw);
        y += 6;
        const double barHeight = 26;
        if (draw) {
            // The corners are square when a tip block follows, so that the two join without a
            // notch, and rounded when the bar closes the box.
            p.box(QRectF(x, y, width, barHeight), slateHeader, QColor(), 0, hasTip ? 0 : 3);
            p.text(QRectF(x + 8, y + 7, width * 0.55, barHeight), Span { d.hasVat ? t("NET À PAYER TTC", "الصافي للدفع") : t("NET À PAYER", "الصافي للدفع"), 9.5, true, Qt::white });
            // The label and amount areas overlap, which gives a long text on either side more
            // room. For a width of 200 the label has 8 to 118 and the amount 70 to 192, each
            // aligned to its own end.
            p.text(QRectF(x + width * 0.35, y + 5, width * 0.65 - 8, barHeight), Span { money(d.symbol, o.totalTtc), 11.5, true, Qt::white },
                   Qt::AlignRight | Qt::AlignTop);
        }
        y += barHeight;
        if (hasTip) {
            const double top = y;
            double ty = y + 4;
            // Both lines are measured first because their background must be painted before them
            // and needs their height.
            const double h1 = totalLine(x + 8, ty, inner, t("Pourboire (hors facture)", "إكرامية (خارج الفاتورة)"), money(d.symbol, o.tipAmount), false, false);
            // The tip stays out of the amount due and is added only here: 100 due with a tip of 5
            // shows 105 collected.
            const double h2 = totalLine(x + 8, ty + h1, inner, t("Total Encaissé (TTC + Pourboire)", "إجمالي المقبوضات"), money(d.symbol, o.totalTtc + o.tipAmount), false, false);
            if (draw) {
                p.box(QRectF(x, top, width, h1 + h2 + 8), surfaceTint, QColor(), 0, 3);
                totalLine(x + 8, ty, inner, t("Pourboire (hors facture)", "إكرامية (خارج الفاتورة)"), money(d.symbol, o.tipAmount), false, true);
                totalLine(x + 8, ty + h1, inner, t("Total Encaissé (TTC + Pourboire)", "إجمالي المقبوضات"), money(d.symbol, o.totalTtc + o.tipAmount), false, true);
            }
            y += h1 + h2 + 8;
        }
        if (draw) {
            // The frame comes last, once the full height is known. It is given no fill colour, as
            // it is drawn over the finished content.
            p.box(QRectF(x, y0, width, y - y0), QColor(), borderLight, 0.8, 3);
        }
        return y - y0;
    }

    // The payment mode comes first and is always present; the other lines appear only when the
    // order has something to show.
    QStringList paymentLines() const
    {
        const SaleOrder& o = d.order;
        QStringList lines;
        lines << t("Mode : ", "طريقة الدفع : ") + methodLabel(o.paymentMethod, t.ar);
        const QString code = o.voucherCode.value_or(QString()).trimmed();
        if (o.paymentMethod == PaymentMethodType::split) {
            // A split payment lists the parts above the tolerance, so 50 in cash and 30 by card
            // give two lines. Voucher and customer credit follow separately, as the voucher line
            // can also carry its code.
            const std::pair<QString, double> parts[] = {
                { t("Espèces", "نقداً"), o.cashAmount },         { t("Carte / TPE", "بطاقة بنكية"), o.cardAmount },
                { t("Chèque", "شيك"), o.checkAmount },           { t("Virement", "تحويل بنكي"), o.transferAmount },
                { t("Mobile Pay", "الدفع بالهاتف"), o.mobilePayAmount }, { t("Ticket Resto", "قسيمة مطعم"), o.mealVoucherAmount },
            };
            for (const auto& [label, amount] : parts)
                if (amount > Money::kTolerance)
                    lines << label + QStringLiteral(" : ") + t.ltr(money(d.symbol, amount));
            if (o.voucherAmount > Money::kTolerance)
                lines << t("Bon d'Avoir", "قسيمة شراء") + (code.isEmpty() ? QString() : QStringLiteral(" (") + t.ltr(PdfInvoiceService::_sanitizeRaw(code)) + u')')
                             + QStringLiteral(" : ") + t.ltr(money(d.symbol, o.voucherAmount));
            if (o.creditAmount > Money::kTolerance)
                lines << t("Crédit Client", "كريدي الزبون") + QStringLiteral(" : ") + t.ltr(money(d.symbol, o.creditAmount));
        } else {
            // With a single method the amount due is already in the totals box, so cash and card
            // amounts are not repeated; a voucher code and any recorded cheque, transfer or mobile
            // amount still are.
            if (!code.isEmpty())
                lines << t("Code Bon d'Avoir", "رمز القسيمة") + QStringLiteral(" : ") + t.ltr(PdfInvoiceService::_sanitizeRaw(code));
            if (o.checkAmount > Money::kTolerance)
                lines << t("Montant Chèque", "شيك") + QStringLiteral(" : ") + t.ltr(money(d.symbol, o.checkAmount));
            if (o.transferAmount > Money::kTolerance)
                lines << t("Montant Virement", "تحويل بنكي") + QStringLiteral(" : ") + t.ltr(money(d.symbol, o.transferAmount));
            if (o.mobilePayAmount > Money::kTolerance)
                lines << t("Mobile Pay", "الدفع بالهاتف") + QStringLiteral(" : ") + t.ltr(money(d.symbol, o.mobilePayAmount));
        }
        const QString auth = o.tpeAuthNumber.value_or(QString()).trimmed();
        if (!auth.isEmpty())
            lines << t("Autorisation TPE", "رمز التفويض TPE") + QStringLiteral(" : ") + t.ltr(PdfInvoiceService::_sanitizeRaw(auth));
        // Shown for a sale on credit and for a split with a credit part. The date counts from the
        // sale: 15/01 with 30 days gives 14/02.
        if ((o.paymentMethod == PaymentMethodType::credit || o.creditAmount > Money::kTolerance) && d.dueDays > 0)
            lines << t("Échéance", "تاريخ الاستحقاق") + QStringLiteral(" : ") + o.createdAt.addDays(d.dueDays).toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral(" (") + QString::number(d.dueDays) + t(" jours)", " يوماً)");
        const QString source = o.deliverySource.value_or(QString()).trimmed();
        if (!source.isEmpty())
            lines << t("Livraison", "توصيل") + QStringLiteral(" : ") + PdfInvoiceService::_sanitizeRaw(source);
        const QString driver = o.deliveryDriver.value_or(QString()).trimmed();
        if (!driver.isEmpty())
            lines << t("Livreur : ", "الموزع : ") + PdfInvoiceService::_sanitizeRaw(driver);
        return lines;
    }

    double vatBox(double x, double y0, double width, bool draw)
    {
        // hasVat goes along with the breakdown because d.vat is empty for a document without VAT.
        return PdfBlocks::vatBreakdownBox(p, x, y0, width, d.vat, d.hasVat, d.symbol, draw);
    }

    double paymentBox(double x, double y0, double width, bool draw)
    {
        // The title and lines form one list that is measured and then drawn, so the box fits its
        // text.
        QList<std::pair<Span, double>> spans { { Span { t("MODALITÉS DE RÈGLEMENT", "طريقة الدفع"), 7.5, true, inkMuted, 0.6 }, 0 } };
        bool first = true;
        for (const QString& line : paymentLines()) {
            spans.append({ Span { line, 8.2, false }, first ? 3.0 : 1.5 });
            first = false;
        }
        // The 14 is 7 of padding above and below, matched by the y0 + 7 used when drawing.
        const double h = column(0, 0, width - 16, spans, Qt::AlignLeft, false) + 14;
        if (draw) {
            p.box(QRectF(x, y0, width, h), surfaceTint, borderLight, 0.7, 3);
            column(x + 8, y0 + 7, width - 16, spans, Qt::AlignLeft, true);
        }
        return h;
    }

    // VAT breakdown and payment are stacked on one side with the totals beside them. All three are
    // measured first, so that the row is reserved as a whole and not split between pages.
    void summaryRow()
    {
        // After the gap of 16 the width is shared 5 to 4: if contentWidth were 520, the columns
        // would be 280 and 224.
        const double leftWidth = (contentWidth - 16) * 5 / 9;
        const double rightWidth = contentWidth - 16 - leftWidth;
        const double rightX = marginLeft + leftWidth + 16;
        // Measured at y = 0, since the helpers return a height and not a position. The 10 is the
        // gap between the two boxes and must equal the one used when drawing.
        const double leftHeight = vatBox(marginLeft, 0, leftWidth, false) + 10 + paymentBox(marginLeft, 0, leftWidth, false);
        const double rightHeight = totalsBox(rightX, 0, rightWidth, false);
        p.ensure(std::max(leftHeight, rightHeight));
        const double vatHeight = vatBox(marginLeft, p.y, leftWidth, true);
        paymentBox(marginLeft, p.y + vatHeight + 10, leftWidth, true);
        totalsBox(rightX, p.y, rightWidth, true);
        p.y += std::max(leftHeight, rightHeight);
    }

    void wordsBox()
    {
        // The words are in French in both layouts, so the Arabic one puts the amount in figures
        // before them.
        const QString words = t.ar ? money(d.symbol, d.order.totalTtc) + QStringLiteral("  ·  ") + d.words + u'.' : d.words + u'.';
        const Span s { sentence(), 8.5, false, inkMuted };
        const Span w { words, 9.8, true };
        // Sentence, gap of 3, words, and 8 of padding above and below. The drawing offsets below
        // use the same 8 and 3.
        const double h = p.height(s, contentWidth - 20) + 3 + p.height(w, contentWidth - 20) + 16;
        p.ensure(h);
        p.box(QRectF(marginLeft, p.y, contentWidth, h), surfaceStrong, borderLight, 0.8, 4);
        const double sh = p.height(s, contentWidth - 20);
        p.text(QRectF(marginLeft + 10, p.y + 8, contentWidth - 20, sh), s);
        p.text(QRectF(marginLeft + 10, p.y + 8 + sh + 3, contentWidth - 20, h), w);
        p.y += h;
    }

    // Two equal boxes of a fixed height of 58. The captions sit at the bottom, which leaves the
    // space above them for the stamp and signature.
    void signatures()
    {
        const double width = (contentWidth - 16) / 2;
        p.ensure(58);
        // A quote asks for the customer's agreement and a delivery note for an acknowledgement of
        // receipt. Anything else, credit notes included, gets the plain caption.
        const QString customerCaption = d.type == PdfDocumentType::devis ? t("Bon pour Accord Client (Date & Signature)", "موافقة الزبون (التاريخ والتوقيع)")
                                        : d.type == PdfDocumentType::bonLivraison
                                            ? t("Accusé de Réception Client (Date & Signature)", "إشعار باستلام الزبون (التاريخ والتوقيع)")
                                            : t("Signature Client", "توقيع الزبون");
        const QString captions[] = { t("Cachet & Signature Établissement", "ختم وتوقيع المؤسسة"), customerCaption };
        for (int i = 0; i < 2; ++i) {
            const double x = marginLeft + i * (width + 16);
            p.box(QRectF(x, p.y, width, 58), QColor(), borderSubtle, 0.7, 4);
            p.text(QRectF(x + 8, p.y + 58 - 16, width - 16, 14), Span { captions[i], 8, false, inkMuted }, Qt::AlignLeft | Qt::AlignBottom);
        }
        p.y += 58;
    }
};

} // namespace

// Reduces a text to Latin-1 and Arabic characters in two steps: common typographic signs become
// simple equivalents, then whatever is still outside the kept ranges is dropped. Accented letters
// up to U+00FF survive, emoji vanish, and a second pass changes nothing.
QString PdfInvoiceService::_sanitizeRaw(const QString& text)
{
    QString s = text;
    // The replacements must run before the filter, which would otherwise delete these characters:
    // "5 €" becomes "5 EUR" and not "5 ".
    s.replace(QChar(0x20AC), QStringLiteral("EUR"));
    s.replace(QChar(0x0153), QStringLiteral("oe"));
    s.replace(QChar(0x0152), QStringLiteral("OE"));
    s.replace(QChar(0x2019), QChar(u'\''));
    s.replace(QChar(0x2018), QChar(u'\''));
    s.replace(QChar(0x201C), QChar(u'"'));
    s.replace(QChar(0x201D), QChar(u'"'));
    s.replace(QChar(0x2013), QChar(u'-'));
    s.replace(QChar(0x2014), QChar(u'-'));
    // The bullet becomes the middle dot U+00B7, which lies within Latin-1 and so passes the
    // filter.
    s.replace(QChar(0x2022), QChar(0x00B7));
    s.replace(QChar(0x2026), QStringLiteral("..."));
    s.replace(QChar(0x202F), QChar(u' '));
    // The no-break space would pass the filter; it is turned into a plain space so that texts are
    // spaced and wrapped alike.
    s.replace(QChar(0x00A0), QChar(u' '));
    QString out;
    out.reserve(s.size());
    // Works on whole code points, so a character stored as a surrogate pair is dropped as one and
    // leaves no half behind. Invisible direction marks such as U+200E are dropped too, so they
    // must be added after this call.
    for (const char32_t cp : s.toUcs4()) {
        // Latin-1, then the Arabic block, its supplement, extended-A, and the two ranges of
        // presentation forms.
        const bool kept = cp <= 0xFF || (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF)
                          || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
        if (kept)
            out.append(QString::fromUcs4(&cp, 1));
    }
    return out;
}

// Gathers everything into a SaleDocument, then has PdfBlocks::render() call the layout and the
// footer. Settings, database and customer are read here and not in the layout, so the counting run
// and the drawing run work from the same values.
QByteArray PdfInvoiceService::buildSalePdfBytes(const SaleOrder& order, const std::optional<Customer>& customer, bool isDuplicate,
                                                const std::optional<QString>& legalRefOverride, PdfDocumentType type,
                                                const StationSettings& settings, PosDatabase& database, bool arabicMode)
{
    SaleDocument d;
    d.order = order;
    d.type = type;
    d.isDuplicate = isDuplicate;
    // Only a facture turns into a credit note; a quote or delivery note for a refunded order keeps
    // its own title.
    d.creditNote = type == PdfDocumentType::facture && order.isRefund();
    d.symbol = settings.asciiCurrencySymbol();
    const auto value = [](const QString& text) { return _sanitizeRaw(text.trimmed()); };
    d.company = _sanitizeRaw(settings.companyName().trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName().trimmed());
    d.address = value(settings.companyAddress());
    d.phone = value(settings.companyPhone());
    d.email = value(settings.companyEmail());
    d.ice = value(settings.companyIce());
    d.iff = value(settings.companyIf());
    d.rc = value(settings.companyRc());
    d.patente = value(settings.companyPatente());
    d.logo = PdfBlocks::tryLoadCompanyLogo(settings.companyLogoPath());
    // Resolved once, so that the header and the document title carry the same reference.
    d.reference = _sanitizeRaw(resolveLegalDocumentRef(order, type, database, legalRefOverride));

    const QString recordName = customer ? customer->name.trimmed() : QString();
    // The customer record comes before the name stored on the order, and a blank record name
    // counts as missing.
    d.customerName = _sanitizeRaw(!recordName.isEmpty() ? recordName : order.customerName);
    QStringList address;
    const QString recordAddress = customer ? customer->address.value_or(QString()).trimmed() : QString();
    if (!recordAddress.isEmpty())
        address << recordAddress;
    if (customer && !customer->town.value_or(QString()).trimmed().isEmpty())
        address << customer->town->trimmed();
    // The delivery address stands in when the record has no street address. The town is added
    // independently, so a record with just a town gives "town, delivery address".
    if ((!customer || recordAddress.isEmpty()) && !order.deliveryAddress.value_or(QString()).trimmed().isEmpty())
        address << order.deliveryAddress->trimmed();
    d.customerAddress = _sanitizeRaw(address.join(QStringLiteral(", ")));
    const QString recordPhone = customer ? customer->phone.value_or(QString()).trimmed() : QString();
    // The phone falls back to the delivery phone; e-mail and ICE come from the customer record or
    // stay empty.
    d.customerPhone = _sanitizeRaw(!recordPhone.isEmpty() ? recordPhone : order.deliveryPhone.value_or(QString()).trimmed());
    d.customerEmail = _sanitizeRaw(customer ? customer->email.value_or(QString()).trimmed() : QString());
    d.customerIce = _sanitizeRaw(customer ? customer->ice.value_or(QString()).trimmed() : QString());
    // Only a record flagged exactly 0 counts as a business, and the walk-in customer is excluded,
    // so neither private nor anonymous sales raise the ICE warning.
    const bool business = customer && customer->isParticulier == 0 && !settings.isCustomerPassager(customer->id, customer->name);
    // The warning is printed on the document and does not stop it from being built. Credit notes
    // are factures by type and can carry it too.
    d.iceWarning = type == PdfDocumentType::facture && business && !MoroccanFiscalValidators::isValidIce(customer->ice.value_or(QString()));

    d.lines = ReceiptLineHelpers::prepareReceiptItems(order.items, settings.mergeItemsOnReceipt());
    // The absolute value lets a refund with negative VAT count as a document with VAT.
    d.hasVat = std::abs(order.totalVat) > Money::kTolerance;
    if (d.hasVat)
        d.vat = VatBreakdown::computeOrderVatBreakdown(order);
    d.words = _sanitizeRaw(FrenchAmountInWords::convert(settings.currency(), order.totalTtc));
    d.dueDays = settings.defaultDueDateDays();

    // This title stays French in Arabic mode, unlike the badge drawn by SaleLayout::title().
    const QString title = d.creditNote ? QStringLiteral("AVOIR / NOTE DE CRÉDIT")
                          : type == PdfDocumentType::facture ? QStringLiteral("FACTURE")
                          : type == PdfDocumentType::devis   ? QStringLiteral("DEVIS")
                                                             : QStringLiteral("BON DE LIVRAISON");
    // Both callbacks capture d by reference, so it must live until render() returns. A new
    // SaleLayout is built on each call, so no layout state carries over from one run to the next.
    return PdfBlocks::render(
        title + u' ' + d.reference, d.company, arabicMode, [&d](Page& page) { SaleLayout(d, page).run(); },
        [&d](Page& page, int number, int total) { SaleLayout::footer(d, page, number, total); });
}
