#include "engine/gfx/SvgBands.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>

namespace tb {

namespace {

// Below this many pixels a picture is rasterised whole: a band's own set-up
// (the picture parsed again) is worth it only for large ones.
constexpr long minPixels = 256 * 1024;
constexpr int minRows = 160, mostBands = 4;

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A whole number written plainly (optionally "px"), or nothing.
std::optional<int> wholeNumber(std::string_view v) {
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  if (v.empty() || v.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// The root element's width and height, when it is as plain as the bands
// need; `bodyAt` is where its content starts.
std::optional<std::pair<int, int>> plainRoot(std::string_view svg, std::size_t& bodyAt) {
  if (svg.find('%') != std::string_view::npos) return std::nullopt;
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos || open + 4 >= svg.size() || !space(svg[open + 4])) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos || svg[close - 1] == '/') return std::nullopt;
  std::string_view tag = svg.substr(open + 4, close - open - 4);
  std::optional<int> w, h;
  std::string_view viewBox;
  for (std::size_t at = 0;;) {
    while (at < tag.size() && space(tag[at])) ++at;
    if (at >= tag.size()) break;
    const std::size_t eq = tag.find('=', at);
    if (eq == std::string_view::npos || eq + 1 >= tag.size() || (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
      return std::nullopt;
    const std::size_t end = tag.find(tag[eq + 1], eq + 2);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view name = tag.substr(at, eq - at), value = tag.substr(eq + 2, end - eq - 2);
    if (name == "width")
      w = wholeNumber(value);
    else if (name == "height")
      h = wholeNumber(value);
    else if (name == "viewBox")
      viewBox = value;
    else if (name != "xmlns" && name.substr(0, 6) != "xmlns:" && name != "version")
      return std::nullopt;
    at = end + 1;
  }
  if (!w || !h) return std::nullopt;
  if (!viewBox.empty() && viewBox != "0 0 " + std::to_string(*w) + " " + std::to_string(*h)) return std::nullopt;
  bodyAt = close + 1;
  return std::pair{*w, *h};
}

}  // namespace

SvgBandPlan planBands(const std::string& svg, int w, int h) {
  SvgBandPlan plan;
  std::size_t bodyAt = 0;
  const auto root = plainRoot(svg, bodyAt);
  if (!root || w <= 0) return plan;
  const auto [W, H] = *root;
  // The scale as the rasteriser's loader works it out, and the side that
  // sets it: p rows (or columns) for q SVG units.
  const float sx = float(w) / float(W), sy = h > 0 ? float(h) / float(H) : sx;
  const bool byHeight = h > 0 && sy < sx;
  const float s = byHeight ? sy : sx;
  const int p = byHeight ? h : w, q = byHeight ? H : W;
  plan.width = static_cast<int>(std::ceil(float(W) * s));
  plan.height = static_cast<int>(std::ceil(float(H) * s));
  if (long(plan.width) * plan.height < minPixels) return plan;
  // Rows a band starts at are multiples of stepRows, which are stepUnits of
  // the picture exactly.
  const int g = std::gcd(p, q), stepRows = p / g, stepUnits = q / g;
  const int count = std::min(mostBands, plan.height / minRows);
  if (count < 2) return plan;
  const int rows = (plan.height / count + stepRows - 1) / stepRows * stepRows;
  if (rows >= plan.height) return plan;
  const std::string body = svg.substr(bodyAt);
  const int units = rows / stepRows * stepUnits;
  for (int first = 0; first < plan.height; first += rows) {
    SvgBand b;
    b.firstRow = first;
    b.rows = std::min(rows, plan.height - first);
    const int top = first / stepRows * stepUnits;
    // A frame `units` tall at `rows` rows has the whole picture's scale, as
    // its width at `w` has at least it; the last band's frame may run past
    // the picture's bottom, where there is nothing to draw.
    b.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(W) + "\" height=\"" +
            std::to_string(units) + "\" viewBox=\"0 " + std::to_string(top) + " " + std::to_string(W) + " " +
            std::to_string(units) + "\">" + body;
    b.requestW = w;
    b.requestH = rows;
    plan.bands.push_back(std::move(b));
  }
  return plan;
}

SDL_Surface* wholeSurface(const SvgBandPlan& plan) {
  return SDL_CreateRGBSurfaceWithFormat(0, plan.width, plan.height, 32, SDL_PIXELFORMAT_RGBA32);
}

bool copyBand(const SDL_Surface* band, const SvgBand& b, SDL_Surface* whole) {
  if (!band || !whole || band->w != whole->w || band->h < b.rows || band->format->format != whole->format->format)
    return false;
  for (int y = 0; y < b.rows; ++y)
    std::memcpy(static_cast<Uint8*>(whole->pixels) + std::size_t(b.firstRow + y) * std::size_t(whole->pitch),
                static_cast<const Uint8*>(band->pixels) + std::size_t(y) * std::size_t(band->pitch),
                std::size_t(whole->w) * 4);
  return true;
}

}  // namespace tb
