#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "core/services/pdf_document_type.h"
#include "models/customer.h"
#include "app/models/purchase_order.h"
#include "models/sale_order.h"

class PosDatabase;
class QWidget;
class StationSettings;

// The A4 sale documents (invoice, credit note, quote, delivery note, each possibly a duplicate)
// as PDF, with the Moroccan legal mentions. Static operations, UI thread; the document is laid
// out once by QPainter on a QPdfWriter, and the bytes are what is shown, printed and saved.
class PdfInvoiceService {
public:
    PdfInvoiceService() = delete;

    // The reference printed on the document. An invoice of a sale that has neither an ERP invoice
    // reference nor a monotonic local reference gets a fiscal number, drawn once per sale and
    // kept with it (a second document of the same sale shows the same number).
    static QString resolveLegalDocumentRef(const SaleOrder& order, PdfDocumentType type, PosDatabase& database,
                                           const std::optional<QString>& legalRefOverride = std::nullopt);
    static bool isMonotonicFiscalRef(const QString& text);
    static QString suggestedFileNameForSale(const SaleOrder& order, bool isDuplicate, const QString& legalRef, PdfDocumentType type);
    static QString _sanitizeFileName(const QString& name);

    // The PDF bytes of the document. The reference is `legalRefOverride` when given, else it is
    // resolved (which may draw a fiscal number). Throws std::runtime_error when nothing can be built.
    static QByteArray buildSalePdfBytes(const SaleOrder& order, const std::optional<Customer>& customer, bool isDuplicate,
                                        const std::optional<QString>& legalRefOverride, PdfDocumentType type,
                                        const StationSettings& settings, PosDatabase& database, bool arabicMode = false);

    // The save dialog titled "Enregistrer le document PDF" on the suggested name; the chosen path
    // (".pdf" added when missing) is written all or nothing. None when the user cancels. Throws
    // std::runtime_error with a French message when the file cannot be written.
    static std::optional<QString> savePdfToFile(QWidget* parent, const QByteArray& bytes, const QString& suggestedName);

    // Builds the document in the interface language and opens it in the desktop's PDF viewer,
    // which previews, prints and saves it. When that cannot be done the document goes to the save
    // dialog, and the path saved comes back (the screen shows "Document PDF enregistré : " + path).
    static std::optional<QString> previewAndPrintSalePdf(QWidget* context, const SaleOrder& order, const std::optional<Customer>& customer,
                                       PdfDocumentType type, bool isDuplicate, const StationSettings& settings, PosDatabase& database);

    // The A4 "bon de commande fournisseur" of an order to a supplier, in French or mirrored in
    // Arabic. Throws std::runtime_error when nothing can be built.
    static QByteArray buildPurchaseOrderPdfBytes(const PurchaseOrder& order, const StationSettings& settings, bool arabicMode = false);
    // "Bon_Commande_" + the reference (the id when blank) + ".pdf", made safe for a file name.
    static QString suggestedFileNameForPurchaseOrder(const PurchaseOrder& order);
    // As previewAndPrintSalePdf, for an order: the path saved when no viewer could open it
    // (the screen shows "Bon de commande PDF enregistré : " + path).
    static std::optional<QString> previewAndPrintPurchaseOrderPdf(QWidget* context, const PurchaseOrder& order, const StationSettings& settings);
    static QString _poStatusLabel(const QString& status, bool arabic);

    // Writes the document to the user's cache folder and hands it to the desktop's viewer;
    // false when no viewer took it.
    static bool _openInViewer(const QByteArray& bytes, const QString& fileName);

    // The customer record of a sale: none for a walk-in sale; else by id, then by name
    // (trimmed, ignoring case); none on any read failure.
    static std::optional<Customer> _resolveCustomerForOrder(const SaleOrder& order, const StationSettings& settings, PosDatabase& database);

    // Text safety of every drawn text: typographic signs folded to Latin-1, and every code point
    // outside Latin-1 and the Arabic blocks dropped.
    static QString _sanitizeRaw(const QString& text);

    // Tests and the desktop: how a save path is chosen (title, proposed name -> path, empty when
    // cancelled; an empty function restores the desktop dialog) and which program opens a
    // document (xdg-open by default).
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposedName)>;
    static void setSavePathChooser(SavePathChooser chooser);
    static void setDocumentOpener(const QString& program);
    // How long the opener is waited for (5 s by default). An opener still running then shows
    // the document itself (xdg-open outside a desktop runs the viewer until it is closed): the
    // document counts as opened and the opener is left running.
    static void setOpenerWait(int milliseconds);
};
