// One page's program: the state of the demonstration behind one web page and
// the replies that its script renders. Everything the page shows is worked
// out here, in C++, so that the page only draws and forwards input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_thinning.h"
#include "json_text.h"
#include "plot_data.h"
#include "simulate_command.h"
#include "statistics.h"
#include "translation.h"

namespace linkage::web {

/// The program behind one page: a fresh DemoState (ZeroCounters done) and the
/// pooled history of its presses.
class DemoPage {
public:
    /// `decimalSeparator` is the browser locale's, for theta, RF and chi.
    explicit DemoPage(char decimalSeparator);

    /// One press of "Simulate". A press whose theta parses adds a row to the
    /// history (its chi-square undefined when the LD test failed); a press
    /// whose theta does not parse changes nothing. Never throws DemoError.
    const CommandOutcome& Press(std::string_view thetaText, bool clearValues);

    /// The reply to the last press as JSON: {"texts":[...],"error":string or
    /// null,"alleles":"0101...","rings":"0110...","history":row or null}.
    /// alleles: 252 digits, heap index order, glyphs d1 m1 d2 m2 of each
    /// individual; rings: 62 digits, heap index 1 to 62. `history` is the
    /// row this press added.
    std::string PressReply() const;

    /// The pooled history as `linkage-batch run --csv` writes it: header and
    /// one line per simulated press, each ending in '\n'.
    std::string HistoryCsv() const;

    /// The history's chart series as JSON (press, rf, rfLow, rfHigh, chi,
    /// theta arrays; chi null where undefined).
    std::string HistorySeries() const;

    /// What the history's two charts draw, thinned as ChartThinning says, in
    /// one block of doubles: the RF chart's point count r and the chi-square
    /// chart's c, then r presses, RFs, thetas, 95% lows and highs, then c
    /// presses and chi-squares (NaN where undefined). Valid until the next
    /// call; its cost grows with the history only while that is short.
    /// Never throws beyond running out of memory.
    const std::vector<double>& ChartSeries();

    std::int64_t presses() const { return static_cast<std::int64_t>(rows_.size()); }

    /// The language of the failure messages in later replies; English at
    /// start. Changes nothing else of the session.
    void SetLanguage(const window::Language& language) { language_ = language; }
    const DemoState& state() const { return state_; }

private:
    DemoState state_;
    CommandOutcome last_;
    window::Language language_;
    // The English text the last failure is translated by, and its %1.
    std::string errorPattern_, errorArgument_;
    bool simulated_ = false;  // whether the last press got past its theta
    std::vector<PressStatistics> rows_;
    std::vector<double> thetas_;
    RunPlotData series_;
    ChartThinning rfThinning_{4};   // RF, theta, 95% low and high
    ChartThinning chiThinning_{1};  // chi-square
    std::vector<std::uint32_t> kept_;
    std::vector<double> charts_;
};

/// What the page's script needs to know as JSON: the glyph and ring ids in
/// the order of PressReply's digits, the ids of the result controls in the
/// order of PressReply's texts, the cover button's two captions, the allele
/// colours and the chi-square's 5% point.
std::string PageDescription();

/// What is wrong with the power form's fields, judged as `linkage-batch
/// power` judges its arguments: theta read as the window reads its box with
/// `decimalSeparator` and from 0 to 1, N and R whole numbers of at least 1,
/// N x R at most kMaxPedigreesInAll. The message to show, full stop
/// included, or nothing when the run may start. Cannot fail.
std::optional<std::string> PowerFormProblem(std::string_view thetaText, char decimalSeparator, double pedigrees,
                                            double replicates);

/// PowerFormProblem as JSON: {"error":message or null}.
std::string PowerFormReply(std::string_view thetaText, char decimalSeparator, double pedigrees, double replicates);

/// One slice of `linkage-batch power` for one of the page's power workers:
/// series `firstSeries` to `firstSeries + series - 1` of R runs of N
/// pedigrees from the start-up random state, each from its own place in the
/// one random sequence, so that slices added up give the counts of the whole
/// run in one piece; theta read as the window reads its box with
/// `decimalSeparator`. JSON {"error":...} for fields PowerFormProblem refuses (with
/// `series` for R),
/// else {"pedigrees":N,"series":k,"ld":[...],"linkage":[...]}, where ld[n-1]
/// and linkage[n-1] count the slice's series whose pooled chi-square and LOD
/// passed after n pedigrees; a whole run's shares are the summed counts over
/// R. `progress(done, total)` is called now and then, for the slice.
std::string PowerReply(std::string_view thetaText, char decimalSeparator, std::int64_t pedigrees,
                       std::int64_t firstSeries, std::int64_t series,
                       const std::function<void(std::int64_t, std::int64_t)>& progress);

}  // namespace linkage::web
