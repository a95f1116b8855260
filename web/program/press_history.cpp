#include "press_history.h"

#include <limits>

#include "haplotype_table.h"

namespace linkage::web {

void PressHistory::Reserve() {
    if (size_ < blocks_.size() * kBlockPresses) return;
    // The list of blocks first: should the block fail, nothing has changed.
    blocks_.reserve(blocks_.size() + 1);
    // Left uninitialised, as Add writes each entry before it is read.
    blocks_.push_back(std::unique_ptr<Block>(new Block));
}

bool PressHistory::Fits(const DemoCounters& counters) {
    // A press adds at most 62 transmissions and 32 haplotypes.
    constexpr std::int64_t kMost = std::numeric_limits<std::uint32_t>::max() - 64;
    for (const std::int64_t count : {counters.recombinants, counters.nonrecombinants, counters.countDM,
                                     counters.countDm, counters.countdM, counters.countdm}) {
        if (count < 0 || count > kMost) return false;
    }
    return true;
}

void PressHistory::Add(const DemoCounters& counters, const std::optional<float>& chiSquare, double theta,
                       bool clearValues) {
    Entry& entry = (*blocks_[size_ / kBlockPresses])[size_ % kBlockPresses];
    entry = {static_cast<std::uint32_t>(counters.recombinants), static_cast<std::uint32_t>(counters.nonrecombinants),
             static_cast<std::uint32_t>(counters.countDM),      static_cast<std::uint32_t>(counters.countDm),
             static_cast<std::uint32_t>(counters.countdM),      static_cast<std::uint32_t>(counters.countdm),
             chiSquare.value_or(0.0f),
             static_cast<float>(theta),
             static_cast<std::uint8_t>((chiSquare ? kLdDefined : 0) | (clearValues ? kClear : 0))};
    ++size_;
}

PressStatistics PressHistory::Row(std::size_t i) const {
    const Entry& entry = At(i);
    const DemoCounters counters{entry.recombinants, entry.nonrecombinants, entry.countDM,
                                entry.countDm,      entry.countdM,         entry.countdm};
    // The statistics read the LD test's chi-square and total alone.
    LdStatistics ld;
    ld.total = counters.countDM + counters.countDm + counters.countdM + counters.countdm;
    ld.chiSquare = entry.chiSquare;
    return ComputePressStatistics(static_cast<std::int64_t>(i) + 1, counters, ld, (entry.flags & kLdDefined) != 0);
}

PressStatistics PressHistory::ChartRow(std::size_t i) const {
    const Entry& entry = At(i);
    // The same RF, to the bit, as the full row's.
    PressStatistics row = PressRfRow(static_cast<std::int64_t>(i) + 1, entry.recombinants, entry.nonrecombinants);
    if ((entry.flags & kLdDefined) != 0) row.chiSquare = static_cast<double>(entry.chiSquare);
    return row;
}

std::size_t PressHistory::Bytes() const {
    return blocks_.size() * sizeof(Block) + blocks_.capacity() * sizeof(blocks_[0]) + sizeof(*this);
}

}  // namespace linkage::web
