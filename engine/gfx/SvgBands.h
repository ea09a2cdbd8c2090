#pragma once
// A large picture rasterised as horizontal bands, each band an SVG of its own
// that frames one strip of the picture (the root's viewBox moved down the
// picture), so that several threads share one picture: the rasteriser's cost
// grows with the area it fills, and a screen-sized backdrop alone is most of
// a scene's first frame.
//
// Bands are cut only where the rasteriser's scale maps a whole number of SVG
// units to a whole number of rows, and each band is asked for at a size that
// gives it the very scale of the whole picture, so that its rows fall on the
// whole picture's rows. The rasteriser steps a slanting edge down from the
// first row it draws it on, in fixed point, so an edge that enters a band
// from above lands a fraction of a subpixel off where the whole picture has
// it: along such edges a few pixels in a thousand differ by a few levels
// (at most 6 of 255 in the backdrop). Every path (workers or not) cuts a
// picture into the same bands, so all draw the same pixels.
//
// Only plain pictures are cut: a root <svg> with whole-number width and
// height, a viewBox of "0 0 width height" or none, no other attribute but
// namespaces, and no percentage anywhere (those would be of the band's
// frame). Anything else is rasterised whole.

#include <string>
#include <vector>

struct SDL_Surface;

namespace tb {

struct SvgBand {
  std::string svg;                 // the band's own picture
  int requestW = 0, requestH = 0;  // the size to rasterise it at
  int firstRow = 0, rows = 0;      // the rows of the whole picture it gives
};

struct SvgBandPlan {
  int width = 0, height = 0;   // of the whole picture's surface
  std::vector<SvgBand> bands;  // empty: rasterise it whole
};

// The bands of `svg` rasterised at w x h (h 0: in proportion), as
// rasteriseSvg() would size it.
SvgBandPlan planBands(const std::string& svg, int w, int h);
// A surface for the whole picture, in the rasteriser's pixel format.
SDL_Surface* wholeSurface(const SvgBandPlan& plan);
// Copies a band's rows into the whole picture's surface (bands write
// disjoint rows: threads may copy theirs at once). False when the band did
// not rasterise as planned.
bool copyBand(const SDL_Surface* band, const SvgBand& b, SDL_Surface* whole);

}  // namespace tb
