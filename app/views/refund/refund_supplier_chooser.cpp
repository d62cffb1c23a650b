/*
 * Shows a blocking dialog with one text row per supplier and returns a copy of the supplier
 * picked. choose() turns the suppliers into strings through supplierText() and finds the pick
 * again by its row position. The result is empty for an empty list, which opens no dialog, and for
 * a dialog closed without a pick.
 */
#include "views/refund/refund_supplier_chooser.h"

#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

// Code F12 and phone 0500 give "name (F12)  0500"; a missing or empty part leaves no brackets or
// spaces behind.
QString RefundSupplierChooser::supplierText(const Supplier& supplier)
{
    QString text = supplier.name;
    if (supplier.code_fournisseur && !supplier.code_fournisseur->isEmpty())
        text += QStringLiteral(" (") + *supplier.code_fournisseur + QLatin1Char(')');
    if (supplier.phone && !supplier.phone->isEmpty())
        text += QStringLiteral("  ") + *supplier.phone;
    return text;
}

std::optional<Supplier> RefundSupplierChooser::choose(QWidget* parent, const QList<Supplier>& suppliers)
{
    if (suppliers.isEmpty())
        return std::nullopt;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("refundSupplierChooser"));
    dialog.setWindowTitle(QStringLiteral("Sélectionner le Fournisseur"));
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(16, 14, 16, 14);
    auto* title = new QLabel(QStringLiteral("Sélectionner le Fournisseur"), &dialog);
    title->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 16px;"));
    column->addWidget(title);
    QStringList rows;
    for (const Supplier& s : suppliers)
        rows << supplierText(s);
    auto* model = new QStringListModel(rows, &dialog);
    auto* list = new QListView(&dialog);
    list->setObjectName(QStringLiteral("refundSupplierList"));
    list->setModel(model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setStyleSheet(QStringLiteral("QListView::item { min-height: 44px; padding: 0 8px; }"));
    column->addWidget(list, 1);
    std::optional<Supplier> chosen;
    const auto pick = [&](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The rows were added in the order of suppliers and nothing sorts the model, so the row
        // number is also the index here.
        chosen = suppliers.at(index.row());
        dialog.accept();
    };
    QObject::connect(list, &QListView::clicked, &dialog, pick);
    // activated covers the keyboard. Where one click raises both signals, the second pick only
    // stores the same supplier again.
    QObject::connect(list, &QListView::activated, &dialog, pick);
    // Three suppliers give 120 + 138 = 258; from nine on the height stays at 520 and the list
    // scrolls.
    dialog.resize(420, std::min(520, 120 + 46 * int(suppliers.size())));
    dialog.exec();
    return chosen;
}
