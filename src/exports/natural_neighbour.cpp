// Natural-neighbour interpolation on the generation-1 Thiessen edge list: insertion of one
// point, the build from all points, and the interpolation of one or two components.
#include "exports/edge_arrays.h"
#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/natural_neighbour.h"
#include "scatter/thiessen.h"

namespace sc = palvek::scatter;
using palvek::exports::host_array;
using palvek::exports::edge_list;
using palvek::exports::edge_view;
using palvek::exports::host_array_out;

extern "C" {

// Inserts point IP into the generation-1 edge list. The station arrays are viewed with length IP,
// so only stations 1 to IP are visible. KST gets NTHMAX entries, not IP.
PALVEK_API void NATNPEIN(const int32_t* ip, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth, double* ath,
                         double* bth, int32_t* ierr, int32_t* idup) {
  // The new edges of one insertion are distinct edges of the list: at most NTHMAX of them.
  sc::EdgeList<sc::Generation1> e = edge_list(*nthmax, *nth, kti, ktj, sth, ath, bth);
  // The edge list wraps the host's edge arrays, with NTHMAX as the capacity and NTH as the current
  // count.
  const sc::Insertion r =
      sc::NATNPEIN(*ip, host_array(yst, *ip), host_array(xst, *ip), host_array_out(kst, *nthmax), e);
  // IDUP is written only when the insertion reports a coincident point. Otherwise the host's IDUP
  // keeps its previous value, while IERR is always written.
  if (r.ierr == sc::kCoincidentPoint) *idup = r.idup;
  *ierr = r.ierr;
}

// Builds the edge list from all N points in one call.
PALVEK_API void NATNAEIN(const int32_t* n, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth, double* ath,
                         double* bth, int32_t* ierr, int32_t* ndup) {
  // Wraps the edge arrays the same way as NATNPEIN.
  sc::EdgeList<sc::Generation1> e = edge_list(*nthmax, *nth, kti, ktj, sth, ath, bth);
  // Here KST is viewed with N entries. NDUP is written on every call, unlike IDUP in the single
  // insertion.
  const sc::Build r = sc::NATNAEIN(*n, host_array(yst, *n), host_array(xst, *n), host_array_out(kst, *n), e);
  *ndup = r.ndup;
  *ierr = r.ierr;
}

// Interpolates one component at (Y, X). KST and KSS are two N-entry scratch arrays passed as a
// pair. The edge arrays are read-only views of NTH entries, and NTH is also passed on by itself.
PALVEK_API void NATNINT1(const int32_t* n, const double* yst, const double* xst, const double* ust, int32_t* kst,
                         int32_t* kss, const int32_t* nth, const int32_t* kti, const int32_t* ktj,
                         const double* sth, const double* ath, const double* bth, const double* y,
                         const double* x, double* u, int32_t* ierr) {
  // The query point is passed as a {Y, X} pair, in the same order as the station arrays.
  const sc::NeighbourValue<1> r =
      sc::NATNINT1(host_array(yst, *n), host_array(xst, *n), host_array(ust, *n),
                   {host_array_out(kst, *n), host_array_out(kss, *n)}, *nth,
                   edge_view(*nth, kti, ktj, sth, ath, bth), {*y, *x});
  // U is written only when the result marks it written. On failure the host's U is left untouched,
  // but IERR is still set.
  if (r.written) *u = r.u[0];
  *ierr = r.ierr;
}

// Two-component form, with shared stations, scratch arrays and edges.
PALVEK_API void NATNINT2(const int32_t* n, const double* yst, const double* xst, const double* vst,
                         const double* wst, int32_t* kst, int32_t* kss, const int32_t* nth, const int32_t* kti,
                         const int32_t* ktj, const double* sth, const double* ath, const double* bth,
                         const double* y, const double* x, double* v, double* w, int32_t* ierr) {
  // VST and WST are both viewed with N entries, like the coordinates.
  const sc::NeighbourValue<2> r =
      sc::NATNINT2(host_array(yst, *n), host_array(xst, *n), host_array(vst, *n), host_array(wst, *n),
                   {host_array_out(kst, *n), host_array_out(kss, *n)}, *nth,
                   edge_view(*nth, kti, ktj, sth, ath, bth), {*y, *x});
  // V and W are written together or not at all, depending on the same written flag.
  if (r.written) {
    *v = r.u[0];
    *w = r.u[1];
  }
  *ierr = r.ierr;
}

}  // extern "C"
