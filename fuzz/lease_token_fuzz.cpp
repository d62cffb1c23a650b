#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "models/satellite_mesh_models.h"

// The lease token a satellite presents to the master.
KAVRI_FUZZ_TARGET(lease_token)
{
    LanLeaseToken::decodeToken(fuzzText(data, size));
}
