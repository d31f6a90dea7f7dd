// The progress record read from a second thread while a set-up runs, as a host polls it. A
// program of its own, so that it starts with the record as the library is loaded; the test
// command also runs it under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "palvek.h"

namespace {

struct Reading {
  int32_t phase, counter;
};

}  // namespace

TEST(MultiquadricProgress, SecondThreadSeesPhasesInOrder) {
  int32_t phase = -1, counter = -1;
  MQFORS(&phase, &counter);  // before any set-up
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(counter, 0);

  // A set-up with too few points: phase 0 stands, the counter stays 0.
  const int32_t two = 2;
  const double y2[2] = {0, 1}, x2[2] = {0, 1}, u2[2] = {0, 0};
  double c2[5] = {};
  float h2[4] = {};
  int32_t ierr = -1;
  MQ2IN1(&two, y2, x2, u2, c2, h2, &ierr);
  ASSERT_EQ(ierr, 1);

  const int32_t n = 400;
  std::mt19937 gen(12);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> y(n), x(n), u(n), usk(n + 3);
  for (int32_t i = 0; i < n; ++i) {
    y[i] = 3500000.0 + 10000.0 * unit(gen);
    x[i] = 5800000.0 + 10000.0 * unit(gen);
    u[i] = 0.03 * std::sin(y[i] / 1700.0) + 0.01 * unit(gen);
  }
  std::vector<float> hmx(static_cast<std::size_t>(n) * n);

  // The reader checks every value as it reads it and keeps the first offence.
  std::atomic<bool> done{false}, reading{false};
  Reading offence{-1, -1}, last{-1, -1};
  long reads = 0;
  std::thread reader([&] {
    int32_t highest = 0;
    for (bool final_read = false; !final_read;) {  // until the set-up has returned, then once more
      final_read = done.load(std::memory_order_acquire);
      Reading r{};
      MQFORS(&r.phase, &r.counter);
      ++reads;
      reading.store(true, std::memory_order_release);
      const bool good = r.phase >= highest && r.phase <= 6 && r.counter >= 0 && r.counter <= n + 1;
      if (!good && offence.phase == -1) offence = r;
      if (r.phase > highest) highest = r.phase;
      last = r;
    }
  });
  // The set-up starts only once the reader is polling: a thread can take longer to start than
  // a set-up of this size takes to run.
  while (!reading.load(std::memory_order_acquire)) std::this_thread::yield();
  MQ2IN1(&n, y.data(), x.data(), u.data(), usk.data(), hmx.data(), &ierr);
  done.store(true, std::memory_order_release);
  reader.join();
  ASSERT_EQ(ierr, 0);

  EXPECT_GT(reads, 1);
  EXPECT_EQ(offence.phase, -1) << "read phase " << offence.phase << ", counter " << offence.counter;
  EXPECT_EQ(last.phase, 6);
  EXPECT_EQ(last.counter, n);
  MQFORS(&phase, &counter);
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(counter, n);
}
