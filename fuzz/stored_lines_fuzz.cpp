#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "providers/order_tab.h"

// The line list and the notes of a stored or relayed ticket: whatever they hold, every line
// read back has finite figures, and the lines write back as a list that reads again.
KAVRI_FUZZ_TARGET(stored_lines)
{
    const QString text = fuzzText(data, size);
    const QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(text, {});
    OrderTab tab(QStringLiteral("fuzz"), QStringLiteral("Fuzz"));
    tab.items = lines;
    tab.itemCount();
    for (const CartItem& line : lines) {
        if (!std::isfinite(line.totalTtc()) || !std::isfinite(line.quantity))
            __builtin_trap();
    }
    HospitalityStore::parseCartItemsJsonWithFallback(CartItem::encodeLineList(lines), {});
    const DecodedTabNotes notes = OrderTab::decodeNotesWithDelivery(text);
    tab.applyDecodedNotes(notes);
    OrderTab::decodeNotesWithDelivery(tab.encodedNotesWithDelivery());
}
