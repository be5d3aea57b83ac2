// A badge an event awards: its id (as the event's info names it), its picture and the
// experience it is worth.
#pragma once

#include <string>

namespace dojo::content {

struct Badge {
  std::string id;
  std::string image;  // picture resource
  int exp = 0;
};

}  // namespace dojo::content
