// The one source of chance: a 32-bit linear congruential generator that
// starts from state 0 in every run, so a run is repeatable press by press.
#pragma once

#include <array>
#include <cstdint>

#include "extended.h"

namespace linkage {

struct RandomSource {
    static constexpr std::uint32_t kMultiplier = 134775813u;
    static constexpr std::uint32_t kIncrement = 1u;

    std::uint32_t state = 0;

    /// Advances the state one step and returns state / 2^32, exact, in
    /// [0, 1 - 2^-32]. Cannot fail.
    Extended NextUniform() {
        state = Step(state);
        return Extended::FromScaled(false, state, -32);
    }

    static constexpr std::uint32_t Step(std::uint32_t s) { return s * kMultiplier + kIncrement; }
};

/// Coefficients that take the state n steps at once: s_n = mul * s_0 + add
/// (mod 2^32). Composing the affine step with itself is exact in wrapping
/// 32-bit arithmetic, so a jump gives bit-for-bit the state of n single steps.
struct JumpAhead {
    std::uint32_t mul = 1;
    std::uint32_t add = 0;

    constexpr std::uint32_t Apply(std::uint32_t s) const { return s * mul + add; }

    /// `first` then `second`. Powers of one step commute, so for jumps made
    /// of steps the order does not matter.
    friend constexpr JumpAhead Then(JumpAhead first, JumpAhead second) {
        return {first.mul * second.mul, first.add * second.mul + second.add};
    }

    friend constexpr bool operator==(const JumpAhead&, const JumpAhead&) = default;
};

/// The jump of `steps` single steps, by squaring: O(log steps). The state
/// has 2^32 values and the generator visits them all, so only steps mod 2^32
/// matters, and a count that wrapped mod 2^64 still jumps right. Cannot fail.
constexpr JumpAhead Jump(std::uint64_t steps) {
    JumpAhead result{};
    JumpAhead power{RandomSource::kMultiplier, RandomSource::kIncrement};
    for (; steps != 0; steps >>= 1) {
        if ((steps & 1) != 0) result = Then(result, power);
        power = Then(power, power);
    }
    return result;
}

/// Jump coefficients for 1..N steps: table[n - 1] advances n steps.
template <int N>
constexpr std::array<JumpAhead, N> MakeJumpTable() {
    std::array<JumpAhead, N> table{};
    JumpAhead j{};
    for (int n = 0; n < N; ++n) {
        j = {j.mul * RandomSource::kMultiplier, j.add * RandomSource::kMultiplier + RandomSource::kIncrement};
        table[static_cast<std::size_t>(n)] = j;
    }
    return table;
}

}  // namespace linkage
