/*
 * Checks an event server address on a throwaway service and saves the form that service keeps, so
 * later starts read back an address already accepted.
 */
#include "app/EventServerChoice.h"

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/web/OnlineService.h"

namespace dojo::app {

bool storeEventServer(const std::string& url, platform::Preferences& preferences) {
  platform::OnlineService service;
  if (!url.empty() && !service.setBaseUrl(url)) {
    platform::log::error("The event server \"" + url + "\" is not an http or https address without a user");
    return false;
  }
  // An empty url skips the check, so the untouched service's base is what gets stored.
  preferences.setString(kEventServerKey, service.baseUrl());
  platform::log::info(url.empty() ? std::string("The event server is cleared")
                                  : "The event server is " + service.baseUrl());
  return true;
}

}  // namespace dojo::app
