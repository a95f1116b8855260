// The QApplication that charts need, made on the offscreen platform when the
// tool has none, so that plotting works with no display at all.
#pragma once

#include <string>

namespace linkage {

/// Makes sure a QApplication exists: keeps one that does, or makes one on
/// the offscreen platform (unless QT_QPA_PLATFORM names another) and keeps
/// it for the rest of the process. Returns false and sets `error` (one line)
/// when another kind of Qt application is already running.
bool EnsureOffscreenApplication(std::string* error);

}  // namespace linkage
