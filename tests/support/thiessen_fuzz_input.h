#pragma once
// The input of the Thiessen geometry fuzz target, shared by the target and the seed writer of
// the tests: a first byte chooses an origin and a raster step, then every two bytes give one
// support point in raster steps from the origin (signed bytes, first coordinate first). The
// coordinates are the doubles nearest to origin + steps / d (decimal rasters included), so
// that points on one line or one circle, and queries on the circles of three points, are
// frequent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace palvek_test::thiessen_fuzz {

// Origins in hundredths of a unit (first and second coordinate) and rasters 1/d.
inline constexpr int64_t kOrigins[][2] = {{0, 0}, {56789012, 56789012}, {50000000, 550000000}, {350000000, 350000000}};
inline constexpr int64_t kRasters[] = {1, 4, 64, 100, 1000};
inline constexpr std::size_t kOriginCount = sizeof kOrigins / sizeof kOrigins[0];
inline constexpr std::size_t kRasterCount = sizeof kRasters / sizeof kRasters[0];
inline constexpr std::size_t kMostPoints = 24;

struct Input {
  std::size_t origin = 0, raster = 0;
  std::vector<int> steps;  // first, second, first, second, ... in raster steps
};

inline Input decode(const uint8_t* data, std::size_t size) {
  Input in;
  if (size == 0) return in;
  in.origin = data[0] % kOriginCount;
  in.raster = data[0] / kOriginCount % kRasterCount;
  for (std::size_t k = 1; k + 1 < size && in.steps.size() < 2 * kMostPoints; ++k) {
    in.steps.push_back(static_cast<int8_t>(data[k]));
  }
  if (in.steps.size() % 2) in.steps.pop_back();
  return in;
}

inline std::string encode(const Input& in) {
  std::string s(1, static_cast<char>(in.origin + kOriginCount * in.raster));
  for (int v : in.steps) s += static_cast<char>(static_cast<int8_t>(v));
  return s;
}

// The coordinate `half` half steps from the origin (origin given in hundredths) on the raster
// 1/d: the double nearest to the decimal value.
inline double coordinate(int64_t origin100, int64_t d, int64_t half) {
  const int64_t twice = 2 * (origin100 * d / 100) + half;  // in half steps; origins fit every raster
  return static_cast<double>(twice) / static_cast<double>(2 * d);
}

}  // namespace palvek_test::thiessen_fuzz
