// One picture of the level's end banner, drawn by code from shapes: the victory or defeat title
// with its caption, or a side picture (crossed blades in a wreath, a broken blade), mirrored on
// the right. The scene data names the pictures as this code names them. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/UiElement.h"

namespace dojo::frontend {

class BannerPicture : public platform::UiElement {
 public:
  static constexpr std::string_view victoryTitle = "banner/victory";
  static constexpr std::string_view defeatTitle = "banner/defeat";
  static constexpr std::string_view victorySide = "banner/victorySide";
  static constexpr std::string_view defeatSide = "banner/defeatSide";

  using UiElement::UiElement;

  // Whether this code draws a picture of that name.
  static bool draws(std::string_view picture);

  std::string picture;  // one of the names above; another draws nothing
  std::string caption;  // the title's word
  platform::Color color;
  platform::Color trim;
  bool mirrored = false;  // the right-hand side picture

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;
};

}  // namespace dojo::frontend
