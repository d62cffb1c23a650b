/*
 * Builds a modal confirmation, runs it, and turns its outcome into an optional restock choice. The
 * text and the check box, when there is one, go into the shell's body, the two buttons into its
 * footer, and the answer is read from the box once the dialog has closed. Nothing is cancelled or
 * restocked here; the caller acts on the result.
 */
#include "views/management/sales_documents_delete_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/sales_documents_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

namespace SalesDocumentsDeleteDialog {

// Blocks until the dialog closes. Three outcomes must be told apart: an empty optional means leave
// the sale alone, while false and true both mean go ahead. Test has_value() before reading the
// choice, since the optional itself converts to true even when it holds false.
std::optional<bool> ask(QWidget* parent, const SaleOrder& sale)
{
    const QColor red = AppTheme::accentRedOf(parent);
    PosDialogShell dialog({QStringLiteral("Supprimer la vente ") + sale.localRef + QStringLiteral(" ?"), QString(), QStringLiteral("delete"), red, 480,
                           std::nullopt, true},
                          parent);
    dialog.setObjectName(QStringLiteral("salesDocumentsDeleteDialog"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    auto* text = new QLabel(QStringLiteral("Client : ") + sale.customerName + u'\n' + QStringLiteral("Montant : ") + AppTheme::formatCurrency(sale.totalTtc),
                            body);
    text->setObjectName(QStringLiteral("salesDocumentsDeleteText"));
    text->setWordWrap(true);
    // Shows the customer name literally: were the text taken for rich text, markup in the name
    // would vanish and the line break before the amount would collapse into a space.
    text->setTextFormat(Qt::PlainText);
    column->addWidget(text);

    // A credit note put nothing on sale: there is nothing to put back.
    QCheckBox* restock = nullptr;
    if (!SalesDocumentsTab::isCreditNote(sale)) {
        restock = new QCheckBox(QStringLiteral("Remettre les articles vendus en stock"), body);
        restock->setObjectName(QStringLiteral("salesDocumentsDeleteRestock"));
        restock->setChecked(true);
        restock->setMinimumHeight(48);
        // The framed row is the box itself, so a tap anywhere on it toggles the choice.
        restock->setStyleSheet(QStringLiteral("QCheckBox { border: 1px solid %1; border-radius: 10px; padding: 8px 12px; }"
                                              " QCheckBox:focus { border: 2px solid %2; }")
                                   .arg(CartViews::colourText(AppTheme::borderOf(parent)), CartViews::colourText(AppTheme::accentBlueOf(parent))));
        column->addWidget(restock);
    }
    dialog.setBody(body);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("salesDocumentsDeleteCancel"));
    CartViews::styleButton(cancel, AppTheme::cardOf(parent), AppTheme::textOf(parent), 44, AppTheme::borderOf(parent));
    auto* confirm = new QPushButton(QStringLiteral("Supprimer la vente"), footer);
    confirm->setObjectName(QStringLiteral("salesDocumentsDeleteConfirm"));
    confirm->setIcon(glyphIcon(QStringLiteral("delete"), Qt::white, 18));
    CartViews::styleButton(confirm, red, Qt::white, 44, std::nullopt, true);
    // Enter confirms, unless the focus is on another button such as Annuler.
    confirm->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    dialog.setFooter(footer);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A credit note leaves restock null, which gives an optional holding false, not an empty one.
    return restock && restock->isChecked();
}

} // namespace SalesDocumentsDeleteDialog
