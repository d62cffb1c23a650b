#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A reader of outside input, driven with arbitrary bytes. Each harness file registers one
// with KAVRI_FUZZ_TARGET; the tests replay the corpus of every registered target under the
// sanitizers, and a libFuzzer build (clang) turns each harness into a fuzzing program.
//
// A harness must not crash, leak or hit undefined behaviour on any input; a refusal of the
// input (an exception the reader documents, an empty result) is a normal outcome.
struct FuzzTarget {
    std::string name;
    std::function<void(const std::uint8_t* data, std::size_t size)> run;
};

namespace FuzzTargets {

std::vector<FuzzTarget>& all();
bool add(const std::string& name, std::function<void(const std::uint8_t*, std::size_t)> run);

} // namespace FuzzTargets

#define KAVRI_FUZZ_TARGET(name)                                                                     \
    static void kavriFuzz_##name(const std::uint8_t* data, std::size_t size);                       \
    [[maybe_unused]] static const bool kavriFuzzRegistered_##name = FuzzTargets::add(#name, kavriFuzz_##name); \
    static void kavriFuzz_##name(const std::uint8_t* data, std::size_t size)
