#pragma once

#include <QString>

// The kind of A4 sale document. An invoice of a refund is a credit note.
enum class PdfDocumentType { facture, devis, bonLivraison };

// "PdfDocumentType." followed by the member name.
QString enumName(PdfDocumentType type);
// "Facture A4", "Devis A4", "Bon de Livraison A4".
QString pdfDocumentTypeLabel(PdfDocumentType type);
