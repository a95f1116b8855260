// The program's start-up: the toolkit, the two windows in their fixed order,
// the event loop, and a plain one-line refusal where no display is reachable.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "translation.h"

namespace linkage::ui {

/// Runs the desktop program and returns its exit code: 0 after the main
/// window was closed (whether or not the instructions window shows), 1
/// when the window system cannot be opened (one line on standard error) or
/// a window cannot be created (reported in a box).
int RunDemo(int& argc, char** argv);

/// The language the windows speak: `--language CODE` or `--language=CODE`
/// among the arguments where given (English for a code without a catalog),
/// else the environment's as gettext reads it, through `variable`.
window::Language ChosenLanguage(int argc, const char* const* argv,
                                const std::function<const char*(const char*)>& variable);

/// The threads "How many pedigrees?" runs on: `--threads T` or
/// `--threads=T` where given (1 to 1024, as linkage-batch power takes it),
/// else 0 for one per core. Nothing, with the reason in `problem`, for
/// another value.
std::optional<int> PowerThreads(int argc, const char* const* argv, std::string* problem);

}  // namespace linkage::ui
