// One press of "Simulate", free of any window: the program's whole state and
// the command that reads theta, simulates, tallies and produces the texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "counters.h"
#include "haplotype_table.h"
#include "pedigree.h"
#include "random_source.h"

namespace linkage {

/// Everything a run of the program keeps between presses. Each window,
/// command-line run or test owns one, so each starts from a fresh program.
struct DemoState {
    Pedigree pedigree;
    RecombinationFlags flags;
    RandomSource random;
    DemoCounters counters;
    LdStatistics ld;
    char decimalSeparator = '.';  // the locale's, read and written by the caller
};

/// The eight texts in the order the command delivers them.
enum class ResultText { Recombinants, Nonrecombinants, RF, DM, Dm, dM, dm, Chi };
inline constexpr int kResultTexts = 8;

/// The window's part in a command: hooks that run at fixed points of the
/// sequence. Every hook has a do-nothing default.
class CommandObserver {
public:
    virtual ~CommandObserver() = default;
    /// After theta has been read and the flags zeroed, before the simulation.
    virtual void HideAllRings() {}
    /// After the simulation, before the tallies: paint glyphs, show rings.
    virtual void PedigreeSimulated(const Pedigree&, const RecombinationFlags&) {}
    /// Each text as soon as it is produced.
    virtual void Deliver(ResultText, const std::string&) {}
};

/// Zeroes the six running counts, as the start of a program does; the rest
/// of the state is left as it is. Cannot fail.
void ZeroCounters(DemoState& state);

/// Runs one press: ParseTheta(thetaText) with state.decimalSeparator, zero
/// the flags, SimulatePedigree, TallyLinkage, TallyHaplotypes,
/// ComputeLdStatistics, with one clearValues for both tallies.
///
/// Throws DemoError. A theta failure leaves everything unchanged and takes no
/// draw; the LD failure comes after the first seven texts were delivered and
/// keeps the earlier chi-square.
void SimulateCommand(DemoState& state, std::string_view thetaText, bool clearValues, CommandObserver& observer);

/// The same press with theta already read (a caller pressing many times with
/// one text reads it once): everything after ParseTheta. Throws DemoError
/// only for the LD failure.
void SimulateCommand(DemoState& state, float theta, bool clearValues, CommandObserver& observer);

/// The same press with theta already read, without any text, for a caller
/// that replays many presses and shows none of them: the state ends exactly
/// as SimulateCommand leaves it. Returns whether the LD test succeeded
/// (where SimulateCommand throws, the chi-square keeps its previous value).
/// Cannot fail.
bool SimulateQuietly(DemoState& state, float theta, bool clearValues);

/// What one press delivered, for callers that want a record instead of hooks.
struct CommandOutcome {
    std::array<std::string, kResultTexts> texts;
    int delivered = 0;                 // how many of `texts` were produced
    std::optional<std::string> error;  // the failure's message, without full stop
};

/// SimulateCommand with the texts and any failure collected into a record.
CommandOutcome RunSimulateCommand(DemoState& state, std::string_view thetaText, bool clearValues);
CommandOutcome RunSimulateCommand(DemoState& state, float theta, bool clearValues);

}  // namespace linkage
