#include "theta_argument.h"

#include "batch_error.h"
#include "demo_error.h"
#include "number_text.h"

namespace linkage::batch {

float ThetaArgument(std::string_view text, char separator) {
    try {
        return ParseTheta(text, separator);
    } catch (const DemoError& error) {
        throw BatchError(ReportedMessage(error.message()));
    }
}

}  // namespace linkage::batch
