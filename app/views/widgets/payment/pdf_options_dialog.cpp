/*
 * Builds a dialog with one row for each A4 document type, where a wide button prints and a narrow
 * one saves. Either click stores the type together with the print-or-save decision and accepts the
 * dialog. ask() runs the dialog until it closes and hands that choice over, or no value when it
 * wasn't accepted.
 */
#include "views/widgets/payment/pdf_options_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/payment/payment_ui.h"

PdfOptionsDialog::PdfOptionsDialog(QWidget* parent)
    : PosDialogShell({ QStringLiteral("Exporter / Imprimer en A4 PDF"), QString(), QStringLiteral("picture_as_pdf"), AppTheme::accentBlueOf(parent), 460,
                       std::nullopt, true },
                     parent)
{
    setObjectName(QStringLiteral("pdfOptionsDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    column->addWidget(PaymentUi::label(QStringLiteral("Sélectionnez le format légal marocain (A4 avec ICE, TVA & montant en lettres) :"), body, 13));
    // The key only serves the object names of the two buttons, such as pdfPrint_devis and
    // pdfSave_devis; the visible text comes from pdfDocumentTypeLabel().
    const struct {
        PdfDocumentType type;
        const char* key;
    } rows[] = { { PdfDocumentType::facture, "facture" }, { PdfDocumentType::devis, "devis" }, { PdfDocumentType::bonLivraison, "bonLivraison" } };
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout();
        auto* print = new QPushButton(pdfDocumentTypeLabel(row.type), body);
        print->setObjectName(QStringLiteral("pdfPrint_") + QLatin1String(row.key));
        PaymentUi::styleButton(print, AppTheme::accentBlueOf(this), true, 52);
        print->setIcon(glyphIcon(QStringLiteral("print"), Qt::white, 20));
        print->setIconSize(QSize(20, 20));
        auto* saveButton = new QPushButton(PaymentUi::icon(QStringLiteral("save")), body);
        saveButton->setObjectName(QStringLiteral("pdfSave_") + QLatin1String(row.key));
        saveButton->setToolTip(QStringLiteral("Enregistrer le PDF sur disque"));
        saveButton->setAccessibleName(QStringLiteral("Enregistrer le PDF sur disque"));
        PaymentUi::styleButton(saveButton, AppTheme::accentBlueOf(this), false, 52);
        saveButton->setFont(PaymentUi::iconFont(22));
        saveButton->setFixedWidth(56);
        // Copied so that each lambda holds its own value: rows is a local array, and a captured
        // reference to row would dangle once the constructor returns.
        const PdfDocumentType type = row.type;
        connect(print, &QPushButton::clicked, this, [this, type] {
            // Stored before accept(), because accept() ends the exec() in ask(), which then reads
            // the choice.
            _choice = Choice { false, type };
            accept();
        });
        connect(saveButton, &QPushButton::clicked, this, [this, type] {
            _choice = Choice { true, type };
            accept();
        });
        // The stretch gives print the width left beside the fixed 56 pixels of the save button.
        line->addWidget(print, 1);
        line->addWidget(saveButton);
        column->addLayout(line);
    }
    setBody(body);
    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("pdfCancel"));
    PaymentUi::styleButton(cancel, AppTheme::borderOf(this), false, 48);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    setFooter(footer);
}

std::optional<PdfOptionsDialog::Choice> PdfOptionsDialog::ask(QWidget* parent)
{
    // The dialog lives on the stack and is gone when ask() returns, so the choice goes out by
    // value.
    PdfOptionsDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
