// Long series cut down to what a chart can draw while they are produced, so
// that a run of millions of presses never holds them all. Free of Qt, so
// that linkage-batch gathers them in every build and the page can use it.
#pragma once

#include <cstddef>
#include <vector>

namespace linkage {

struct SeriesPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

/// Stretches a long series is cut into; each keeps up to four points.
inline constexpr std::size_t kThinningBuckets = 1000;

/// What one stretch of a series keeps of it: the first, last, lowest and
/// highest of its points whose y is finite (the first of equals), each with
/// its place in the series.
struct ThinnedStretch {
    struct Kept {
        std::size_t at = 0;
        SeriesPoint point;
    };

    bool any = false;  // whether a finite point has come
    Kept first, low, high, last;

    /// The stretch's next point, at place `at`, after every point added
    /// before. A y that is not finite is left out. Cannot fail.
    void Add(std::size_t at, SeriesPoint point);

    /// Takes in the stretch that follows this one, as if its points had been
    /// added here one by one: two neighbours make one twice as long. Cannot
    /// fail.
    void Absorb(const ThinnedStretch& next);

    /// The kept points without repeats, in their order in the series, into
    /// `kept`; returns how many (none when no finite point has come).
    std::size_t Ordered(Kept (&kept)[4]) const;
};

/// A series of a length known in advance, fed point by point in order,
/// keeping only what a chart of it draws: with at most 4 * kThinningBuckets
/// points, every point whose y is finite; with more, the series is cut into
/// kThinningBuckets stretches (points length * b / kThinningBuckets up to
/// before length * (b + 1) / kThinningBuckets) of which only the first,
/// last, lowest and highest finite points are kept (the first of equals),
/// in their order, so that spikes and the envelope survive. Holds at most
/// 4 * kThinningBuckets points whatever the length.
class StreamedThinning {
public:
    explicit StreamedThinning(std::size_t length);

    /// The next point. Points beyond the length are ignored. Cannot fail.
    void Add(double x, double y);

    /// The points kept so far, in the order given. Cannot fail beyond
    /// running out of memory.
    std::vector<SeriesPoint> Points() const;

private:
    std::size_t length_;
    std::size_t next_ = 0;
    std::vector<SeriesPoint> all_;           // short series: every finite point
    std::vector<ThinnedStretch> stretches_;  // long series: a stretch each
    std::size_t stretch_ = 0;
    std::size_t stretchEnd_ = 0;
};

}  // namespace linkage
