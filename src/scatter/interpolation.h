#pragma once
// Interpolation of values given at scattered support points with one of three methods chosen
// by a number, and the location of the query point against the area the support points cover.
//
// A set-up builds what the chosen method needs (the Thiessen edge list for natural neighbours,
// the coefficients for the multiquadric) and the boundary polygon of the support points, and
// remembers the method together with where the host's arrays are; a point call evaluates the
// remembered method and tells whether the point lies inside the support area.
//
//   method 1  natural neighbours   Thiessen edge list, no polygon (the interpolation itself
//                                  tells points outside the convex hull)
//   method 2  multiquadric         coefficients with trend, and the polygon
//   method 3  inverse distance     the polygon
//   other     none (zero values)   the polygon
//
// There are two records: the one-component set-up (INTPIN1, evaluated by INTPPU1) and the
// two-component set-up (INTPIN2 and INTPIN2R, evaluated by INTPPU2 and INTPPU2R), which the
// residual distribution shares. A record holds the host's arrays by address with copied
// counts: the host keeps every array the set-up in force refers to alive and unchanged until
// its last evaluation (KST and KSS only as storage, since every natural-neighbour evaluation
// writes them). A set-up writes only the fields of the method in force after it; the others
// keep what an earlier set-up left, and the evaluation reads only the fields of its method.
//
// For a point in the plane y is the first coordinate (the easting) and x the second.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "scatter/thiessen.h"

namespace palvek::scatter {

// Method codes.
inline constexpr int32_t kMethodNone = 0;
inline constexpr int32_t kNaturalNeighbours = 1;
inline constexpr int32_t kMultiquadric = 2;
inline constexpr int32_t kInverseDistance = 3;

// Set-up error codes; 2 and 3 are those of the multiquadric set-up (scatter/multiquadric.h).
inline constexpr int32_t kTooFewSupportPoints = 1;  // fewer than three (distinct) points, or
                                                     // a Thiessen structure of fewer than 3 edges
inline constexpr int32_t kEdgeArraysFull = 4;       // NTHMAX too small

// Evaluation status.
inline constexpr int32_t kInsideSupport = 0;   // inside the support area or on its boundary
inline constexpr int32_t kOutsideSupport = 1;  // outside it; the value(s) still come
inline constexpr int32_t kNoStructure = 3;     // natural neighbours: fewer than 3 edges, no value

// A set-up record for K components (1: INTP1COM, 2: INTP2COM), zero at load: method 0, no
// support points, no polygon.
template <std::size_t K>
struct InterpolationRecord {
  double PEXP;                               // method 3
  int32_t method;                            // every set-up
  const double* yst;                         // every set-up
  const double* xst;
  std::array<const double*, K> values;       // UST; VST, WST
  int32_t N;
  const double* ypol;                        // methods 0, 2, 3
  const double* xpol;
  int32_t NPOL;
  std::array<const double*, K> coefficients;  // method 2: USK; VSK, WSK (N + 3 values each)
  const int32_t* kti;                        // method 1
  const int32_t* ktj;
  const double* sth;
  const double* ath;
  const double* bth;
  int32_t* kst;                              // scratch of every evaluation
  int32_t* kss;
  int32_t NTH;
};

namespace detail {
extern InterpolationRecord<1> INTP1COM;  // zero at load
extern InterpolationRecord<2> INTP2COM;  // zero at load
}  // namespace detail

// The host's arrays of one set-up. Support arrays hold N elements, the polygon arrays N, KST
// and KSS N, the edge arrays NTHMAX (their count NTH is the host's variable, written when the
// structure is built), each coefficient array N + 3 and HMX N*N. Without the multiquadric
// method (INTPIN2R) coefficients and hmx stay empty.
template <std::size_t K>
struct SetupArrays {
  int32_t n;
  std::span<const double> yst, xst;
  std::array<std::span<const double>, K> values;
  std::span<double> ypol, xpol;
  std::span<int32_t> kst, kss;
  EdgeList<Generation1> edges;
  std::array<std::span<double>, K> coefficients;
  std::span<float> hmx;
};

// What a set-up reports: IERR, NPOL when the polygon was built, NDUP when the Thiessen
// structure was built.
struct Setup {
  int32_t ierr = 0;
  bool polygon_built = false;
  int32_t npol = 0;
  bool ndup_written = false;
  int32_t ndup = 0;
};

// INTPIN1, INTPIN2: set-up of the one- or two-component record. iflag != 0: the host passes the
// structures of methods 1 and 2 built earlier for the same points; they are used as given
// (only a Thiessen count below 3 is refused, since no evaluation could give a value).
Setup INTPIN1(int32_t imeth, double pexp, int32_t iflag, const SetupArrays<1>& a);
Setup INTPIN2(int32_t imeth, double pexp, int32_t iflag, const SetupArrays<2>& a);
// INTPIN2R: INTPIN2 without the multiquadric method (a 2 is method 0).
Setup INTPIN2R(int32_t imeth, double pexp, int32_t iflag, const SetupArrays<2>& a);

// Result of an evaluation: the status, and the value(s) when `written` (not with status 3,
// nor where the natural-neighbour interpolation found no value).
template <std::size_t K>
struct Interpolated {
  int32_t status = kInsideSupport;
  bool written = false;
  std::array<double, K> u{};
};

// INTPPU1, INTPPU2: evaluation of the record at (y, x).
Interpolated<1> INTPPU1(double y, double x);
Interpolated<2> INTPPU2(double y, double x);
// INTPPU2R: INTPPU2 with a stored method 2 taken as method 0.
Interpolated<2> INTPPU2R(double y, double x);

}  // namespace palvek::scatter
