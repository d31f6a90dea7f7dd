// A multiquadric surface moved by a translation is the same surface: its trend is the plane
// (in space the linear function) of the points, wherever they lie. Clusters of 1 m to 1 km and
// points nearly on one line are set up near the origin and again at Gauss-Krueger and full UTM
// coordinates; every set-up accepted at the origin is accepted there, and the surfaces agree
// inside the cluster and two spreads outside it to 1e-6 of the values' range.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/interpolation.h"

namespace {

struct Cluster {
  std::string name;
  std::vector<double> y, x, u;  // local coordinates (easting first) and values
  // Compared two spreads outside as well: not for points nearly on one line, whose plane
  // across the line rests on the offset of one point, which rounding the moved coordinates
  // (3.7e-9 m at 3.25e7) changes by a part in 3e6.
  bool outside = true;
};

struct Surface {
  int32_t ierr = -1;
  std::vector<double> y, x, usk;
};

Surface set_up(const Cluster& c, double y0, double x0) {
  Surface s;
  const int32_t n = static_cast<int32_t>(c.u.size());
  for (std::size_t i = 0; i < c.u.size(); ++i) {
    s.y.push_back(y0 + c.y[i]);
    s.x.push_back(x0 + c.x[i]);
  }
  s.usk.assign(c.u.size() + 3, 0.0);
  std::vector<float> hmx(c.u.size() * c.u.size());
  MQ2IN1(&n, s.y.data(), s.x.data(), c.u.data(), s.usk.data(), hmx.data(), &s.ierr);
  return s;
}

double at(const Surface& s, double y, double x) {
  const int32_t n = static_cast<int32_t>(s.y.size());
  double v = 0;
  MQ2PU1(&n, s.y.data(), s.x.data(), s.usk.data(), &y, &x, &v);
  return v;
}

std::vector<Cluster> clusters() {
  std::vector<Cluster> out;
  // The five support points of the scattered-interpolation page's example, shrunk to a 10 m
  // square: the surface is the page's, scaled (plain distances), so 3.009596 at the centre.
  out.push_back({"the page's five points in a 10 m square", {0, 10, 0, 10, 4}, {0, 0, 10, 10, 6},
                 {1.00, 2.00, 3.00, 4.50, 3.20}, true});
  std::mt19937 gen(4401);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double size : {1.0, 30.0, 100.0, 1000.0}) {
    for (int32_t n : {12, 20}) {
      Cluster c{"random " + std::to_string(n) + " points over " + std::to_string(size) + " m", {}, {}, {}, true};
      for (int32_t i = 0; i < n; ++i) {
        const double e = size * unit(gen), nn = size * unit(gen);
        c.y.push_back(e);
        c.x.push_back(nn);
        c.u.push_back(2.0 + 0.5 * e / size - 0.8 * nn / size + 0.3 * std::sin(5 * e / size) * std::cos(3 * nn / size) +
                      0.05 * unit(gen));
      }
      out.push_back(c);
    }
  }
  // Nine points along a 9 km line, the middle one 1 m or 1 cm off it.
  for (double off : {1.0, 0.01}) {
    Cluster c{"nine points along 9 km, one " + std::to_string(off) + " m off", {}, {}, {}, false};
    for (int i = 0; i < 9; ++i) {
      const double s = 1125.0 * i, d = i == 4 ? off : 0.0;
      c.y.push_back(s * 0.8 - d * 0.6);
      c.x.push_back(s * 0.6 + d * 0.8);
      c.u.push_back(1.0 + 1e-4 * s + 0.01 * (i % 3));
    }
    out.push_back(c);
  }
  return out;
}

TEST(MultiquadricTranslation, SameSurfaceAtEveryOffset) {
  for (const Cluster& c : clusters()) {
    SCOPED_TRACE(c.name);
    const Surface origin = set_up(c, 0, 0);
    ASSERT_EQ(origin.ierr, 0);
    const auto [lo, hi] = std::minmax_element(c.u.begin(), c.u.end());
    const double tolerance = 1e-6 * (*hi - *lo);
    const double y_lo = *std::min_element(c.y.begin(), c.y.end()), y_hi = *std::max_element(c.y.begin(), c.y.end());
    const double x_lo = *std::min_element(c.x.begin(), c.x.end()), x_hi = *std::max_element(c.x.begin(), c.x.end());
    const double cy = 0.5 * (y_lo + y_hi), cx = 0.5 * (x_lo + x_hi);
    const double spread = std::max(y_hi - y_lo, x_hi - x_lo);
    // Query points relative to the cluster: its centre, the support points, points between
    // them, and a ring two spreads out.
    std::vector<std::array<double, 2>> queries = {{cy, cx}};
    for (std::size_t i = 0; i < c.u.size(); ++i) {
      queries.push_back({c.y[i], c.x[i]});
      const std::size_t j = (i + 1) % c.u.size();
      queries.push_back({0.5 * (c.y[i] + c.y[j]), 0.5 * (c.x[i] + c.x[j])});
    }
    for (int k = 0; k < 8 && c.outside; ++k) queries.push_back({cy + 2 * spread * std::cos(0.785 * k), cx + 2 * spread * std::sin(0.785 * k)});
    for (const auto& [y0, x0] : {std::pair{3.5e6, 5.8e6}, std::pair{3.25e7, 5.8e6}}) {
      SCOPED_TRACE(y0);
      const Surface moved = set_up(c, y0, x0);
      ASSERT_EQ(moved.ierr, 0);
      for (const auto& q : queries) {
        EXPECT_NEAR(at(moved, y0 + q[0], x0 + q[1]), at(origin, q[0], q[1]), tolerance) << q[0] << ", " << q[1];
      }
    }
  }
}

TEST(MultiquadricTranslation, PageExampleShrunkKeepsItsValue) {
  const Cluster c = clusters().front();
  for (const auto& [y0, x0] : {std::pair{0.0, 0.0}, std::pair{3.5e6, 5.8e6}, std::pair{3.25e7, 5.8e6}}) {
    SCOPED_TRACE(y0);
    const Surface s = set_up(c, y0, x0);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_NEAR(at(s, y0 + 5, x0 + 5), 3.009596, 1e-6);
  }
}

// The interpolation set-up with the multiquadric method takes the same trend: twenty points in
// a 1 m square are a surface at Gauss-Krueger coordinates as they are at the origin.
TEST(MultiquadricTranslation, InterpolationSetUpInAMetreSquare) {
  std::mt19937 gen(20);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<palvek_test::interp::YX> local;
  std::vector<double> u;
  for (int i = 0; i < 20; ++i) {
    local.push_back({unit(gen), unit(gen)});
    u.push_back(0.1 * local.back().y - 0.05 * local.back().x + 0.01 * unit(gen));
  }
  std::array<double, 2> values{};
  int run = 0;
  for (const auto& [y0, x0] : {std::pair{0.0, 0.0}, std::pair{3.5e6, 5.8e6}}) {
    SCOPED_TRACE(y0);
    std::vector<palvek_test::interp::YX> points;
    for (const auto& p : local) points.push_back({y0 + p.y, x0 + p.x});
    palvek_test::interp::HostSetup host(points, u, u);
    host.intpin1(2);
    ASSERT_EQ(host.ierr, 0);
    double y = y0 + 0.5, x = x0 + 0.5, value = 0;
    int32_t ierr = -1;
    INTPPU1(&y, &x, &value, &ierr);
    EXPECT_EQ(ierr, 0);
    values[run++] = value;
  }
  EXPECT_NEAR(values[1], values[0], 1e-6 * 0.15);
}

// Thirty geocentric points on a 100 m patch with a metre of height between them: the linear
// function of the three coordinates is determined, as it is at the points' centroid.
TEST(MultiquadricTranslation, GeocentricPatchInSpace) {
  const double phi = 50.0 * M_PI / 180, lam = 10.0 * M_PI / 180, r = 6371000.0;
  const std::array<double, 3> centre = {r * std::cos(phi) * std::cos(lam), r * std::cos(phi) * std::sin(lam),
                                        r * std::sin(phi)};
  const std::array<double, 3> east = {-std::sin(lam), std::cos(lam), 0};
  const std::array<double, 3> north = {-std::sin(phi) * std::cos(lam), -std::sin(phi) * std::sin(lam), std::cos(phi)};
  const std::array<double, 3> up = {std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)};
  std::mt19937 gen(30);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int32_t n = 30;
  std::array<std::vector<double>, 3> local;  // coordinates about the centre
  std::vector<double> u, v, w;
  for (int32_t i = 0; i < n; ++i) {
    const double e = 100 * unit(gen), nn = 100 * unit(gen), h = unit(gen);
    for (int k = 0; k < 3; ++k) local[k].push_back(e * east[k] + nn * north[k] + h * up[k]);
    u.push_back(0.01 * e / 100 + 0.02 * std::sin(nn / 20));
    v.push_back(-0.03 + 0.01 * h + 0.01 * std::cos(e / 30));
    w.push_back(0.005 * unit(gen));
  }
  struct Space {
    int32_t ierr = -1;
    std::array<std::vector<double>, 3> p;
    std::vector<double> usk, vsk, wsk;
  };
  auto set_up_space = [&](const std::array<double, 3>& at) {
    Space s;
    for (int k = 0; k < 3; ++k)
      for (double c : local[k]) s.p[k].push_back(at[k] + c);
    s.usk.assign(n + 4, 0.0);
    s.vsk.assign(n + 4, 0.0);
    s.wsk.assign(n + 4, 0.0);
    std::vector<float> hmx(static_cast<std::size_t>(n) * n);
    MQ3IN3(&n, s.p[0].data(), s.p[1].data(), s.p[2].data(), u.data(), v.data(), w.data(), s.usk.data(),
           s.vsk.data(), s.wsk.data(), hmx.data(), &s.ierr);
    return s;
  };
  auto value = [&](const Space& s, const std::array<double, 3>& q) {
    double x = q[0], y = q[1], z = q[2];
    std::array<double, 3> out{};
    MQ3PU3(&n, s.p[0].data(), s.p[1].data(), s.p[2].data(), s.usk.data(), s.vsk.data(), s.wsk.data(), &x, &y, &z,
           &out[0], &out[1], &out[2]);
    return out;
  };
  const Space local_fit = set_up_space({0, 0, 0});
  ASSERT_EQ(local_fit.ierr, 0);
  const Space geocentric = set_up_space(centre);
  ASSERT_EQ(geocentric.ierr, 0);
  for (const auto& [e, nn, h] : {std::array{50.0, 50.0, 0.5}, std::array{10.0, 90.0, 0.2}, std::array{250.0, -150.0, 3.0}}) {
    std::array<double, 3> q{}, g{};
    for (int k = 0; k < 3; ++k) {
      q[k] = e * east[k] + nn * north[k] + h * up[k];
      g[k] = centre[k] + q[k];
    }
    const std::array<double, 3> a = value(local_fit, q), b = value(geocentric, g);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[k], a[k], 1e-6 * 0.04) << e << " " << nn << " component " << k;
  }
}

}  // namespace
