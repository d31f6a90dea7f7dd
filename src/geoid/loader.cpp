#include "geoid/loader.h"

#include <cstddef>

#include "core/file_units.h"
#include "geoid/messages.h"
#include "geoid/model.h"
#include "geoid/grid_block.h"
#include "geoid/records.h"
#include "geoid/support_block.h"
#include "grids/slots.h"
#include "registry/tm_system.h"
#include "scatter/boundary_polygon.h"
#include "scatter/multiquadric.h"

namespace palvek::geoid {

namespace {

using detail::UNDAKT;

// "0" or blank, compared as texts with the shorter padded with blanks.
bool selects_nothing(Text ctran) {
  for (std::ptrdiff_t i = 1; i < ctran.length; ++i)
    if (ctran.at(i) != ' ') return false;
  return ctran.at(0) == ' ' || ctran.at(0) == '0';
}

// The whole part of the square root, by bisection, so that no real rounding enters a capacity.
int32_t capacity_root(int32_t n) {
  int64_t lo = 0, hi = 46341;  // 46341^2 exceeds every 32-bit count
  while (lo + 1 < hi) {
    const int64_t mid = (lo + hi) / 2;
    if (mid * mid <= n) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return static_cast<int32_t>(lo);
}

// The working state of a new load: no model, the settings of this call.
void prepare_working_state(int32_t lun, int32_t nsysd, int32_t nsysu, int32_t kstr, Text ctran) {
  WorkingState& w = UNDAKT;
  w = WorkingState{};
  w.kind = kNoModel;
  if (selects_nothing(ctran)) {
    w.transformation = 0;
    for (char& c : w.transformation_code) c = ' ';
  } else {
    w.transformation = 1;
    for (int i = 0; i < kTransformationCodeLength; ++i) w.transformation_code[i] = ctran.at(i);
  }
  w.NSYSD = nsysd;
  w.NSYSU = nsysu;
  w.KSTR = kstr;
  w.unit = lun;
}

// The surface and boundary of the support points read; returns the load's code for a failure,
// 0 on success.
int32_t set_up_surface(int32_t n, const LoadArrays& a, int32_t record, int32_t& nhull) {
  const auto count = static_cast<std::size_t>(n);
  if (n < 3) {
    report(record, kTooFewPoints);
    return kTooFewPoints;
  }
  const int32_t code = scatter::MQ2IN1(n, a.YSU.first(count), a.XSU.first(count), a.USU.first(count),
                                       a.RSU.first(count + 3), a.HRA.first(count * count));
  if (code != 0) {
    const int32_t ierr = code == scatter::kTrendFailed ? kSingularPlane : kSingularDistances;
    report(record, ierr);
    return ierr;
  }
  nhull = scatter::UMRPOL(a.YSU.first(count), a.XSU.first(count), a.PY.first(count), a.PX.first(count));
  WorkingState& w = UNDAKT;
  w.N = n;
  w.NHULL = nhull;
  w.YSU = a.YSU.data();
  w.XSU = a.XSU.data();
  w.RSU = a.RSU.data();
  w.trend = a.RSU.data() + count;
  w.PY = a.PY.data();
  w.PX = a.PX.data();
  return 0;
}

}  // namespace

LoadResult UNDLES(int32_t model, Text file, int32_t lun, int32_t nsysd, int32_t nsysu, int32_t kstr, Text ctran,
                  int32_t npmax, const LoadArrays& arrays, int32_t nwork) {
  LoadResult r{};
  clear_messages();
  int32_t record = 0;

  if (!grids::valid_slot(model)) {
    report(record, kBadModel);
    r.code = kBadModel;
    return r;
  }
  // The host's system must be defined: every support point and query is converted into it.
  if (!registry::valid_system(nsysd) || registry::ISTSYSTEM(nsysu) != 0) {
    report(record, kBadSystem);
    r.code = kBadSystem;
    UNDAKT.kind = kNoModel;
    UNDORG(model, kSave);
    return r;
  }

  prepare_working_state(lun, nsysd, nsysu, kstr, ctran);
  core::close_unit(lun);
  if (core::open_unit(lun, file) == 0) {
    report(record, kOpenFault);
    r.code = kOpenFault;
    UNDORG(model, kSave);
    return r;
  }

  // The N by N work matrix of the surface must fit into HRA.
  if (nwork < 0) nwork = 0;
  const int32_t root = capacity_root(nwork);
  if (root < npmax) npmax = root;
  r.read = true;
  r.npmax = npmax;
  const std::size_t capacity = npmax > 0 ? static_cast<std::size_t>(npmax) : 0;
  int32_t ierr = 0;
  int32_t n = 0;
  UNDEIN(model, {npmax, arrays.YSU.first(capacity), arrays.XSU.first(capacity), arrays.USU.first(capacity), n},
         nwork, arrays.HRA.first(static_cast<std::size_t>(nwork)), record, ierr);

  if (UNDAKT.kind == kSupportPoints) {
    const int32_t code = set_up_surface(n, arrays, record, r.nhull);
    if (code == 0) {
      r.surface = true;
    } else {
      ierr = code;
      UNDAKT.kind = kNoModel;
    }
  } else if (UNDAKT.kind == kGrid) {
    UNDT3G(model, arrays.HRA.first(static_cast<std::size_t>(nwork)));
    UNDAKT.HRA = arrays.HRA.data();
  }

  core::close_unit(lun);
  UNDORG(model, kSave);
  r.n = n;
  r.code = ierr;
  return r;
}

}  // namespace palvek::geoid
