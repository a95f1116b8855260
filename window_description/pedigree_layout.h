// Where each piece of the pedigree diagram sits on Panel1 and what it is
// called. Everything follows from an individual's generation g (0 to 5) and
// position i (1 to 2^g), so a window builds the 346 diagram shapes in loops
// instead of listing them. Plain integers and strings, so that the desktop
// window and the web page draw from the same numbers.
#pragma once

#include <string>

#include "geometry.h"
#include "marked_text.h"

namespace linkage::window {

/// The four glyphs of a block, in the order the window stores them:
/// chromosome 1 disease, chromosome 1 marker, chromosome 2 disease,
/// chromosome 2 marker.
enum class GlyphCode { d1, m1, d2, m2 };
inline constexpr int kGlyphsPerBlock = 4;

inline constexpr int kGlyphSize = 8;
inline constexpr int kRingSize = 25;

/// Disease-locus glyphs are circles, marker-locus glyphs squares.
constexpr bool IsCircle(GlyphCode code) { return code == GlyphCode::d1 || code == GlyphCode::d2; }

/// Generation box of individual (g, i), g in 0..4: the outline that frames
/// her block and her daughters' blocks. Neighbouring boxes share an edge.
Rect GenerationBoxRect(int g, int i);

/// "Shape<n>" of the generation box of (g, i), g in 0..4. The numbering runs
/// generation 3 (1-8), generation 2 (9-12), generation 1 (13-14), the founder
/// (15) and generation 4 (16-31).
std::string GenerationBoxName(int g, int i);

/// Top-left corner of the 16 x 16 glyph block of (g, i), g in 0..5.
Point BlockOrigin(int g, int i);

/// The 8 x 8 square of one glyph of (g, i)'s block.
Rect GlyphRect(int g, int i, GlyphCode code);

/// "g0_d1" for the founder, "g3_5_m1" for the others.
std::string GlyphName(int g, int i, GlyphCode code);

/// The 25 x 25 square of the ring of daughter (g, i), g in 1..5: five pixels
/// up and left of her block, except for nine rings placed by hand.
Rect RingRect(int g, int i);

/// "r<g>_<i>", g in 1..5.
std::string RingName(int g, int i);

/// The cover over generations 0 to 4: the area above generation 5's glyphs.
inline constexpr Rect kCoverRect{16, 48, 769, 161};

/// The margin around the diagram's shapes in a picture of the pedigree.
inline constexpr int kPictureMargin = 4;

/// The part of Panel1 that a picture of the pedigree shows: the smallest
/// rectangle holding every generation box, glyph, ring and the cover, grown
/// by kPictureMargin on each side. Cannot fail.
Rect PedigreePictureRect();

/// What assistive technology calls the diagram as a whole.
inline constexpr const char* kDiagramAccessibleName = N_("Pedigree of five generations of daughter pairs");

/// The caption of the cover's button after a press: it names what the next
/// press does.
constexpr const char* CoverButtonCaption(bool coverShown) {
    return coverShown ? N_("Show ancestors") : N_("Hide ancestors");
}

}  // namespace linkage::window
