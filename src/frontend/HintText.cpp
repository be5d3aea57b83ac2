/*
 * Queues a full-width strip and then the centred text over it; at size 20 the strip is 36 high.
 */
#include "frontend/HintText.h"

namespace dojo::frontend {

void HintText::draw(platform::DrawList& list) const {
  list.add(platform::FillRectCommand{{0, look_.y, width_, look_.size * 1.8f}, look_.strip});
  list.add(platform::TextCommand{text_, width_ / 2, look_.y + look_.size * 0.35f, look_.size, look_.text,
                                 platform::TextAlign::Center});
}

}  // namespace dojo::frontend
