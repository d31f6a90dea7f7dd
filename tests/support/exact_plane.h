#pragma once
// Exact plane geometry on the support points as doubles, in GMP rationals: orientation and
// in-circle signs, the convex hull and whether a point lies strictly inside it, and the Sibson
// value at a query by brute force (the query's cell cut from a square by bisectors, then its
// overlap with each neighbour's old cell, all in rationals). Independent of the library: the
// judge of the natural-neighbour tests and of the geometry fuzz target. Needs gmpxx (present
// with CGAL; 64-bit builds).
#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace palvek_test::exact {

// A point in rationals: first coordinate (YST, easting) y, second (XST, northing) x.
struct Q2 {
  mpq_class y, x;
};

inline Q2 rational(double y, double x) { return {mpq_class(y), mpq_class(x)}; }

inline int sign(const mpq_class& v) { return sgn(v); }

// +1 when c lies to the left of a -> b (counter-clockwise, first coordinate to the right,
// second upward), -1 to the right, 0 on the line.
inline int orientation(const Q2& a, const Q2& b, const Q2& c) {
  return sign((b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y));
}

// +1 when d lies inside the circle through a, b, c (taken counter-clockwise), -1 outside, 0 on
// it.
inline int incircle(const Q2& a, const Q2& b, const Q2& c, const Q2& d) {
  const mpq_class ay = a.y - d.y, ax = a.x - d.x, by = b.y - d.y, bx = b.x - d.x, cy = c.y - d.y, cx = c.x - d.x;
  const mpq_class la = ay * ay + ax * ax, lb = by * by + bx * bx, lc = cy * cy + cx * cx;
  return sign(la * (by * cx - bx * cy) - lb * (ay * cx - ax * cy) + lc * (ay * bx - ax * by));
}

// The corners of the convex hull, counter-clockwise (points on a side are no corners); fewer
// than three when all points lie on one line.
inline std::vector<Q2> hull(std::vector<Q2> p) {
  std::sort(p.begin(), p.end(), [](const Q2& a, const Q2& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  p.erase(std::unique(p.begin(), p.end(), [](const Q2& a, const Q2& b) { return a.y == b.y && a.x == b.x; }), p.end());
  if (p.size() < 3) return p;
  std::vector<Q2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && orientation(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && orientation(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// Strictly inside the hull (corners counter-clockwise): left of every side.
inline bool strictly_inside(const std::vector<Q2>& corners, const Q2& q) {
  if (corners.size() < 3) return false;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    if (orientation(corners[k], corners[(k + 1) % corners.size()], q) <= 0) return false;
  }
  return true;
}

// ---- Sibson value by brute force ------------------------------------------------------------

// The coordinates are scaled by a common power of two to integers (the doubles are dyadic), and
// a convex polygon is the cyclic list of the lines of its sides, a y + b x <= c inside, counter-
// clockwise; a vertex is the meet of two neighbouring lines, (c1 b2 - c2 b1, a1 c2 - a2 c1) /
// (a1 b2 - a2 b1). All in integers: no rational is reduced until the areas.
struct Line {
  mpz_class a, b, c;
};
using Polygon = std::vector<Line>;

// The meet of two lines in homogeneous integers (y, x, w).
struct Meet {
  mpz_class y, x, w;
};
inline Meet meet(const Line& l1, const Line& l2) {
  return {l1.c * l2.b - l2.c * l1.b, l1.a * l2.c - l2.a * l1.c, l1.a * l2.b - l2.a * l1.b};
}

// The sign of a y + b x - c at a meet.
inline int side_at(const Line& l, const Meet& v) {
  return sgn(mpz_class(l.a * v.y + l.b * v.x - l.c * v.w)) * sgn(v.w);
}
inline int side_at(const Line& l, const Line& l1, const Line& l2) { return side_at(l, meet(l1, l2)); }

// An integer bound on |y| and |x| over the vertices.
inline mpz_class reach(const Polygon& p) {
  mpz_class r = 0, q;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Meet v = meet(p[k], p[(k + 1) % p.size()]);
    for (const mpz_class& c : {v.y, v.x}) {
      mpz_cdiv_q(q.get_mpz_t(), mpz_class(abs(c)).get_mpz_t(), mpz_class(abs(v.w)).get_mpz_t());
      r = std::max(r, q);
    }
  }
  return r;
}

// Whether the line a y + b x = c may meet the polygon within reach r: not when the square of
// half-side r lies strictly inside a y + b x < c.
inline bool may_meet(const Line& l, const mpz_class& r) { return (abs(l.a) + abs(l.b)) * r >= l.c; }

// The part of a convex polygon where a y + b x <= c (empty when only a point or a side is left).
inline Polygon clip(const Polygon& poly, const Line& h) {
  const std::size_t m = poly.size();
  std::vector<int> s(m);
  bool out = false, in = false;
  for (std::size_t k = 0; k < m; ++k) {
    s[k] = side_at(h, poly[k], poly[(k + 1) % m]);  // vertex k: lines k and k + 1
    out = out || s[k] > 0;
    in = in || s[k] < 0;
  }
  if (!out) return poly;
  if (!in) return {};
  // The vertices beyond the line form one run a..b; the new line joins line a (the side into
  // the run) to line b + 1 (the side out of it).
  std::size_t a = 0;
  while (!(s[a] > 0 && s[(a + m - 1) % m] <= 0)) ++a;
  std::size_t b = a;
  while (s[(b + 1) % m] > 0) b = (b + 1) % m;
  // Line k runs from vertex k - 1 to vertex k: lines a + 1..b lie beyond, lines b + 1..a stay.
  Polygon r;
  for (std::size_t k = (b + 1) % m;; k = (k + 1) % m) {
    r.push_back(poly[k]);
    if (k == a) break;
  }
  r.push_back(h);
  return r;
}

// The vertices in rationals.
inline std::vector<Q2> vertices(const Polygon& p) {
  std::vector<Q2> v;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Line& l1 = p[k];
    const Line& l2 = p[(k + 1) % p.size()];
    const mpz_class w = l1.a * l2.b - l2.a * l1.b;
    v.push_back({mpq_class(l1.c * l2.b - l2.c * l1.b, w), mpq_class(l1.a * l2.c - l2.a * l1.c, w)});
    v.back().y.canonicalize();
    v.back().x.canonicalize();
  }
  return v;
}

inline mpq_class area(const Polygon& poly) {
  const std::vector<Q2> p = vertices(poly);
  mpq_class a = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Q2& s = p[k];
    const Q2& t = p[(k + 1) % p.size()];
    a += s.y * t.x - t.y * s.x;
  }
  return abs(a) / 2;
}

// The Sibson coordinates of a query strictly inside the hull of the sites: the area that the
// query's cell takes from each site's cell (sites numbered from 0; zero areas left out), in
// units of the scaled coordinates. `ok` is false when the query coincides with a site.
struct Coordinates {
  bool ok = false;
  std::vector<std::pair<std::size_t, mpq_class>> area;
  mpq_class total;  // the area of the query's cell
};

inline Coordinates sibson_coordinates(const std::vector<Q2>& sites, const Q2& query) {
  Coordinates r;
  // The sites relative to the query, scaled to integers.
  std::vector<mpq_class> rel;
  std::size_t bits = 0;
  for (const Q2& p : sites) {
    for (const mpq_class& v : {mpq_class(p.y - query.y), mpq_class(p.x - query.x)}) {
      rel.push_back(v);
      bits = std::max(bits, mpz_sizeinbase(v.get_den().get_mpz_t(), 2) - 1);
    }
  }
  mpz_class scale = 1;
  scale <<= bits;
  std::vector<mpz_class> dy, dx, d2;
  std::vector<std::pair<double, std::size_t>> order;
  for (std::size_t k = 0; k < sites.size(); ++k) {
    dy.push_back(mpz_class(rel[2 * k] * scale));
    dx.push_back(mpz_class(rel[2 * k + 1] * scale));
    d2.push_back(dy[k] * dy[k] + dx[k] * dx[k]);
    if (sgn(d2[k]) == 0) return r;
    order.push_back({d2[k].get_d(), k});
  }
  std::sort(order.begin(), order.end());
  // The query's cell: the half-planes 2 d.v <= |d|^2, nearest sites first; a site whose
  // bisector passes beyond the square that holds the cell's vertices cannot cut. The square
  // grows until no side of it is left (the cell is bounded inside the hull).
  mpz_class half = 1;
  for (std::size_t k = 0; k < sites.size(); ++k) half = std::max({half, mpz_class(abs(dy[k])), mpz_class(abs(dx[k]))});
  Polygon cell;
  for (;;) {
    cell = {{0, -1, half}, {1, 0, half}, {0, 1, half}, {-1, 0, half}};
    mpz_class r = reach(cell);
    for (const auto& [approx, k] : order) {
      const Line h{2 * dy[k], 2 * dx[k], d2[k]};
      if (!may_meet(h, r)) continue;
      cell = clip(cell, h);
      r = reach(cell);
    }
    bool on_square = false;
    for (const Line& l : cell) on_square = on_square || (abs(l.a) + abs(l.b) == 1 && l.c == half);
    if (!on_square) break;
    half *= 1024;
  }
  // The neighbours: sites whose bisector meets a vertex of the cell. The part of the cell in a
  // neighbour's old cell is the part nearer to it than to the other neighbours.
  std::vector<Meet> corner;
  for (std::size_t v = 0; v < cell.size(); ++v) corner.push_back(meet(cell[v], cell[(v + 1) % cell.size()]));
  const mpz_class bound = reach(cell);
  std::vector<std::size_t> near;
  for (std::size_t k = 0; k < sites.size(); ++k) {
    const Line h{2 * dy[k], 2 * dx[k], d2[k]};
    if (!may_meet(h, bound)) continue;
    for (const Meet& v : corner) {
      if (side_at(h, v) == 0) {
        near.push_back(k);
        break;
      }
    }
  }
  r.total = area(cell);
  for (std::size_t k : near) {
    Polygon part = cell;
    for (std::size_t m : near) {
      if (m == k || part.empty()) continue;
      // |v - d_k|^2 <= |v - d_m|^2
      part = clip(part, {2 * (dy[m] - dy[k]), 2 * (dx[m] - dx[k]), d2[m] - d2[k]});
    }
    if (part.size() >= 3) {
      const mpq_class a = area(part);
      if (sgn(a) > 0) r.area.push_back({k, a});
    }
  }
  r.ok = true;
  return r;
}

// The Sibson value of data u (exact rationals of the doubles) at the query.
inline mpq_class sibson_value(const Coordinates& c, const std::vector<double>& u) {
  mpq_class s = 0;
  for (const auto& [k, a] : c.area) s += a * mpq_class(u[k]);
  return s / c.total;
}

}  // namespace palvek_test::exact
