// The A4 order to a supplier: the blocks of the sale document (footer, total rows, VAT box)
// around the order's own header, supplier panel and lines. The Arabic layout is the mirror
// image of the French one, as for the sale document.

#include "core/services/pdf_invoice_service.h"

#include <algorithm>
#include <cmath>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/services/kavri_locale_controller.h"
#include "core/services/pdf_document_blocks.h"
#include "core/services/pdf_page.h"
#include "core/services/station_settings.h"
#include "core/services/vat_breakdown.h"
#include "core/utils/french_amount_in_words.h"

namespace {

using namespace PdfPageFrame;
using PdfBlocks::money;
using PdfBlocks::Texts;
using Span = PdfSpan;
using Page = PdfPage;

// Everything the layout reads, prepared once.
struct OrderDocument {
    // A copy of the order, so the layout does not depend on the caller's object.
    PurchaseOrder order;
    QString reference;
    QString symbol;
    PdfBlocks::Company company;
    // Tells the VAT box whether the order carries tax at all; set from vatTotal, not from the
    // groups.
    bool hasVat = false;
    // Taken from the order's stored totals, whereas the groups below are summed from its lines.
    double vatTotal = 0;
    std::vector<VatBreakdownLine> vat;
    QString words;
};

// The printed number of the order: a reference of blanks alone counts as missing and gives way to
// the id.
QString orderReference(const PurchaseOrder& order)
{
    const QString ref = order.po_ref.trimmed();
    return ref.isEmpty() ? order.id : ref;
}

// Grouped by the printed rate label, so that 20 % and 20.004 % make one line; nothing rounded.
std::vector<VatBreakdownLine> orderVatBreakdown(const PurchaseOrder& order)
{
    // A linear search per line is enough here, since the groups are as few as the distinct rates.
    // Ten units at 12.50 and 20 % add 125 to ht, 25 to vat and 150 to ttc of the "20 %" group.
    std::vector<VatBreakdownLine> groups;
    for (const PurchaseOrderItem& item : order.items_json) {
        const double base = item.ordered_qty * item.unit_cost_ht;
        const double vat = base * (1 + item.vat_rate / 100) - base;
        const QString label = VatBreakdown::formatVatRateLabel(item.vat_rate);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const VatBreakdownLine& g) { return g.rateLabel == label; });
        // The first line of a group also gives it the numeric rate used for sorting; later lines
        // add their amounts only.
        if (group == groups.end()) {
            groups.push_back({ item.vat_rate, label, base, vat, base + vat });
        } else {
            group->ht += base;
            group->vat += vat;
            group->ttc += base + vat;
        }
    }
    // Lowest rate first, whatever the order of the lines.
    std::stable_sort(groups.begin(), groups.end(), [](const VatBreakdownLine& a, const VatBreakdownLine& b) { return a.rate < b.rate; });
    return groups;
}

// Lays the order out from top to bottom, with p.y as the only cursor. Blocks are measured first,
// then given room with ensure(), then drawn, because ensure() may move the cursor to a new page.
// The page ignores drawing calls when it has no painter, so the same code serves a measuring pass;
// a step that moved p.y only while drawing would make the two passes break pages differently.
class OrderLayout {
public:
    OrderLayout(const OrderDocument& doc, Page& page)
        : d(doc)
        , p(page)
        , t { page.arabic() }
    {
    }

    // Each block leaves p.y at its own bottom edge, and the gaps between blocks are added here
    // only. A block that does not fit goes to the next page whole, except the table, which breaks
    // between rows.
    void run()
    {
        header();
        p.y += 14;
        p.rule(marginLeft, p.y, contentWidth, borderLight, 0.8);
        p.y += 10;
        supplierPanel();
        p.y += 14;
        itemsTable();
        p.y += 14;
        totalsRow();
        p.y += 14;
        wordsBox();
        p.y += 18;
        signatures();
    }

private:
    // Held by reference: the document and the page must outlive the layout.
    const OrderDocument& d;
    Page& p;
    Texts t;

    static QString safe(const QString& text) { return PdfInvoiceService::_sanitizeRaw(text.trimmed()); }
    static QString entry(const QString& label, const QString& value) { return label + QStringLiteral(" : ") + value; }

    // Lines stacked in a column; returns the height used.
    double column(double x, double y0, double width, const QList<std::pair<Span, double>>& spans, Qt::Alignment align, bool draw)
    {
        // The result depends on the width and the spans, not on y0, so a height measured at 0
        // holds wherever the column is drawn later.
        double y = y0;
        for (const auto& [span, gap] : spans) {
            // An empty span takes neither height nor gap, so optional lines can stay in the list
            // and vanish without leaving a hole.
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

    // Company on the left, order box on the right, both starting at the same height. Both are
    // measured before anything is drawn, and the taller one sets the height of the row.
    void header()
    {
        const PdfBlocks::Company& c = d.company;
        const PurchaseOrder& o = d.order;
        const double boxWidth = 220;
        const double logoSpace = c.logo ? 54 + 12 : 0;
        const double textX = marginLeft + logoSpace;
        // What the box, a gap of 16 and the logo leave of the 531.28 points: 229.28 with a logo,
        // 295.28 without.
        const double textWidth = contentWidth - boxWidth - 16 - logoSpace;
        QStringList contact;
        if (!c.phone.isEmpty())
            contact << entry(t("Tél", "الهاتف"), t.ltr(c.phone));
        if (!c.email.isEmpty())
            contact << entry(t("Email", "البريد الإلكتروني"), c.email);
        const QList<std::pair<Span, double>> company {
            { Span { c.name, 16, true }, 0 },
            { Span { c.address, 8.5, false, inkMuted }, 3 },
            { Span { contact.join(QStringLiteral("  ·  ")), 8.5, false, inkMuted }, 2 },
        };
        // A short address must not let the row end above the bottom of the logo frame.
        const double companyHeight = std::max(column(textX, p.y, textWidth, company, Qt::AlignLeft, false), c.logo ? 54.0 : 0.0);

        // The reference may break anywhere, since a long code without spaces would otherwise run
        // out of the box.
        QList<std::pair<Span, double>> lines {
            { Span { entry(t("Réf. BC", "مرجع الطلب"), t.ltr(d.reference)), 9.5, true, inkPrimary, 0, true }, 0 },
            { Span { entry(t("Date", "التاريخ"), t.ltr(o.created_at.toString(QStringLiteral("dd/MM/yyyy")))), 8.5, false, inkMuted }, 2 },
        };
        // The expected date is optional; the other lines are present for every order.
        if (o.expected_date.isValid())
            lines.append({ Span { entry(t("Livraison prévue", "التسليم المتوقع"), t.ltr(o.expected_date.toString(QStringLiteral("dd/MM/yyyy")))), 8.5, true }, 2 });
        lines.append({ Span { entry(t("Statut", "الحالة"), PdfInvoiceService::_poStatusLabel(o.status, t.ar)), 8.5, false, inkMuted }, 2 });
        lines.append({ Span { entry(t("Établi par", "أُعِدَّ بواسطة"), safe(o.created_by)), 8.5, false, inkMuted }, 2 });
        const double inner = boxWidth - 20;
        const Span badge { t("BON DE COMMANDE FOURNISSEUR", "طلب شراء للمورد"), 9.5, true, Qt::white, 0.4 };
        // Measured at 188 points, the width left for the text when the badge is at its widest. A
        // shorter title gets a narrower badge but still fits on one line, so the height holds in
        // both cases.
        const double badgeHeight = p.height(badge, inner - 12) + 8;
        const double linesHeight = column(0, 0, inner, lines, Qt::AlignRight, false);
        // The same paddings as the drawing steps below: 10 above the badge, 6 under it, 10 at the
        // bottom. A change to one side must be made on the other, or the text leaves its frame.
        const double boxHeight = 10 + badgeHeight + 6 + linesHeight + 10;

        const double rowHeight = std::max(companyHeight, boxHeight);
        // Must come before the first drawing call, as it may change p.y.
        p.ensure(rowHeight);
        if (c.logo) {
            p.box(QRectF(marginLeft, p.y, 54, 54), Qt::white, borderSubtle, 0.6, 4);
            // Inset by 3 on each side of the 54-point frame; the page keeps the picture's
            // proportions inside these 48 points.
            p.image(QRectF(marginLeft + 3, p.y + 3, 48, 48), *c.logo);
        }
        column(textX, p.y, textWidth, company, Qt::AlignLeft, true);

        // French coordinates throughout; the page mirrors them, so the box lands on the left in
        // Arabic without a case here.
        const double boxX = marginLeft + contentWidth - boxWidth;
        double y = p.y;
        p.box(QRectF(boxX, y, boxWidth, boxHeight), surfaceTint, borderLight, 0.8, 4);
        y += 10;
        // The badge follows its text with 8 points to spare on each side, up to the inner width of
        // 200, beyond which the title wraps.
        const double badgeWidth = std::min(inner, p.textWidth(badge) + 16);
        p.box(QRectF(boxX + boxWidth - 10 - badgeWidth, y, badgeWidth, badgeHeight), slateHeader, QColor(), 0, 3);
        p.text(QRectF(boxX + boxWidth - 10 - badgeWidth + 6, y + 4, badgeWidth - 12, badgeHeight - 8), badge, Qt::AlignHCenter | Qt::AlignTop);
        y += badgeHeight + 6;
        column(boxX + 10, y, inner, lines, Qt::AlignRight, true);
        p.y += rowHeight;
    }

    void supplierPanel()
    {
        const PurchaseOrder& o = d.order;
        const QString notes = safe(o.notes.value_or(QString()));
        // A missing supplier id becomes 0, and the code line is then left out.
        const qint64 supplierId = o.supplier_id.value_or(0);
        // The choice is made on the whole line, because entry() never returns an empty text: with
        // an empty value the label and its colon would still be printed.
        const QList<std::pair<Span, double>> spans {
            { Span { t("FOURNISSEUR", "المورد"), 7.5, true, inkMuted, 0.8 }, 0 },
            { Span { safe(o.supplier_name), 11, true }, 3 },
            { Span { supplierId > 0 ? entry(t("Code Fournisseur", "رمز المورد"), t.ltr(u'#' + QString::number(supplierId))) : QString(), 8.5, false, inkMuted }, 1.5 },
            { Span { notes.isEmpty() ? QString() : entry(t("Instructions", "ملاحظات"), notes), 8.5, false }, 3 },
        };
        const double inner = contentWidth - 20;
        // The 20 are the 10 points of padding above and below the text, matched by the offset of
        // 10 when it is drawn.
        const double height = column(0, 0, inner, spans, Qt::AlignLeft, false) + 20;
        p.ensure(height);
        p.box(QRectF(marginLeft, p.y, contentWidth, height), surfaceTint, borderLight, 0.8, 4);
        column(marginLeft + 10, p.y + 10, inner, spans, Qt::AlignLeft, true);
        p.y += height;
    }

    // Draws a head and one row per order line, each row as tall as its tallest cell. The parts,
    // the heads and the values of a row are three lists in the same column order, so a column must
    // be added or moved in all of them.
    void itemsTable()
    {
        // Widths in parts: Réf, Désignation, Qté, P.U HT, TVA %, Total TTC.
        const double parts[] = { 1.3, 3.8, 0.9, 1.5, 0.9, 1.6 };
        // Dividing by the sum lets one part change without adjusting the others. The parts now add
        // up to 10, so the reference column gets 13 % of 531.28, about 69 points.
        double sum = 0;
        for (double v : parts)
            sum += v;
        // Seven edges for six columns: column c lies between xs[c] and xs[c + 1].
        double xs[7];
        xs[0] = marginLeft;
        for (int i = 0; i < 6; ++i)
            xs[i + 1] = xs[i] + contentWidth * parts[i] / sum;
        // Only x and width are meaningful, with 4 points of padding on each side; the callers
        // supply y and height.
        const auto cell = [&](int c) { return QRectF(xs[c] + 4, 0, xs[c + 1] - xs[c] - 8, 0); };
        // Quantities are centred in the Arabic table; the other figures keep to their end.
        const auto alignment = [&](int c) -> Qt::Alignment {
            if (c == 0)
                return Qt::AlignLeft;
            if (c == 2 && t.ar)
                return Qt::AlignHCenter;
            return Qt::AlignRight;
        };
        const QStringList heads { t("Réf", "المرجع"), t("Désignation", "البيان"), t("Qté", "الكمية"), t("P.U HT", "سعر الوحدة"), t("TVA %", "الضريبة %"),
                                  t("Total TTC", "المجموع") };
        const double headHeight = 18;
        // Asks for 24 points beyond the head, so that it does not stand alone at the foot of a
        // page.
        p.ensure(headHeight + 24);
        p.box(QRectF(marginLeft, p.y, contentWidth, headHeight), slateHeader);
        for (int c = 0; c < 6; ++c) {
            const QRectF r = cell(c);
            // The designation is the one column whose head does not use alignment(), which would
            // put it on the right with the figures.
            p.text(QRectF(r.x(), p.y + 4, r.width(), headHeight - 4), Span { heads[c], 8.2, true, Qt::white },
                   (c == 1 ? Qt::AlignLeft : alignment(c)) | Qt::AlignTop);
        }
        p.y += headHeight;
        // Runs on across pages, so the alternating row colours do not restart at a page break.
        int index = 0;
        for (const PurchaseOrderItem& line : d.order.items_json) {
            const bool arabicLabel = ArabicEscPosRasterizer::containsArabic(line.product_label);
            // Left in French coordinates reads as right in the mirrored Arabic page.
            const Qt::Alignment designationAlign = arabicLabel && !t.ar ? Qt::AlignRight : Qt::AlignLeft;
            // The line total is computed here from quantity, unit cost and rate: 3 at 10.00 and 20
            // % give 36.00.
            const QString values[] = {
                safe(line.product_ref),
                safe(line.product_label),
                PdfBlocks::quantityText(line.ordered_qty),
                PdfBlocks::unitMoney(d.symbol, line.unit_cost_ht),
                VatBreakdown::formatVatRateLabel(line.vat_rate),
                money(d.symbol, line.ordered_qty * line.unit_cost_ht * (1 + line.vat_rate / 100)),
            };
            // Used for both measuring and drawing, so the row height always matches the font that
            // is printed. The designation and the total are bold, and the reference may break
            // inside a word.
            const auto valueSpan = [&](int c) { return Span { values[c], c == 1 ? 8.5 : 8.3, c == 1 || c == 5, inkPrimary, 0, c == 0 }; };
            double h = 0;
            for (int c = 0; c < 6; ++c)
                h = std::max(h, p.height(valueSpan(c), cell(c).width()));
            // Five points above the text and five below.
            const double rowHeight = h + 10;
            // Checked here rather than with ensure(), because the table needs a closing rule on
            // the old page before leaving it. With p.y at 760, a row of 25 would end at 785, past
            // the content bottom of 781.89, and moves to the next page. The rows carry on there
            // without a second head.
            if (p.y + rowHeight > contentBottom) {
                p.rule(marginLeft, p.y, contentWidth, borderLight, 0.7);
                p.newPage();
            }
            // The fill goes first, as it would cover text already drawn.
            p.box(QRectF(marginLeft, p.y, contentWidth, rowHeight), index % 2 == 0 ? QColor(Qt::white) : surfaceTint, borderLight, 0.7);
            for (int c = 0; c < 6; ++c) {
                const QRectF r = cell(c);
                p.text(QRectF(r.x(), p.y + 5, r.width(), rowHeight), valueSpan(c), (c == 1 ? designationAlign : alignment(c)) | Qt::AlignTop);
            }
            p.rule(marginLeft, p.y + rowHeight, contentWidth, borderSubtle, 0.5);
            p.y += rowHeight;
            ++index;
        }
    }

    // Returns the height of the box, and with draw false does nothing else. Both uses go through
    // the same additions to y, so the measured height is the drawn one.
    double totalsBox(double x, double y0, double width, bool draw)
    {
        const PurchaseOrder& o = d.order;
        const double inner = width - 16;
        double y = y0 + 6;
        // The two totals come from the order as stored and are not summed again from its lines;
        // the VAT between them is their difference.
        y += PdfBlocks::totalLine(p, x + 8, y, inner, t("Total HT", "المجموع بدون ضريبة"), money(d.symbol, o.total_ht), false, draw);
        y += PdfBlocks::totalLine(p, x + 8, y, inner, t("Total TVA", "مجموع الضريبة"), money(d.symbol, d.vatTotal), false, draw);
        y += 6;
        const double barHeight = 26;
        if (draw) {
            p.box(QRectF(x, y, width, barHeight), slateHeader, QColor(), 0, 3);
            p.text(QRectF(x + 8, y + 7, width * 0.45, barHeight), Span { t("TOTAL TTC", "المجموع"), 9.5, true, Qt::white });
            // Starts at 35 % of the width, overlapping the label's area, to leave room for long
            // amounts; its right edge stays 8 points inside the box.
            p.text(QRectF(x + width * 0.35, y + 5, width * 0.65 - 8, barHeight), Span { money(d.symbol, o.total_ttc), 11.5, true, Qt::white },
                   Qt::AlignRight | Qt::AlignTop);
            // The outline comes last because its height is known only now; it has no fill, so it
            // hides nothing.
            p.box(QRectF(x, y0, width, y + barHeight - y0), QColor(), borderLight, 0.8, 3);
        }
        return y + barHeight - y0;
    }

    void totalsRow()
    {
        // Five ninths for the VAT box and four for the totals, after a gap of 16: about 286 and
        // 229 points.
        const double leftWidth = (contentWidth - 16) * 5 / 9;
        const double rightWidth = contentWidth - 16 - leftWidth;
        const double rightX = marginLeft + leftWidth + 16;
        const double leftHeight = PdfBlocks::vatBreakdownBox(p, marginLeft, 0, leftWidth, d.vat, d.hasVat, d.symbol, false);
        const double rightHeight = totalsBox(rightX, 0, rightWidth, false);
        // One request for the taller box keeps the two side by side on the same page.
        p.ensure(std::max(leftHeight, rightHeight));
        PdfBlocks::vatBreakdownBox(p, marginLeft, p.y, leftWidth, d.vat, d.hasVat, d.symbol, true);
        totalsBox(rightX, p.y, rightWidth, true);
        p.y += std::max(leftHeight, rightHeight);
    }

    void wordsBox()
    {
        // The Arabic page puts the amount in figures before the words; the French one prints the
        // words alone.
        const QString words = t.ar ? money(d.symbol, d.order.total_ttc) + QStringLiteral("  ·  ") + d.words + u'.' : d.words + u'.';
        const Span s { t("Arrêté le présent bon de commande à la somme de :", "حُدِّد مبلغ طلب الشراء هذا في :"), 8.5, false, inkMuted };
        const Span w { words, 9.8, true };
        const double sh = p.height(s, contentWidth - 20);
        // Eight points above, 3 between the two texts and 8 below.
        const double h = sh + 3 + p.height(w, contentWidth - 20) + 16;
        p.ensure(h);
        p.box(QRectF(marginLeft, p.y, contentWidth, h), surfaceStrong, borderLight, 0.8, 4);
        p.text(QRectF(marginLeft + 10, p.y + 8, contentWidth - 20, sh), s);
        p.text(QRectF(marginLeft + 10, p.y + 8 + sh + 3, contentWidth - 20, h), w);
        p.y += h;
    }

    void signatures()
    {
        const double width = (contentWidth - 16) / 2;
        // The two frames share this fixed height and are never separated by a page break.
        p.ensure(58);
        const QString captions[] = { t("Visa Responsable Achats / Cachet", "تأشيرة مسؤول المشتريات والختم"),
                                     t("Accusé Fournisseur (Date & Signature)", "تأكيد المورد (التاريخ والتوقيع)") };
        for (int i = 0; i < 2; ++i) {
            // The first frame starts at the margin, the second one width and a gap of 16 further:
            // 32, then 305.64.
            const double x = marginLeft + i * (width + 16);
            p.box(QRectF(x, p.y, width, 58), QColor(), borderSubtle, 0.7, 4);
            // The caption sits in the lowest 16 points, leaving the space above it free for a
            // stamp or a signature.
            p.text(QRectF(x + 8, p.y + 58 - 16, width - 16, 14), Span { captions[i], 8, false, inkMuted }, Qt::AlignLeft | Qt::AlignBottom);
        }
        p.y += 58;
    }
};

} // namespace

QString PdfInvoiceService::_poStatusLabel(const QString& status, bool arabic)
{
    // Case and outer blanks do not count, so " Sent " reads as sent.
    const QString s = status.trimmed().toLower();
    if (s == QStringLiteral("sent"))
        return arabic ? QStringLiteral("مرسل") : QStringLiteral("Envoyé");
    if (s == QStringLiteral("received"))
        return arabic ? QStringLiteral("مستلم") : QStringLiteral("Reçu");
    if (s == QStringLiteral("cancelled"))
        return arabic ? QStringLiteral("ملغى") : QStringLiteral("Annulé");
    // Everything else, an empty status included, is shown as a draft.
    return arabic ? QStringLiteral("مسودة") : QStringLiteral("Brouillon");
}

QString PdfInvoiceService::suggestedFileNameForPurchaseOrder(const PurchaseOrder& order)
{
    // The whole name is cleaned after it is put together, since the reference is free text.
    return _sanitizeFileName(QStringLiteral("Bon_Commande_") + orderReference(order) + QStringLiteral(".pdf"));
}

// Prepares the document once, then hands render() one callback for the body and one for the
// footer.
QByteArray PdfInvoiceService::buildPurchaseOrderPdfBytes(const PurchaseOrder& order, const StationSettings& settings, bool arabicMode)
{
    OrderDocument d;
    d.order = order;
    d.reference = _sanitizeRaw(orderReference(order));
    d.symbol = settings.asciiCurrencySymbol();
    d.company = PdfBlocks::companyOf(settings);
    // Never negative: totals of 100 and 120 give 20, while a TTC below the HT gives 0.
    d.vatTotal = std::max(0.0, order.total_ttc - order.total_ht);
    // Less than half a hundredth is a rounding remainder and not a tax: 100.004 against 100 counts
    // as no VAT.
    d.hasVat = d.vatTotal > 0.005;
    d.vat = orderVatBreakdown(order);
    d.words = _sanitizeRaw(FrenchAmountInWords::convert(settings.currency(), order.total_ttc));
    const QString title = (arabicMode ? QStringLiteral("طلب شراء للمورد") : QStringLiteral("BON DE COMMANDE FOURNISSEUR")) + u' ' + d.reference;
    // A new OrderLayout for each call, so no state passes from one rendering to the next. Both
    // callbacks refer to d, which has to stay alive until render() returns.
    return PdfBlocks::render(
        title, d.company.name, arabicMode, [&d](Page& page) { OrderLayout(d, page).run(); },
        [&d](Page& page, int number, int total) { PdfBlocks::legalFooter(page, d.company, number, total); });
}

std::optional<QString> PdfInvoiceService::previewAndPrintPurchaseOrderPdf(QWidget* context, const PurchaseOrder& order, const StationSettings& settings)
{
    // The bytes are built once and serve both the viewer and the save below; the language is the
    // one the application shows now.
    const QByteArray bytes = buildPurchaseOrderPdfBytes(order, settings, KavriLocaleController::instance().isArabic());
    const QString fileName = suggestedFileNameForPurchaseOrder(order);
    // Nothing is returned when the viewer opened; otherwise the result is that of saving the file.
    if (_openInViewer(bytes, fileName))
        return std::nullopt;
    return savePdfToFile(context, bytes, fileName);
}
