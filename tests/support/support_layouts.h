#pragma once
// Support-point layouts that surveyors have and that put many points on one line or one
// circle: square and triangular lattices (at any origin, spacing and rotation), polar rings
// around a centre, points on one circle. Each comes with the facts known by construction:
// which points are corners and which lie on the outline, and points well inside.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/natural_neighbour.h"

namespace palvek_test {

struct Layout {
  std::string name;
  std::vector<XY> points;
  std::vector<int32_t> corners;  // point numbers of the corners of a lattice (none otherwise)
  std::vector<bool> outline;     // by construction on the outer edge of the layout (per point)
  std::vector<XY> inside;        // query points well inside the convex hull
  XY origin;                     // the layout's own origin, for values in local coordinates
  double extent;                 // its size
};

// Fixed pseudo-random sequence in [0, 1).
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state_(seed) {}
  double next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_;
};

inline constexpr double kLayoutPi = 3.141592653589793;

// Interior queries at random in the disc of 0.9 times the inradius of a regular n-gon of radius
// 100 around (o, o): inside the hull of a circle of n points or of an outer ring of n.
inline void add_disc_queries(Layout& l, uint64_t seed, int n, double o, int queries) {
  Sequence r(seed);
  const double reach = 0.9 * 100 * std::cos(kLayoutPi / n);
  for (int k = 0; k < queries; ++k) {
    const double rho = reach * std::sqrt(r.next()), a = 2 * kLayoutPi * r.next();
    l.inside.push_back({o + rho * std::cos(a), o + rho * std::sin(a)});
  }
}

// A 12 x 12 lattice: square, or triangular (rows shifted by half a spacing, 60 degrees apart),
// origin (o, o), spacing h, turned by deg degrees; queries at random lattice coordinates in
// [0.25, 10.75].
inline Layout lattice(bool triangular, double o, double h, double deg, int queries) {
  constexpr int m = 12;
  const double a = deg * kLayoutPi / 180, c = std::cos(a), s = std::sin(a);
  const auto at = [&](double u, double v) {
    const double px = triangular ? (u + v / 2) * h : u * h;
    const double py = triangular ? v * h * std::sqrt(3.0) / 2 : v * h;
    return XY{o + (px * c - py * s), o + (px * s + py * c)};
  };
  Layout l;
  l.name = std::string(triangular ? "triangular" : "square") + " lattice, origin " + std::to_string(o) +
           ", spacing " + std::to_string(h) + ", turned " + std::to_string(deg) + " deg";
  for (int v = 0; v < m; ++v) {
    for (int u = 0; u < m; ++u) {
      l.points.push_back(at(u, v));
      l.outline.push_back(u == 0 || v == 0 || u == m - 1 || v == m - 1);
    }
  }
  l.corners = {1, m, m * (m - 1) + 1, m * m};
  Sequence r(0x9e3779b97f4a7c15ull + static_cast<uint64_t>(deg * 10 + h));
  for (int k = 0; k < queries; ++k) {
    const double u = 0.25 + 10.5 * r.next(), v = 0.25 + 10.5 * r.next();
    l.inside.push_back(at(u, v));
  }
  l.origin = {o, o};
  l.extent = 12 * h;
  return l;
}

// A centre and five rings of n points each (radii 20 to 100), around (o, o).
inline Layout rings(int n, double o, int queries) {
  Layout l;
  l.name = "centre and 5 rings of " + std::to_string(n) + ", origin " + std::to_string(o);
  l.points.push_back({o, o});
  l.outline.push_back(false);
  for (int ring = 1; ring <= 5; ++ring) {
    for (int k = 0; k < n; ++k) {
      const double a = 2 * kLayoutPi * k / n;
      l.points.push_back({o + 20 * ring * std::cos(a), o + 20 * ring * std::sin(a)});
      l.outline.push_back(ring == 5);
    }
  }
  add_disc_queries(l, 0x2545f4914f6cdd1dull + static_cast<uint64_t>(n), n, o, queries);
  l.origin = {o, o};
  l.extent = 200;
  return l;
}

// n points evenly on one circle of radius 100 around (o, o).
inline Layout circle(int n, double o, int queries) {
  Layout l;
  l.name = std::to_string(n) + " points on one circle, origin " + std::to_string(o);
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kLayoutPi * k / n;
    l.points.push_back({o + 100 * std::cos(a), o + 100 * std::sin(a)});
    l.outline.push_back(true);
  }
  add_disc_queries(l, 0x5851f42d4c957f2dull + static_cast<uint64_t>(n), n, o, queries);
  l.origin = {o, o};
  l.extent = 200;
  return l;
}

// Every layout of the table: lattices at five origins, four spacings and four rotations; rings
// of 12, 24 and 36; circles of 8 to 100 points; at origins from 0 to 3.5E6.
inline std::vector<Layout> all_layouts(int queries) {
  std::vector<Layout> all;
  for (bool triangular : {false, true}) {
    for (double o : {0.0, 123.456, 12345.678, 567890.12, 3456789.01}) {
      for (double h : {0.1, 1.0, 25.0, 1000.0}) {
        for (double deg : {0.0, 0.3, 17.0, 45.0}) all.push_back(lattice(triangular, o, h, deg, queries));
      }
    }
  }
  for (int n : {12, 24, 36}) {
    for (double o : {0.0, 500.0, 12345.678, 3.5e6}) all.push_back(rings(n, o, queries));
  }
  for (int n : {8, 12, 36, 100}) {
    for (double o : {0.0, 12345.678, 3.5e6}) all.push_back(circle(n, o, queries));
  }
  return all;
}

// Values of a linear function in the layout's local coordinates.
inline double linear_value(const Layout& l, XY p) {
  return 3 + 2 * (p.y - l.origin.y) / l.extent - 1.5 * (p.x - l.origin.x) / l.extent;
}

}  // namespace palvek_test
