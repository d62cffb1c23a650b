// The receipt preview's share actions: the messaging link, the A4 document and the e-mail.

#include "views/widgets/payment/receipt_preview_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/services/pdf_invoice_service.h"
#include "core/services/receipt_line_helpers.h"
#include "providers/settings_provider.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/payment/pdf_options_dialog.h"
#include "views/widgets/payment/receipt_email_dialog.h"
#include "utils/money.h"

namespace {

// Turns one sale into something the customer can receive: a WhatsApp message, an A4 PDF or an
// e-mail. The messaging path builds a text summary, normalizes the phone number, joins both into a
// link and hands it to an external program, whose end is reported back through signals. The PDF
// and e-mail paths first ask the user through a dialog, then report the outcome as a notice. Each
// path has a busy flag that turns away a second start, and refreshButtons() follows every change
// of it. Because dialogs and signals can let this preview be closed or destroyed meanwhile, a
// QPointer is tested before members are touched again.
QString& linkOpener()
{
    // Function-local, so it is built on first use and then shared by every dialog in the process.
    static QString program = QStringLiteral("xdg-open");
    return program;
}

} // namespace

// Writes through the reference, so the new program holds for all dialogs from the next share on; a
// share already started keeps the one it was launched with.
void ReceiptPreviewDialog::setLinkOpener(const QString& program)
{
    linkOpener() = program;
}

QString ReceiptPreviewDialog::buildWhatsAppReceiptText(const SaleOrder& sale, bool isDuplicate, const SettingsProvider& settings)
{
    QStringList lines;
    const QString store = settings.companyName().trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName().trimmed();
    // WhatsApp shows text between asterisks in bold; the total below uses the same marks.
    lines << u'*' + store + u'*';
    if (isDuplicate)
        lines << QStringLiteral("[DUPLICATA]");
    // An absent number counts as 0 and is skipped like 0 itself, so the dereference below is
    // reached only with a value.
    if (sale.dailyCallNumber.value_or(0) > 0)
        lines << QStringLiteral("N° Appel ") + SettingsProvider::formatDailyCallNumber(*sale.dailyCallNumber);
    const QString erpRef = sale.dolibarrInvoiceRef.value_or(QString()).trimmed();
    // The first non-blank reference wins: the invoice reference, then the local one, then the
    // sale's id, which is used untrimmed.
    lines << QStringLiteral("Réf. Ticket : ") + (!erpRef.isEmpty() ? erpRef : !sale.localRef.trimmed().isEmpty() ? sale.localRef.trimmed() : sale.id);
    lines << QStringLiteral("Date : ") + sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!sale.customerName.trimmed().isEmpty())
        lines << QStringLiteral("Client : ") + sale.customerName.trimmed();
    const QString rule(30, u'-');
    lines << rule;
    // Lines are merged or not by the same setting that governs the receipt. The amount is the
    // discounted unit price times the quantity, so 2 at 12.50 shows 25, while a complimentary line
    // shows a word instead of a price.
    for (const CartItem& line : ReceiptLineHelpers::prepareReceiptItems(sale.items, settings.mergeItemsOnReceipt()))
        lines << quantityText(line.quantity) + QStringLiteral("x ") + line.product.label + QStringLiteral(" - ")
                + (line.isComp ? QStringLiteral("OFFERT") : AppTheme::formatCurrency(line.unitPriceDiscountedTtc() * line.quantity));
    lines << rule;
    if (sale.discountTotal > Money::kTolerance)
        lines << QStringLiteral("Remise : -") + AppTheme::formatCurrency(sale.discountTotal);
    if (sale.serviceChargeAmount > Money::kTolerance)
        lines << QStringLiteral("Frais de service : ") + AppTheme::formatCurrency(sale.serviceChargeAmount);
    // The absolute value keeps the tax-inclusive label when VAT is negative; only a VAT within the
    // tolerance of zero gives the net label.
    lines << (std::abs(sale.totalVat) > Money::kTolerance ? QStringLiteral("TOTAL TTC") : QStringLiteral("TOTAL NET")) + QStringLiteral(" : *")
            + AppTheme::formatCurrency(sale.totalTtc) + u'*';
    lines << QStringLiteral("Règlement : ") + paymentMethodLabel(sale.paymentMethod);
    lines << QStringLiteral("Merci pour votre confiance !");
    return lines.join(u'\n').trimmed();
}

// Returns bare digits with the country code first, or an empty string when there is no phone. For
// example, "06 12-34 56 78" is reduced to 0612345678, then becomes 212612345678.
QString ReceiptPreviewDialog::normalizeWhatsAppPhone(const std::optional<QString>& phone)
{
    QString text = phone.value_or(QString()).trimmed();
    if (text.isEmpty())
        return QString();
    QString kept;
    for (QChar c : text)
        if (c.isDigit() || c == u'+')
            kept.append(c);
    // The order matters: "00" is tested before the single "0", so an international prefix is
    // removed rather than taken for a national number. A national number needs exactly ten
    // characters; anything else passes through without a country code.
    if (kept.startsWith(u'+'))
        kept.remove(0, 1);
    else if (kept.startsWith(QStringLiteral("00")))
        kept.remove(0, 2);
    else if (kept.startsWith(u'0') && kept.size() == 10)
        kept = QStringLiteral("212") + kept.mid(1);
    // The first pass kept every plus sign and only a leading one has been removed, so this pass
    // drops those left inside.
    QString digits;
    for (QChar c : kept)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

QString ReceiptPreviewDialog::buildWhatsAppUrl(const SaleOrder& sale, bool isDuplicate, const std::optional<QString>& phone,
                                               const SettingsProvider& settings)
{
    const QString digits = normalizeWhatsAppPhone(phone);
    // The listed characters stay unescaped, which leaves the bold asterisks readable in the link;
    // accents and line breaks are percent-encoded. The result is plain ASCII, so the Latin-1
    // conversion below loses nothing.
    const QByteArray text = QUrl::toPercentEncoding(buildWhatsAppReceiptText(sale, isDuplicate, settings), "!~*'()");
    return QStringLiteral("https://wa.me/") + digits + QStringLiteral("?text=") + QString::fromLatin1(text);
}

void ReceiptPreviewDialog::shareViaWhatsApp()
{
    if (_isSharingWhatsApp)
        return;
    _isSharingWhatsApp = true;
    refreshButtons();
    QPointer<ReceiptPreviewDialog> self(this);
    std::optional<QString> phone;
    // A delivery phone on the order takes precedence; the customer record is looked up only when
    // that is absent or blank.
    if (_order.deliveryPhone && !_order.deliveryPhone->trimmed().isEmpty()) {
        phone = _order.deliveryPhone;
    } else if (const std::optional<Customer> customer = resolveCustomerRecord()) {
        phone = customer->phone;
    }
    const QString text = buildWhatsAppReceiptText(_order, _isDuplicate, *_settings);
    const QString url = buildWhatsAppUrl(_order, _isDuplicate, phone, *_settings);
    // Copied before the launch, so the summary can still be pasted if the opener fails, as the
    // fallback notice tells the user.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    // An argument list, never a shell: the link goes to the opener as one argument. The opener
    // runs while the till stays usable; its answer ends the share. It is not the dialog's: a
    // dialog closed meanwhile would kill it, and hear its end, while half destroyed.
    auto* opener = new QProcess(qApp);
    connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    // A process that fails to start never emits finished, so it needs its own deletion; other
    // errors, such as a crash, are left to the finished signal.
    connect(opener, &QProcess::errorOccurred, opener, [opener](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            opener->deleteLater();
    });
    const auto finish = [this, self, opener](bool opened) {
        // Cuts the opener's remaining connections to the dialog, so one share ends once; the
        // deletion connections have the opener as receiver and stay.
        opener->disconnect(this);
        if (!self)
            return;
        PaymentNotice::show(this, opened ? QStringLiteral("Ticket copié et ouvert dans WhatsApp.") : QStringLiteral("Résumé du ticket copié dans le presse-papiers pour WhatsApp."),
                            PaymentPalette::success(), QStringLiteral("check_circle"));
        _isSharingWhatsApp = false;
        refreshButtons();
    };
    // With the dialog as context, Qt drops this connection when the dialog is destroyed. A crash
    // or a non-zero exit code counts as not opened.
    connect(opener, &QProcess::finished, this, [finish](int exitCode, QProcess::ExitStatus status) { finish(status == QProcess::NormalExit && exitCode == 0); });
    connect(opener, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    opener->start(linkOpener(), { url });
}

std::optional<Customer> ReceiptPreviewDialog::resolveCustomerRecord() const
{
    return PdfInvoiceService::_resolveCustomerForOrder(_order, *_settings, PosDatabase::instance());
}

void ReceiptPreviewDialog::openPdfOptionsDialog()
{
    if (_isExportingPdf)
        return;
    QPointer<ReceiptPreviewDialog> self(this);
    const std::optional<PdfOptionsDialog::Choice> choice = PdfOptionsDialog::ask(this);
    // The question runs while this preview can be closed, so a destroyed or hidden preview stops
    // here, as does a cancelled choice. The busy flag is not yet set, so nothing needs undoing.
    if (!self || !isVisible() || !choice)
        return;
    _isExportingPdf = true;
    refreshButtons();
    // The document is built here, on the interface's thread: the ring is drawn before that
    // work starts, and turns whenever the viewer or the save dialog gives the loop back.
    _pdfButton->repaint();
    try {
        const std::optional<Customer> customer = resolveCustomerRecord();
        PosDatabase& database = PosDatabase::instance();
        if (choice->saveOnly) {
            // The same reference goes into the document and its suggested file name, so the two
            // agree.
            const QString reference = PdfInvoiceService::resolveLegalDocumentRef(_order, choice->type, database);
            // A saved file is always the French document; print or preview follows the language.
            const QByteArray bytes = PdfInvoiceService::buildSalePdfBytes(_order, customer, _isDuplicate, reference, choice->type, *_settings, database);
            const std::optional<QString> path =
                PdfInvoiceService::savePdfToFile(this, bytes, PdfInvoiceService::suggestedFileNameForSale(_order, _isDuplicate, reference, choice->type));
            if (!self)
                return;
            // No path means nothing was saved, and no notice is shown.
            if (path)
                PaymentNotice::show(this, pdfDocumentTypeLabel(choice->type) + QStringLiteral(" enregistré : ") + *path, PaymentPalette::success(),
                                    QStringLiteral("check_circle"));
        } else {
            const std::optional<QString> path =
                PdfInvoiceService::previewAndPrintSalePdf(this, _order, customer, choice->type, _isDuplicate, *_settings, database);
            if (!self)
                return;
            if (path)
                PaymentNotice::show(this, QStringLiteral("Document PDF enregistré : ") + *path, PaymentPalette::success(), QStringLiteral("check_circle"));
        }
    } catch (const std::exception& error) {
        if (self)
            PaymentNotice::show(this, QStringLiteral("Erreur génération PDF A4 : ") + QString::fromUtf8(error.what()), PaymentPalette::failure(),
                                QStringLiteral("error"));
    }
    if (!self)
        return;
    // Reached after a save, a cancelled save or a caught error alike, so the button becomes usable
    // again in each case.
    _isExportingPdf = false;
    refreshButtons();
}

void ReceiptPreviewDialog::openSendEmailDialog()
{
    if (_isSendingEmail)
        return;
    _isSendingEmail = true;
    refreshButtons();
    const std::optional<Customer> customer = resolveCustomerRecord();
    // A missing customer or a customer without an e-mail gives an empty address, and the dialog
    // still opens.
    const QString address = customer ? customer->email.value_or(QString()).trimmed() : QString();
    _isSendingEmail = false;
    refreshButtons();
    QPointer<ReceiptPreviewDialog> self(this);
    ReceiptEmailDialog dialog(_order, address, *_settings, this);
    dialog.exec();
    if (!self || !isVisible())
        return;
    // The dialog holds a result only if it has one to report; without it, closing stays silent.
    if (const std::optional<EmailSendResult> result = dialog.result())
        PaymentNotice::show(this, result->message, result->success ? PaymentPalette::success() : PaymentPalette::failure(),
                            result->success ? QStringLiteral("mark_email_read") : QStringLiteral("error"));
}
