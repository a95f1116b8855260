// Where each piece of the pedigree diagram sits on Panel1 and what it is
// called. Everything follows from an individual's generation g (0 to 5) and
// position i (1 to 2^g), so the window builds the 346 diagram shapes in
// loops instead of listing them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace linkage::ui {

/// The four glyphs of a block, in the order the window stores them:
/// chromosome 1 disease, chromosome 1 marker, chromosome 2 disease,
/// chromosome 2 marker.
enum class GlyphCode { d1, m1, d2, m2 };
inline constexpr int kGlyphsPerBlock = 4;

inline constexpr int kGlyphSize = 8;
inline constexpr int kRingSize = 25;

/// Generation box of individual (g, i), g in 0..4: the outline that frames
/// her block and her daughters' blocks. Neighbouring boxes share an edge.
QRect GenerationBoxRect(int g, int i);

/// "Shape<n>" of the generation box of (g, i), g in 0..4. The numbering runs
/// generation 3 (1-8), generation 2 (9-12), generation 1 (13-14), the founder
/// (15) and generation 4 (16-31).
QString GenerationBoxName(int g, int i);

/// Top-left corner of the 16 x 16 glyph block of (g, i), g in 0..5.
QPoint BlockOrigin(int g, int i);

/// Top-left corner of one glyph of (g, i)'s block.
QPoint GlyphOrigin(int g, int i, GlyphCode code);

/// "g0_d1" for the founder, "g3_5_m1" for the others.
QString GlyphName(int g, int i, GlyphCode code);

/// Top-left corner of the ring of daughter (g, i), g in 1..5: five pixels
/// up and left of her block, except for nine rings placed by hand.
QPoint RingOrigin(int g, int i);

/// "r<g>_<i>", g in 1..5.
QString RingName(int g, int i);

/// The cover over generations 0 to 4: the area above generation 5's glyphs.
inline constexpr QRect kCoverRect{16, 48, 769, 161};

}  // namespace linkage::ui
