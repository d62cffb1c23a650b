/*
 * Turns one loyalty points movement into a map keyed by column name, with the date as text and the
 * unset sale and notes fields passed through orNull.
 */
#include "loyalty_transaction.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using RecordReading::orNull;

QVariantMap LoyaltyTransaction::toMap() const
{
    return {
        {"id", id},
        {"customer_id", customer_id},
        {"sale_id", orNull(sale_id)},
        {"sale_ref", orNull(sale_ref)},
        {"type", type},
        {"points_delta", points_delta},
        {"balance_after", balance_after},
        {"amount_equivalent", amount_equivalent},
        {"created_at", IsoDateTime::toText(created_at)},
        {"cashier_name", cashier_name},
        {"notes", orNull(notes)},
    };
}
