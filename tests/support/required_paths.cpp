/*
 * Compile-time macros alone pick the list; the processor is not asked, so an unsupported path is
 * still returned.
 */
#include "required_paths.h"

namespace linkage::test_support {

std::vector<MeiosisPath> RequiredMeiosisPaths() {
    std::vector<MeiosisPath> paths{MeiosisPath::kPortable};
#ifdef LINKAGE_REQUIRE_AVX2
    paths.push_back(MeiosisPath::kAvx2);
#endif
#ifdef LINKAGE_REQUIRE_SIMD128
    paths.push_back(MeiosisPath::kSimd128);
#endif
    return paths;
}

}  // namespace linkage::test_support
