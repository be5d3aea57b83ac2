#include "platform/audio/SampleBuffer.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dojo::platform {

namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + hugePage - 1) / hugePage * hugePage; }

}  // namespace

void* allocateSamples(std::size_t bytes) {
  if (bytes < largeSampleBlock) return ::operator new(bytes);
  void* block = std::aligned_alloc(hugePage, roundedUp(bytes));
  if (block == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  // Only advice: where huge pages are off or short, the block simply keeps small pages.
  madvise(block, roundedUp(bytes), MADV_HUGEPAGE);
#endif
  return block;
}

void freeSamples(void* block, std::size_t bytes) noexcept {
  if (bytes < largeSampleBlock) {
    ::operator delete(block);
  } else {
    std::free(block);
  }
}

}  // namespace dojo::platform
