#include "analysis/RhythmEventProviders.h"

#include <algorithm>

#include "analysis/RhythmEventProvider.h"

namespace dojo::analysis {

// Each thread keeps its own registry: an engine and its scenes live on one thread, and an
// analysis run on a worker (a folder import) must neither race the game's registrations nor
// hear of the game's providers.
std::vector<RhythmEventProvider*>& RhythmEventProviders::list() {
  thread_local std::vector<RhythmEventProvider*> providers;
  return providers;
}

std::span<RhythmEventProvider* const> RhythmEventProviders::providers() { return list(); }

void RhythmEventProviders::add(RhythmEventProvider& provider) {
  auto& providers = list();
  if (std::find(providers.begin(), providers.end(), &provider) == providers.end()) {
    providers.push_back(&provider);
  }
  onProviderAdded().raise(provider);
}

void RhythmEventProviders::remove(RhythmEventProvider& provider) { std::erase(list(), &provider); }

RhythmEvent<RhythmEventProvider&>& RhythmEventProviders::onProviderAdded() {
  thread_local RhythmEvent<RhythmEventProvider&> event;
  return event;
}

RhythmEventProvider::~RhythmEventProvider() { RhythmEventProviders::remove(*this); }

void RhythmEventProvider::onEnable() { RhythmEventProviders::add(*this); }

void RhythmEventProvider::onDisable() { RhythmEventProviders::remove(*this); }

}  // namespace dojo::analysis
