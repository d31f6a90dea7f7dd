// Interpolation dispatch (one and two components) and the residual-distribution drivers.
#include <array>
#include <cstddef>
#include <cstdint>

#include "exports/edge_arrays.h"
#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/interpolation.h"
#include "scatter/residual_distribution.h"

namespace sc = palvek::scatter;
using palvek::exports::coefficient_array;
using palvek::exports::edge_list;
using palvek::exports::host_array;
using palvek::exports::host_array_out;
using palvek::exports::work_matrix;

namespace {

// Every coefficient array is sized as the distance coefficients plus these three values.
constexpr std::size_t kPlane = 3;  // trend values behind the distance coefficients

// The host's arrays of a set-up without the multiquadric ones: support points and values of N
// elements, polygon and work lists of N, edge arrays of NTHMAX with the host's NTH.
template <std::size_t K>
sc::SetupArrays<K> setup_arrays(int32_t n, const double* yst, const double* xst,
                                const std::array<const double*, K>& values, double* ypol, double* xpol, int32_t* kst,
                                int32_t* kss, int32_t nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth,
                                double* ath, double* bth) {
  // Values, coefficients and HMX start empty here. The values are filled just below, and the
  // multiquadric arrays are added only by the set-ups that use them.
  sc::SetupArrays<K> a{n,
                       host_array(yst, n),
                       host_array(xst, n),
                       {},
                       host_array_out(ypol, n),
                       host_array_out(xpol, n),
                       host_array_out(kst, n),
                       host_array_out(kss, n),
                       edge_list(nthmax, *nth, kti, ktj, sth, ath, bth),
                       {},
                       {}};
  // Each component's value array is a read-only span of N elements at its host address.
  for (std::size_t c = 0; c < K; ++c) a.values[c] = host_array(values[c], n);
  return a;
}

// The multiquadric arrays: coefficients of N + 3 values per component, HMX of N*N.
template <std::size_t K>
void add_multiquadric(sc::SetupArrays<K>& a, const std::array<double*, K>& coefficients, float* hmx) {
  // For example, N = 10 gives 13 coefficients per component. With N of 0 or less, only the 3 trend
  // values remain.
  for (std::size_t c = 0; c < K; ++c) a.coefficients[c] = coefficient_array(coefficients[c], a.n, kPlane);
  // With N = 10, HMX is seen as 100 floats, whatever the host's array size.
  a.hmx = work_matrix(hmx, a.n);
}

// NPOL and NDUP are written only on their own flags. IERR is always set.
void put_setup(const sc::Setup& s, int32_t* npol, int32_t* ierr, int32_t* ndup) {
  if (s.polygon_built) *npol = s.npol;
  if (s.ndup_written) *ndup = s.ndup;
  *ierr = s.ierr;
}

template <std::size_t K>
void put_values(const sc::Interpolated<K>& r, const std::array<double*, K>& u, int32_t* ierr) {
  // All K components are written together or not at all. The status goes to IERR in every case.
  if (r.written) {
    for (std::size_t c = 0; c < K; ++c) *u[c] = r.u[c];
  }
  *ierr = r.status;
}

// The shifted point is written only when the result reports it. IERR is always set.
void put_point(const sc::ResidualPoint& r, double* yout, double* xout, int32_t* ierr) {
  if (r.written) {
    *yout = r.yout;
    *xout = r.xout;
  }
  *ierr = r.ierr;
}

}  // namespace

extern "C" {

PALVEK_API void INTPIN1(const int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* n,
                        const double* yst, const double* xst, const double* ust, int32_t* npol, double* ypol,
                        double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth, int32_t* kti,
                        int32_t* ktj, double* sth, double* ath, double* bth, double* usk, float* hmx, int32_t* ierr,
                        int32_t* ndup) {
  // One component: UST supplies the values and USK receives that component's coefficients.
  sc::SetupArrays<1> a =
      setup_arrays<1>(*n, yst, xst, {ust}, ypol, xpol, kst, kss, *nthmax, nth, kti, ktj, sth, ath, bth);
  add_multiquadric<1>(a, {usk}, hmx);
  put_setup(sc::INTPIN1(*imeth, *pexp, *iflag, a), npol, ierr, ndup);
}

PALVEK_API void INTPIN2(const int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* n,
                        const double* yst, const double* xst, const double* vst, const double* wst, int32_t* npol,
                        double* ypol, double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth,
                        int32_t* kti, int32_t* ktj, double* sth, double* ath, double* bth, double* vsk, double* wsk,
                        float* hmx, int32_t* ierr, int32_t* ndup) {
  // Two components V and W, each with its own coefficient array, share one HMX matrix.
  sc::SetupArrays<2> a =
      setup_arrays<2>(*n, yst, xst, {vst, wst}, ypol, xpol, kst, kss, *nthmax, nth, kti, ktj, sth, ath, bth);
  add_multiquadric<2>(a, {vsk, wsk}, hmx);
  put_setup(sc::INTPIN2(*imeth, *pexp, *iflag, a), npol, ierr, ndup);
}

PALVEK_API void INTPPU1(const double* y, const double* x, double* u, int32_t* ierr) {
  put_values<1>(sc::INTPPU1(*y, *x), {u}, ierr);
}

PALVEK_API void INTPPU2(const double* y, const double* x, double* v, double* w, int32_t* ierr) {
  put_values<2>(sc::INTPPU2(*y, *x), {v, w}, ierr);
}

PALVEK_API void INTPPU2R(const double* y, const double* x, double* v, double* w, int32_t* ierr) {
  put_values<2>(sc::INTPPU2R(*y, *x), {v, w}, ierr);
}

PALVEK_API void RKLINI(const int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* igk,
                       const int32_t* isys1, const int32_t* isys3, const int32_t* izon1, const int32_t* imer,
                       const int32_t* isys2, const int32_t* izon2, const int32_t* n, const double* yst,
                       const double* xst, const double* vst, const double* wst, int32_t* npol, double* ypol,
                       double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth, int32_t* kti,
                       int32_t* ktj, double* sth, double* ath, double* bth, double* vsk, double* wsk, float* hmx,
                       int32_t* ierr, int32_t* ndup) {
  sc::SetupArrays<2> a =
      setup_arrays<2>(*n, yst, xst, {vst, wst}, ypol, xpol, kst, kss, *nthmax, nth, kti, ktj, sth, ath, bth);
  add_multiquadric<2>(a, {vsk, wsk}, hmx);
  // The seven system arguments are packed in call order and passed with the interpolation set-up.
  const sc::ResidualSystems sys{*igk, *isys1, *isys3, *izon1, *imer, *isys2, *izon2};
  put_setup(sc::RKLINI(sys, *imeth, *pexp, *iflag, a), npol, ierr, ndup);
}

PALVEK_API void RKLINIR(int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* igk,
                        const int32_t* isys1, const int32_t* isys3, const int32_t* izon1, const int32_t* imer,
                        const int32_t* isys2, const int32_t* izon2, const int32_t* n, const double* yst,
                        const double* xst, const double* vst, const double* wst, int32_t* npol, double* ypol,
                        double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth, int32_t* kti,
                        int32_t* ktj, double* sth, double* ath, double* bth, int32_t* ierr, int32_t* ndup) {
  // No multiquadric arrays are added, so the coefficients and HMX stay empty for this set-up.
  const sc::SetupArrays<2> a =
      setup_arrays<2>(*n, yst, xst, {vst, wst}, ypol, xpol, kst, kss, *nthmax, nth, kti, ktj, sth, ath, bth);
  const sc::ResidualSystems sys{*igk, *isys1, *isys3, *izon1, *imer, *isys2, *izon2};
  put_setup(sc::RKLINIR(sys, *imeth, *pexp, *iflag, a), npol, ierr, ndup);
}

PALVEK_API void RKLPUN(const double* y, const double* x, double* yout, double* xout, int32_t* ierr) {
  // The shifted point is returned through the same conditional writer as the other residual query.
  put_point(sc::RKLPUN(*y, *x), yout, xout, ierr);
}

PALVEK_API void RKLPUNR(const double* y, const double* x, double* yout, double* xout, int32_t* ierr) {
  put_point(sc::RKLPUNR(*y, *x), yout, xout, ierr);
}

PALVEK_API void RKLEXP(int32_t* nout, int32_t* nerr) {
  // Both counters are written unconditionally.
  const sc::ResidualCounters c = sc::RKLEXP();
  *nout = c.nout;
  *nerr = c.nerr;
}

}  // extern "C"
