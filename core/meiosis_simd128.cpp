// The meiosis simulation with WebAssembly's 128-bit SIMD: four states per
// instruction, and sixteen sign bits taken at once by two narrowings and a
// byte mask. Only this file is compiled with SIMD, and it only draws: the
// counting stays in plain code (a build that let the optimiser vectorise the
// counters' sums across the whole program gave wrong counts).
//
// A module with any SIMD instruction does not load where SIMD is missing,
// so builds with this path are for engines that have it; the page keeps a
// module without it to fall back on.
#include "meiosis_kernels.h"

#ifdef LINKAGE_MEIOSIS_SIMD128

#include <wasm_simd128.h>

#include <cstddef>

namespace linkage::meiosis_detail {

namespace {

// Heap order: lane j of a draw is daughter j, as the narrowings keep lanes
// in order. Draw 1's lanes carry the sign bit flipped in their increment, so
// that the unsigned comparison with the threshold becomes a signed one at no
// cost: s + 2^31 = s ^ 2^31 (mod 2^32).
constexpr LaneJumps MakeSimd128Lanes() {
    LaneJumps lanes = MakeLaneJumps(Simd128HeapIndexOfLane);
    for (int lane = 0; lane < kLanesPerDraw; ++lane)
        lanes.add[static_cast<std::size_t>(kLanesPerDraw + lane)] ^= 0x80000000u;
    return lanes;
}
alignas(64) constexpr LaneJumps kSimd128Lanes = MakeSimd128Lanes();

// Read through a pointer the optimiser cannot see through: with the table in
// view it folds all 128 rows into instruction constants, which the engine
// then builds lane by lane on every call, 1.4 times as slow as loading them.
const LaneJumps* volatile simd128LanesAt = &kSimd128Lanes;

constexpr int kGroups = kLanesPerDraw / 16;

// Sign bits of sixteen lanes (group 16 g .. 16 g + 15) of draw `draw`; for
// draw 1 the lanes below the threshold.
template <int draw>
inline std::uint32_t SignBits16(const LaneJumps& lanes, int group, v128_t entry, v128_t limit) {
    const auto first = static_cast<std::size_t>(kLanesPerDraw * draw + 16 * group);
    v128_t states[4];
    for (int i = 0; i < 4; ++i) {
        const v128_t mul = wasm_v128_load(&lanes.mul[first + static_cast<std::size_t>(4 * i)]);
        const v128_t add = wasm_v128_load(&lanes.add[first + static_cast<std::size_t>(4 * i)]);
        states[i] = wasm_i32x4_add(wasm_i32x4_mul(mul, entry), add);
        if constexpr (draw == 1) states[i] = wasm_i32x4_lt(states[i], limit);
    }
    // Signed saturation keeps every sign.
    const v128_t bytes = wasm_i8x16_narrow_i16x8(wasm_i16x8_narrow_i32x4(states[0], states[1]),
                                                 wasm_i16x8_narrow_i32x4(states[2], states[3]));
    return wasm_i8x16_bitmask(bytes);
}

template <int draw, int groups = kGroups>
inline std::uint64_t SignBits(const LaneJumps& lanes, v128_t entry, v128_t limit) {
    std::uint64_t bits = 0;
    for (int group = 0; group < groups; ++group)
        bits |= std::uint64_t{SignBits16<draw>(lanes, group, entry, limit)} << (16 * group);
    return bits;
}

// Generation 5 (heap 31..62) has no daughters, so its paternal alleles reach
// no count; groups 0 and 1 hold every earlier individual.
template <int paternalGroups>
PedigreeBits SimulateBits(std::uint32_t entry, std::uint64_t threshold) {
    const LaneJumps& lanes = *simd128LanesAt;
    const v128_t start = wasm_i32x4_splat(static_cast<std::int32_t>(entry));
    // t = 2^32 (theta >= 1) does not fit in a lane and is every state.
    const v128_t limit =
        wasm_i32x4_splat(static_cast<std::int32_t>(static_cast<std::uint32_t>(threshold) ^ 0x80000000u));
    const std::uint64_t always = (threshold >> 32) != 0 ? ~std::uint64_t{0} : 0;
    // A paternal allele is upper-case when the sign bit is clear.
    return InheritAlleles(SignBits<0>(lanes, start, limit), SignBits<1>(lanes, start, limit) | always,
                          ~SignBits<2, paternalGroups>(lanes, start, limit),
                          ~SignBits<3, paternalGroups>(lanes, start, limit));
}

}  // namespace

PedigreeBits SimulateBitsSimd128(std::uint32_t entry, std::uint64_t threshold) {
    return SimulateBits<kGroups>(entry, threshold);
}

PedigreeBits SimulateCountedBitsSimd128(std::uint32_t entry, std::uint64_t threshold) {
    static_assert(HeapIndex(kGenerations - 1, 1) == 2 * 16 - 1, "groups 0 and 1 must hold generations 0 to 4");
    return SimulateBits<2>(entry, threshold);
}

}  // namespace linkage::meiosis_detail

#endif  // LINKAGE_MEIOSIS_SIMD128
