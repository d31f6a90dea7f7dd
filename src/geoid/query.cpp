#include "geoid/query.h"

#include <cstddef>
#include <span>

#include "geodesy/geocentric.h"
#include "geoid/datum_step.h"
#include "geoid/model.h"
#include "grids/grid_codes.h"
#include "grids/queries.h"
#include "grids/slots.h"
#include "projections/tm/conversions.h"
#include "scatter/boundary_polygon.h"
#include "scatter/multiquadric.h"
#include "transform/trend.h"

namespace palvek::geoid {

namespace {

using detail::UNDAKT;

constexpr Undulation not_written(int32_t code) { return {code, false, 0.0}; }

template <class T>
std::span<const T> host_span(const T* p, int32_t n) {
  return n > 0 ? std::span<const T>(p, static_cast<std::size_t>(n)) : std::span<const T>();
}

Undulation support_point_query(double y, double x) {
  const WorkingState& w = UNDAKT;
  const double s = scatter::MQ2VE1(w.N, host_span(w.YSU, w.N), host_span(w.XSU, w.N), host_span(w.RSU, w.N), y, x);
  const double t = trend::TRSPUN(y, x, host_span(w.trend, 3));
  const double u = t + s;
  // On the boundary counts as inside; the test's own failure leaves the point outside.
  const scatter::PointLocation loc = scatter::UMRPIP(y, x, host_span(w.PY, w.NHULL), host_span(w.PX, w.NHULL));
  return {loc.ilage == scatter::kOutside ? kOutsideBoundary : 0, true, u};
}

// The undulation code of a grid query's code.
int32_t undulation_code(int grid_code) {
  switch (grid_code) {
    case 0:
      return 0;
    case grids::kBadSlot:
      return kNoModelInSlot;
    case grids::kNotAGrid:
      return kGridNotDefined;
    case grids::kArrayTooSmall:
      return kGridArrayTooSmall;
    case grids::kMissingNode:
      return kMissingNode;
    case grids::kOutsideGrid:
      return kOutsideModel;
    default:
      // A file that could not be opened, no waiting scan, not ready, and the faults of a grid
      // file read into the slot after the load.
      return kGridUnusable;
  }
}

// The slot's grid is ready and has more nodes than the model's node array: its geometry was
// replaced by a larger grid after the load, and a query would read beyond the host's array.
bool grid_outgrows_nodes(int model, int32_t nodes) {
  if (grids::kmo(model, grids::kmo_entry::kNumberWord) != model) return false;
  if (grids::kmo(model, grids::kmo_entry::kState) != grids::kStateReady) return false;
  const int64_t n = static_cast<int64_t>(grids::kmo(model, grids::kmo_entry::kNx)) *
                    static_cast<int64_t>(grids::kmo(model, grids::kmo_entry::kNy));
  return n > nodes;
}

// The grid coordinates of a point: first and second coordinate of the file, the grid's X and Y.
struct GridCoordinates {
  double first, second;
};

// The point g of the host's system in the file's coordinates: through the inverse datum step
// when the load went through one, then latitude and longitude for a geographic file, or the
// easting and northing in the model's zone of the file's system; false when a conversion wrote
// no result.
bool file_coordinates(const WorkingState& w, const tm::GeographicPoint& g, GridCoordinates& out) {
  double phi = g.phi, lam = g.lam;
  if (w.transformation == 1) {
    const geodesy::GeocentricResult c = geodesy::GEGGEZ(w.NSYSU, {phi, lam, 0.0});
    if (!c.writes_outputs()) return false;
    const Vec3 f = inverse_datum_step({c.x.X, c.x.Y, c.x.Z});
    const geodesy::GeographicResult b = geodesy::GEZGEG(w.NSYSD, {f.x, f.y, f.z});
    if (!b.writes_position()) return false;
    phi = b.g.phi;
    lam = b.g.lam;
  }
  out = {phi, lam};
  if (w.geographic != 1) {
    const tm::GridPoint p = tm::GEGGKO(w.NSYSD, phi, lam, w.KSTR, tm::kZoneGiven);
    if (!p.written) return false;
    out = {p.rw, p.hw};
  }
  return true;
}

// How far a converted point may lie beyond the grid and still count as on its edge: the
// accuracy of the conversions that brought it there. The transverse Mercator series give grid
// coordinates within 0.001 mm and latitude and longitude back within 1e-11 degrees (about
// 1 micrometre on the ground) in a zone of 3 degrees; the round trip through latitude and
// longitude moves a point by nanometres. A grid node queried at its place in another system can
// therefore come back a few nanometres outside the grid, and is still the node.
constexpr double kProjectedEdge = 1e-6;   // m
constexpr double kGeographicEdge = 1e-11;  // degrees

// A coordinate beyond an end of its axis by no more than tol is taken onto that end; values
// inside the axis (and NaN) are left as they are, bit for bit.
void onto_axis(double min, double max, double tol, double& v) {
  if (v < min && v >= min - tol) v = min;
  if (v > max && v <= max + tol) v = max;
}

void onto_edge(const grids::GridGeometry& g, double tol, GridCoordinates& c) {
  onto_axis(g.xmin, g.xmax, tol, c.first);
  onto_axis(g.ymin, g.ymax, tol, c.second);
}

Undulation grid_query(int32_t model, double y, double x) {
  const WorkingState& w = UNDAKT;
  if (grid_outgrows_nodes(model, w.nodes)) return not_written(kGridUnusable);

  // A conversion that writes no result leaves no position to interpolate at.
  const tm::GeographicPoint g = tm::GKOGEG(w.NSYSU, y, x);
  if (!g.written) return not_written(kOutsideModel);
  GridCoordinates c{y, x};
  if (!same_coordinates_as_host(w, g.zone)) {
    if (!file_coordinates(w, g, c)) return not_written(kOutsideModel);
    onto_edge(grids::grid_geometry(model), w.geographic == 1 ? kGeographicEdge : kProjectedEdge, c);
  }

  grids::GridValue v = grids::BISPPUN1(model, w.HRA, c.first, c.second);
  if (v.code != 0) v = grids::BILIPUN1(model, w.HRA, c.first, c.second);
  return {undulation_code(v.code), v.has_value, v.val};
}

}  // namespace

Undulation UNDPUN(int32_t model, double y, double x) {
  if (!grids::valid_slot(model)) return not_written(kNoModelInSlot);
  UNDORG(model, kRestore);
  switch (UNDAKT.kind) {
    case kSupportPoints:
      return support_point_query(y, x);
    case kGrid:
      return grid_query(model, y, x);
    default:
      return not_written(kNoModelInSlot);
  }
}

}  // namespace palvek::geoid
