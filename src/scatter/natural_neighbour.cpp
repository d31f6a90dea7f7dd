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

// Swallowed piece of length `len` of an old edge of length s between points i and j: counted
// once for each of its two points.
template <std::size_t K>
void add_swallowed(Sums<K>& m, const std::array<double, K>& ui, const std::array<double, K>& uj, double w) {
  for (std::size_t c = 0; c < K; ++c) m.sa[c] += (ui[c] + uj[c]) * w;
  m.wa += 2 * w;
}

// Records that the end `bit` of the query point's virtual edge to neighbour k is bounded, and
// whether this is the first cut to bound it. Where the query's circle passes through a Thiessen
// vertex, the cuts of several edges meet there and bound the same end of one virtual edge at
// that vertex: its area term counts once.
inline bool first_bound(Neighbours& nb, int32_t k, int32_t bit) { return !(NATNINTP(k, bit, nb) & bit); }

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
  for (int32_t k = 1; k <= nth; ++k) {
    current = k;
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    const double s = e.sth[k - 1], ath = e.ath[k - 1], bth = e.bth[k - 1];
    NATNSCHN<Gen>(support_point(yst, xst, i), support_point(yst, xst, j), q, s, ath, bth, c, ends);
    if (c.KCASE == kUnchanged) continue;  // the common case, first
    switch (c.KCASE) {
      // The swallowed piece of the edge, then the ends of the virtual edges to P_I and P_J at
      // the circle centre TP, each end counted by the first cut that bounds it.
      case kCutUpper: {
        const auto ui = values_at<K>(u, i), uj = values_at<K>(u, j);
        add_swallowed(m, ui, uj, (ath - c.TP) * s);
        if (first_bound(nb, i, kUpperBounded)) {
          const double wi = c.TPI * c.DPI;
          for (std::size_t n = 0; n < K; ++n) m.sa[n] -= ui[n] * wi;
          m.wa -= wi;
        }
        if (first_bound(nb, j, kLowerBounded)) {
          const double wj = c.TPJ * c.DPJ;
          for (std::size_t n = 0; n < K; ++n) m.sa[n] -= uj[n] * wj;
          m.wa -= wj;
        }
        if (ath == Gen::BIG) angle_step(m, nb, i, j, ui, uj, c, s);
        break;
      }
      case kCutLower: {
        const auto ui = values_at<K>(u, i), uj = values_at<K>(u, j);
        const double w = (bth - c.TP) * s;
        for (std::size_t n = 0; n < K; ++n) m.sa[n] -= (ui[n] + uj[n]) * w;
        m.wa -= 2 * w;
        if (first_bound(nb, i, kLowerBounded)) {
          for (std::size_t n = 0; n < K; ++n) m.sa[n] += ui[n] * c.TPI * c.DPI;
          m.wa += c.TPI * c.DPI;
        }
        if (first_bound(nb, j, kUpperBounded)) {
          for (std::size_t n = 0; n < K; ++n) m.sa[n] += uj[n] * c.TPJ * c.DPJ;
          m.wa += c.TPJ * c.DPJ;
        }
        if (bth == -Gen::BIG) angle_step(m, nb, i, j, ui, uj, c, s);
        break;
      }
      case kSwallowRight:
      case kSwallowLeft: {
        const auto ui = values_at<K>(u, i), uj = values_at<K>(u, j);
        add_swallowed(m, ui, uj, (ath - bth) * s);
        const bool open = c.KCASE == kSwallowRight ? ath == Gen::BIG : bth == -Gen::BIG;
        if (open) angle_step(m, nb, i, j, ui, uj, c, s);
        break;
      }
      case kOnSegment: {
        const auto ui = values_at<K>(u, i), uj = values_at<K>(u, j);
        add_swallowed(m, ui, uj, (ath - bth) * s);
        for (std::size_t n = 0; n < K; ++n) m.on_side[n] = (ui[n] * c.DPJ + uj[n] * c.DPI) / s;
        m.is_on_side = true;
        break;
      }
      case kAtPointI:
      case kAtPointJ:
        r.u = values_at<K>(u, c.KCASE == kAtPointI ? i : j);
        r.written = true;
        return r;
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
  r.ierr = 0;
  for (int32_t n = 0; n < nb.count; ++n) {
    if ((nb.kss[n] & (kUpperBounded | kLowerBounded)) != (kUpperBounded | kLowerBounded)) r.ierr = kOutsideHull;
  }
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
