/*
 * Turns a list of draw commands into the text of one SVG document. Commands are visited in order
 * and append their elements to a body, while clip shapes gather in a second string that is placed
 * ahead of it as definitions. Pushing a clip opens a group around what follows and popping closes
 * it; a counter kept across commands holds the balance. A sprite ends the work with a failure
 * instead of a picture.
 */
#include "platform/drawing/SvgWriter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace dojo::platform {

namespace {

// Two decimals at most, without trailing zeros: the same text on every machine.
std::string number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  // For 10.00 the loop strips the zeros back to the point, giving "10.", and this leaves 10; zeros
  // before the point are kept.
  if (text.back() == '.') text.pop_back();
  // A small negative such as -0.001 prints as -0.00 and is stripped to -0.
  if (text == "-0") text = "0";
  return text;
}

// The buffer fits the hash sign, six digits and the terminator exactly. Alpha is left out; paint
// writes it as a separate attribute.
std::string hex(Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// fill="#rrggbb" or stroke="#rrggbb", with its opacity when not opaque.
std::string paint(std::string_view what, Color c) {
  std::string text = std::string(what) + "=\"" + hex(c) + "\"";
  // Alpha 128 gives 128 / 255 = 0.502, written as 0.5.
  if (c.a != 255)
    text += " " + std::string(what) + "-opacity=\"" + number(static_cast<float>(c.a) / 255) + "\"";
  return text;
}

// Output is built apart from the input, so the ampersand of an inserted entity is not escaped
// again. Bytes of multi-byte UTF-8 characters match no case and are copied.
std::string escaped(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string rect(const Rect& r) {
  return "x=\"" + number(r.x) + "\" y=\"" + number(r.y) + "\" width=\"" + number(r.w) + "\" height=\"" +
         number(r.h) + "\"";
}

}  // namespace

Result<std::string> svgOf(const DrawList& list, float width, float height) {
  std::string body;
  std::string clips;
  int openClips = 0;
  int clipCount = 0;
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    std::string failure;
    // A return inside the visitor leaves only the current command; the loop goes on with the next.
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, FillRectCommand>) {
            if (c.rect.w > 0 && c.rect.h > 0)
              body += "<rect " + rect(c.rect) + " " + paint("fill", c.color) + "/>\n";
          } else if constexpr (std::is_same_v<T, OutlineRectCommand>) {
            // The renderer draws the outline inside the rectangle.
            const float t = std::min(c.thickness, std::min(c.rect.w, c.rect.h) / 2);
            // The thickness is capped at half the shorter side: a 10 × 4 rectangle with thickness
            // 5 gets t = 2, which fills it completely.
            if (t <= 0) return;
            // SVG centres a stroke on its path, so the path moves in by t / 2 to keep the outer
            // edge on the rectangle's own.
            const Rect inset{c.rect.x + t / 2, c.rect.y + t / 2, c.rect.w - t, c.rect.h - t};
            body += "<rect " + rect(inset) + " fill=\"none\" " + paint("stroke", c.color) +
                    " stroke-width=\"" + number(t) + "\"/>\n";
          } else if constexpr (std::is_same_v<T, LineCommand>) {
            body += "<line x1=\"" + number(c.x1) + "\" y1=\"" + number(c.y1) + "\" x2=\"" + number(c.x2) +
                    "\" y2=\"" + number(c.y2) + "\" " + paint("stroke", c.color) + " stroke-width=\"" +
                    number(std::max(c.thickness, 1.0f)) + "\"/>\n";
          } else if constexpr (std::is_same_v<T, CircleCommand>) {
            // Written as a negation so that a NaN radius is skipped too.
            if (!(c.radius > 0)) return;
            // An unfilled circle names no stroke width, so SVG's default of 1 applies.
            body += "<circle cx=\"" + number(c.x) + "\" cy=\"" + number(c.y) + "\" r=\"" + number(c.radius) +
                    "\" " +
                    (c.filled ? paint("fill", c.color) : "fill=\"none\" " + paint("stroke", c.color)) +
                    "/>\n";
          } else if constexpr (std::is_same_v<T, TextCommand>) {
            // The anchor decides whether x is the text's left end, middle or right end.
            const char* anchor = c.align == TextAlign::Left     ? "start"
                                 : c.align == TextAlign::Center ? "middle"
                                                                : "end";
            // The command's y is the top of the text; SVG places the baseline.
            body += "<text x=\"" + number(c.x) + "\" y=\"" + number(c.y + c.size * 0.8f) +
                    "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" + number(c.size) +
                    "\" text-anchor=\"" + anchor + "\" " + paint("fill", c.color) + ">" + escaped(c.text) +
                    "</text>\n";
          } else if constexpr (std::is_same_v<T, PushClipCommand>) {
            // Ids count up and are not reused after a pop, so every group refers to its own shape.
            // Nested pushes nest their groups, which makes the clips intersect.
            const std::string id = "clip" + std::to_string(++clipCount);
            clips += "<clipPath id=\"" + id + "\"><rect " + rect(c.rect) + "/></clipPath>\n";
            body += "<g clip-path=\"url(#" + id + ")\">\n";
            ++openClips;
          } else if constexpr (std::is_same_v<T, PolygonCommand>) {
            // SVG has no per-corner colours: the first corner's colour fills it.
            if (c.points.size() < 3) return;
            std::string points;
            for (const Vec2& p : c.points) points += number(p.x) + "," + number(p.y) + " ";
            // Drops the space after the last point; the check above ensures there is one.
            points.pop_back();
            body += "<polygon points=\"" + points + "\" " +
                    paint("fill", c.colors.empty() ? Color{} : c.colors.front()) + "/>\n";
          } else if constexpr (std::is_same_v<T, PictureCommand>) {
            // Only names a picture; a sprite that draws it has no SVG form.
          } else if constexpr (std::is_same_v<T, PopClipCommand>) {
            // A pop with no open clip is ignored, as an extra closing tag would break the XML.
            if (openClips == 0) return;
            body += "</g>\n";
            --openClips;
          } else {
            // Command types not named above land here, and they must have a path member to
            // compile.
            failure =
                "command " + std::to_string(i) + " is a sprite (\"" + c.path + "\"), which has no SVG form";
          }
        },
        list.commands[i]);
    // The first failure discards what was written so far.
    if (!failure.empty()) return Result<std::string>::failure(failure);
  }
  // Clips never popped are closed here, so the groups stay balanced.
  for (; openClips > 0; --openClips) body += "</g>\n";
  // The size and the view box are equal, so one drawing unit is one pixel.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
      number(height) + "\">\n";
  if (!clips.empty()) svg += "<defs>\n" + clips + "</defs>\n";
  return svg + body + "</svg>\n";
}

}  // namespace dojo::platform
