#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "utils/json_text.h"

#include <array>
#include <string_view>
#include <vector>

// Every JSON text the project reads with its own reader: stored line lists, queue payloads,
// peers' messages. What it reads must write back and read again to the same value.
KAVRI_FUZZ_TARGET(json_text)
{
    bool ok = false;
    const QByteArray text = fuzzBytes(data, size);
    const QVariant value = JsonText::parse(text, &ok);
    // The in-place reader of line lists takes exactly the arrays that the full reader takes.
    static const std::array<std::string_view, 2> keys {"quantity", "product_ref"};
    std::vector<JsonText::Scalar> members;
    std::vector<bool> objects;
    const bool listRead = JsonText::readArrayMembers(std::string_view(text.constData(), size_t(text.size())), keys.data(), keys.size(),
                                                     members, objects);
    if (listRead != (ok && value.typeId() == QMetaType::QVariantList))
        __builtin_trap();
    if (listRead && qsizetype(objects.size()) != value.toList().size())
        __builtin_trap();
    if (!ok)
        return;
    const QByteArray written = JsonText::write(value);
    bool again = false;
    const QVariant reread = JsonText::parse(written, &again);
    if (!again || JsonText::write(reread) != written)
        __builtin_trap();
}
