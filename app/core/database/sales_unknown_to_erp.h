#pragma once

// A ticket whose invoice the ERP validated is in the ERP's stock and in the customer's unpaid
// invoices there, however long its payments then wait: the counts of what the ERP does not
// know yet leave it out. Appended to a WHERE clause of the sales table.
inline constexpr char kInvoiceNotValidatedInErp[] = " AND COALESCE(erp_validated_invoice_id, 0) = 0";
