/*
 * Turns the --theta text into a float, with parse failures reported as BatchError and, for
 * commands that need a probability, a range check on top.
 */
#include "theta_argument.h"

#include "batch_error.h"
#include "demo_error.h"
#include "number_text.h"
#include "power.h"

namespace linkage::batch {

float ThetaArgument(std::string_view text, char separator) {
    try {
        return ParseTheta(text, separator);
    } catch (const DemoError& error) {
        throw BatchError(ReportedMessage(error.message()));
    }
}

float ProbabilityArgument(std::string_view text, char separator) {
    const float theta = ThetaArgument(text, separator);
    // Checked after parsing, so text that is no number gets the parser's message instead.
    if (!IsProbability(theta)) {
        throw BatchError("--theta '" + std::string(text) +
                         "' is not a probability: run and power need a theta from 0 to 1");
    }
    return theta;
}

}  // namespace linkage::batch
