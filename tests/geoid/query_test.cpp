#include "geoid/query.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geoid/datum_step.h"
#include "geoid/model.h"
#include "grids/slots.h"
#include "palvek.h"
#include "support/grids.h"
#include "support/registry.h"
#include "support/slot_table.h"

namespace {

namespace geoid = palvek::geoid;
namespace grids = palvek::grids;
using palvek_test::clear_slot_table;
using palvek_test::GridDef;
using palvek_test::natural_spline;

// Systems of the tests: the host's Gauss-Krueger system on Bessel's ellipsoid, and the files'
// systems, each in its own number as a loader would define them.
constexpr int32_t kHost = 1;
constexpr int32_t kFileGrs80 = 3;     // UTM on GRS 80: a file in another datum
constexpr int32_t kFileSupport = 5;   // the file system of a support-point model (not read by queries)
constexpr int32_t kFileUndefined = 8;  // a system number that holds no system

constexpr int32_t kZone = 3;  // Gauss-Krueger zone of the host's points (central meridian 9 E)
constexpr double kUnwritten = -777.25;

// The host's system: Gauss-Krueger on Bessel, with a northing window of 5000 to 6500 km
// (the easting window is switched off by equal bounds).
void define_host() {
  const int32_t nr = kHost, iell = 1, iabb = -1;
  const double a = 0, b = 0, l0 = 3, phi0 = 0, zb = 3, kz = 1e6, fe = 500000, fn = 0, mx = 1, my = 1;
  const double rmin = 0, rmax = 0, hmin = 5000000, hmax = 6500000;
  int32_t ierr = -1;
  DEFSYSENH(&nr, &iell, &iabb, &a, &b, &l0, &phi0, &zb, &kz, &fe, &fn, &mx, &my, &rmin, &rmax, &hmin, &hmax, &ierr);
  ASSERT_EQ(ierr, 0);
}

void define_builtin(int32_t nr, int32_t iell, int32_t iabb) {
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  ASSERT_EQ(ierr, 0);
}

struct HostPoint {
  double y, x;  // full easting, northing
};

HostPoint to_host(double phi, double lam) {
  int32_t zone = kZone, ierr = -1;
  const int32_t mode = 3;
  HostPoint p{};
  GEGGKO(&kHost, &phi, &lam, &zone, &p.y, &p.x, &mode, &ierr);
  EXPECT_EQ(ierr, 0);
  return p;
}

struct Query {
  int32_t ierr;
  double u;
};

Query undpun(int32_t model, double y, double x) {
  Query q{-1, kUnwritten};
  UNDPUN(&model, &y, &x, &q.u, &q.ierr);
  return q;
}

// ---- Grid models --------------------------------------------------------------------------------

// A geographic grid: X is the latitude, Y the longitude, 9 by 9 nodes a quarter degree apart
// from 50 N, 8 E.
const GridDef kGeoGrid = palvek_test::regular_grid(50.0, 8.0, 0.25, 0.25, 9, 9);

// a + b u + c v + d u v in the node indices u, v (from 0): every node value is a multiple of
// 1/8 below 2^10, exact in single precision.
double bilinear_function(double phi, double lam) {
  const double u = (phi - 50.0) / 0.25, v = (lam - 8.0) / 0.25;
  return 40.0 + 0.25 * u - 0.5 * v + 0.125 * u * v;
}

// Saves a grid model into slot `model` as the grid block of a load leaves it.
void save_grid_model(int32_t model, const GridDef& def, const float* hra, int32_t nodes, bool geographic,
                     int32_t nsysd, int32_t zone, bool transformation) {
  ASSERT_EQ(palvek_test::define_grid(model, def), 0);
  geoid::WorkingState& w = geoid::detail::UNDAKT;
  w = geoid::WorkingState{};
  w.kind = geoid::kGrid;
  w.transformation = transformation ? 1 : 0;
  w.NSYSD = nsysd;
  w.geographic = geographic ? 1 : 0;
  w.NSYSU = kHost;
  w.KSTR = zone;
  w.HRA = hra;
  w.nodes = nodes;
  geoid::UNDORG(model, geoid::kSave);
}

void save_empty_model(int32_t model) {
  geoid::detail::UNDAKT = geoid::WorkingState{};
  geoid::UNDORG(model, geoid::kSave);
}

class GridModel : public ::testing::Test {
 protected:
  void SetUp() override {
    define_host();
    define_builtin(kFileGrs80, 4, 2);
    palvek_test::clear_tm_system(kFileUndefined);
  }
  void TearDown() override { clear_slot_table(); }
};

class SlotTableUser : public ::testing::Test {
 protected:
  void TearDown() override { clear_slot_table(); }
};

TEST_F(GridModel, ReproducesABilinearFunctionInsideAndNearTheEdge) {
  const int32_t slot = 2;
  const std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  save_grid_model(slot, kGeoGrid, hra.data(), 81, true, kFileSupport, 0, false);
  struct Case {
    const char* name;
    double phi, lam;
  };
  const std::vector<Case> cases = {
      {"interior, spline", 51.03, 8.97},
      {"interior, another cell", 50.61, 9.27},
      {"first cell, bilinear", 50.1, 8.55},
      {"second cell from the edge, bilinear", 50.4, 9.1},
      {"last cell, bilinear", 51.9, 9.9},
      {"on a node of the interior", 51.0, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostPoint p = to_host(c.phi, c.lam);
    const Query q = undpun(slot, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, bilinear_function(c.phi, c.lam), 1e-6);
  }
}

TEST_F(GridModel, IrregularValuesGiveTheSplineInsideAndTheBilinearValueNearTheEdge) {
  const int32_t slot = 2;
  // Node values with no structure: 40 m plus eighths from a fixed scrambling of the indices.
  std::vector<float> hra(81);
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i) hra[static_cast<std::size_t>(i + 9 * j)] = static_cast<float>(40.0 + 0.125 * ((i * 7 + j * 13 + i * j * 5) % 17));
  save_grid_model(slot, kGeoGrid, hra.data(), 81, true, kFileSupport, 0, false);
  auto node = [&](int i, int j) { return static_cast<double>(hra[static_cast<std::size_t>(i + 9 * j)]); };

  // Near the edge: bilinear in the cell (from 0) that holds the point.
  struct EdgeCase {
    const char* name;
    double phi, lam;
  };
  for (const EdgeCase& c : std::vector<EdgeCase>{{"first column", 50.1, 9.05}, {"last row", 51.2, 9.93}, {"corner", 51.85, 8.1}}) {
    SCOPED_TRACE(c.name);
    const double u = (c.phi - 50.0) / 0.25, v = (c.lam - 8.0) / 0.25;
    const int i = static_cast<int>(u), j = static_cast<int>(v);
    const double s = u - i, t = v - j;
    const double expected = (1 - s) * (1 - t) * node(i, j) + s * (1 - t) * node(i + 1, j) + (1 - s) * t * node(i, j + 1) +
                            s * t * node(i + 1, j + 1);
    const HostPoint p = to_host(c.phi, c.lam);
    const Query q = undpun(slot, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, expected, 1e-6);
  }

  // Inside: the 6 by 6 block around the point's cell (i, j), nodes i-2..i+3 and j-2..j+3;
  // a spline along each column (over the longitudes), then one along the row of column values.
  for (const EdgeCase& c : std::vector<EdgeCase>{{"middle", 51.03, 8.97}, {"off centre", 50.55, 9.45}}) {
    SCOPED_TRACE(c.name);
    const int i = static_cast<int>((c.phi - 50.0) / 0.25), j = static_cast<int>((c.lam - 8.0) / 0.25);
    std::vector<double> row;
    for (int a = i - 2; a <= i + 3; ++a) {
      std::vector<double> column;
      for (int b = j - 2; b <= j + 3; ++b) column.push_back(node(a, b));
      row.push_back(natural_spline(column, 8.0 + (j - 2) * 0.25, 0.25, c.lam));
    }
    const double expected = natural_spline(row, 50.0 + (i - 2) * 0.25, 0.25, c.phi);
    const HostPoint p = to_host(c.phi, c.lam);
    const Query q = undpun(slot, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, expected, 1e-6);
  }
}

TEST_F(GridModel, ProjectedFileIsSearchedInTheZoneOfItsOrigin) {
  const int32_t slot = 5;
  // A UTM grid of zone 32 on GRS 80, 1 km apart, with a bilinear function of easting and northing;
  // the host's points lie in Gauss-Krueger zone 3 on Bessel (no datum step: the same position
  // on both ellipsoids).
  const GridDef def = palvek_test::regular_grid(32475000.0, 5610000.0, 1000.0, 1000.0, 20, 20);
  auto f = [](double e, double n) { return 45.0 + 0.5 * (e - 32475000.0) / 1000.0 - 0.25 * (n - 5610000.0) / 1000.0; };
  const std::vector<float> hra = palvek_test::node_array(def, f);
  save_grid_model(slot, def, hra.data(), 400, false, kFileGrs80, 32, false);
  for (const auto& [phi, lam] : std::vector<std::pair<double, double>>{{50.77, 8.74}, {50.73, 8.77}}) {
    SCOPED_TRACE(phi);
    int32_t zone = 32, ierr = -1;
    const int32_t mode = 3;
    double e = 0, n = 0;
    GEGGKO(&kFileGrs80, &phi, &lam, &zone, &e, &n, &mode, &ierr);
    ASSERT_EQ(ierr, 0);
    const HostPoint p = to_host(phi, lam);
    const Query q = undpun(slot, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, f(e, n), 1e-6);
  }
}

TEST_F(GridModel, DatumStepTakesThePointBackIntoTheFilesDatum) {
  const int32_t slot = 6;
  const std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  // From the file's datum (GRS 80) into the host's (Bessel): about the size of ETRS89 to DHDN.
  geoid::UNDT3I({-598.1, -73.7, -418.2, -0.202, -0.045, 2.455, 1 - 6.7e-6});
  save_grid_model(slot, kGeoGrid, hra.data(), 81, true, kFileGrs80, 0, true);
  for (const auto& [phi, lam] : std::vector<std::pair<double, double>>{{51.03, 8.97}, {50.61, 9.27}, {50.1, 8.55}}) {
    SCOPED_TRACE(phi);
    // The grid position, carried forward into the host's system.
    const double h = 0;
    double gx = 0, gy = 0, gz = 0, hphi = 0, hlam = 0, hh = 0;
    int32_t ierr = -1;
    GEGGEZ(&kFileGrs80, &phi, &lam, &h, &gx, &gy, &gz, &ierr);
    ASSERT_EQ(ierr, 0);
    const geoid::Vec3 t = geoid::UNDT3P({gx, gy, gz});
    GEZGEG(&kHost, &t.x, &t.y, &t.z, &hphi, &hlam, &hh, &ierr);
    ASSERT_EQ(ierr, 0);
    // The datum step moves the position by far more than the tolerance.
    EXPECT_GT(std::fabs(hphi - phi) + std::fabs(hlam - lam), 1e-4);
    const HostPoint p = to_host(hphi, hlam);
    const Query q = undpun(slot, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, bilinear_function(phi, lam), 1e-6);
  }
}

TEST_F(GridModel, QueryCodes) {
  const std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  const HostPoint inside = to_host(51.03, 8.97);
  const int32_t grid_slot = 4, empty_slot = 8, never_loaded = 9;
  save_empty_model(empty_slot);
  ASSERT_EQ(grids::kmo(never_loaded, 11), 0);

  struct Case {
    const char* name;
    int32_t model;
    int32_t number_word;  // the grid slot's entries after the load (for model grid_slot)
    int32_t state;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"slot 0", 0, 0, 0, 20},
      {"slot 11", 11, 0, 0, 20},
      {"slot never loaded", never_loaded, 0, 0, 20},
      {"slot saved without a model", empty_slot, 0, 0, 20},
      {"no grid in the slot", grid_slot, 0, 2, 20},
      {"another slot's number word", grid_slot, 3, 2, 20},
      {"file could not be opened", grid_slot, grid_slot, 52, 22},
      {"file points define no grid", grid_slot, grid_slot, 53, 32},
      {"node array too small", grid_slot, grid_slot, 54, 33},
      {"no scan waiting", grid_slot, grid_slot, 55, 22},
      {"never defined", grid_slot, grid_slot, 0, 22},
      {"not ready", grid_slot, grid_slot, 1, 22},
      {"unreadable data line", grid_slot, grid_slot, 57, 22},
      {"unexpected key", grid_slot, grid_slot, 60, 22},
      {"bad header", grid_slot, grid_slot, 61, 22},
      {"content not allowed", grid_slot, grid_slot, 62, 22},
      {"file ends early", grid_slot, grid_slot, 63, 22},
      {"data beyond the end", grid_slot, grid_slot, 64, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_grid_model(grid_slot, kGeoGrid, hra.data(), 81, true, kFileSupport, 0, false);
    grids::kmo(grid_slot, grids::kmo_entry::kNumberWord) = c.number_word;
    grids::kmo(grid_slot, grids::kmo_entry::kState) = c.state;
    const Query q = undpun(c.model, inside.y, inside.x);
    EXPECT_EQ(q.ierr, c.ierr);
    EXPECT_EQ(q.u, kUnwritten);
  }
}

TEST_F(GridModel, MissingNodesAndPointsOutside) {
  const int32_t slot = 4;
  std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  hra[4 + 9 * 3] = static_cast<float>(kGeoGrid.nodata1);  // node (5, 4): latitude 51, longitude 8.75
  save_grid_model(slot, kGeoGrid, hra.data(), 81, true, kFileSupport, 0, false);
  const double nodata32 = static_cast<double>(static_cast<float>(kGeoGrid.nodata1));
  ASSERT_NE(nodata32, kGeoGrid.nodata1);

  struct Case {
    const char* name;
    HostPoint p;
    int32_t ierr;
    double u;
  };
  const std::vector<Case> cases = {
      {"missing corner", to_host(51.1, 8.8), 2, nodata32},
      // In the spline block but not a corner: the bilinear query falls back without it.
      {"missing node in the block only", to_host(50.7, 9.3), 0, bilinear_function(50.7, 9.3)},
      {"south of the grid", to_host(49.9, 9.0), 3, kUnwritten},
      {"east of the grid", to_host(51.0, 10.1), 3, kUnwritten},
      // GKOGEG refuses a point outside the host's window and writes no position.
      {"outside the host's window", {3500000.0, 6600000.0}, 3, kUnwritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Query q = undpun(slot, c.p.y, c.p.x);
    EXPECT_EQ(q.ierr, c.ierr);
    if (c.u == kUnwritten) {
      EXPECT_EQ(q.u, kUnwritten);
    } else {
      EXPECT_NEAR(q.u, c.u, 1e-6);
    }
  }
}

TEST_F(GridModel, ConversionsThatWriteNoPositionGiveThree) {
  const HostPoint p = to_host(51.03, 8.97);
  const std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  struct Case {
    const char* name;
    bool geographic;
    bool transformation;
    int32_t nsysd;
  };
  const std::vector<Case> cases = {
      // GEGGKO into an undefined file system writes nothing.
      {"projected file, system gone", false, false, kFileUndefined},
      // GEZGEG on an undefined ellipsoid writes nothing.
      {"datum step, system gone", true, true, kFileUndefined},
  };
  geoid::UNDT3I({0, 0, 0, 0, 0, 0, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_grid_model(7, kGeoGrid, hra.data(), 81, c.geographic, c.nsysd, 32, c.transformation);
    const Query q = undpun(7, p.y, p.x);
    EXPECT_EQ(q.ierr, 3);
    EXPECT_EQ(q.u, kUnwritten);
  }
}

TEST_F(GridModel, LargerGridDefinedAfterTheLoadIsRefused) {
  const int32_t slot = 10;
  // The host's node array at exactly the loaded grid's size: a read beyond it would show under
  // AddressSanitizer.
  std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  hra.shrink_to_fit();
  save_grid_model(slot, kGeoGrid, hra.data(), 81, true, kFileSupport, 0, false);
  const HostPoint far_corner = to_host(51.95, 9.95);
  ASSERT_EQ(undpun(slot, far_corner.y, far_corner.x).ierr, 0);

  // A grid of 10 by 10 nodes over a larger area replaces the slot's geometry.
  ASSERT_EQ(palvek_test::define_grid(slot, palvek_test::regular_grid(50.0, 8.0, 0.25, 0.25, 10, 10)), 0);
  for (const HostPoint& p : {to_host(52.1, 10.1), far_corner, to_host(51.03, 8.97)}) {
    const Query q = undpun(slot, p.y, p.x);
    EXPECT_EQ(q.ierr, 22);
    EXPECT_EQ(q.u, kUnwritten);
  }

  // One of the same node count still replaces the geometry: 9 by 9 nodes half as far apart.
  const GridDef fine = palvek_test::regular_grid(50.0, 8.0, 0.125, 0.125, 9, 9);
  ASSERT_EQ(palvek_test::define_grid(slot, fine), 0);
  const HostPoint p = to_host(50.5, 8.5);  // node (5, 5) of the finer grid, (3, 3) of the loaded one
  const Query q = undpun(slot, p.y, p.x);
  EXPECT_EQ(q.ierr, 0);
  EXPECT_NEAR(q.u, hra[4 + 9 * 4], 1e-6);
}

// ---- Support-point models ------------------------------------------------------------------------

struct SupportModel {
  std::vector<double> ysu, xsu, values, rsu, py, px;
  int32_t nhull = 0;
};

// 36 points of Gauss-Krueger zone 3 over about 20 by 20 km, on a jittered lattice, with an
// undulation that is a plane plus a smooth bump.
SupportModel make_support_model() {
  SupportModel m;
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      const double y = 3490000.0 + 4000.0 * i + 700.0 * std::sin(1.7 * i + 2.3 * j);
      const double x = 5640000.0 + 4000.0 * j + 700.0 * std::cos(2.9 * i - 1.1 * j);
      m.ysu.push_back(y);
      m.xsu.push_back(x);
      m.values.push_back(47.0 + 1e-4 * (y - 3490000.0) - 5e-5 * (x - 5640000.0) +
                         0.3 * std::sin((y - 3490000.0) / 3000.0) * std::cos((x - 5640000.0) / 4000.0));
    }
  }
  const int32_t n = static_cast<int32_t>(m.ysu.size());
  m.rsu.assign(static_cast<std::size_t>(n) + 3, 0.0);
  std::vector<float> hmx(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  int32_t ierr = -1;
  MQ2IN1(&n, m.ysu.data(), m.xsu.data(), m.values.data(), m.rsu.data(), hmx.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  m.py.assign(static_cast<std::size_t>(n), 0.0);
  m.px.assign(static_cast<std::size_t>(n), 0.0);
  UMRPOL(&n, m.ysu.data(), m.xsu.data(), &m.nhull, m.py.data(), m.px.data());
  return m;
}

void save_support_model(int32_t model, const SupportModel& m) {
  geoid::WorkingState& w = geoid::detail::UNDAKT;
  w = geoid::WorkingState{};
  w.kind = geoid::kSupportPoints;
  w.NSYSD = kFileSupport;
  w.NSYSU = kHost;
  w.KSTR = kZone;
  w.N = static_cast<int32_t>(m.ysu.size());
  w.YSU = m.ysu.data();
  w.XSU = m.xsu.data();
  w.RSU = m.rsu.data();
  w.trend = m.rsu.data() + m.ysu.size();
  w.NHULL = m.nhull;
  w.PY = m.py.data();
  w.PX = m.px.data();
  geoid::UNDORG(model, geoid::kSave);
}

// The surface evaluated by the test itself: distance coefficients times distances plus the plane.
double surface(const SupportModel& m, double y, double x) {
  const std::size_t n = m.ysu.size();
  double s = 0;
  for (std::size_t i = 0; i < n; ++i) s += m.rsu[i] * std::hypot(m.ysu[i] - y, m.xsu[i] - x);
  return s + m.rsu[n] + m.rsu[n + 1] * y + m.rsu[n + 2] * x;
}

TEST_F(SlotTableUser, SupportPointModelPassesThroughItsPointsAndFlagsPointsOutside) {
  const SupportModel m = make_support_model();
  ASSERT_GE(m.nhull, 4);
  save_support_model(1, m);
  for (std::size_t i = 0; i < m.ysu.size(); ++i) {
    SCOPED_TRACE(i);
    const Query q = undpun(1, m.ysu[i], m.xsu[i]);
    EXPECT_EQ(q.ierr, 0);  // every support point lies inside the ring or on it
    EXPECT_NEAR(q.u, m.values[i], 1e-6);
  }
  for (int32_t k = 0; k < m.nhull; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(undpun(1, m.py[static_cast<std::size_t>(k)], m.px[static_cast<std::size_t>(k)]).ierr, 0);
  }
  struct Case {
    const char* name;
    double y, x;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"between the points", 3500100.0, 5650200.0, 0},
      {"just west of the area", 3488000.0, 5650000.0, 1},
      {"far outside", 3600000.0, 5800000.0, 1},
      // The surface needs no conversion: a point beyond the host's window is still evaluated.
      {"beyond the host's window", 3500000.0, 7000000.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Query q = undpun(1, c.y, c.x);
    EXPECT_EQ(q.ierr, c.ierr);
    EXPECT_NEAR(q.u, surface(m, c.y, c.x), 1e-9 * std::fabs(surface(m, c.y, c.x)) + 1e-6);
  }
}

TEST_F(SlotTableUser, TwoSlotsAlternatingGiveTheValuesOfEachSlotAlone) {
  define_host();
  define_builtin(kFileGrs80, 4, 2);
  const SupportModel m = make_support_model();
  save_support_model(2, m);
  const std::vector<float> hra = palvek_test::node_array(kGeoGrid, bilinear_function);
  geoid::UNDT3I({-598.1, -73.7, -418.2, -0.202, -0.045, 2.455, 1 - 6.7e-6});
  save_grid_model(3, kGeoGrid, hra.data(), 81, true, kFileGrs80, 0, true);
  // Another datum step is left in the working record, as a later load would leave it.
  geoid::UNDT3I({100, 100, 100, 5, 5, 5, 1.001});

  std::vector<HostPoint> points;
  for (int k = 0; k < 8; ++k) points.push_back(to_host(50.6 + 0.1 * k, 8.6 + 0.11 * k));
  for (int k = 0; k < 8; ++k) points.push_back({3492000.0 + 2500.0 * k, 5642000.0 + 2300.0 * k});

  std::vector<Query> alone2, alone3;
  for (const HostPoint& p : points) alone2.push_back(undpun(2, p.y, p.x));
  for (const HostPoint& p : points) alone3.push_back(undpun(3, p.y, p.x));
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    const Query q3 = undpun(3, points[k].y, points[k].x);
    const Query q2 = undpun(2, points[k].y, points[k].x);
    EXPECT_EQ(q2.ierr, alone2[k].ierr);
    EXPECT_EQ(q2.u, alone2[k].u);
    EXPECT_EQ(q3.ierr, alone3[k].ierr);
    EXPECT_EQ(q3.u, alone3[k].u);
  }
  // The grid points of the list lie in the grid and the lattice points in the support area.
  EXPECT_EQ(alone3[3].ierr, 0);
  EXPECT_EQ(alone2[10].ierr, 0);
}

}  // namespace
