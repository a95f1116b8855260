/*
 * Carries one press from theta to its eight texts. The text overload parses theta and hands the
 * number to the float overload, which simulates into the caller's DemoState, tallies flags and
 * pedigree into its counters and derives the chi-square from those. Each stage reads what an
 * earlier one left in the state, so their order matters. SimulateQuietly runs the same stages
 * without texts, while Collect turns a press's hooks and DemoError into a CommandOutcome.
 */
#include "simulate_command.h"

#include "demo_error.h"
#include "linkage_tally.h"
#include "meiosis.h"
#include "number_text.h"

namespace linkage {

void ZeroCounters(DemoState& state) { state.counters = {}; }

void SimulateCommand(DemoState& state, std::string_view thetaText, bool clearValues, CommandObserver& observer) {
    const float theta = ParseTheta(thetaText, state.decimalSeparator);  // may throw; nothing changed yet
    SimulateCommand(state, theta, clearValues, observer);
}

void SimulateCommand(DemoState& state, float theta, bool clearValues, CommandObserver& observer) {
    state.flags.Clear();
    observer.HideAllRings();
    SimulatePedigree(theta, state.pedigree, state.flags, state.random);
    observer.PedigreeSimulated(state.pedigree, state.flags);

    const LinkageTexts linkage = TallyLinkage(clearValues, state.flags, state.counters, state.decimalSeparator);
    observer.Deliver(ResultText::Recombinants, linkage[0]);
    observer.Deliver(ResultText::Nonrecombinants, linkage[1]);
    observer.Deliver(ResultText::RF, linkage[2]);

    const HaplotypeTexts haplotypes = TallyHaplotypes(clearValues, state.pedigree, state.counters);
    observer.Deliver(ResultText::DM, haplotypes[0]);
    observer.Deliver(ResultText::Dm, haplotypes[1]);
    observer.Deliver(ResultText::dM, haplotypes[2]);
    observer.Deliver(ResultText::dm, haplotypes[3]);

    // The text is computed before Deliver is entered, so an LD failure throws with no Chi call
    // made, while the counters keep this press's tallies.
    observer.Deliver(ResultText::Chi, ComputeLdStatistics(state.counters, state.ld, state.decimalSeparator));
}

bool SimulateQuietly(DemoState& state, float theta, bool clearValues) {
    // SimulateCommand's steps with the texts left out: formatting RF and the
    // chi-square costs more than the pedigree itself.
    state.flags.Clear();
    SimulatePedigree(theta, state.pedigree, state.flags, state.random);
    CountTransmissions(clearValues, state.flags, state.counters);
    CountHaplotypes(clearValues, state.pedigree, state.counters);
    return TryComputeChiSquare(state.counters, state.ld);
}

namespace {

class Collector final : public CommandObserver {
public:
    explicit Collector(CommandOutcome& outcome) : outcome_(outcome) {}
    void Deliver(ResultText which, const std::string& text) override {
        outcome_.texts[static_cast<std::size_t>(which)] = text;
        // Works as a count because the texts arrive in enum order: dm has value 6, giving 7, and
        // Chi then gives 8.
        outcome_.delivered = static_cast<int>(which) + 1;
    }

private:
    CommandOutcome& outcome_;
};

}  // namespace

namespace {

// Either overload's press, its texts and failure collected.
template <typename Theta>
CommandOutcome Collect(DemoState& state, Theta theta, bool clearValues) {
    CommandOutcome outcome;
    Collector collector(outcome);
    try {
        // Theta's type picks the overload: a string_view is parsed first, a float goes straight to
        // the simulation.
        SimulateCommand(state, theta, clearValues, collector);
    } catch (const DemoError& error) {
        // Texts delivered before the throw stay in the record: a theta failure leaves delivered at
        // 0, an LD failure at 7.
        outcome.error = error.message();
    }
    return outcome;
}

}  // namespace

CommandOutcome RunSimulateCommand(DemoState& state, std::string_view thetaText, bool clearValues) {
    return Collect(state, thetaText, clearValues);
}

CommandOutcome RunSimulateCommand(DemoState& state, float theta, bool clearValues) {
    return Collect(state, theta, clearValues);
}

}  // namespace linkage
