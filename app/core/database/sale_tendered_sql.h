#pragma once

// What a ticket's tenders took, as a column expression of the sales table: the settlement
// rules read it beside the ticket's total and credit part.
inline constexpr char kSaleTenderedSql[] = "COALESCE(cash_amount, 0) + COALESCE(card_amount, 0) + COALESCE(meal_voucher_amount, 0) "
                                           "+ COALESCE(check_amount, 0) + COALESCE(transfer_amount, 0) + COALESCE(mobile_pay_amount, 0) "
                                           "+ COALESCE(voucher_amount, 0)";
