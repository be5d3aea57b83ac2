// The registry shared by the RhythmEventProviders of one thread: the enabled ones in the order
// they were enabled, and an event when one is added. Analyzers walk it every frame. Each thread
// has its own (an engine lives on one thread).
#pragma once

#include <span>
#include <vector>

#include "analysis/RhythmEvent.h"

namespace dojo::analysis {

class RhythmEventProvider;

class RhythmEventProviders {
 public:
  // The registered providers, in order; changes when a provider is enabled or disabled.
  static std::span<RhythmEventProvider* const> providers();
  // Appends the provider unless present, then raises onProviderAdded.
  static void add(RhythmEventProvider& provider);
  static void remove(RhythmEventProvider& provider);

  static RhythmEvent<RhythmEventProvider&>& onProviderAdded();

 private:
  static std::vector<RhythmEventProvider*>& list();
};

}  // namespace dojo::analysis
