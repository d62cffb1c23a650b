#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "property_list_reader.h"

// Legacy preference files found in the home folder at start-up.
KAVRI_FUZZ_TARGET(property_list)
{
    PropertyListReader::parse(fuzzBytes(data, size));
}
