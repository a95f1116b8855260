// A window's captions in the class's language. Every caption is fitted to
// the room the exact layout gives it (window::TextRoom): set smaller down to
// the floor of its font, and only then shortened with "…", the whole text
// staying the control's tooltip and accessible name. English never passes
// through here, so the default window stays exactly as designed.
#pragma once

#include <QString>
#include <span>

#include "text_room.h"
#include "translation.h"
#include "window_controls.h"

class QWidget;

namespace linkage::ui {

/// Puts `text` on `widget` (a button, check box, label or group box) so that
/// it takes at most `room` pixels, in a font of `role` no smaller than its
/// floor; returns whether it had to be shortened. A group box's children
/// keep their own font. Cannot fail.
bool FitCaption(QWidget& widget, const QString& text, int room, window::FontRole role);

/// Shows the captions and accessible names of `controls`, found among
/// `window`'s children by name, in `language`, each fitted to its room. A
/// control that `window` lacks is skipped.
void TranslateControls(QWidget& window, std::span<const window::Control> controls, const window::Language& language);

/// `english` in `language`, as a QString.
QString Translated(const window::Language& language, std::string_view english);

}  // namespace linkage::ui
