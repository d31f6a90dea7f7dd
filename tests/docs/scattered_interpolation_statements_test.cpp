// Statements of docs/scattered-interpolation.md (and of palvek.h beside it) about where the
// exact structures and the residual distribution stop doing what a reader expects: the cells of
// points on one circle, and identical points very close together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/doc_pages.h"
#include "support/interpolation.h"
#include "support/thiessen_topology.h"

namespace {

namespace d = palvek_test::docs;
using palvek_test::TopologyHost;
using palvek_test::XY;

const d::Page& page() { return d::shared_page("scattered-interpolation.md"); }

class DocsScatterStatements : public ::testing::Test {
 protected:
  void TearDown() override { palvek_test::interp::reset_records_to_load_state(); }
};

int32_t iend_of(const std::string& phrase) {
  return d::integer(page().row_with("nneinexs-iend", "meaning", phrase)["IEND"]);
}

// "every interior cell of a lattice ... closes with 1": lattices of several shapes and
// orientations (every square's corners exactly on one circle), and eight points exactly on one
// circle around a centre.
TEST_F(DocsScatterStatements, CellsOfPointsOnOneCircleClose) {
  const std::vector<std::string> said = page().words_after("Points on one circle do not end a walk with");
  ASSERT_FALSE(said.empty());
  ASSERT_EQ(d::integer(said[0].substr(0, said[0].find(':'))), iend_of("the walk cannot be completed"));
  const int32_t closed = iend_of("the closed cell is complete"), open = iend_of("the open cell is complete");
  ASSERT_EQ(d::integer(page().words_after("every interior cell of a lattice, whose every square has its four corners "
                                          "on one circle, closes with")[0]),
            closed);
  struct Lattice {
    int nx, ny;
    double step, y0, x0;
  };
  for (const Lattice& l : {Lattice{4, 4, 1, 0, 0}, Lattice{6, 5, 100, 3500000, 5800000}, Lattice{7, 3, 0.5, -2, 7}}) {
    std::vector<XY> points;
    for (int i = 0; i < l.nx; ++i) {
      for (int j = 0; j < l.ny; ++j) points.push_back({l.y0 + l.step * i, l.x0 + l.step * j});
    }
    const int32_t n = static_cast<int32_t>(points.size());
    TopologyHost h(points, n * (n - 1) / 2 + 10);
    ASSERT_EQ(h.build(), 0);
    for (int i = 0; i < l.nx; ++i) {
      for (int j = 0; j < l.ny; ++j) {
        const bool interior = i > 0 && j > 0 && i + 1 < l.nx && j + 1 < l.ny;
        const int32_t ip = i * l.ny + j + 1;
        EXPECT_EQ(h.cell(ip).iend, interior ? closed : open) << l.nx << " by " << l.ny << ", point " << ip;
      }
    }
  }
  // (±3, ±4), (±4, ±3) and their centre, in two insertion orders.
  const std::vector<XY> ring = {{3, 4}, {-3, 4}, {3, -4}, {-3, -4}, {4, 3}, {-4, 3}, {4, -3}, {-4, -3}};
  for (bool centre_first : {false, true}) {
    std::vector<XY> points = ring;
    points.insert(centre_first ? points.begin() : points.end(), XY{0, 0});
    TopologyHost h(points, 60);
    ASSERT_EQ(h.build(), 0);
    const palvek_test::Cell c = h.cell(centre_first ? 1 : 9);
    EXPECT_EQ(c.iend, closed);
    EXPECT_EQ(c.sides.size(), 8u);
  }
}

// The comment of NNEINEXS in palvek.h gives 3 the causes the page's row gives it.
TEST_F(DocsScatterStatements, HeaderCommentOfTheCellWalkSaysWhatEndsItWith3) {
  const std::vector<std::string> header =
      d::split_lines(d::read_file(std::string(PALVEK_SOURCE_DIR) + "/include/palvek.h"));
  const auto decl = std::find_if(header.begin(), header.end(),
                                 [](const std::string& l) { return l.rfind("PALVEK_API void NNEINEXS(", 0) == 0; });
  ASSERT_NE(decl, header.end());
  // The comment block right above the declaration.
  std::string comment;
  for (auto l = decl; l != header.begin();) {
    --l;
    comment = d::trim(*l) + " " + comment;
    if (l->rfind("/*", 0) == 0) break;
  }
  const std::string row = page().row_with("nneinexs-iend", "meaning", "the walk cannot be completed")["meaning"];
  EXPECT_NE(row.find("edges that do not lead back to the start"), std::string::npos);
  EXPECT_NE(comment.find("edges that do not lead back to the start"), std::string::npos) << comment;
  EXPECT_NE(comment.find("points on one circle close like any other"), std::string::npos) << comment;
}

// The residual distribution of the page's example (four identical points 10 km apart, targets
// shifted by about (100, -50) m), with a fifth identical point near the first.
struct Twin {
  double dy, dx;  // the fifth point's offset from the first (m)
  double ry, rx;  // its residual minus the first point's (m)
};

struct Distribution {
  int32_t ierr = -777, ndup = -777;
  std::vector<double> miss;  // how far each identical point lands from its target (m)
};

Distribution distribute(int32_t imeth, const Twin& t) {
  constexpr int kN = 5, kNthMax = 4 * kN + 10;
  int32_t nr = 1, bessel = 1, gauss_krueger = 1, ierr = -777;
  DEFSYSTEM(&nr, &bessel, &gauss_krueger, &ierr);
  double yst[kN] = {3500000, 3510000, 3500000, 3510000, 3500000 + t.dy};
  double xst[kN] = {5800000, 5800000, 5810000, 5810000, 5800000 + t.dx};
  double yz[kN] = {3500100.02, 3510099.99, 3500100.00, 3510099.99, 0};
  double xz[kN] = {5799950.00, 5799949.98, 5809950.03, 5809949.99, 0};
  // The fifth target: the first one moved by the offset, plus the residual difference. A
  // similarity of scale about 1 moves it by the offset to well under a micrometre.
  yz[4] = yz[0] + t.dy + t.ry;
  xz[4] = xz[0] + t.dx + t.rx;
  int32_t similarity = 4, none = 0, kpi[6] = {0}, kps[6] = {0}, fg = 0, ising = 0;
  double wpk[6] = {0}, dpk[6], fpk[6], wpz[6], vtpv, s0, p = 1;
  TR2INI(&similarity, &none, kpi, kps, wpk, &ierr);
  for (int k = 0; k < kN; ++k) TR2AVA(&yst[k], &xst[k], &yz[k], &xz[k], &p, &p, &ierr);
  TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
  EXPECT_EQ(ierr, 0);
  double vst[kN], wst[kN];
  int32_t forward = 1;
  for (int k = 0; k < kN; ++k) {
    double yt = 0, xt = 0;
    TR2UMP(&forward, &yst[k], &xst[k], &yt, &xt, &ierr);
    vst[k] = yz[k] - yt;
    wst[k] = xz[k] - xt;
  }
  int32_t iflag = 0, igk = 0, isys1 = 1, isys3 = 1, izon1 = 3, imer = 0, isys2 = 1, izon2 = 3;
  int32_t n = kN, nthmax = kNthMax, npol = 0, nth = 0, kst[kN], kss[kN], kti[kNthMax], ktj[kNthMax];
  double pexp = 2, ypol[kN], xpol[kN], sth[kNthMax], ath[kNthMax], bth[kNthMax], vsk[kN + 3], wsk[kN + 3];
  float hmx[kN * kN];
  Distribution r;
  RKLINI(&imeth, &pexp, &iflag, &igk, &isys1, &isys3, &izon1, &imer, &isys2, &izon2, &n, yst, xst, vst, wst, &npol,
         ypol, xpol, kst, kss, &nthmax, &nth, kti, ktj, sth, ath, bth, vsk, wsk, hmx, &r.ierr, &r.ndup);
  for (int k = 0; k < kN; ++k) {
    double yout = 0, xout = 0;
    int32_t e = -777;
    RKLPUN(&yst[k], &xst[k], &yout, &xout, &e);
    r.miss.push_back(std::hypot(yout - yz[k], xout - xz[k]));
  }
  return r;
}

// Method 1: a mark within the 0.001 box of an identical point is skipped and misses its target
// by the residual difference, the page's "1.2 mm" and "2.8 cm"; outside the box it lands.
TEST_F(DocsScatterStatements, ANearDuplicateIdenticalPointMissesByItsResidualDifference) {
  const double apart = d::number(page().words_after("A mark")[0]) / 1000;
  ASSERT_EQ(page().words_after("A mark")[1], "mm");
  const std::vector<std::string> by = page().words_after("misses its target by those");
  ASSERT_EQ(by.at(1).substr(0, 2), "cm");
  const double box = d::number(page().words_after("an identical point that lies within")[0]);
  const double along = apart / std::sqrt(2.0);  // on the diagonal
  ASSERT_LT(along, box) << "the page's mark lies within the box in both coordinates";
  const std::string differs = page().words_after("whose residual differs from that point's by")[0];
  ASSERT_EQ(differs, by[0]) << "the miss is the residual difference";
  const double residual = d::number(differs) / 100;
  const Twin mark{along, along, residual / std::sqrt(2.0), residual / std::sqrt(2.0)};
  const Distribution natural = distribute(1, mark);
  EXPECT_EQ(natural.ierr, 0);
  EXPECT_EQ(natural.ndup, 1) << "the mark counts in NDUP";
  EXPECT_TRUE(d::agrees(natural.miss[4] * 100, by[0])) << natural.miss[4];
  for (int k = 0; k < 4; ++k) EXPECT_LT(natural.miss[k], 1e-9) << k + 1;
  // Method 3 lands every one, the mark too ("exactly with methods 1 and 3" otherwise).
  const Distribution idw = distribute(3, mark);
  for (int k = 0; k < 5; ++k) EXPECT_LT(idw.miss[k], 1e-9) << k + 1;
  // Just outside the box in one coordinate, the mark is a point of its own and lands.
  const Distribution outside = distribute(1, {box * 1.01, along, mark.ry, mark.rx});
  EXPECT_EQ(outside.ndup, 0);
  for (int k = 0; k < 5; ++k) EXPECT_LT(outside.miss[k], 1e-9) << k + 1;
}

// Method 2: twins 1 mm apart whose residuals differ by 2 cm land, the other identical points
// miss by up to 1 cm; 2 to 6 mm apart, by up to 2 mm; far apart, all land within rounding.
// "Up to" is held as the largest miss over eight directions of the offset and eight of the
// residual difference, rounded as the page writes it.
TEST_F(DocsScatterStatements, MultiquadricTwinsPullTheOtherIdenticalPointsOffTheirTargets) {
  const std::vector<std::string> w = page().words_after("Two identical points");
  ASSERT_GE(w.size(), 9u);
  ASSERT_EQ(w[1], "mm");
  ASSERT_EQ(w[6], "by");
  ASSERT_EQ(w[8], "cm");
  const double near = d::number(w[0]) / 1000, residual = d::number(w[7]) / 100;
  const std::vector<std::string> far = page().words_after("the others of the example below then miss theirs by up to");
  ASSERT_GE(far.size(), 12u);
  ASSERT_EQ(far[1], "cm;");
  ASSERT_EQ(far[3], "to");
  ASSERT_EQ(far[5], "mm");
  ASSERT_EQ(far[9], "to");
  ASSERT_EQ(far[11], "mm.");
  const double from = d::number(far[2]) / 1000, to = d::number(far[4]) / 1000;
  const double pi = std::acos(-1.0);
  auto worst = [&](double apart, double& twins) {
    double others = 0;
    twins = 0;
    for (int a = 0; a < 8; ++a) {
      for (int b = 0; b < 8; ++b) {
        const Twin t{apart * std::cos(a * pi / 4), apart * std::sin(a * pi / 4), residual * std::cos(b * pi / 4),
                     residual * std::sin(b * pi / 4)};
        const Distribution r = distribute(2, t);
        EXPECT_EQ(r.ierr, 0);
        twins = std::max({twins, r.miss[0], r.miss[4]});
        others = std::max({others, r.miss[1], r.miss[2], r.miss[3]});
      }
    }
    return others;
  };
  double twins = 0;
  EXPECT_TRUE(d::agrees(worst(near, twins) * 100, far[0])) << worst(near, twins);
  EXPECT_LT(twins, 1e-6) << "the twins themselves land";
  double widest = 0;
  for (double apart = from; apart <= to * (1 + 1e-9); apart += 0.001) widest = std::max(widest, worst(apart, twins));
  EXPECT_TRUE(d::agrees(widest * 1000, far[10])) << widest;
  // Twins far apart: every identical point lands within the multiquadric's rounding.
  const Distribution apart = distribute(2, {5000, 5000, 0, 0});
  for (int k = 0; k < 5; ++k) EXPECT_LT(apart.miss[k], 1e-6) << k + 1;
}

}  // namespace
