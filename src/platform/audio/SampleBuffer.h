// Storage for audio samples. A whole song is tens of megabytes; taken from the kernel in the
// usual 4 KiB pages, its first write costs over ten thousand page faults, which took longer
// than rendering the song. Large blocks are therefore asked for in huge pages where the
// system offers them (Linux, transparent huge pages on request); small ones come from the heap.
#pragma once

#include <cstddef>
#include <vector>

namespace dojo::platform {

// Blocks of at least this many bytes are aligned for huge pages and marked for them.
inline constexpr std::size_t largeSampleBlock = std::size_t(4) << 20;

void* allocateSamples(std::size_t bytes);
void freeSamples(void* block, std::size_t bytes) noexcept;

template <class T>
struct SampleAllocator {
  using value_type = T;
  SampleAllocator() = default;
  template <class U>
  SampleAllocator(const SampleAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(allocateSamples(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { freeSamples(block, count * sizeof(T)); }
  template <class U>
  friend bool operator==(const SampleAllocator&, const SampleAllocator<U>&) noexcept {
    return true;
  }
};

using SampleBuffer = std::vector<float, SampleAllocator<float>>;

}  // namespace dojo::platform
