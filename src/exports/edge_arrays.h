#pragma once
// The host's Thiessen edge arrays at the binary interface: KTI, KTJ, STH, ATH, BTH of NTHMAX
// elements with the count NTH, as a structure builds them and as an interpolation reads them.
#include <cstdint>

#include "exports/host_arrays.h"
#include "scatter/natural_neighbour.h"
#include "scatter/thiessen.h"

namespace palvek::exports {

inline scatter::EdgeList<scatter::Generation1> edge_list(int32_t nthmax, int32_t& nth, int32_t* kti, int32_t* ktj,
                                                         double* sth, double* ath, double* bth) {
  return {nthmax,
          nth,
          host_array_out(kti, nthmax),
          host_array_out(ktj, nthmax),
          host_array_out(sth, nthmax),
          host_array_out(ath, nthmax),
          host_array_out(bth, nthmax),
          {}};
}

inline scatter::EdgeView edge_view(int32_t nth, const int32_t* kti, const int32_t* ktj, const double* sth,
                                   const double* ath, const double* bth) {
  return {host_array(kti, nth), host_array(ktj, nth), host_array(sth, nth), host_array(ath, nth),
          host_array(bth, nth)};
}

}  // namespace palvek::exports
