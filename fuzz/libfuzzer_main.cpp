// The entry point of a libFuzzer program: one harness is linked in beside this file.
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const FuzzTarget& target : FuzzTargets::all())
        target.run(data, size);
    return 0;
}
