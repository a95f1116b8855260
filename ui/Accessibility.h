// What the desktop windows tell assistive technology beyond what Qt's own
// widgets say: names for the controls whose caption does not say what they
// are, the pedigree's 63 individuals as children of the diagram, and
// one announcement of every press's results.
#pragma once

#include <QString>

#include "translation.h"

class QWidget;

namespace linkage::ui {

class PedigreeDiagram;
class TForm1;
class TForm2;

/// Installs the factory that gives the two windows their roles, the
/// diagram its individuals, the edits their text and the chi-square's superscript no
/// voice of its own. Call once, before any window is created; later calls
/// do nothing. Cannot fail.
void InstallAccessibleFactory();

/// Names each of `form`'s edits by its visible label (buddies), and the
/// haplotype boxes and the chi-square by the window description's names.
void NameMainWindowControls(TForm1& form);
void NameInstructionsWindowControls(TForm2& form);

/// The chi-square label's accessible name for the text it shows.
QString ChiSquareAccessibleName(const QString& shown, const window::Language& language = {});

/// Tells assistive technology that the diagram shows another pedigree or
/// another part of it: the diagram's individuals and summary are read anew.
void DiagramChanged(TForm1& form);

/// Tells assistive technology that the individual the keyboard reached in
/// `diagram` has the focus, which a screen reader speaks.
void DiagramFocusMoved(PedigreeDiagram& diagram);

/// Says `text` once: Qt 6.4 has no announcement of its own, so the main
/// window carries a notification object (it has no widget and draws
/// nothing) that takes `text` as its name and is shown anew, which screen
/// readers speak. An empty text says nothing. Cannot fail.
void Announce(TForm1& form, const QString& text);

}  // namespace linkage::ui
