// Natural-neighbour interpolation: the virtual insertion of the query point and its sums.
#include "scatter/natural_neighbour.h"

#include <cmath>
#include <limits>

#include "core/pmath.h"

namespace palvek::scatter {

int32_t NATNINTP(int32_t k, int32_t bit, Neighbours& nb) {
  for (int32_t n = nb.count; n >= 1; --n) {
    if (nb.kst[n - 1] == k) {
      const int32_t before = nb.kss[n - 1];
      nb.kss[n - 1] = before | bit;
      return before;
    }
  }
  nb.kst[nb.count] = k;
  nb.kss[nb.count] = bit;
  ++nb.count;
  return 0;
}

namespace {

using Gen = Generation1;

// The running sums of one evaluation, per component where they carry values.
template <std::size_t K>
struct Sums {
  std::array<double, K> sa{};  // areas times values
  double wa = 0;               // areas
  std::array<double, K> sb{};  // angles times values
  double wb = 0;               // angles
  std::array<double, K> on_side{};  // linear value along a hull side (case 5)
  bool is_on_side = false;
  int32_t nearest = 0;  // nearest support point along the line, cases 6 and 7
  double nearest_distance = 0;
};

template <std::size_t K>
using Values = std::array<std::span<const double>, K>;

template <std::size_t K>
std::array<double, K> values_at(const Values<K>& u, int32_t k) {
  std::array<double, K> v;
  for (std::size_t c = 0; c < K; ++c) v[c] = u[c][k - 1];
  return v;
}

// A neighbour's share of the query's cell is the part of its old cell that the query takes
// over: a polygon bounded by a piece of the query's bisector with the neighbour and by pieces of
// the neighbour's old Thiessen edges. Twice its area is the sum, over the boundary pieces, of
// each piece's length times its distance from one apex. The apex is the midpoint of the query
// and the neighbour: it lies on the query's bisector, so that piece counts nothing, and it lies
// near the polygon, so no term is much larger than the area it helps to make up. (With the
// neighbour itself as the apex, a neighbour 1e5 m away whose share is a sliver of a millimetre
// turns each end into a term of 1e10 for an area of 1e2, and the ends' rounding into the value.)
//
// For the old edge between P_I and P_J, the apex's distance from the edge's line (doubled) is,
// for P_I, (P_J - Q).(P_J - P_I) / s and, for P_J, (Q - P_I).(P_J - P_I) / s: both are formed
// from coordinate differences with Q, with no cancellation against s.
struct ApexDistances {
  double gi, gj;
};
inline ApexDistances apex_distances(Point pi, Point pj, Point q, double s) {
  const double ey = pj.y - pi.y, ex = pj.x - pi.x;
  return {((pj.y - q.y) * ey + (pj.x - q.x) * ex) / s, ((q.y - pi.y) * ey + (q.x - pi.x) * ex) / s};
}

// The query's circle centre on a cut edge. The kernel holds TP within +-BIG, the mark of an
// unbounded end; the query's cut is not stored, and where its centre lies beyond BIG (a query
// on or next to a line through nearly collinear points, whose cell reaches that far) the
// piece taken over runs to the centre itself, as far as a double holds it (an orientation
// that underflows, for coordinates below the predicates' range, leaves the mark).
inline double cut_centre(Point pi, Point pj, Point q, double s, double tp) {
  if (std::fabs(tp) < Gen::BIG) return tp;
  const OrientEstimate o = accurate_orientation(pi, pj, q);
  const double t = centre_on_edge(pi.x - q.x, pi.y - q.y, pj.x - q.x, pj.y - q.y, s, o.value, o.bound).t;
  return std::isfinite(t) ? t : tp;
}

// The length t(a) - t(b) of the piece of the edge P_I P_J between the centres of its circles
// through a and through b, where t(X) = s ((P_I - X).(P_J - X)) / (-2 o(X)) and
// o(X) = (P_I - X) x (P_J - X). Brought to one fraction,
//   t(a) - t(b) = s (dot(a) o(b) - dot(b) o(a)) / (-2 o(a) o(b)),
// whose numerator is exactly the in-circle determinant of P_I, P_J, a and b (it vanishes when
// the four points lie on one circle, and both are of degree 4). With that determinant and
// the two orientations each to 2^-40 relatively, the gap comes out to about 2^-38 of itself,
// where the two parameters, far out along the edge, would each carry an error of their own size.
inline double centre_gap(Point pi, Point pj, Point a, Point b, double s) {
  return s / (-2 * orient2d_value(pi, pj, a)) * (incircle_value(pi, pj, a, b) / orient2d_value(pi, pj, b));
}

// A piece of length `len` of the old edge between points i and j taken over by the query.
template <std::size_t K>
void add_piece(Sums<K>& m, const std::array<double, K>& ui, const std::array<double, K>& uj, double len,
               ApexDistances g) {
  const double wi = len * g.gi, wj = len * g.gj;
  for (std::size_t c = 0; c < K; ++c) m.sa[c] += ui[c] * wi + uj[c] * wj;
  m.wa += wi + wj;
}

// Records that the end `bit` of the query point's bisector piece with neighbour k is bounded.
// Every neighbour's piece must be bounded at both ends for the query to lie inside the hull.
inline void bound(Neighbours& nb, int32_t k, int32_t bit) { NATNINTP(k, bit, nb); }

// The angle step of a hull side P_I P_J that the query point sees: each end gets its angle in
// the triangle with the query point; a point met twice (between two visible sides) loses pi.
template <std::size_t K>
void angle_step(Sums<K>& m, Neighbours& nb, int32_t i, int32_t j, const std::array<double, K>& ui,
                const std::array<double, K>& uj, const NATNCOM& c, double s) {
  const double h = std::fabs(c.HP);
  const double ai = math::atan2(h, c.UP);
  const double aj = math::atan2(h, s - c.UP);
  for (std::size_t k = 0; k < K; ++k) m.sb[k] += ui[k] * ai + uj[k] * aj;
  m.wb += ai + aj;
  if (NATNINTP(i, kSeenHullSide, nb) & kSeenHullSide) {
    for (std::size_t k = 0; k < K; ++k) m.sb[k] -= ui[k] * math::kPi;
    m.wb -= math::kPi;
  }
  if (NATNINTP(j, kSeenHullSide, nb) & kSeenHullSide) {
    for (std::size_t k = 0; k < K; ++k) m.sb[k] -= uj[k] * math::kPi;
    m.wb -= math::kPi;
  }
}

template <std::size_t K>
void take_nearest(Sums<K>& m, int32_t k, double distance) {
  if (m.nearest == 0 || distance < m.nearest_distance) {
    m.nearest = k;
    m.nearest_distance = distance;
  }
}

// The support point whose value answers a query that the kernel found at point k (equal to it
// or in one of its boxes): k where it equals q; otherwise a point of the structure equal to q,
// which a box of a close neighbour met earlier in slot order must not hide; otherwise k.
int32_t at_point(std::span<const double> yst, std::span<const double> xst, int32_t nth, const EdgeView& e,
                 int32_t k, Point q) {
  const auto equal = [&](int32_t m) { return support_point(yst, xst, m) == q; };
  if (equal(k)) return k;
  for (int32_t n = 0; n < nth; ++n) {
    if (equal(e.kti[n])) return e.kti[n];
    if (equal(e.ktj[n])) return e.ktj[n];
  }
  return k;
}

template <std::size_t K>
NeighbourValue<K> interpolate(std::span<const double> yst, std::span<const double> xst, const Values<K>& u,
                              Neighbours nb, int32_t nth, const EdgeView& e, Point q) {
  NeighbourValue<K> r;
  if (nth < 3) {
    r.ierr = kTooFewEdges;
    return r;
  }
  if (!(std::isfinite(q.x) && std::isfinite(q.y))) {
    // A query that is not a finite point lies in no support area: every side test with it
    // would be a tie. Outside, with a value that is not a number.
    r.ierr = kOutsideHull;
    r.u.fill(std::numeric_limits<double>::quiet_NaN());
    r.written = true;
    return r;
  }
  Sums<K> m;
  NATNCOM c;
  int32_t current = 0;  // the edge under the kernel
  // The structure keeps no third points: the query against the circle of an end that the
  // parameters cannot decide, by the vertices met so far or a look-up among the neighbours of
  // the edge's points.
  ThiessenVertices vertices(yst, xst, q, 0);
  const auto ends = [&](bool upper) {
    const auto n = static_cast<std::size_t>(nth);
    return vertices.position(e.kti.first(n), e.ktj.first(n), {}, true, e.kti[current - 1], e.ktj[current - 1], upper);
  };
  // The third point of the upper or the lower end of edge k, looked up among the edges; false
  // where there is none.
  const auto third = [&](int32_t k, bool upper, Point& r) {
    const auto n = static_cast<std::size_t>(nth);
    const int32_t t =
        find_third_point(e.kti.first(n), e.ktj.first(n), {}, true, e.kti[k - 1], e.ktj[k - 1], upper, 0, yst, xst);
    if (t <= 0) return false;
    r = support_point(yst, xst, t);
    return true;
  };
  // A piece taken over whose ends lie far out along their edge, seen from apices far from it
  // (the shares of a close pair that the query straddles are slivers as long as the layout):
  // its ends' rounding (end_error, each) times the apex distances can outweigh the shares. The
  // second pass forms such a piece from its ends' circles (centre_gap) wherever that product
  // exceeds `refine_above`; the first pass takes every piece as the ends give it.
  double refine_above = std::numeric_limits<double>::infinity();
  double largest_error = 0;
  const auto piece = [&](double len, double t1, double t2, double s, ApexDistances g, auto&& from_circles) {
    const double error = (end_error<Gen>(t1, s) + end_error<Gen>(t2, s)) * (std::fabs(g.gi) + std::fabs(g.gj));
    largest_error = std::max(largest_error, error);
    if (error > refine_above) {
      const double l = from_circles();
      if (std::isfinite(l)) return l;
    }
    return len;
  };
  // One pass over the edges; true where the query lies at a support point (r written).
  const auto pass = [&]() {
    for (int32_t k = 1; k <= nth; ++k) {
      current = k;
      const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
      const double s = e.sth[k - 1], ath = e.ath[k - 1], bth = e.bth[k - 1];
      const Point pi = support_point(yst, xst, i), pj = support_point(yst, xst, j);
      NATNSCHN<Gen>(pi, pj, q, s, ath, bth, c, ends);
      if (c.KCASE == kUnchanged) continue;  // the common case, first
      const double nan = std::numeric_limits<double>::quiet_NaN();
      switch (c.KCASE) {
        // The piece of the edge taken over, between its stored end and the circle centre TP,
        // and the ends of the query's bisector pieces with P_I and P_J bounded there.
        case kCutUpper:
        case kCutLower: {
          const bool upper = c.KCASE == kCutUpper;
          const auto ui = values_at<K>(u, i), uj = values_at<K>(u, j);
          const ApexDistances g = apex_distances(pi, pj, q, s);
          const double tp = cut_centre(pi, pj, q, s, c.TP), end = upper ? ath : bth;
          add_piece(m, ui, uj, piece(upper ? end - tp : tp - end, end, tp, s, g, [&] {
                      Point x;
                      if (!third(k, upper, x)) return nan;
                      return upper ? centre_gap(pi, pj, x, q, s) : centre_gap(pi, pj, q, x, s);
                    }), g);
          bound(nb, i, upper ? kUpperBounded : kLowerBounded);
          bound(nb, j, upper ? kLowerBounded : kUpperBounded);
          if (end == (upper ? Gen::BIG : -Gen::BIG)) angle_step(m, nb, i, j, ui, uj, c, s);
          break;
        }
        case kSwallowRight:
        case kSwallowLeft:
        case kOnSegment: {
          const auto ui = values_at<K>(u, i), uj = values_at<K>(u, j);
          const ApexDistances g = apex_distances(pi, pj, q, s);
          add_piece(m, ui, uj, piece(ath - bth, ath, bth, s, g, [&] {
                      Point a, b;
                      return third(k, true, a) && third(k, false, b) ? centre_gap(pi, pj, a, b, s) : nan;
                    }), g);
          if (c.KCASE == kOnSegment) {
            for (std::size_t n = 0; n < K; ++n) m.on_side[n] = (ui[n] * c.DPJ + uj[n] * c.DPI) / s;
            m.is_on_side = true;
          } else if (c.KCASE == kSwallowRight ? ath == Gen::BIG : bth == -Gen::BIG) {
            angle_step(m, nb, i, j, ui, uj, c, s);
          }
          break;
        }
        case kAtPointI:
        case kAtPointJ:
          r.u = values_at<K>(u, at_point(yst, xst, nth, e, c.KCASE == kAtPointI ? i : j, q));
          r.written = true;
          return true;
        case kBeyondI:
          take_nearest(m, i, c.DPI);
          break;
        case kBeyondJ:
          take_nearest(m, j, c.DPJ);
          break;
        default:
          break;
      }
    }
    return false;
  };
  const auto inside = [&] {
    for (int32_t n = 0; n < nb.count; ++n) {
      if ((nb.kss[n] & (kUpperBounded | kLowerBounded)) != (kUpperBounded | kLowerBounded)) return false;
    }
    return true;
  };
  if (pass()) return r;
  if (nb.count > 0 && inside() && largest_error > 0x1p-30 * m.wa) {
    // Once more, the pieces whose rounding matters against this cell (2^-30 of twice its area)
    // formed from their circles; the decisions, and so the neighbours and flags, are the same.
    refine_above = 0x1p-30 * m.wa;
    m = Sums<K>{};
    nb.count = 0;
    pass();
  }
  r.ierr = inside() ? 0 : kOutsideHull;
  if (m.is_on_side && (r.ierr == kOutsideHull || nb.count == 0)) {
    // On a hull side, or on the segment of a set of points on one line: linear along it.
    r.ierr = 0;
    r.u = m.on_side;
  } else if (nb.count == 0) {
    // No edge affected: points on one line and the query on it beyond an end.
    r.ierr = kOutsideHull;
    if (m.nearest == 0) return r;
    r.u = values_at<K>(u, m.nearest);
  } else if (r.ierr == 0) {
    for (std::size_t n = 0; n < K; ++n) r.u[n] = m.sa[n] / m.wa;
  } else {
    for (std::size_t n = 0; n < K; ++n) r.u[n] = m.sb[n] / m.wb;
  }
  r.written = true;
  return r;
}

}  // namespace

NeighbourValue<1> NATNINT1(std::span<const double> yst, std::span<const double> xst, std::span<const double> ust,
                           Neighbours nb, int32_t nth, const EdgeView& e, Point q) {
  return interpolate<1>(yst, xst, {ust}, nb, nth, e, q);
}

NeighbourValue<2> NATNINT2(std::span<const double> yst, std::span<const double> xst, std::span<const double> vst,
                           std::span<const double> wst, Neighbours nb, int32_t nth, const EdgeView& e, Point q) {
  return interpolate<2>(yst, xst, {vst, wst}, nb, nth, e, q);
}

}  // namespace palvek::scatter
