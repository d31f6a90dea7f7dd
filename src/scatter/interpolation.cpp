// Interpolation dispatch: set-up and evaluation of the one- and two-component records.
#include "scatter/interpolation.h"

#include "scatter/boundary_polygon.h"
#include "scatter/inverse_distance.h"
#include "scatter/multiquadric.h"
#include "scatter/natural_neighbour.h"

namespace palvek::scatter {

namespace detail {
InterpolationRecord<1> INTP1COM;
InterpolationRecord<2> INTP2COM;
}  // namespace detail

namespace {

// Behind the N distance coefficients of a multiquadric coefficient array: the trend plane.
constexpr int32_t kTrendValues = 3;

// n elements of a remembered host array; none for n <= 0.
template <class T>
std::span<T> remembered(T* p, int32_t n) {
  return n > 0 ? std::span<T>(p, static_cast<std::size_t>(n)) : std::span<T>();
}

// The method a set-up puts in force for the requested code, before its structures are built.
int32_t requested_method(int32_t imeth, bool with_multiquadric) {
  if (imeth == kNaturalNeighbours || imeth == kInverseDistance) return imeth;
  if (imeth == kMultiquadric && with_multiquadric) return imeth;
  return kMethodNone;
}

template <std::size_t K>
int32_t multiquadric_setup(const SetupArrays<K>& a) {
  if constexpr (K == 1) {
    return MQ2IN1(a.n, a.yst, a.xst, a.values[0], a.coefficients[0], a.hmx);
  } else {
    return MQ2IN2(a.n, a.yst, a.xst, a.values[0], a.values[1], a.coefficients[0], a.coefficients[1], a.hmx);
  }
}

template <std::size_t K>
Setup set_up(InterpolationRecord<K>& rec, int32_t imeth, double pexp, int32_t iflag, const SetupArrays<K>& a,
             bool with_multiquadric) {
  Setup s;
  int32_t method = requested_method(imeth, with_multiquadric);
  if (method == kNaturalNeighbours) {
    if (iflag == 0) {
      EdgeList<Generation1> edges = a.edges;  // refers to the host's arrays and count
      const Build b = NATNAEIN(a.n, a.yst, a.xst, a.kst, edges);
      s.ndup_written = true;
      s.ndup = b.ndup;
      if (b.ierr == kEdgeListFull) {
        s.ierr = kEdgeArraysFull;
      } else if (a.n - b.ndup < 3 || a.edges.nth < 3) {
        // Three distinct points on one line pass the count but give only two edges, and with
        // fewer than three edges no evaluation gives a value: such a structure is refused.
        s.ierr = kTooFewSupportPoints;
      }
    } else if (a.edges.nth < 3) {
      // A passed structure is used unchecked, but one whose count cannot give a value is not.
      s.ierr = kTooFewSupportPoints;
    }
  } else if (method == kMultiquadric && iflag == 0) {
    s.ierr = multiquadric_setup(a);
  }
  if (s.ierr != 0) method = kMethodNone;

  if (method != kNaturalNeighbours) {
    s.polygon_built = true;
    s.npol = UMRPOL(a.yst, a.xst, a.ypol, a.xpol);
  }

  // The record: the fields of every set-up, then those of the method in force.
  rec.method = method;
  rec.yst = a.yst.data();
  rec.xst = a.xst.data();
  for (std::size_t c = 0; c < K; ++c) rec.values[c] = a.values[c].data();
  rec.N = a.n;
  if (method == kNaturalNeighbours) {
    rec.NTH = a.edges.nth;
    rec.kti = a.edges.kti.data();
    rec.ktj = a.edges.ktj.data();
    rec.sth = a.edges.sth.data();
    rec.ath = a.edges.ath.data();
    rec.bth = a.edges.bth.data();
    rec.kst = a.kst.data();
    rec.kss = a.kss.data();
    return s;
  }
  rec.NPOL = s.npol;
  rec.ypol = a.ypol.data();
  rec.xpol = a.xpol.data();
  if (method == kMultiquadric) {
    for (std::size_t c = 0; c < K; ++c) rec.coefficients[c] = a.coefficients[c].data();
  } else if (method == kInverseDistance) {
    rec.PEXP = pexp;
  }
  return s;
}

template <std::size_t K>
Interpolated<K> evaluate(const InterpolationRecord<K>& r, double y, double x, bool with_multiquadric) {
  Interpolated<K> out;
  const std::span<const double> yst = remembered(r.yst, r.N), xst = remembered(r.xst, r.N);
  std::array<std::span<const double>, K> values;
  for (std::size_t c = 0; c < K; ++c) values[c] = remembered(r.values[c], r.N);

  int32_t method = r.method;
  if (method == kMultiquadric && !with_multiquadric) method = kMethodNone;
  switch (method) {
    case kNaturalNeighbours: {
      // The interpolation finds points outside the convex hull itself: no polygon test.
      const Neighbours nb{remembered(r.kst, r.N), remembered(r.kss, r.N)};
      const EdgeView e{remembered(r.kti, r.NTH), remembered(r.ktj, r.NTH), remembered(r.sth, r.NTH),
                       remembered(r.ath, r.NTH), remembered(r.bth, r.NTH)};
      NeighbourValue<K> v;
      if constexpr (K == 1) {
        v = NATNINT1(yst, xst, values[0], nb, r.NTH, e, {y, x});
      } else {
        v = NATNINT2(yst, xst, values[0], values[1], nb, r.NTH, e, {y, x});
      }
      out.status = v.ierr == kOutsideHull ? kOutsideSupport : v.ierr;
      out.written = v.written;
      out.u = v.u;
      return out;
    }
    case kMultiquadric: {
      // N is that of a successful set-up; the trend stands behind the N distance coefficients.
      const int32_t count = (r.N > 0 ? r.N : 0) + kTrendValues;
      if constexpr (K == 1) {
        out.u[0] = MQ2PU1(r.N, yst, xst, remembered(r.coefficients[0], count), y, x);
      } else {
        out.u = MQ2PU2(r.N, yst, xst, remembered(r.coefficients[0], count), remembered(r.coefficients[1], count),
                       y, x);
      }
      break;
    }
    case kInverseDistance:
      if constexpr (K == 1) {
        out.u[0] = INTSN1(yst, xst, values[0], r.PEXP, y, x);
      } else {
        const TwoValues t = INTSN2(yst, xst, values[0], values[1], r.PEXP, y, x);
        out.u = {t.v, t.w};
      }
      break;
    default:
      out.u.fill(0.0);
      break;
  }
  out.written = true;
  const PointLocation loc = UMRPIP(y, x, remembered(r.ypol, r.NPOL), remembered(r.xpol, r.NPOL));
  if (loc.ilage == kOutside) out.status = kOutsideSupport;
  return out;
}

}  // namespace

Setup INTPIN1(int32_t imeth, double pexp, int32_t iflag, const SetupArrays<1>& a) {
  return set_up(detail::INTP1COM, imeth, pexp, iflag, a, true);
}

Setup INTPIN2(int32_t imeth, double pexp, int32_t iflag, const SetupArrays<2>& a) {
  return set_up(detail::INTP2COM, imeth, pexp, iflag, a, true);
}

Setup INTPIN2R(int32_t imeth, double pexp, int32_t iflag, const SetupArrays<2>& a) {
  return set_up(detail::INTP2COM, imeth, pexp, iflag, a, false);
}

Interpolated<1> INTPPU1(double y, double x) { return evaluate(detail::INTP1COM, y, x, true); }

Interpolated<2> INTPPU2(double y, double x) { return evaluate(detail::INTP2COM, y, x, true); }

Interpolated<2> INTPPU2R(double y, double x) { return evaluate(detail::INTP2COM, y, x, false); }

}  // namespace palvek::scatter
