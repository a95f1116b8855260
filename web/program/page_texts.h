// Every text of the page in one language, for the page's script to put in
// place when the page opens in a language other than English or the class
// chooses another: the windows' captions with the room each has, the
// accessible names, the instructions, the classroom section. The session
// (pedigree, results, history) is not part of it, so a change of language
// leaves it as it is.
#pragma once

#include <string>

#include "translation.h"

namespace linkage::web {

/// A JSON object: "code" and "tag" of `language`; "languages", every
/// language offered ({code, tag, name}, each name in its own language);
/// "title" and "instructionsTitle", the windows' captions; "controls", one
/// {id, kind, text, room, px, floor} per caption that may need fitting
/// (room from window::TextRoom, px the design's character height, floor the
/// smallest it may be set) and one {id, label} per accessible name;
/// "coverCaption" {shown, hidden}; "diagram", the diagram's accessible name;
/// "instructions", the memo's text; "page", the classroom texts as
/// {id, attribute, text}; "elements", the
/// ElementTexts by their keys; "presentation", PresentationTexts. Cannot
/// fail.
std::string PageTexts(const window::Language& language);

}  // namespace linkage::web
