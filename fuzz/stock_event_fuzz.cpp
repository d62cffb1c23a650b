#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "providers/catalog_provider.h"
#include "utils/json_text.h"

#include <stdexcept>

// The figures of a stock event from the realtime relay or a peer.
KAVRI_FUZZ_TARGET(stock_event)
{
    bool ok = false;
    const QVariant parsed = JsonText::parse(fuzzBytes(data, size), &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap event = parsed.toMap();
    for (auto it = event.cbegin(); it != event.cend(); ++it) {
        CatalogProvider::_parseNullableInt(it.value());
        CatalogProvider::_normalizeTimestampMs(it.value());
        try {
            const std::optional<double> figure = CatalogProvider::_parseNullableDouble(it.value());
            if (figure && !std::isfinite(*figure))
                __builtin_trap();
        } catch (const std::invalid_argument&) {
            continue; // a figure that is no number is refused
        }
    }
}
