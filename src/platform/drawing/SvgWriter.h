// Writes a draw list as an SVG picture, shape for shape as the renderer draws it (rectangles,
// outlines, lines with flat ends, circles, text, clips), so one drawing gives both a PNG and a
// scalable picture (the desktop icon). Pure.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/helpers/Result.h"

namespace dojo::platform {

// A picture of width × height pixels with a transparent background. Sprites have no SVG form
// here: a list with one fails, naming it.
Result<std::string> svgOf(const DrawList& list, float width, float height);

}  // namespace dojo::platform
