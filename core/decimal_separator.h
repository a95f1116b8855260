// The decimal separator the desktop window would use on this machine.
#pragma once

namespace linkage::batch {

/// The decimal separator of the locale that the environment selects
/// (LC_ALL, LC_NUMERIC, LANG, as the C library reads them); '.' when the
/// locale gives none or more than one byte, or cannot be loaded. Leaves the
/// program's own locale as it found it, so that every other number this
/// program writes keeps the point. Cannot fail.
char LocaleDecimalSeparator();

}  // namespace linkage::batch
