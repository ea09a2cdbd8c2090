#pragma once
// The native size of an SVG picture read from its root element's width and
// height attributes, without drawing it: start-up learns the size of every
// sprite of every scene, and rasterizing each one only to measure it was most
// of the start-up time.

#include <optional>
#include <string_view>
#include <utility>

namespace tb {

// {width, height} in SVG pixels, rounded up as the rasterizer rounds them,
// when the root <svg> element gives both as plain numbers (optionally "px");
// nothing otherwise (percentages, other units, no such element), and the
// caller measures by drawing.
std::optional<std::pair<int, int>> svgDeclaredSize(std::string_view svg);

}  // namespace tb
