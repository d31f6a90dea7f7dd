// Residual distribution end to end through the exported routines, as a host runs it: three
// transverse Mercator systems defined here (Gauss-Krueger input, a working frame, UTM output),
// identical points whose targets come from a known similarity plus a smooth residual field of a
// few centimetres, the plane transformation solved from them, the corrections (target minus
// transformed source) distributed with each interpolation method.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "palvek.h"
#include "support/interpolation.h"
#include "support/tm.h"

namespace {

using palvek_test::interp::HostSetup;
using palvek_test::interp::kMark;
using palvek_test::interp::Output;
using palvek_test::interp::rklexp;
using palvek_test::interp::rklpun;
using palvek_test::interp::rklpunr;
using palvek_test::interp::Systems;
using palvek_test::interp::YX;

constexpr double kPi = 3.141592653589793;

// System numbers.
constexpr int32_t kInput = 7;    // Gauss-Krueger on Bessel, 3-degree zones
constexpr int32_t kWork = 8;     // working frame: the same projection, defined from its values
constexpr int32_t kNarrow = 10;  // the working frame with an easting window that cuts the area
constexpr int32_t kOutput = 9;   // UTM on GRS 80
constexpr int32_t kWorkZone = 3;  // central meridian 9 degrees east
constexpr int32_t kUtmZone = 32;  // the same central meridian

void define_systems() {
  palvek_test::tmerc::define_system(kInput, 1, 1);
  palvek_test::tmerc::UserTm work;  // Bessel, l0 3, 3-degree zones, zone factor 1e6, FE 500 km
  palvek_test::tmerc::define_user_system(kWork, work);
  work.rmin = 3500000;
  work.rmax = 3552000;
  palvek_test::tmerc::define_user_system(kNarrow, work);
  palvek_test::tmerc::define_system(kOutput, 4, 2);
}

// Identical points in the working frame: a jittered 5 by 4 lattice some 40 by 30 km across.
std::vector<YX> identical_points() {
  std::vector<YX> p;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 5; ++i) {
      p.push_back({3520000.0 + 10000.0 * i + 613.7 * ((i * 7 + j * 3) % 5) - 1200.0,
                   5640000.0 + 10000.0 * j + 421.3 * ((i * 2 + j * 5) % 7) - 1200.0});
    }
  }
  return p;
}

// The generating similarity, working frame to UTM zone 32 (rotation by eps, scale m), written
// about a local origin, and the residual field added to it.
YX similarity(const YX& p) {
  const double m = 0.9996 * (1 + 4.2e-6), eps = 1.5e-5;
  const double dy = p.y - 3500000.0, dx = p.x - 5600000.0;
  return {32500000.0 + 12.3 + m * (std::cos(eps) * dy + std::sin(eps) * dx),
          0.9996 * 5600000.0 + 145.6 + m * (-std::sin(eps) * dy + std::cos(eps) * dx)};
}
YX residual_field(const YX& p) {
  const double a = (p.y - 3520000.0) / 1000.0, b = (p.x - 5640000.0) / 1000.0;  // km
  return {0.03 * std::sin(2 * kPi * a / 55) * std::cos(2 * kPi * b / 47),
          0.02 * std::cos(2 * kPi * a / 61) + 0.01 * std::sin(2 * kPi * b / 39)};
}

YX tr2ump(const YX& p) {
  const int32_t iart = 1;
  YX t{kMark, kMark};
  int32_t ierr = -1;
  TR2UMP(&iart, &p.y, &p.x, &t.y, &t.x, &ierr);
  EXPECT_EQ(ierr, 0);
  return t;
}

YX gkomer(int32_t nr, const YX& p, int32_t zone) {
  const palvek_test::tmerc::Grid g = palvek_test::tmerc::gkomer(nr, p.y, p.x, zone, 3);
  EXPECT_EQ(g.ierr, 0);
  return {g.rw, g.hw};
}

// Solves the similarity from the identical points to their targets: start, points, solve,
// restarted from the solved values until the corrections vanish.
void solve_similarity(const std::vector<YX>& source, const std::vector<YX>& target) {
  std::array<int32_t, 6> kps{};
  std::array<double, 6> dpk{}, wpk{}, fpk{}, wpz{};
  double vtpv = 0, s0 = 0;
  int32_t fg = 0, ierr = -1, ising = 0;
  for (int pass = 0; pass < 8; ++pass) {
    int32_t ityp = pass == 0 ? 4 : -1, np = 0;
    TR2INI(&ityp, &np, nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    for (std::size_t k = 0; k < source.size(); ++k) {
      const double p = 1;
      TR2AVA(&source[k].y, &source[k].x, &target[k].y, &target[k].x, &p, &p, &ierr);
      ASSERT_EQ(ierr, 0);
    }
    TR2LOE(kps.data(), dpk.data(), wpk.data(), fpk.data(), wpz.data(), &vtpv, &s0, &fg, &ierr, &ising);
    ASSERT_EQ(ierr, 0);
  }
}

// The road prepared as a host prepares it: systems, solved transformation, corrections.
struct Road {
  std::vector<YX> source, target;
  std::vector<double> vc, wc;  // corrections, target minus transformed source
  // `partners`: further identical points, each with a shift of its target off the field.
  explicit Road(const std::vector<std::pair<YX, YX>>& partners = {}) {
    define_systems();
    source = identical_points();
    for (const YX& p : source) {
      const YX s = similarity(p), r = residual_field(p);
      target.push_back({s.y + r.y, s.x + r.x});
    }
    for (const auto& [p, shift] : partners) {
      const YX s = similarity(p), r = residual_field(p);
      source.push_back(p);
      target.push_back({s.y + r.y + shift.y, s.x + r.x + shift.x});
    }
    solve_similarity(source, target);
    for (std::size_t k = 0; k < source.size(); ++k) {
      const YX t = tr2ump(source[k]);
      vc.push_back(target[k].y - t.y);
      wc.push_back(target[k].x - t.x);
    }
  }
  HostSetup setup() const { return HostSetup(source, vc, wc); }
};

const Systems kDirect{0, kInput, kWork, kWorkZone, 0, kOutput, 0};

// RKLPUN at every identical point of the last set-up: status 0, on its target within 1e-6.
void expect_on_targets(const Road& road) {
  for (std::size_t k = 0; k < road.source.size(); ++k) {
    SCOPED_TRACE(k);
    const Output o = rklpun(road.source[k].y, road.source[k].x);
    EXPECT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.y, road.target[k].y, 1e-6);
    EXPECT_NEAR(o.x, road.target[k].x, 1e-6);
  }
}

// Points between the identical points (inside their hull) and outside it, working frame.
const std::vector<YX> kBetween = {{3535000, 5651000}, {3541234.5, 5662345.5}, {3552500, 5645500},
                                  {3526000, 5668000}, {3547000, 5657000}};
const std::vector<YX> kOutside = {{3500000, 5655000}, {3545000, 5690000}, {3590000, 5600000}};

class ResidualDistribution : public ::testing::Test {
 protected:
  void TearDown() override { palvek_test::interp::reset_records_to_load_state(); }
};

TEST_F(ResidualDistribution, EveryMethodLandsTheIdenticalPointsOnTheirTargets) {
  const Road road;
  // The corrections are those of the field: a few centimetres.
  for (std::size_t k = 0; k < road.vc.size(); ++k) {
    EXPECT_LT(std::fabs(road.vc[k]), 0.08);
    EXPECT_LT(std::fabs(road.wc[k]), 0.08);
  }
  const auto [vmin, vmax] = std::minmax_element(road.vc.begin(), road.vc.end());
  const auto [wmin, wmax] = std::minmax_element(road.wc.begin(), road.wc.end());

  for (int32_t imeth : {1, 2, 3}) {
    SCOPED_TRACE(imeth);
    HostSetup h = road.setup();
    h.rklini(kDirect, imeth);
    ASSERT_EQ(h.ierr, 0);
    // Methods 1 and 3 return the support correction itself; the multiquadric passes through
    // it within its accuracy (and its set-up, which restarts the least-squares kernel, leaves
    // the solved transformation usable).
    expect_on_targets(road);
    // Between the points: inside the support area, and for the weighted means a correction
    // within the range of the support corrections.
    for (const YX& p : kBetween) {
      const Output o = rklpun(p.y, p.x);
      EXPECT_EQ(o.ierr, 0);
      const YX t = tr2ump(p);
      const double dy = o.y - t.y, dx = o.x - t.x;
      EXPECT_LT(std::fabs(dy), 0.1);
      EXPECT_LT(std::fabs(dx), 0.1);
      if (imeth != 2) {
        EXPECT_GE(dy, *vmin - 1e-8);
        EXPECT_LE(dy, *vmax + 1e-8);
        EXPECT_GE(dx, *wmin - 1e-8);
        EXPECT_LE(dx, *wmax + 1e-8);
      }
    }
    // Outside: status 1, still transformed and corrected, counted.
    for (const YX& p : kOutside) {
      const Output o = rklpun(p.y, p.x);
      EXPECT_EQ(o.ierr, 1);
      EXPECT_LT(std::fabs(o.y - tr2ump(p).y), 0.1);
    }
    const auto c = rklexp();
    EXPECT_EQ(c.nout, static_cast<int32_t>(kOutside.size()));
    EXPECT_EQ(c.nerr, 0);
    const auto again = rklexp();
    EXPECT_EQ(again.nout, 0);
    EXPECT_EQ(again.nerr, 0);
  }
}

// Identical points with close partners whose corrections differ by centimetres: natural
// neighbours land each on its own target, not on a partner's (the build keeps a partner more
// than 0.001 away in one coordinate, here 2 mm along either one and 1.5 mm along both).
TEST_F(ResidualDistribution, NaturalNeighboursLandClosePartnersOnTheirOwnTargets) {
  const std::vector<YX> base = identical_points();
  const Road road({{{base[6].y, base[6].x + 0.002}, {0.03, -0.02}},
                   {{base[12].y + 0.002, base[12].x}, {-0.02, 0.03}},
                   {{base[0].y + 0.0015, base[0].x + 0.0015}, {0.02, 0.02}}});
  HostSetup h = road.setup();
  h.rklini(kDirect, 1);
  ASSERT_EQ(h.ierr, 0);
  ASSERT_EQ(h.ndup, 0);
  expect_on_targets(road);
}

TEST_F(ResidualDistribution, OutputZoneGivenOrContainingThePoint) {
  const Road road;
  for (int32_t imeth : {1, 2, 3}) {
    SCOPED_TRACE(imeth);
    HostSetup h = road.setup();
    std::vector<YX> points = kBetween;
    points.insert(points.end(), road.source.begin(), road.source.end());
    h.rklini(kDirect, imeth);
    std::vector<Output> own;
    for (const YX& p : points) own.push_back(rklpun(p.y, p.x));

    struct Case {
      const char* name;
      int32_t imer, izon2;
      bool neighbour;  // into zone 33, else the point's own zone 32
    };
    const std::vector<Case> cases = {
        {"neighbouring zone", 1, 33, true},
        {"the zone the point carries", 1, kUtmZone, false},
        {"IMER other than 1: the containing zone", 5, 33, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Systems s = kDirect;
      s.imer = c.imer;
      s.izon2 = c.izon2;
      h.rklini(s, imeth);
      ASSERT_EQ(h.ierr, 0);
      for (std::size_t k = 0; k < points.size(); ++k) {
        const Output o = rklpun(points[k].y, points[k].x);
        ASSERT_EQ(o.ierr, own[k].ierr);
        if (c.neighbour) {
          const YX want = gkomer(kOutput, {own[k].y, own[k].x}, 33);
          EXPECT_NEAR(o.y, want.y, 1e-6);
          EXPECT_NEAR(o.x, want.x, 1e-6);
          EXPECT_EQ(static_cast<int32_t>(o.y / 1e6), 33);
        } else {
          EXPECT_EQ(o.y, own[k].y);
          EXPECT_EQ(o.x, own[k].x);
        }
      }
    }
  }
}

// The input point in zone `zone` of the input system for a working-frame point.
YX input_point(const YX& work, int32_t zone) {
  const palvek_test::tmerc::Geo g = palvek_test::tmerc::gkogeg(kWork, work.y, work.x);
  EXPECT_EQ(g.ierr, 0);
  const palvek_test::tmerc::Grid in = palvek_test::tmerc::geggko(kInput, g.phi, g.lam, zone, 3);
  EXPECT_EQ(in.ierr, 0);
  return {in.rw, in.hw};
}

TEST_F(ResidualDistribution, InputPointsReprojectedIntoTheWorkingFrame) {
  const Road road;
  HostSetup h = road.setup();
  Systems s = kDirect;
  s.igk = 1;
  h.rklini(s, 3);
  ASSERT_EQ(h.ierr, 0);
  // Identical points given in the neighbouring zone 4 of the input system come back within
  // 0.001 of themselves in the working frame (the two conversions agree to some micrometres)
  // and take their own corrections: the output is the transformed working-frame position plus
  // the support correction, so the target within what the conversions move the point.
  for (std::size_t k = 0; k < road.source.size(); ++k) {
    SCOPED_TRACE(k);
    const YX in = input_point(road.source[k], 4);
    const palvek_test::tmerc::Geo g = palvek_test::tmerc::gkogeg(kInput, in.y, in.x);
    const palvek_test::tmerc::Grid w = palvek_test::tmerc::geggko(kWork, g.phi, g.lam, kWorkZone, 3);
    ASSERT_EQ(w.ierr, 0);
    EXPECT_NEAR(w.rw, road.source[k].y, 1e-4);
    EXPECT_NEAR(w.hw, road.source[k].x, 1e-4);
    const YX t = tr2ump({w.rw, w.hw});
    // A hull vertex moved by micrometres may lie just outside the polygon: the status is the
    // location of the working-frame position.
    int32_t ilage = -1, perr = -1;
    UMRPIP(&w.rw, &w.hw, h.ypol.data(), h.xpol.data(), &h.npol, &ilage, &perr);
    const Output o = rklpun(in.y, in.x);
    EXPECT_EQ(o.ierr, ilage == 0 ? 1 : 0);
    EXPECT_NEAR(o.y, t.y + road.vc[k], 1e-8);
    EXPECT_NEAR(o.x, t.x + road.wc[k], 1e-8);
    EXPECT_NEAR(o.y, road.target[k].y, 1e-4);
    EXPECT_NEAR(o.x, road.target[k].x, 1e-4);
  }
  // IGK other than 1 is no re-projection: the input is taken as working-frame coordinates.
  s.igk = 2;
  h.rklini(s, 3);
  const Output direct = rklpun(road.source[0].y, road.source[0].x);
  EXPECT_EQ(direct.ierr, 0);
  EXPECT_NEAR(direct.y, road.target[0].y, 1e-6);
}

TEST_F(ResidualDistribution, FailedConversionsCountAndLeaveTheOutputs) {
  const Road road;
  // A point 8 degrees of longitude east of the working zone's meridian projects beyond its
  // false easting: transformed and interpolated (outside the support area), but failed.
  const palvek_test::tmerc::Grid far_east = palvek_test::tmerc::geggko(kInput, 51.0, 17.0, 6, 3);
  ASSERT_EQ(far_east.ierr, 0);
  struct Case {
    std::string name;
    int32_t isys3;
    YX input;
    int32_t ierr, nout, nerr;
  };
  const std::vector<Case> cases = {
      {"input outside the window of the input system", kWork, {4500000, 12000000}, 2, 0, 1},
      {"projection beyond the false easting", kWork, {far_east.rw, far_east.hw}, 3, 1, 1},
      // Inside the support area but outside the working frame's window: status 0 plus 2.
      {"working position outside the working window", kNarrow, input_point({3555000, 5655000}, 4), 2, 0, 1},
      {"input system point that converts", kWork, input_point({3555000, 5655000}, 4), 0, 0, 0},
      // An easting on the false-easting limit of zone 4: a warning with coordinates, so the
      // point goes on (outside the support area) and fails.
      {"input easting at the limit of its zone", kWork, {4000000, 5650000}, 3, 1, 1},
      // No working system: the projection gives no coordinates.
      {"working system not defined", 0, input_point({3555000, 5655000}, 4), 2, 0, 1},
  };
  ASSERT_EQ(palvek_test::tmerc::gkogeg(kInput, 4000000, 5650000).ierr, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t imeth : {1, 2, 3}) {
      SCOPED_TRACE(imeth);
      HostSetup h = road.setup();
      Systems s = kDirect;
      s.igk = 1;
      s.isys3 = c.isys3;
      h.rklini(s, imeth);
      ASSERT_EQ(h.ierr, 0);
      const Output o = rklpun(c.input.y, c.input.x);
      EXPECT_EQ(o.ierr, c.ierr);
      if (c.ierr >= 2) {
        EXPECT_TRUE(o.untouched());
      }
      const auto n = rklexp();
      EXPECT_EQ(n.nout, c.nout);
      EXPECT_EQ(n.nerr, c.nerr);
    }
  }
}

TEST_F(ResidualDistribution, AnOutputZoneTooFarAwayFailsThePoint) {
  // Zone 34 (central meridian 21 degrees east) lies some 800 km from the points: the zone
  // change warns beyond the false easting and its coordinates are not handed on.
  const Road road;
  HostSetup h = road.setup();
  Systems s = kDirect;
  s.imer = 1;
  s.izon2 = 34;
  h.rklini(s, 3);
  ASSERT_EQ(h.ierr, 0);
  const palvek_test::tmerc::Grid far = palvek_test::tmerc::gkomer(kOutput, road.target[3].y, road.target[3].x, 34, 3);
  ASSERT_EQ(far.ierr, 6);
  for (const YX& p : {road.source[3], kOutside[0]}) {
    const Output o = rklpun(p.y, p.x);
    EXPECT_TRUE(o.untouched());
    EXPECT_EQ(o.ierr, p.y == kOutside[0].y ? 3 : 2);
  }
  const auto n = rklexp();
  EXPECT_EQ(n.nout, 1);
  EXPECT_EQ(n.nerr, 2);
}

TEST_F(ResidualDistribution, WithoutASolvedTransformationAPointFailsUntouched) {
  const Road road;
  HostSetup h = road.setup();
  h.rklini(kDirect, 3);
  ASSERT_EQ(h.ierr, 0);
  // A new 2D adjustment started and not solved.
  int32_t ityp = 4, np = 0, ierr = -1;
  TR2INI(&ityp, &np, nullptr, nullptr, nullptr, &ierr);
  ASSERT_EQ(ierr, 0);
  for (const YX& p : {kBetween[0], kOutside[0]}) {
    const Output o = rklpun(p.y, p.x);
    EXPECT_EQ(o.ierr, 2);
    EXPECT_TRUE(o.untouched());
  }
  const auto n = rklexp();
  EXPECT_EQ(n.nout, 0);  // not interpolated, so not located either
  EXPECT_EQ(n.nerr, 2);
}

TEST_F(ResidualDistribution, WithoutMultiquadricTheCorrectionsAreZero) {
  const Road road;
  // RKLINIR turns a 2 into 0 in the host's variable and sets up no interpolation: every point
  // is the transformed point alone, still located against the polygon.
  HostSetup h = road.setup();
  int32_t imeth = 2;
  h.rklinir(kDirect, imeth);
  EXPECT_EQ(imeth, 0);
  EXPECT_EQ(h.ierr, 0);
  h.expect_polygon_built();
  for (const auto& call : {rklpunr, rklpun}) {
    for (const YX& p : kBetween) {
      const Output o = call(p.y, p.x);
      EXPECT_EQ(o.ierr, 0);
      const YX t = tr2ump(p);
      EXPECT_EQ(o.y, t.y);
      EXPECT_EQ(o.x, t.x);
    }
    EXPECT_EQ(call(kOutside[0].y, kOutside[0].x).ierr, 1);
  }
  // Other methods pass through RKLINIR unchanged.
  imeth = 3;
  h.rklinir(kDirect, imeth);
  EXPECT_EQ(imeth, 3);
  const Output o = rklpunr(road.source[2].y, road.source[2].x);
  EXPECT_NEAR(o.y, road.target[2].y, 1e-6);

  // A multiquadric set up by RKLINI is no interpolation for RKLPUNR.
  h.rklini(kDirect, 2);
  ASSERT_EQ(h.ierr, 0);
  const YX t = tr2ump(road.source[2]);
  const Output without = rklpunr(road.source[2].y, road.source[2].x);
  EXPECT_EQ(without.y, t.y);
  EXPECT_EQ(without.x, t.x);
  EXPECT_NEAR(rklpun(road.source[2].y, road.source[2].x).y, road.target[2].y, 1e-6);
}

TEST_F(ResidualDistribution, AFailedInterpolationSetUpStillStoresTheOptions) {
  const Road road;
  HostSetup h = road.setup();
  h.rklini(kDirect, 3);
  for (const YX& p : kOutside) rklpun(p.y, p.x);
  rklpun(4500000, 12000000);  // outside every window of the output system

  // The multiquadric with two points fails: counters reset, options stored (the output zone
  // 33 now), no corrections, points outside the polygon of the two still reported.
  HostSetup two({road.source[0], road.source[6]}, {road.vc[0], road.vc[6]}, {road.wc[0], road.wc[6]});
  Systems s = kDirect;
  s.imer = 1;
  s.izon2 = 33;
  two.rklini(s, 2);
  EXPECT_EQ(two.ierr, 1);
  EXPECT_EQ(two.npol, 2);
  const auto c = rklexp();
  EXPECT_EQ(c.nout, 0);
  EXPECT_EQ(c.nerr, 0);
  const Output o = rklpun(kBetween[0].y, kBetween[0].x);
  EXPECT_EQ(o.ierr, 1);
  const YX want = gkomer(kOutput, tr2ump(kBetween[0]), 33);
  EXPECT_NEAR(o.y, want.y, 1e-6);
  EXPECT_NEAR(o.x, want.x, 1e-6);
  EXPECT_EQ(rklexp().nout, 1);
}

TEST_F(ResidualDistribution, CollinearIdenticalPointsGiveNoStatusThree) {
  // Three distinct identical points on one line: the natural-neighbour set-up is refused and
  // falls back to method 0 with the polygon, so a point off the line is outside (1) and gets
  // its output, never status 3.
  const Road road;
  const std::vector<YX> line = {{3530000, 5650000}, {3540000, 5655000}, {3550000, 5660000}};
  HostSetup h(line, {0.01, 0.02, 0.03}, {-0.01, 0, 0.01});
  h.rklini(kDirect, 1);
  EXPECT_EQ(h.ierr, 1);
  EXPECT_EQ(h.ndup, 0);
  EXPECT_EQ(h.npol, 2);
  const Output o = rklpun(3540000, 5650000);
  EXPECT_EQ(o.ierr, 1);
  const YX t = tr2ump({3540000, 5650000});
  EXPECT_EQ(o.y, t.y);
  EXPECT_EQ(o.x, t.x);
}

TEST_F(ResidualDistribution, InverseDistanceWithoutIdenticalPointsNeverWritesNotANumber) {
  const Road road;
  HostSetup h(std::vector<YX>{}, {}, {});
  h.rklini(kDirect, 3);
  EXPECT_EQ(h.ierr, 0);
  EXPECT_EQ(h.npol, 0);
  const Output o = rklpun(kBetween[0].y, kBetween[0].x);
  EXPECT_EQ(o.ierr, 3);  // outside the empty polygon, and the corrected point cannot convert
  EXPECT_TRUE(o.untouched());
  const auto c = rklexp();
  EXPECT_EQ(c.nout, 1);
  EXPECT_EQ(c.nerr, 1);
}

TEST_F(ResidualDistribution, NotANumberIsNoOutputInAnyOutputSystem) {
  // Without identical points inverse distance gives no number: the corrected point has no
  // coordinates, so it fails in every output system and zone choice, also in a system with one
  // central meridian and no window, where a point already in the given zone 0 would otherwise
  // pass unchanged.
  const Road road;
  constexpr int32_t kFixedMeridian = 6;
  palvek_test::tmerc::UserTm fixed;
  fixed.iabb = -2;  // one central meridian, no window
  fixed.l0 = 9;
  palvek_test::tmerc::define_user_system(kFixedMeridian, fixed);
  struct Case {
    const char* name;
    int32_t isys2, imer, izon2;
  };
  const std::vector<Case> cases = {
      {"zoned, the containing zone", kOutput, 0, 0},
      {"zoned, a given zone", kOutput, 1, kUtmZone},
      {"one meridian, the containing zone", kFixedMeridian, 0, 0},
      {"one meridian, the given zone 0", kFixedMeridian, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSetup h(std::vector<YX>{}, {}, {});
    Systems s = kDirect;
    s.isys2 = c.isys2;
    s.imer = c.imer;
    s.izon2 = c.izon2;
    h.rklini(s, 3);
    ASSERT_EQ(h.ierr, 0);
    const Output o = rklpun(kBetween[0].y, kBetween[0].x);
    EXPECT_EQ(o.ierr, 3);  // outside the empty polygon, and failed
    EXPECT_TRUE(o.untouched());
    const auto n = rklexp();
    EXPECT_EQ(n.nout, 1);
    EXPECT_EQ(n.nerr, 1);
  }
}

}  // namespace
