// The page's history of presses, kept small and in blocks: ten million
// presses of a long session or link take a few hundred megabytes, and the
// history grows a block at a time, never copying what it holds, so that the
// next press never needs twice the history's memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "counters.h"
#include "statistics.h"

namespace linkage::web {

/// One press that simulated: what the history shows of it, worked out again
/// from the counters it left, its chi-square and its theta.
class PressHistory {
public:
    /// Presses per block: a block is about two megabytes.
    static constexpr std::size_t kBlockPresses = std::size_t{1} << 16;

    /// Makes room for one more press, so that Add then cannot fail. Throws
    /// std::bad_alloc when memory does not allow it, with the history as it
    /// was. Costs a block's allocation once per kBlockPresses presses.
    void Reserve();

    /// Whether the press after one that left `counters` can be kept: every
    /// count still in 32 bits after it (one passes that after some 69
    /// million presses).
    static bool Fits(const DemoCounters& counters);

    /// Appends a press: the counters after it, its chi-square when its LD
    /// test succeeded, its theta (NaN where it stays hidden) and its tick.
    /// Reserve and Fits must have said yes; then it cannot fail.
    void Add(const DemoCounters& counters, const std::optional<float>& chiSquare, double theta, bool clearValues);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    /// The statistics after press `i` (0-based), as ComputePressStatistics
    /// gave them when it was pressed. Cannot fail for i below size().
    PressStatistics Row(std::size_t i) const;
    /// Row(i) with only what the charts draw filled in: the press, the
    /// counts, RF and its standard error, and the chi-square. A fraction of
    /// Row's cost, for every press of a replay.
    PressStatistics ChartRow(std::size_t i) const;
    /// Press i's theta, NaN where hidden, and its tick.
    double Theta(std::size_t i) const { return At(i).theta; }
    bool ClearValues(std::size_t i) const { return (At(i).flags & kClear) != 0; }

    /// The bytes the history holds, blocks included.
    std::size_t Bytes() const;

private:
    static constexpr std::uint8_t kLdDefined = 1, kClear = 2;
    struct Entry {
        std::uint32_t recombinants, nonrecombinants, countDM, countDm, countdM, countdm;
        float chiSquare;
        float theta;
        std::uint8_t flags;
    };
    using Block = std::array<Entry, kBlockPresses>;
    const Entry& At(std::size_t i) const { return (*blocks_[i / kBlockPresses])[i % kBlockPresses]; }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace linkage::web
