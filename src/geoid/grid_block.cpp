#include "geoid/grid_block.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "core/file_units.h"
#include "core/number_reader.h"
#include "geodesy/geocentric.h"
#include "geoid/datum_step.h"
#include "geoid/model.h"
#include "grids/grid_codes.h"
#include "grids/slots.h"
#include "projections/tm/conversions.h"
#include "text/tokens.h"

namespace palvek::geoid {

namespace {

using detail::UNDAKT;

constexpr int kWords = 4;
constexpr int kGridWords = 3;
constexpr int kNumberWidth = 20;
constexpr double kNoneLow = 9.9E21;    // start of XMIN, X2, YMIN, Y2: none seen
constexpr double kNoneHigh = -9.9E21;  // start of XMAX, YMAX

struct GridLine {
  double x, y, v;
};

// A grid line: exactly three number words of at most 20 characters, each read with no implied
// decimals.
bool read_grid_line(const char (&zeil)[core::kLineColumns], GridLine& g) {
  int32_t nza[kWords], nze[kWords], kzt[kWords];
  if (text::ANASTR(Text{zeil, core::kLineColumns}, core::kLineColumns, nza, nze, kzt) != kGridWords) return false;
  double v[kGridWords];
  bool ok = true;
  for (int i = 0; i < kGridWords; ++i) {
    const int length = nze[i] - nza[i] + 1;
    if ((kzt[i] != text::kTokenInteger && kzt[i] != text::kTokenReal) || length > kNumberWidth) {
      ok = false;
      continue;
    }
    if (!core::read_number_field(zeil + (nza[i] - 1), length, 0, v[i])) ok = false;
  }
  if (!ok) return false;
  g = {v[0], v[1], v[2]};
  return true;
}

// Smallest, second smallest distinct and largest value of one coordinate.
struct Extent {
  double min = kNoneLow, second = kNoneLow, max = kNoneHigh;

  void add(double v) {
    if (v < min) {
      second = min;
      min = v;
    }
    if (v > max) max = v;
    if (v < second && v != min) second = v;
  }
  bool complete() const { return min != kNoneLow && second != kNoneLow && max != kNoneHigh; }
};

// Nearest whole number, halves away from zero.
double nearest(double v) { return std::round(v); }

struct Lattice {
  int32_t code;
  double nx, ny;  // whole numbers
};

// Node counts from the ratios of extent to smallest step, in reals, so that no count can wrap.
Lattice derive_lattice(const Extent& x, const Extent& y, int32_t nwork) {
  if (!x.complete() || !y.complete()) return {grids::kNotAGrid, 0, 0};
  const double rx = (x.max - x.min) / (x.second - x.min);
  const double ry = (y.max - y.min) / (y.second - y.min);
  if (!std::isfinite(rx) || !std::isfinite(ry)) return {grids::kNotAGrid, 0, 0};
  const double nx = nearest(rx) + 1.0, ny = nearest(ry) + 1.0;
  if (nx * ny > static_cast<double>(nwork)) return {grids::kArrayTooSmall, nx, ny};
  return {0, nx, ny};
}

// A whole-number count held in a real, as a 64-bit integer; the largest one when it does not
// fit (a refused lattice may count far more nodes than 64 bits hold).
int64_t saturated_count(double count) {
  constexpr double kBeyond = 9223372036854775808.0;  // 2^63
  return count < kBeyond ? static_cast<int64_t>(count) : std::numeric_limits<int64_t>::max();
}

// Column (or row) index of coordinate v, from 1; 0 when it lies off the lattice.
int64_t node_index(double v, double min, double max, int32_t count) {
  const double i = nearest((v - min) / (max - min) * static_cast<double>(count - 1)) + 1.0;
  if (!(i >= 1.0 && i <= static_cast<double>(count))) return 0;
  return static_cast<int64_t>(i);
}

void fail(int32_t model, GridBlock& out, int32_t code, int32_t record) {
  out.code = code;
  out.error_record = record;
  grids::mark_grid_failed(model, code);
}

}  // namespace

GridBlock UNDGITTER(int32_t model, int32_t lun, int32_t& record, double nodata, int32_t nwork, std::span<float> HRA,
                    int32_t& n) {
  GridBlock out{0, 0, 0};
  const int32_t start = record;
  char zeil[core::kLineColumns];

  // Pass 1: check every line, collect the extents.
  Extent ex, ey;
  int64_t accepted = 0;
  for (;;) {
    const core::ReadStatus s = core::read_line(lun, zeil);
    if (s == core::ReadStatus::kEnd) break;
    ++record;
    GridLine g;
    if (s != core::ReadStatus::kOk || !read_grid_line(zeil, g)) {
      fail(model, out, grids::kBadRecord, record);
      return out;
    }
    ex.add(g.x);
    ey.add(g.y);
    ++accepted;
  }

  const Lattice lat = derive_lattice(ex, ey, nwork);
  if (lat.code == grids::kArrayTooSmall) out.nodes = saturated_count(lat.nx * lat.ny);
  if (lat.code != 0) {
    fail(model, out, lat.code, record);
    return out;
  }
  const auto nx = static_cast<int32_t>(lat.nx), ny = static_cast<int32_t>(lat.ny);
  const int64_t nodes = static_cast<int64_t>(nx) * ny;
  out.nodes = nodes;
  // The host's array holds nwork elements; a shorter span is treated as that many.
  if (nodes > static_cast<int64_t>(HRA.size())) {
    fail(model, out, grids::kArrayTooSmall, record);
    return out;
  }
  grids::GridGeometry geo{nx, ny, ex.min, ey.min, ex.max, ey.max, (ex.max - ex.min) / (nx - 1), (ey.max - ey.min) / (ny - 1)};

  // Pass 2: the same lines again, each placed on its node.
  const float empty = grids::round_to_single(nodata);
  for (int64_t k = 0; k < nodes; ++k) HRA[static_cast<std::size_t>(k)] = empty;
  if (!core::rewind_unit(lun)) {
    fail(model, out, grids::kBadRecord, start);
    return out;
  }
  int32_t line_number = 0;
  for (; line_number < start; ++line_number) {
    if (core::read_line(lun, zeil) != core::ReadStatus::kOk) {
      fail(model, out, grids::kBadRecord, line_number + 1);
      return out;
    }
  }
  for (int64_t k = 0; k < accepted; ++k) {
    const core::ReadStatus s = core::read_line(lun, zeil);
    if (s == core::ReadStatus::kEnd) break;
    ++line_number;
    GridLine g{};
    int64_t i = 0, j = 0;
    if (s == core::ReadStatus::kOk && read_grid_line(zeil, g)) {
      i = node_index(g.x, geo.xmin, geo.xmax, nx);
      j = node_index(g.y, geo.ymin, geo.ymax, ny);
    }
    if (i == 0 || j == 0) {
      fail(model, out, grids::kBadRecord, line_number);
      return out;
    }
    HRA[static_cast<std::size_t>(i - 1 + (j - 1) * nx)] = grids::round_to_single(g.v);
    if (g.v != nodata) ++n;
  }

  grids::store_grid_geometry(model, geo);
  grids::kmo(model, grids::kmo_entry::kUnit) = lun;
  grids::qmo(model, grids::qmo_entry::kNoData1) = nodata;
  grids::mark_grid_ready(model);
  UNDAKT.nodes = nx * ny;
  return out;
}

void UNDT3G(int32_t model, std::span<float> HRA) {
  WorkingState& w = UNDAKT;
  const grids::GridGeometry g = grids::grid_geometry(model);
  if (w.geographic == 0) {
    const tm::GeographicPoint origin = tm::GKGGEG(w.NSYSD, g.xmin, g.ymin, 0, tm::kZoneFromEasting);
    if (origin.written) w.KSTR = origin.zone;
  }
  if (w.transformation != 1) return;
  if (g.nx < 2 || g.ny < 2 || static_cast<int64_t>(g.nx) * g.ny > static_cast<int64_t>(HRA.size())) return;

  const float empty = grids::round_to_single(grids::qmo(model, grids::qmo_entry::kNoData1));
  for (int32_t i = 1; i <= g.nx; ++i) {
    for (int32_t j = 1; j <= g.ny; ++j) {
      float& node = HRA[static_cast<std::size_t>(i - 1 + static_cast<int64_t>(j - 1) * g.nx)];
      if (node == empty) continue;
      const double x = g.xmin + (g.xmax - g.xmin) * (i - 1) / (g.nx - 1);
      const double y = g.ymin + (g.ymax - g.ymin) * (j - 1) / (g.ny - 1);
      double phi = x, lam = y;
      if (w.geographic == 0) {
        const tm::GeographicPoint p = tm::GKOGEG(w.NSYSD, x, y);
        if (!p.written) {
          node = empty;
          continue;
        }
        phi = p.phi;
        lam = p.lam;
      }
      const geodesy::GeocentricResult c = geodesy::GEGGEZ(w.NSYSD, {phi, lam, static_cast<double>(node)});
      geodesy::GeographicResult h{};
      if (c.writes_outputs()) {
        const Vec3 t = UNDT3P({c.x.X, c.x.Y, c.x.Z});
        h = geodesy::GEZGEG(w.NSYSU, {t.x, t.y, t.z});
      }
      node = c.writes_outputs() && h.writes_position() ? grids::round_to_single(h.g.h) : empty;
    }
  }
}

}  // namespace palvek::geoid
