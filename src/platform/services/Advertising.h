// The advertising service the game asks to show an advertisement (first start, pause menu,
// end of a level, time-scale pause, settings, calibration, tutorial). Desktop builds show
// none: a request is logged and counted, and the caller relies on nothing in return.
// Main thread.
#pragma once

#include <string_view>

namespace dojo::platform {

class Advertising {
 public:
  // `placement` says where the request comes from, for the log ("pause menu").
  void showAdvertisement(std::string_view placement);
  int requestCount() const { return requestCount_; }

  static Advertising& shared();

 private:
  int requestCount_ = 0;
};

}  // namespace dojo::platform
