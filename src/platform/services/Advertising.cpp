/*
 * Counts and logs requests on an instance that shared() creates at its first call and then keeps
 * returning.
 */
#include "platform/services/Advertising.h"

#include <string>

#include "platform/helpers/Log.h"

namespace dojo::platform {

void Advertising::showAdvertisement(std::string_view placement) {
  ++requestCount_;
  log::info("Advertisement requested (" + std::string(placement) + "); none shown");
}

Advertising& Advertising::shared() {
  static Advertising instance;
  return instance;
}

}  // namespace dojo::platform
