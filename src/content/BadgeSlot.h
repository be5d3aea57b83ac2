// One of the three badge places of the tournament screen's details: the badge's picture and the
// experience it is worth, or nothing when the event names no badge the run knows.
#pragma once

#include <string>

namespace dojo::content {

struct BadgeSlot {
  bool shown = false;
  std::string image;
  std::string expText;
};

}  // namespace dojo::content
