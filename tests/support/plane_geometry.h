#pragma once
// Plane geometry for checking Thiessen structures independently: convex polygons cut by
// bisectors (brute-force Voronoi cells), polygon areas and the convex hull.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "support/natural_neighbour.h"

namespace palvek_test {

using Polygon = std::vector<XY>;

// The part of a convex polygon where |p - a| <= |p - b|.
inline Polygon clip(const Polygon& poly, XY a, XY b) {
  // 2 (b - a) . p <= |b|^2 - |a|^2
  const double ny = 2 * (b.y - a.y), nx = 2 * (b.x - a.x);
  const double c = (b.y * b.y + b.x * b.x) - (a.y * a.y + a.x * a.x);
  auto side = [&](XY p) { return ny * p.y + nx * p.x - c; };
  Polygon out;
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const XY p = poly[k], q = poly[(k + 1) % poly.size()];
    const double sp = side(p), sq = side(q);
    if (sp <= 0) out.push_back(p);
    if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
      const double t = sp / (sp - sq);
      out.push_back({p.y + t * (q.y - p.y), p.x + t * (q.x - p.x)});
    }
  }
  return out;
}

// Signed area: positive when the vertices run counterclockwise (first coordinate to the right,
// second upward).
inline double signed_area(const Polygon& p) {
  double a = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const XY s = p[k], t = p[(k + 1) % p.size()];
    a += s.y * t.x - t.y * s.x;
  }
  return a / 2;
}

inline double area(const Polygon& p) { return std::fabs(signed_area(p)); }

// The Voronoi cell of point k among pts: a square of half-side L around it, cut by the bisector
// with every other point.
inline Polygon voronoi_cell(const std::vector<XY>& pts, std::size_t k, double L) {
  const XY c = pts[k];
  Polygon cell = {{c.y - L, c.x - L}, {c.y + L, c.x - L}, {c.y + L, c.x + L}, {c.y - L, c.x + L}};
  for (std::size_t m = 0; m < pts.size() && !cell.empty(); ++m) {
    if (m != k) cell = clip(cell, c, pts[m]);
  }
  return cell;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of o -> a.
inline double cross(XY o, XY a, XY b) { return (a.y - o.y) * (b.x - o.x) - (a.x - o.x) * (b.y - o.y); }

// Indices of the convex hull vertices, counterclockwise from the lowest first coordinate
// (monotone chain; collinear points on the hull are not counted).
inline std::vector<std::size_t> convex_hull(const std::vector<XY>& p) {
  std::vector<std::size_t> idx(p.size());
  std::iota(idx.begin(), idx.end(), std::size_t{0});
  std::sort(idx.begin(), idx.end(),
            [&](std::size_t a, std::size_t b) { return p[a].y < p[b].y || (p[a].y == p[b].y && p[a].x < p[b].x); });
  std::vector<std::size_t> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < idx.size(); ++i) {
    while (k >= 2 && cross(p[h[k - 2]], p[h[k - 1]], p[idx[i]]) <= 0) --k;
    h[k++] = idx[i];
  }
  for (std::size_t i = idx.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(p[h[k - 2]], p[h[k - 1]], p[idx[i - 1]]) <= 0) --k;
    h[k++] = idx[i - 1];
  }
  h.resize(k - 1);
  return h;
}

}  // namespace palvek_test
