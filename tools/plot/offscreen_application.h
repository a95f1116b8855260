// The QApplication that charts need, always made on the offscreen platform,
// so that plotting works the same with a desktop, over ssh, from cron or with
// no display at all.
#pragma once

#include <functional>
#include <string>

namespace linkage {

/// Called with Qt's one-line reason when Qt cannot start at all. Qt ends the
/// process once it returns, so it should clean up and exit by itself.
using QtStartFailure = std::function<void(const std::string& reason)>;

/// Makes sure a QApplication exists: keeps one that does, or makes one on
/// the offscreen platform, whatever QT_QPA_PLATFORM says (a platform that
/// cannot load here would end the process), and keeps it for the rest of the
/// process. Returns false and sets `error` (one line) when another kind of Qt
/// application is already running. Qt's messages while it starts are held
/// back; should Qt be unable to start (no offscreen plugin), `onFailure`
/// gets the reason, and without one the process aborts as Qt would.
bool EnsureOffscreenApplication(std::string* error, const QtStartFailure& onFailure = {});

}  // namespace linkage
