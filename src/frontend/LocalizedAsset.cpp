/*
 * Swaps an image's sprite for the current language's version where one exists. Construction and
 * destruction enter and remove the component in LocalizationManager's list, through which a switch
 * of language reaches refresh().
 */
#include "frontend/LocalizedAsset.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "frontend/LocalizationManager.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"

namespace dojo::frontend {

namespace {

std::string typeName(const platform::UiElement& element) {
  const char* mangled = typeid(element).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter; if demangling
  // fails, the raw name is returned.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

LocalizedAsset::LocalizedAsset(platform::UiElement* target) : target_(target) {
  LocalizationManager::registerAsset(*this);
}

LocalizedAsset::~LocalizedAsset() { LocalizationManager::unregisterAsset(*this); }

void LocalizedAsset::refresh() {
  if (target_ == nullptr) {
    platform::log::error("LocalizedAsset target is null");
    return;
  }
  auto* image = dynamic_cast<platform::Image*>(target_);
  if (image == nullptr) {
    platform::log::error("Could not localize this object type: " + typeName(*target_));
    return;
  }
  // Remembered once, before the first replacement. Later refreshes start from this path, not from
  // the localized one the image may show by then.
  if (!ownKnown_) {
    ownSprite_ = image->sprite;
    ownKnown_ = true;
  }
  if (ownSprite_.empty()) return;
  // Without a slash rfind() gives npos, and adding 1 wraps to 0, so the whole path is the name;
  // "ui/logo" gives "logo".
  const std::string name = ownSprite_.substr(ownSprite_.rfind('/') + 1);
  const std::string localized = "Languages/Assets/" + LocalizationManager::currentLanguage() + "/" + name;
  const bool found = !LocalizationManager::resources().candidates(localized, {".png"}).empty();
  image->sprite = found ? localized : ownSprite_;
}

}  // namespace dojo::frontend
