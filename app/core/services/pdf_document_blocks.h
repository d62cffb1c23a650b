#pragma once

// The blocks that every A4 document shares (sale documents, purchase orders): the company
// values, the money and quantity texts, the total rows, the VAT breakdown box, the page footer
// and the two-pass writer that learns the page count before drawing.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/services/vat_breakdown_line.h"

class PdfPage;
class StationSettings;

namespace PdfBlocks {

// French or Arabic text of a label, chosen once per document.
struct Texts {
    bool ar = false;
    QString operator()(const char* fr, const char* arabic) const { return QString::fromUtf8(ar ? arabic : fr); }
    // A code that reads left to right ("#001") stays whole inside an Arabic line; without the
    // isolate the bidi pass moves its leading sign behind the digits.
    QString ltr(const QString& code) const { return ar ? QChar(0x2066) + code + QChar(0x2069) : code; }
};

// The store's values as printed, trimmed and made safe for the PDF.
struct Company {
    QString name, address, phone, email, ice, iff, rc, patente;
    std::optional<QImage> logo;
};
Company companyOf(const StationSettings& settings);

std::optional<QImage> tryLoadCompanyLogo(const std::optional<QString>& path);

QString money(const QString& symbol, double amount);
// A unit price with the decimals it carries, up to four (MoneyText::unitPrice).
QString unitMoney(const QString& symbol, double amount);
// A whole number when within 0.001 of one, else two decimals with a decimal comma.
QString quantityText(double quantity);

// The document's title, author and creator for the PDF reader's properties.
QByteArray xmpMetadata(const QString& title, const QString& author);

// Label at one end, value at the other; returns the height.
double totalLine(PdfPage& p, double x, double y, double width, const QString& label, const QString& value, bool muted, bool draw);

// The VAT-by-rate box, or the exemption notice when the document has no VAT; returns the height.
double vatBreakdownBox(PdfPage& p, double x, double y0, double width, const std::vector<VatBreakdownLine>& vat, bool hasVat,
                       const QString& symbol, bool draw);

// The company's identifiers (or its name) and "Page n / total", at the foot of every page.
void legalFooter(PdfPage& p, const Company& company, int page, int total);

// Lays the document out twice: the first pass only measures, to learn the page count that
// every footer shows. Throws std::runtime_error when the PDF cannot be created.
QByteArray render(const QString& title, const QString& author, bool arabic, const std::function<void(PdfPage&)>& layout,
                  const std::function<void(PdfPage&, int page, int total)>& footer);

} // namespace PdfBlocks
