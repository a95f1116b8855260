// What the desktop windows tell assistive technology beyond what Qt's own
// widgets say: names for the controls whose caption does not say what they
// are, the pedigree's 63 individuals as children of the diagram's panel, and
// one announcement of every press's results.
#pragma once

#include <QString>

class QWidget;

namespace linkage::ui {

class TForm1;
class TForm2;

/// Installs the factory that gives the two windows their roles, the
/// diagram's panel its individuals and the chi-square's superscript no
/// voice of its own. Call once, before any window is created; later calls
/// do nothing. Cannot fail.
void InstallAccessibleFactory();

/// Names each of `form`'s edits by its visible label (buddies), and the
/// haplotype boxes and the chi-square by the window description's names.
void NameMainWindowControls(TForm1& form);
void NameInstructionsWindowControls(TForm2& form);

/// The chi-square label's accessible name for the text it shows.
QString ChiSquareAccessibleName(const QString& shown);

/// Tells assistive technology that the diagram shows another pedigree or
/// another part of it: the panel's individuals and summary are read anew.
void DiagramChanged(TForm1& form);

/// Says `text` once through the control that has the focus in `form`'s
/// window (`fallback` when none has): Qt 6.4 has no announcement of its
/// own, and a screen reader speaks a change of the focused object's
/// description. The previous holder's description is cleared first, so
/// the text stays on one control only. Cannot fail.
void Announce(QWidget& form, QWidget& fallback, const QString& text);

}  // namespace linkage::ui
