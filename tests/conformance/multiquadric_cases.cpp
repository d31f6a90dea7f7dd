// Multiquadric surfaces: the four set-ups with their progress record, and the evaluations.
// 100 support points make two panels of the solver, the second one partly filled.
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// Support points over a 10 km square from a fixed integer sequence (no library function of
// the host's platform is involved), with values of a few centimetres.
struct Support {
  int32_t n;
  std::vector<double> y, x, z, u, v, w;
  explicit Support(int32_t count) : n(count) {
    // The generator starts from a fixed seed, so every run yields the same points and the recorded
    // results stay comparable. Each point takes seven draws in a fixed order (e, nn, z, one for u,
    // two for v, one for w), so changing that order or count moves every later point.
    std::uint64_t state = 0x2545f4914f6cdd1dull;
    auto unit = [&state] {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      // This is a 64-bit linear congruential step. The top 53 bits divided by 2^53 give a double
      // in [0, 1) with no rounding, because 53 bits fit the mantissa.
      return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int32_t i = 0; i < n; ++i) {
      // e and nn lie in [0, 10000), so y spans 3500000 to 3510000 and x spans 5800000 to 5810000.
      const double e = 10000.0 * unit(), nn = 10000.0 * unit();
      y.push_back(3500000.0 + e);
      x.push_back(5800000.0 + nn);
      z.push_back(80.0 + 40.0 * unit());
      // u tilts with the position and adds noise: at e = 10000 and nn = 0 it is 0.12 plus up to
      // 0.02. v stays in [-0.03, -0.01) and w in [-0.02, 0.02).
      u.push_back(0.1 + 2e-6 * e - 3e-6 * nn + 0.02 * unit());
      v.push_back(-0.03 + 1e-6 * nn + 0.01 * unit() * unit());
      w.push_back(0.04 * (unit() - 0.5));
    }
  }
};

void print_progress(const conformance::Out& out) {
  int32_t phase = -1, counter = -1;
  // Both start at -1, so a value the call leaves unset shows up as -1 in the record.
  MQFORS(&phase, &counter);
  out.integer("phase", phase);
  out.integer("counter", counter);
}

void print_array(const conformance::Out& out, const char* label, const std::vector<double>& a) {
  for (double value : a) out.real(label, value);
}

// There are three queries: the lower corner of the support square, a point inside it, and a point
// beyond it in both coordinates. The third component reaches only MQ3PU3.
const double kAt[][3] = {{3500000.0, 5800000.0, 90.0}, {3504321.125, 5806789.5, 100.0}, {3512000.0, 5795000.0, 0.0}};

}  // namespace

CONFORMANCE_CASE(multiquadric_plane) {
  const Support s(100);
  // Each value array holds n entries plus three more; the trailing three are what the refused case
  // prints as the trend.
  std::vector<double> usk(s.n + 3), vsk(s.n + 3), wsk(s.n + 3);
  // A single n by n float work array is handed to all three plane set-ups. The multiplication is
  // done in std::size_t.
  std::vector<float> hmx(static_cast<std::size_t>(s.n) * s.n);
  int32_t ierr = -1;
  MQ2IN1(&s.n, s.y.data(), s.x.data(), s.u.data(), usk.data(), hmx.data(), &ierr);
  out.integer("ierr", ierr);
  print_progress(out);
  print_array(out, "usk", usk);
  for (const auto& p : kAt) {
    double u = 0;
    // MQ2PU1 reads only the first two components of each query.
    MQ2PU1(&s.n, s.y.data(), s.x.data(), usk.data(), &p[0], &p[1], &u);
    out.real("u", u);
  }
  // The second set-up takes two value arrays at once and reuses hmx from the first.
  MQ2IN2(&s.n, s.y.data(), s.x.data(), s.v.data(), s.w.data(), vsk.data(), wsk.data(), hmx.data(), &ierr);
  out.integer("ierr", ierr);
  print_array(out, "vsk", vsk);
  print_array(out, "wsk", wsk);
  for (const auto& p : kAt) {
    double v = 0, w = 0;
    MQ2PU2(&s.n, s.y.data(), s.x.data(), vsk.data(), wsk.data(), &p[0], &p[1], &v, &w);
    out.real("v", v);
    out.real("w", w);
  }
  // The value arrays go in as w, u, v, while usk, vsk and wsk keep their usual order; the record
  // of this step depends on that pairing.
  MQ2IN3(&s.n, s.y.data(), s.x.data(), s.w.data(), s.u.data(), s.v.data(), usk.data(), vsk.data(), wsk.data(),
         hmx.data(), &ierr);
  out.integer("ierr", ierr);
  for (const auto& p : kAt) {
    double u = 0, v = 0, w = 0;
    MQ2PU3(&s.n, s.y.data(), s.x.data(), usk.data(), vsk.data(), wsk.data(), &p[0], &p[1], &u, &v, &w);
    out.real("u", u);
    out.real("v", v);
    out.real("w", w);
  }
}

CONFORMANCE_CASE(multiquadric_space) {
  const Support s(100);
  // The space set-up uses n + 4 entries per array, one more than the plane.
  std::vector<double> usk(s.n + 4), vsk(s.n + 4), wsk(s.n + 4);
  std::vector<float> hmx(static_cast<std::size_t>(s.n) * s.n);
  int32_t ierr = -1;
  MQ3IN3(&s.n, s.y.data(), s.x.data(), s.z.data(), s.u.data(), s.v.data(), s.w.data(), usk.data(), vsk.data(),
         wsk.data(), hmx.data(), &ierr);
  out.integer("ierr", ierr);
  print_progress(out);
  print_array(out, "usk", usk);
  print_array(out, "vsk", vsk);
  print_array(out, "wsk", wsk);
  for (const auto& p : kAt) {
    double u = 0, v = 0, w = 0;
    MQ3PU3(&s.n, s.y.data(), s.x.data(), s.z.data(), usk.data(), vsk.data(), wsk.data(), &p[0], &p[1], &p[2], &u, &v,
           &w);
    out.real("u", u);
    out.real("v", v);
    out.real("w", w);
  }
}

// Refused set-ups: too few points, two coinciding points.
CONFORMANCE_CASE(multiquadric_refused) {
  const Support s(8);
  // The array is filled with -1 so that entries a refused set-up does not write remain visible in
  // the printed trend.
  std::vector<double> usk(s.n + 3, -1.0);
  std::vector<float> hmx(static_cast<std::size_t>(s.n) * s.n);
  const int32_t two = 2;
  int32_t ierr = -1;
  // n is passed as two although eight points exist; this is the too-few-points refusal.
  MQ2IN1(&two, s.y.data(), s.x.data(), s.u.data(), usk.data(), hmx.data(), &ierr);
  out.integer("ierr", ierr);
  print_progress(out);
  std::vector<double> y = s.y, x = s.x;
  // Point 7 is moved onto point 3 in the copies only, so s stays unchanged.
  y[6] = y[2];
  x[6] = x[2];
  MQ2IN1(&s.n, y.data(), x.data(), s.u.data(), usk.data(), hmx.data(), &ierr);
  out.integer("ierr", ierr);
  print_progress(out);
  // These are the last three entries of usk, after the n point coefficients.
  print_array(out, "trend", std::vector<double>(usk.begin() + s.n, usk.end()));
}
