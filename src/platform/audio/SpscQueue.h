// A fixed-capacity single-producer single-consumer queue without locks: one thread pushes,
// one other thread pops. Used to hand the main thread's changes to the audio callback.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>

namespace dojo::platform {

template <class T, std::size_t Capacity>
class SpscQueue {
  static_assert(std::has_single_bit(Capacity), "capacity must be a power of two");

 public:
  // Producer thread. False when the queue is full (nothing is written).
  bool push(const T& value) {
    const std::size_t tail = tailIndex.load(std::memory_order_relaxed);
    if (tail - headIndex.load(std::memory_order_acquire) == Capacity) return false;
    slots[tail & (Capacity - 1)] = value;
    tailIndex.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer thread. False when the queue is empty.
  bool pop(T& value) {
    const std::size_t head = headIndex.load(std::memory_order_relaxed);
    if (head == tailIndex.load(std::memory_order_acquire)) return false;
    value = slots[head & (Capacity - 1)];
    headIndex.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> slots{};
  alignas(64) std::atomic<std::size_t> headIndex{0};
  alignas(64) std::atomic<std::size_t> tailIndex{0};
};

}  // namespace dojo::platform
