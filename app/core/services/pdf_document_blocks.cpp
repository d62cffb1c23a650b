/*
 * Builds the shared parts of an A4 PDF: printable company values, formatted amounts, total rows,
 * the VAT box, the footer and the two-pass writer around them. Texts pass through
 * PdfInvoiceService::_sanitizeRaw here as they are formatted, so the block functions draw them as
 * they get them. The blocks that take a draw flag return the same height with or without it, which
 * lets a layout reserve space first and draw afterwards. render calls the caller's layout and
 * footer twice, and the page count from the first pass becomes the total shown in the second.
 */
#include "core/services/pdf_document_blocks.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <cmath>
#include <stdexcept>

#include "core/services/pdf_invoice_service.h"
#include "core/services/pdf_page.h"
#include "core/services/station_settings.h"
#include "utils/money_text.h"
#include "utils/rounding.h"

namespace PdfBlocks {

using namespace PdfPageFrame;

Company companyOf(const StationSettings& settings)
{
    // Trimming comes before sanitizing, so a field holding only spaces becomes empty and
    // legalFooter can leave its identifier out.
    const auto value = [](const QString& text) { return PdfInvoiceService::_sanitizeRaw(text.trimmed()); };
    Company c;
    // The blank test trims the name itself, so a name made of spaces also takes the default.
    c.name = value(settings.companyName().trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName());
    c.address = value(settings.companyAddress());
    c.phone = value(settings.companyPhone());
    c.email = value(settings.companyEmail());
    c.ice = value(settings.companyIce());
    c.iff = value(settings.companyIf());
    c.rc = value(settings.companyRc());
    c.patente = value(settings.companyPatente());
    c.logo = tryLoadCompanyLogo(settings.companyLogoPath());
    return c;
}

// Gives no image for a blank path, an unreadable or empty file, or bytes that don't decode, so a
// bad logo setting never stops the document from being built.
std::optional<QImage> tryLoadCompanyLogo(const std::optional<QString>& path)
{
    const QString trimmed = path.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QFile file(trimmed);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    QImage image;
    // No format is passed, so Qt detects it from the content and a wrong file suffix does not
    // matter.
    if (!image.loadFromData(bytes))
        return std::nullopt;
    return image;
}

QString money(const QString& symbol, double amount)
{
    // The whole formatted text is sanitized, not just the symbol, so separators added by the
    // formatting go through the same filter.
    return PdfInvoiceService::_sanitizeRaw(MoneyText::format(amount, symbol));
}

QString unitMoney(const QString& symbol, double amount)
{
    return PdfInvoiceService::_sanitizeRaw(MoneyText::unitPrice(amount, symbol));
}

QString quantityText(double quantity)
{
    const double whole = std::round(quantity);
    // The tolerance absorbs floating-point residue: 2.9995 is 0.0005 away from 3 and prints "3",
    // while 1.25 is 0.25 away from 1 and prints "1,25".
    if (std::abs(quantity - whole) >= 0.001)
        return Rounding::fixedText(quantity, 2).replace(u'.', u',');
    // The integer cast keeps 1000000 from printing as "1e+06", QString::number's default form for
    // such a double, and turns a rounded -0.0004 into "0".
    return QString::number(qint64(whole));
}

QByteArray xmpMetadata(const QString& title, const QString& author)
{
    // Title and author go inside XML elements, so a name such as "A & B" must be escaped or the
    // packet would not parse. The bytes are UTF-8 to match the rest of the packet.
    const auto esc = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
    return QByteArray("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
                      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>")
        + esc(title) + "</rdf:li></rdf:Alt></dc:title>\n<dc:creator><rdf:Seq><rdf:li>" + esc(author)
        + "</rdf:li></rdf:Seq></dc:creator>\n<xmp:CreatorTool>Kavri POS</xmp:CreatorTool>\n"
          "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
}

double totalLine(PdfPage& p, double x, double y, double width, const QString& label, const QString& value, bool muted, bool draw)
{
    const PdfSpan l { label, muted ? 7.8 : 8.5, false, inkMuted };
    const PdfSpan v { value, muted ? 8.0 : 8.8, !muted, muted ? inkMuted : inkPrimary };
    // Heights are measured at half the width but the texts are drawn in 60% of it, so a text never
    // wraps into more lines than were counted. With a width of 200 they are measured at 100; the
    // label gets 0 to 120 and the value 80 to 200, right-aligned.
    const double h = std::max(p.height(l, width / 2), p.height(v, width / 2)) + 4;
    if (draw) {
        p.text(QRectF(x, y + 2, width * 0.6, h), l);
        p.text(QRectF(x + width * 0.4, y + 2, width * 0.6, h), v, Qt::AlignRight | Qt::AlignTop);
    }
    return h;
}

double vatBreakdownBox(PdfPage& p, double x, double y0, double width, const std::vector<VatBreakdownLine>& vat, bool hasVat,
                       const QString& symbol, bool draw)
{
    const Texts t { p.arabic() };
    // An empty list gets the notice even when hasVat is true, so the table below has at least one
    // rate row.
    if (!hasVat || vat.empty()) {
        const PdfSpan notice { t("Régime TVA : Exonéré / Non applicable (0%)", "نظام الضريبة: معفى / غير مطبق (0%)"), 8, false };
        // The 16 taken off the width is the 8 of padding on each side, and the 12 added is 6 above
        // and 6 below the text.
        const double h = p.height(notice, width - 16) + 12;
        if (draw) {
            p.box(QRectF(x, y0, width, h), surfaceTint, borderLight, 0.7, 3);
            p.text(QRectF(x + 8, y0 + 6, width - 16, h), notice);
        }
        return h;
    }
    // The columns share the width as 1.1 + 1.6 + 1.6 = 4.3. A width of 430 gives 110, 160 and 160;
    // the 6 taken off each amount cell keeps its right-aligned text clear of the next column or
    // the border.
    const double c1 = width * 1.1 / 4.3;
    const double c2 = width * 1.6 / 4.3;
    const double rowHeight = 15;
    double y = y0;
    if (draw) {
        p.box(QRectF(x, y, width, rowHeight), surfaceStrong);
        p.text(QRectF(x + 6, y + 3, c1, rowHeight), PdfSpan { t("Taux TVA", "نسبة الضريبة"), 7.5, true });
        p.text(QRectF(x + c1, y + 3, c2 - 6, rowHeight), PdfSpan { t("Base HT", "الأساس"), 7.5, true }, Qt::AlignRight | Qt::AlignTop);
        p.text(QRectF(x + c1 + c2, y + 3, c2 - 6, rowHeight), PdfSpan { t("Montant TVA", "قيمة الضريبة"), 7.5, true }, Qt::AlignRight | Qt::AlignTop);
    }
    y += rowHeight;
    for (const VatBreakdownLine& line : vat) {
        if (draw) {
            p.text(QRectF(x + 6, y + 3, c1, rowHeight), PdfSpan { line.rateLabel, 8, false });
            p.text(QRectF(x + c1, y + 3, c2 - 6, rowHeight), PdfSpan { money(symbol, line.ht), 8, false }, Qt::AlignRight | Qt::AlignTop);
            p.text(QRectF(x + c1 + c2, y + 3, c2 - 6, rowHeight), PdfSpan { money(symbol, line.vat), 8, true }, Qt::AlignRight | Qt::AlignTop);
            p.rule(x, y, width, borderSubtle, 0.5);
        }
        // y advances even when nothing is drawn, which keeps the measured and drawn heights equal.
        y += rowHeight;
    }
    // The outline waits until after the loop because its height depends on the number of rows.
    if (draw)
        p.box(QRectF(x, y0, width, y - y0), QColor(), borderLight, 0.7, 3);
    // Two rates give a header and two rows of 15, so 45, plus 2 of space below the box: 47.
    return y - y0 + 2;
}

void legalFooter(PdfPage& p, const Company& company, int page, int total)
{
    const Texts t { p.arabic() };
    const double top = pageHeight - marginBottom - footerHeight + 12;
    p.rule(marginLeft, top, contentWidth, borderLight, 0.7);
    QStringList ids;
    if (!company.ice.isEmpty())
        ids << QStringLiteral("ICE : ") + company.ice;
    if (!company.iff.isEmpty())
        ids << QStringLiteral("IF : ") + company.iff;
    if (!company.rc.isEmpty())
        ids << QStringLiteral("RC : ") + company.rc;
    if (!company.patente.isEmpty())
        ids << QStringLiteral("Patente : ") + company.patente;
    const PdfSpan label { t("Page", "صفحة") + u' ' + QString::number(page) + QStringLiteral(" / ") + QString::number(total), 7.5, true, inkMuted };
    // The page label is measured first so the identifiers can be given what remains, less a gap of
    // 8; a long list of identifiers then cannot run under the page number.
    const double labelWidth = p.textWidth(label) + 4;
    p.text(QRectF(marginLeft, top + 4, contentWidth - labelWidth - 8, 14),
           PdfSpan { ids.isEmpty() ? company.name : ids.join(QStringLiteral("  ·  ")), 7.5, false, inkMuted });
    p.text(QRectF(marginLeft + contentWidth - labelWidth, top + 4, labelWidth, 14), label, Qt::AlignRight | Qt::AlignTop);
}

QByteArray render(const QString& title, const QString& author, bool arabic, const std::function<void(PdfPage&)>& layout,
                  const std::function<void(PdfPage&, int page, int total)>& footer)
{
    int pages = 1;
    QByteArray bytes;
    // Both passes must paginate alike, so layout must not change anything that alters its own
    // result on the second call.
    for (int pass = 0; pass < 2; ++pass) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one device unit is one point, so the sizes and coordinates used by
        // the blocks are points.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QStringLiteral("Kavri POS"));
        writer.setTitle(title);
        writer.setDocumentXmpMetadata(xmpMetadata(title, author));
        std::optional<QPainter> painter;
        // Without a painter the first pass still has the writer as the device to measure against,
        // but draws nothing on it.
        if (pass == 1) {
            painter.emplace();
            if (!painter->begin(&writer))
                throw std::runtime_error("Impossible de créer le document PDF.");
        }
        PdfPage page(&writer, painter ? &*painter : nullptr, arabic);
        // The total is copied for this pass because pages is reassigned after the layout. It is 1
        // while measuring and the real count while drawing.
        const int total = pages;
        page.footer = [&page, &footer, total](int number) { footer(page, number, total); };
        layout(page);
        page.finish();
        pages = page.page;
        // Ending the painter completes the PDF in the buffer, so it must happen before bytes is
        // returned.
        if (painter)
            painter->end();
    }
    return bytes;
}

} // namespace PdfBlocks
