// The instruction-set paths a build must run, so that a path which silently
// stopped running (a processor check gone wrong, a build without SIMD) fails
// the tests instead of passing them on another path.
#pragma once

#include <vector>

#include "meiosis.h"

namespace linkage::test_support {

/// The paths this build names (LINKAGE_REQUIRED_MEIOSIS_PATHS), narrowest
/// first: kPortable always, then by default kAvx2 in an x86-64 build and
/// kSimd128 in a WebAssembly build with SIMD. The tests run each and fail
/// where one is not available; other paths are not tried.
std::vector<MeiosisPath> RequiredMeiosisPaths();

}  // namespace linkage::test_support
