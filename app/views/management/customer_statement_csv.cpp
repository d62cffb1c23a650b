#include "views/management/customer_statement_csv.h"

#include <cmath>
#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/platform/platform_channel.h"
#include "core/platform/platform_channels.h"
#include "core/services/accounting_export_service.h"
#include "core/services/export_file.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

using namespace CustomerStatementFigures;

namespace CustomerStatementCsv {

namespace {

// A total that rounds to nothing reads "0.00", never "-0.00".
QString amount(double value)
{
    return Rounding::centsText(value);
}

// A text of the book, the ERP or a ticket is data: one beginning like a formula ("=", "+",
// "-", "@") is not run by the spreadsheet the file is opened in, and a ";" or a quote inside
// it keeps to its own cell.
QString cell(const QString& text)
{
    return AccountingExportService::escapeField(text);
}

QString orDash(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("-") : cell(*text);
}

QString quantityText(double quantity)
{
    if (std::isfinite(quantity) && quantity == std::floor(quantity) && std::fabs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return NumberText::real(quantity);
}

// The field is always quoted, its inner quotes doubled so that a label's quote does not end
// it; a ";" inside a label would still split the row in programs that ignore the quotes, so
// it is turned into ",".
QString articles(const SaleOrder& sale)
{
    QStringList lines;
    for (const CartItem& line : sale.items)
        lines << quantityText(line.quantity) + QStringLiteral("x ") + line.product.label;
    return u'"' + lines.join(QStringLiteral(" | ")).replace(u';', u',').replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString row(const SaleOrder& sale, double refundedOnAccount)
{
    const bool creditNote = isCreditNote(sale);
    const QStringList fields = {
        sale.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        cell(sale.localRef),
        orDash(sale.dolibarrInvoiceRef),
        creditNote ? QStringLiteral("AVOIR") : QStringLiteral("VENTE"),
        enumName(sale.paymentMethod).toUpper(),
        articles(sale),
        amount(sale.totalHt),
        amount(sale.totalVat),
        amount(sale.totalTtc),
        amount(creditNote ? sale.totalTtc : settledAmount(sale)),
        amount(creditNote ? 0.0 : computeUnpaidCreditForSale(sale, refundedOnAccount)),
    };
    return fields.join(u';');
}

} // namespace

QString text(const Customer& customer, const QList<SaleOrder>& tickets, const QString& periodLabel, const Figures& figures,
             const QString& currencySymbol, const QDateTime& now)
{
    const QString unit = u' ' + currencySymbol;
    QStringList lines = {
        QStringLiteral("RELEVE DE COMPTE CLIENT;") + cell(customer.name) + QStringLiteral(";ID #") + QString::number(customer.id),
        QStringLiteral("ICE;") + orDash(customer.ice) + QStringLiteral(";Telephone;") + orDash(customer.phone),
        QStringLiteral("Periode;") + periodLabel + QStringLiteral(";Date Edition;") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        QString(),
        QStringLiteral("SYNTHESE FINANCIERE"),
        QStringLiteral("Total Facture Brut TTC;") + amount(figures.grossInvoiced) + unit,
        QStringLiteral("Total Avoirs / Retours TTC;-") + amount(figures.refunds) + unit,
        QStringLiteral("CA Net HT;") + amount(figures.totalHt) + unit,
        QStringLiteral("Total TVA;") + amount(figures.totalVat) + unit,
        QStringLiteral("CA Net TTC;") + amount(figures.netTotal) + unit,
        QStringLiteral("Total Regle / Encaisse;") + amount(figures.settled) + unit,
        QStringLiteral("Solde Restant Du (Credit);") + amount(figures.balanceDue) + unit,
        QString(),
        QStringLiteral("Date;Ref Ticket;Facture ERP;Type;Mode Paiement;Articles;Montant HT;TVA;Montant TTC;Regle;Reste Du"),
    };
    for (const SaleOrder& sale : tickets)
        lines << row(sale, figures.refundedOnAccount.value(sale.id));
    return lines.join(u'\n') + u'\n';
}

QString fileName(const QString& customerName, const QDateTime& now)
{
    QString safe;
    // By code point, so that a character outside the basic plane is one "_", not two.
    for (const char32_t c : customerName.toUcs4()) {
        const bool kept = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-';
        safe += kept ? QChar(char16_t(c)) : QChar(u'_');
    }
    return QStringLiteral("Releve_Client_") + safe + u'_' + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".csv");
}

QString targetFolder()
{
    // On Linux the downloads folder is XDG_DOWNLOAD_DIR (else ~/Downloads); a station set up
    // without one gets the file in the documents folder rather than a folder made for it.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    const PlatformReply reply = PlatformChannels::instance().call(QString::fromLatin1(PlatformChannelNames::pathProvider),
                                                                  QStringLiteral("getApplicationDocumentsDirectory"));
    return reply.isSuccess() ? reply.value.toString() : QString();
}

QString write(const QString& folder, const QString& fileName, const QString& text)
{
    if (folder.isEmpty())
        throw std::runtime_error("aucun dossier disponible pour enregistrer le fichier");
    const QString path = folder + u'/' + fileName;
    ExportFile::writeAtomically(path, QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8());
    return path;
}

} // namespace CustomerStatementCsv
