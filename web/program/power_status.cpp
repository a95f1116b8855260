// The power run's status line, in the page's language.
#include <string>

#include "chart_texts.h"
#include "demo_page.h"
#include "marked_text.h"

namespace linkage::web {

// The detail is used for Failed alone, and the two counts for Done alone.
std::string PowerStatusText(const window::Language& language, PowerStatus status, std::string_view detail,
                            std::int64_t classes, std::int64_t pedigrees) {
    switch (status) {
        case PowerStatus::Running: return language.Translate(window::kPowerRunning);
        case PowerStatus::Cancelled: return language.Translate(window::kPowerCancelled);
        case PowerStatus::Done:
            // The order follows the placeholders: 200 classes and 50 pedigrees read in English
            // "Done: 200 classes of up to 50 pedigrees."
            return window::FillPlaceholders(language.Translate(window::kPowerDone),
                                            {std::to_string(classes), std::to_string(pedigrees)});
        case PowerStatus::Failed: break;
    }
    // With no detail, a translated stock reason fills the sentence; a given detail is inserted
    // untranslated.
    const std::string reason = detail.empty() ? language.Translate(window::kPowerFailureUnknown) : std::string(detail);
    return window::FillPlaceholders(language.Translate(window::kPowerFailed), {reason});
}

}  // namespace linkage::web
