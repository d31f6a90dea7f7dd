// The progress record of the multiquadric set-ups, MQPROG: the phase and the counter of the most
// recent set-up. A host may poll it from a second thread while a set-up runs on its own; each
// member is one lock-free 32-bit atomic, written and read with relaxed accesses. A reader sees
// whole values and, on each member alone, never an older value after a newer one; it may see a
// phase with the counter of the step before or after it. Nothing in the library reads it.
#include <atomic>
#include <cstdint>

#include "scatter/multiquadric.h"

namespace palvek::scatter {

namespace {

static_assert(std::atomic<int32_t>::is_always_lock_free, "the progress record must be lock-free");

// Zero when the library is loaded (constant initialisation, no constructor runs).
constinit std::atomic<int32_t> mqprog_phase{0};
constinit std::atomic<int32_t> mqprog_counter{0};

}  // namespace

MqProgress MQFORS() {
  return {mqprog_phase.load(std::memory_order_relaxed), mqprog_counter.load(std::memory_order_relaxed)};
}

void mq_write_phase(int32_t phase) { mqprog_phase.store(phase, std::memory_order_relaxed); }

void mq_write_counter(int32_t counter) { mqprog_counter.store(counter, std::memory_order_relaxed); }

}  // namespace palvek::scatter
