#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "utils/json_text.h"

// Every JSON text the project reads with its own reader: stored line lists, queue payloads,
// peers' messages. What it reads must write back and read again to the same value.
KAVRI_FUZZ_TARGET(json_text)
{
    bool ok = false;
    const QVariant value = JsonText::parse(fuzzBytes(data, size), &ok);
    if (!ok)
        return;
    const QByteArray written = JsonText::write(value);
    bool again = false;
    const QVariant reread = JsonText::parse(written, &again);
    if (!again || JsonText::write(reread) != written)
        __builtin_trap();
}
