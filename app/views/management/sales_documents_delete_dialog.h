#pragma once

#include <optional>

#include "models/sale_order.h"

class QWidget;

// The confirmation before a sale is cancelled from the documents list: who bought, how much,
// and, for anything but a credit note, whether the goods sold go back on the shelf.
namespace SalesDocumentsDeleteDialog {

// The restock choice when the user confirms (always false for a credit note); none when the
// dialog is cancelled or dismissed.
std::optional<bool> ask(QWidget* parent, const SaleOrder& sale);

} // namespace SalesDocumentsDeleteDialog
