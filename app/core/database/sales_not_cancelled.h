#pragma once

// A cancelled ticket keeps its row, marked: it is found by no lookup (a refund of it would give
// the money back twice), a push answer that comes back late leaves it cancelled (put back to
// pending, the ERP would invoice it), and it weighs on no account. Appended to a WHERE clause of
// the sales table.
inline constexpr char kNotCancelled[] = " AND cancelled_at IS NULL AND COALESCE(sync_status, '') <> 'cancelled'";
