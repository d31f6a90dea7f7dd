#pragma once
// Loading a geoid undulation model from an undulation file into a slot of the model slot
// table. Support points become a multiquadric surface over their least-squares plane, in the
// host's transverse Mercator system, with their boundary polygon; a grid fills the slot's grid
// entries and the host's node array, its values carried over the host's ellipsoid when a datum
// transformation is selected. The load reports what it read and what went wrong in the load
// messages (messages.h).
//
// Setting up a surface restarts the one least-squares adjustment kernel, so an adjustment the
// host has open cannot be solved afterwards.
#include <cstdint>
#include <span>

#include "text/text.h"

namespace palvek::geoid {

// The host's arrays, each as long as the host made it: YSU, XSU, USU, PY and PX hold NPMAX
// elements, RSU NPMAX + 3, HRA NWORK (none for a count of 0 or less).
struct LoadArrays {
  std::span<double> YSU, XSU, USU, RSU, PY, PX;
  std::span<float> HRA;
};

struct LoadResult {
  int32_t code;       // IERR
  bool read;          // the file was read: npmax and n are written
  int32_t npmax;      // the capacity, reduced to the whole part of the square root of NWORK
  int32_t n;          // support points stored, or grid values counted
  bool surface;       // a surface was set up: nhull is written
  int32_t nhull;      // vertices of the boundary polygon
};

// UNDLES: loads slot `model` from `file` on unit lun. The file's reference system is defined in
// system nsysd; the support points are converted into zone kstr of the host's system nsysu,
// which must be defined. ctran "0" or blank selects no datum transformation, any other text the
// "TRAN" record whose number is its first 20 characters as given. A negative nwork counts as 0.
LoadResult UNDLES(int32_t model, Text file, int32_t lun, int32_t nsysd, int32_t nsysu, int32_t kstr, Text ctran,
                  int32_t npmax, const LoadArrays& arrays, int32_t nwork);

}  // namespace palvek::geoid
