// Thiessen structure with topology: insertion, boundary trimming and the two structure walks.
#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/thiessen.h"
#include "scatter/thiessen_topology.h"

namespace sc = palvek::scatter;
using palvek::exports::host_array;
using palvek::exports::host_array_out;

namespace {

// Wraps all seven topology arrays as read-only views of NTH entries each.
sc::TopologyView topology_view(int32_t nth, const int32_t* kti, const int32_t* ktj, const int32_t* ktl,
                               const int32_t* ktr, const double* sth, const double* ath, const double* bth) {
  return {host_array(kti, nth), host_array(ktj, nth), host_array(ktl, nth), host_array(ktr, nth),
          host_array(sth, nth), host_array(ath, nth), host_array(bth, nth)};
}

}  // namespace

extern "C" {

// Inserts point IP into the generation-2 edge list, which carries the two extra third-point arrays
// KTL and KTR.
PALVEK_API void NNEIPEIN(const int32_t* ip, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, int32_t* ktl, int32_t* ktr,
                         double* sth, double* ath, double* bth, int32_t* ierr, int32_t* idup) {
  // NTHMAX is the length of every edge array view and of KST.
  const int32_t m = *nthmax;
  // The generation-1 fields come first, then KTL and KTR as a pair, in the same order as the
  // struct fields.
  sc::EdgeList<sc::Generation2> e{m,
                                  *nth,
                                  host_array_out(kti, m),
                                  host_array_out(ktj, m),
                                  host_array_out(sth, m),
                                  host_array_out(ath, m),
                                  host_array_out(bth, m),
                                  {host_array_out(ktl, m), host_array_out(ktr, m)}};
  // The new edges of one insertion are distinct edges of the list: at most NTHMAX of them.
  const sc::Insertion r = sc::NNEIPEIN(*ip, host_array(yst, *ip), host_array(xst, *ip), host_array_out(kst, m), e);
  // IDUP is written only for a coincident point. IERR is always written.
  if (r.ierr == sc::kCoincidentPoint) *idup = r.idup;
  *ierr = r.ierr;
}

// Trims the structure with angle WINK. KTI, KTL and KTR can be changed, while KTJ, STH, ATH and
// BTH are read only.
PALVEK_API void NNEIRAUS(const int32_t* nth, int32_t* kti, const int32_t* ktj, int32_t* ktl, int32_t* ktr,
                         const double* sth, const double* ath, const double* bth, const double* wink,
                         int32_t* ierr) {
  // All seven views use NTH entries.
  const int32_t n = *nth;
  *ierr = sc::NNEIRAUS({host_array_out(kti, n), host_array(ktj, n), host_array_out(ktl, n), host_array_out(ktr, n),
                        host_array(sth, n), host_array(ath, n), host_array(bth, n)},
                       *wink);
}

// One step of a boundary walk over the structure.
PALVEK_API void NNEIUMRI(const int32_t* nth, const int32_t* kti, const int32_t* ktj, const int32_t* ktl,
                         const int32_t* ktr, int32_t* iedge, int32_t* ip1, int32_t* ip2, int32_t* istat,
                         int32_t* ierr) {
  // The walk reads the points and third points only.
  const int32_t n = *nth;
  // IEDGE, IP1, IP2 and ISTAT are read from the host and written back after the call. The walk
  // state therefore passes from one call to the next through these variables.
  sc::BoundaryWalk w{*iedge, *ip1, *ip2, *istat};
  // The three double views are left empty. The code is stored in IERR only after the state is
  // written back.
  const int32_t code =
      sc::NNEIUMRI({host_array(kti, n), host_array(ktj, n), host_array(ktl, n), host_array(ktr, n), {}, {}, {}}, w);
  *iedge = w.iedge;
  *ip1 = w.ip1;
  *ip2 = w.ip2;
  *istat = w.istat;
  *ierr = code;
}

// One step of a walk around the cell of point IP, with its state kept in the host's variables.
PALVEK_API void NNEINEXS(const int32_t* ip, const double* yst, const double* xst, const int32_t* nth,
                         const int32_t* kti, const int32_t* ktj, const int32_t* ktl, const int32_t* ktr,
                         const double* sth, const double* ath, const double* bth, int32_t* iedge, double* y1,
                         double* x1, double* y2, double* x2, int32_t* iplast, int32_t* inb, int32_t* inext,
                         int32_t* ifirst, int32_t* iend, int32_t* imark) {
  // Uses the full seven-array view of NTH edges.
  const sc::TopologyView e = topology_view(*nth, kti, ktj, ktl, ktr, sth, ath, bth);
  // No station count is passed. The station arrays are viewed up to the highest point number found
  // in KTI and KTJ.
  const int32_t n = sc::highest_point(e.kti, e.ktj);
  // Eleven state values are read in and all are written back after the call, whether or not they
  // changed.
  sc::CellWalk w{*iedge, *y1, *x1, *y2, *x2, *iplast, *inb, *inext, *ifirst, *iend, *imark};
  // Returns no status code.
  sc::NNEINEXS(*ip, host_array(yst, n), host_array(xst, n), e, w);
  *iedge = w.iedge;
  *y1 = w.y1;
  *x1 = w.x1;
  *y2 = w.y2;
  *x2 = w.x2;
  *iplast = w.iplast;
  *inb = w.inb;
  *inext = w.inext;
  *ifirst = w.ifirst;
  *iend = w.iend;
  *imark = w.imark;
}

}  // extern "C"
