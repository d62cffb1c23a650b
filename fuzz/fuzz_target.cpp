/*
 * Holds the harness list in a function-local static, so harnesses can register during static
 * initialization in any order.
 */
#include "fuzz_target.h"

#include <utility>

namespace FuzzTargets {

std::vector<FuzzTarget>& all()
{
    static std::vector<FuzzTarget> targets;
    return targets;
}

bool add(const std::string& name, std::function<void(const std::uint8_t*, std::size_t)> run)
{
    all().push_back({name, std::move(run)});
    return true;
}

} // namespace FuzzTargets
