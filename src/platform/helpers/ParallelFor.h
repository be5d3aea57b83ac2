// Runs one loop's independent iterations on several cores at once: for work that must be done
// before the caller can go on (a song rendered in slices), unlike WorkerPool's queued jobs.
#pragma once

#include <cstddef>
#include <functional>

namespace dojo::platform {

// Calls body(0) … body(count - 1) on up to `threads` threads (0: one per hardware thread), the
// calling thread among them, and returns when every call has ended. Which thread runs which
// index is not fixed, so a body may write only what belongs to its own index. The first
// exception a body throws is rethrown here once all threads have stopped; the indices not
// started by then are skipped.
void parallelFor(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& body);

}  // namespace dojo::platform
