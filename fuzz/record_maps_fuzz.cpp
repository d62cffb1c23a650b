#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "models/billiard_session.h"
#include "models/customer.h"
#include "models/hospitality_promotions.h"
#include "models/kitchen_order.h"
#include "models/product.h"
#include "models/product_variant.h"
#include "models/record_reading.h"
#include "models/restaurant_table.h"
#include "models/sale_order.h"
#include "utils/json_text.h"

// The map forms of the records, as peers, the ERP and stored rows give them. The first byte
// picks the record; the rest is the JSON object. RecordFormatError is the documented refusal.
KAVRI_FUZZ_TARGET(record_maps)
{
    if (size < 1)
        return;
    bool ok = false;
    const QVariant parsed = JsonText::parse(fuzzBytes(data + 1, size - 1), &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = parsed.toMap();
    try {
        switch (data[0] % 9) {
        case 0: Product::fromMap(map).toMap(); break;
        case 1: Customer::fromMap(map).toMap(); break;
        case 2: SaleOrder::fromJson(map); break;
        case 3: KitchenOrder::fromMap(map).toMap(); break;
        case 4: ProductVariant::fromMap(map).toMap(); break;
        case 5: RestaurantTable::fromMap(map).toMap(); break;
        case 6: PricingRule::fromMap(map).toMap(); break;
        case 7: ComboMenu::fromMap(map).toMap(); break;
        default: BilliardSession::fromMap(map).toMap(); break;
        }
    } catch (const RecordFormatError&) {
        return; // the record's documented refusal of a malformed map
    }
}
