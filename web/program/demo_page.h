// One page's program: the state of the demonstration behind one web page and
// the replies that its script renders. Everything the page shows is worked
// out here, in C++, so that the page only draws and forwards input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart_thinning.h"
#include "json_text.h"
#include "lod_curve.h"
#include "plot_data.h"
#include "power_run.h"
#include "press_history.h"
#include "session_link.h"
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
    /// whose theta does not parse changes nothing but the session's link,
    /// which records every press. In an exercise `thetaText` is ignored and
    /// the hidden theta is pressed. A press the history has no memory left
    /// for (or whose counts would pass 32 bits) is refused before it
    /// simulates: its outcome's error says so and nothing else changes.
    /// Never throws.
    const CommandOutcome& Press(std::string_view thetaText, bool clearValues);

    /// Reopens the session a link's fragment holds (see session_link.h) on a
    /// page without presses: takes the link's decimal separator, covers the
    /// ancestors when it says so and replays its presses without drawing any,
    /// each distinct text read once. JSON {"problem":message or null,
    /// "reply":what the window shows after the presses, as PressReply gives
    /// it (each text as the last press that reached it left it, the last
    /// pedigree drawn, no error) or null without presses,"theta":the last
    /// press's text or null,"clearValues":its tick,"ancestorsHidden":bool,
    /// "exercise":bool}. A fragment that is malformed, longer than
    /// kMaxLinkCharacters or names more than kMaxLinkPresses presses, an
    /// exercise whose hidden theta is no number from 0 to 1, and a session
    /// larger than memory allows leave a fresh page and a one-line
    /// `problem`. Never throws.
    std::string Replay(std::string_view fragment);

    /// Replay in steps, so that the page stays responsive through a link of
    /// millions of presses: BeginReplay reads the fragment and answers
    /// {"problem":message or null,"presses":how many it names}, leaving a
    /// fresh page with a problem; ContinueReplay then replays up to `most`
    /// more presses and gives how many are done (all of them once it is
    /// over, and -1 when memory ran out, which leaves a fresh page), and
    /// FinishReplay gives what Replay gives. CancelReplay leaves a fresh page
    /// (in the page's language) whatever was replayed. Never throw.
    std::string BeginReplay(std::string_view fragment);
    std::int64_t ContinueReplay(std::int64_t most);
    std::string FinishReplay();
    void CancelReplay();
    /// The line shown while a replay goes on: how many presses of how many.
    std::string ReplayProgressText() const;

    /// The cover over the ancestors, shown or not, as the link records it.
    void SetAncestorsHidden(bool hidden) { session_.ancestorsHidden = hidden; }

    /// The session as a fragment, with this page's separator: JSON
    /// {"fragment":text or null,"problem":message or null}; null with a
    /// problem when the session no longer fits in kMaxLinkCharacters.
    std::string FragmentReply() const;

    /// The teacher's form: a fresh exercise's fragment (no separator, so
    /// each student's page keeps its own) for `thetaText`, read with this
    /// page's separator, its hidden theta salted with `salt` (a random
    /// number below kExerciseSalts, drawn anew for every link). JSON
    /// {"fragment":text or null,"error":message or null}; an error when
    /// theta is no number from 0 to 1 or too long for the link. Cannot fail.
    std::string ExerciseLinkReply(std::string_view thetaText, std::uint64_t salt) const;

    /// The student's "Check": `estimateText`, read as theta is, against the
    /// pooled RF's 95% interval as the RF chart draws it, RF +- 1.96 SE with
    /// SE = sqrt(RF (1 - RF) / n) over the n pooled transmissions, clamped
    /// to [0, 1]; ends included. JSON {"error":message or null,"text":the
    /// sentence to show or null,"inside":bool,"theta","rf","low","high",
    /// "transmissions","estimate" (numbers, or null with an error)}. An error
    /// when the estimate is not a number, outside an exercise and before the
    /// first press. Cannot fail.
    std::string CheckReply(std::string_view estimateText) const;

    bool exercise() const { return session_.hiddenTheta.has_value(); }
    /// An exercise's hidden theta, '.' as separator; nothing outside one.
    const std::optional<std::string>& hiddenTheta() const { return session_.hiddenTheta; }

    /// The reply to the last press as JSON: {"texts":[...],"error":string or
    /// null,"announcement":text,"alleles":"0101...","rings":"0110...",
    /// "history":row or null}. The announcement reads every delivered result
    /// in one sentence (PressAnnouncement); a press whose theta failed has
    /// none, and null alleles, rings and history.
    /// alleles: 252 digits, heap index order, glyphs d1 m1 d2 m2 of each
    /// individual; rings: 62 digits, heap index 1 to 62. `history` is the
    /// row this press added.
    std::string PressReply() const;

    /// What assistive technology reads of the diagram as JSON:
    /// {"individuals":[63 texts in heap order],"exposed":"0101...",
    /// "summary":text}; exposed has a digit per individual, "1" for those
    /// the cover (`coverShown`) leaves in view. Before the first press that
    /// simulated, the texts give the places alone.
    std::string DiagramTextReply(bool coverShown) const;

    /// The pooled history as `linkage-batch run --csv` writes it, with two
    /// more columns: `theta`, the shortest text that reads back as the
    /// press's single-precision theta (empty in an exercise), and
    /// `clear_values`, 0 or 1. Header and one line per simulated press, each
    /// ending in '\n'. With `first` and `count`, those lines alone (the
    /// header only with `first` 0), so that a long history is written a
    /// part at a time. Never throws beyond running out of memory.
    std::string HistoryCsv(std::size_t first = 0, std::size_t count = SIZE_MAX) const;

    /// The whole history, one entry per press: what ChartSeries thins.
    const PressHistory& history() const { return history_; }

    /// The history's data table as JSON: {"rows":[[press, RF, theta, 95% low,
    /// 95% high, chi-square], ...],"note":text}, the latest press first and at
    /// most `most` rows, each cell a text with four decimals and the page's
    /// separator (the chi-square's empty where undefined); `note` says how
    /// many rows of how many presses the table shows, or is empty when it
    /// shows them all. Never throws beyond running out of memory.
    std::string HistoryTable(std::size_t most) const;

    /// What the history's two charts draw, thinned as ChartThinning says, in
    /// one block of doubles: the RF chart's point count r and the chi-square
    /// chart's c, then r presses, RFs, thetas, 95% lows and highs, then c
    /// presses and chi-squares (NaN where undefined). Valid until the next
    /// call; its cost grows with the history only while that is short.
    /// Never throws beyond running out of memory.
    const std::vector<double>& ChartSeries();

    /// The pooled LOD score curve of the counters as they stand (after the
    /// last press that simulated) as JSON: {"pressed":bool, "range":[low,
    /// high] of the chart's LOD scale, "threshold":the LOD 3 line,
    /// "summary":text, "maximum":{"theta", "lod"}, "support":[low, high]},
    /// and with `withTable` also "rows":[[theta text, LOD text] x 51] and
    /// "maximumRow":[row name with theta, LOD text]. Texts use the page's
    /// decimal separator. Before the first press the curve is flat at 0.
    /// Never throws beyond running out of memory.
    std::string LodReply(bool withTable) const;

    /// What the LOD chart draws, in one block of doubles: the point count n,
    /// then n thetas (the 51 tabulated ones with the maximum's and the
    /// support interval's own put in order), the LOD at each (NaN for minus
    /// infinity), the support interval's level where theta lies in it and
    /// the maximum at its theta (NaN elsewhere). Valid until the next call.
    /// Never throws beyond running out of memory.
    const std::vector<double>& LodChartSeries();

    std::int64_t presses() const { return static_cast<std::int64_t>(history_.size()); }
    /// The bytes the history of presses holds.
    std::size_t historyBytes() const { return history_.Bytes(); }

    /// The language of the failure messages in later replies; English at
    /// start. Changes nothing else of the session.
    void SetLanguage(const window::Language& language) { language_ = language; }
    const window::Language& language() const { return language_; }
    const DemoState& state() const { return state_; }

    /// The page's "How many pedigrees?" run, worded in the page's language;
    /// a fresh session keeps it.
    PowerRun& power() { return power_; }
    const PowerRun& power() const { return power_; }

private:
    /// A theta text as read once, for as many presses as use it.
    struct ReadTheta {
        float theta = 0.0f;
        std::optional<std::string> error;
        /// The error's English pattern and its argument, for translating it.
        std::string pattern = {}, argument = {};
    };
    ReadTheta Read(std::string_view thetaText) const;
    /// A reply as PressReply describes it, with these texts and error, and the
    /// diagram and history's last row when `diagram` is set.
    std::string Reply(const std::vector<std::string>& texts, const std::optional<std::string>& error,
                      bool diagram) const;
    /// One press with its theta already read; the link is left as it is.
    /// A quiet press (of a replay) makes no texts and leaves the last
    /// press's record as it was.
    void PressRead(const ReadTheta& theta, bool clearValues, bool quiet = false);
    /// BeginReplay's work: nothing, or the problem that refuses the link.
    std::optional<std::string> StartReplay(std::string_view fragment);
    /// A fresh page in this page's language, with `separator`.
    void Reset(char separator);

    /// A replay under way: the link being replayed and where it stands.
    struct ReplayState {
        SessionLink link;
        std::vector<ReadTheta> read;
        char separator = '.';             // the page's own, for a fresh page
        std::size_t lastRun = 0;          // the run whose last press is shown
        std::size_t run = 0;              // the next press's run
        std::int64_t inRun = 0;           // and its place in that run
        std::int64_t done = 0, total = 0;
        bool chiShown = false;            // whether an earlier press's LD test succeeded
        bool outOfMemory = false;
    };
    std::optional<ReplayState> replay_;

    DemoState state_;
    /// The presses so far, with this page's separator always set: a
    /// fragment encodes it as it stands, never copying its texts.
    SessionLink session_;
    CommandOutcome last_;
    window::Language language_;
    // The English text the last failure is translated by, and its %1.
    std::string errorPattern_, errorArgument_;
    bool simulated_ = false;  // whether the last press got past its theta
    bool painted_ = false;    // whether any press has, so the diagram shows a pedigree
    PressHistory history_;
    ChartThinning rfThinning_{4};   // RF, theta, 95% low and high
    ChartThinning chiThinning_{1};  // chi-square
    std::vector<std::uint32_t> kept_;
    std::vector<double> charts_;
    results::LodCurve lod_;  // of the counters as they stand
    std::vector<double> lodChart_;
    PowerRun power_;
};

/// What the page's script needs to know as JSON: the glyph and ring ids in
/// the order of PressReply's digits, the ids of the result controls in the
/// order of PressReply's texts, the cover button's two captions, the allele
/// colours, the chi-square's 5% point, and each individual's generation,
/// position and block corner in heap order ("individuals": [{"g","i","left",
/// "top"}]) with her relations by their place in that list ("mother", her
/// first "daughter", her neighbours "before" and "after" in her generation,
/// -1 where she has none) and her place among her "sisters" ("sister", 1 or
/// 2; the founder is 1 of 1), the block's size ("blockSize"), the session link's clipboard
/// messages ("sessionMessages": {"copied", "notCopied"}), and the page's
/// texts in English as PageTexts gives them ("english").
std::string PageDescription();

/// A text of the classroom's additions, by the name its element carries in
/// the page's markup (data-text for its content, data-label for its
/// accessible name), in English.
struct ElementText {
    const char* key;
    const char* english;
};

/// Every ElementText, for PageTexts' "elements" in every language, English
/// in PageDescription's "english" included.
std::span<const ElementText> ElementTexts();

/// `text` in `language`, its %1 (where it has one) the chi-square's 5%
/// critical value written as the page's notes write it, "3.841". Cannot
/// fail.
std::string ElementTextIn(const window::Language& language, const ElementText& text);

/// The texts of the page's presentations and charts' tables in `language`,
/// a JSON object: "highContrast", "diagramBox", "showTable",
/// "historyCaption", "powerCaption", "historyCapped" (its %1 and %2 left
/// for the history table to fill), "powerCapped" (its %1 to %3 left for the
/// power table to fill), "historyColumns" and "powerColumns" (the
/// column heads in order). Cannot fail.
std::string PresentationTexts(const window::Language& language);

/// What the power run's status line says.
enum class PowerStatus { Running, Cancelled, Done, Failed };

/// The power run's status line in `language`: Done names `classes` (R) and
/// `pedigrees` (N); Failed says `detail`, what went wrong as the browser put
/// it, or that the browser could not run the computation when `detail` is
/// empty; the others take no numbers. Cannot fail.
std::string PowerStatusText(const window::Language& language, PowerStatus status, std::string_view detail,
                            std::int64_t classes, std::int64_t pedigrees);

/// What is wrong with the power form's fields, judged as `linkage-batch
/// power` judges its arguments: theta read as the window reads its box with
/// `decimalSeparator` and from 0 to 1, N and R whole numbers of at least 1,
/// N x R at most kMaxPedigreesInAll. The message to show in `language`,
/// full stop included, or nothing when the run may start. Cannot fail.
std::optional<std::string> PowerFormProblem(std::string_view thetaText, char decimalSeparator, double pedigrees,
                                            double replicates, const window::Language& language = {});

/// PowerRun::Start of `run` as JSON: {"slices":[[firstSeries,series],...],
/// "status":text in `language`}, no slices where the fields are refused.
std::string PowerStartReply(PowerRun& run, std::string_view thetaText, char decimalSeparator, double pedigrees,
                            double replicates, int workers, const window::Language& language);

/// PowerRun::Add of one slice's counts to `run` as JSON: {"done":false}
/// until the last slice, then {"done":true,"status":text in `language`,
/// "ld":[shares],"linkage":[shares]}.
std::string PowerSliceReply(PowerRun& run, std::span<const double> ld, std::span<const double> linkage,
                            const window::Language& language);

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
