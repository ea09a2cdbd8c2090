/*
 * Finds the root tag in the SVG text, picks its width and height values out as views, and turns
 * each into whole pixels. A step that can't be sure yields nothing, which ends the lookup, so both
 * sizes are returned or neither. The text is searched, not parsed as XML.
 */
#include "engine/gfx/SvgSize.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tb {

namespace {

// The value of attribute `name` in the start tag `tag`, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  // A match counts only after whitespace and right before '=', so a search for width passes over
  // stroke-width="3" and goes on.
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool wordStart =
        at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
    std::size_t p = at + name.size();
    if (!wordStart || p >= tag.size() || tag[p] != '=') continue;
    ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
    const std::size_t close = tag.find(tag[p], p + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return tag.substr(p + 1, close - p - 1);
  }
  return std::nullopt;
}

std::optional<int> pixels(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  std::string s(*text);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The number must use up the whole text, so "100%" fails here while "12.2px" becomes 13; the
  // upper bound keeps the cast to int in range.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0 || v > 1e6) return std::nullopt;
  return static_cast<int>(std::ceil(v));
}

}  // namespace

std::optional<std::pair<int, int>> svgDeclaredSize(std::string_view svg) {
  std::size_t open = svg.find("<svg");
  // Skips longer names that merely begin with <svg.
  while (open != std::string_view::npos && open + 4 < svg.size() && svg[open + 4] != ' ' && svg[open + 4] != '\t' &&
         svg[open + 4] != '\n' && svg[open + 4] != '\r')
    open = svg.find("<svg", open + 4);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  const auto w = pixels(attribute(tag, "width"));
  const auto h = pixels(attribute(tag, "height"));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

}  // namespace tb
