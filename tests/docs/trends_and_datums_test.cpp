// docs/trends-and-datums.md held to the library: the coefficient layout of the trend fits, their
// codes (against the named codes in the sources, each provoked), the limits of the polynomial,
// the same fit far from the origin, and the datum formulas: their constants as the
// page writes them, the stated points, the round trip and the ED50 shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "palvek.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/trend_fits.h"

namespace {

namespace d = palvek_test::docs;

constexpr double kUnwritten = -777.25;

const d::Page& page() { return d::shared_page("trends-and-datums.md"); }

std::vector<std::string> comma_words(const std::string& cell) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = cell.find(',', start);
    out.push_back(d::trim(cell.substr(start, comma - start)));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// ---- trend fits -------------------------------------------------------------------------------

// A basis function of the layout table at (x, y).
double basis(const std::string& f, double x, double y) {
  if (f == "1") return 1;
  if (f == "x") return x;
  if (f == "y") return y;
  if (f == "y²") return y * y;
  if (f == "y³") return y * y * y;
  throw std::runtime_error("basis function " + f);
}

struct Fit {
  int32_t ierr = -777;
  std::vector<double> coefficients, deviations;
  double s0 = kUnwritten;
};

// Fits with the routine a cell names; m is the polynomial's number of coefficients.
Fit fit(const std::string& which, const std::vector<double>& x, const std::vector<double>& y,
        const std::vector<double>& u, int32_t m = 0) {
  const int32_t n = static_cast<int32_t>(u.size());
  Fit f;
  if (which.find("TRGLOE") != std::string::npos) {
    f.coefficients.assign(2, kUnwritten);
    f.deviations.assign(2, kUnwritten);
    TRGLOE(&n, y.data(), u.data(), f.coefficients.data(), f.deviations.data(), &f.s0, &f.ierr);
  } else if (which.find("TRSLOE") != std::string::npos) {
    f.coefficients.assign(3, kUnwritten);
    f.deviations.assign(3, kUnwritten);
    TRSLOE(&n, x.data(), y.data(), u.data(), f.coefficients.data(), f.deviations.data(), &f.s0, &f.ierr);
  } else if (which.find("TRPLOE") != std::string::npos) {
    f.coefficients.assign(static_cast<size_t>(std::max(m, 1)), kUnwritten);
    f.deviations.assign(static_cast<size_t>(std::max(m, 1)), kUnwritten);
    TRPLOE(&n, y.data(), u.data(), &m, f.coefficients.data(), f.deviations.data(), &f.s0, &f.ierr);
  } else {
    throw std::runtime_error("no fit in " + which);
  }
  return f;
}

bool untouched(const Fit& f) {
  for (double v : f.coefficients)
    if (v != kUnwritten) return false;
  for (double v : f.deviations)
    if (v != kUnwritten) return false;
  return f.s0 == kUnwritten;
}

// The coefficient of each basis function in a sum written as the page writes it,
// "1 + 2·y − 0.5·y² + 0.25·y³": terms joined by " + " or " − ", each a number, or a number, a
// middle dot and a basis function.
std::vector<double> coefficients_of(std::string sum, const std::vector<std::string>& functions) {
  const std::string minus = "\u2212", dot = "\u00b7";
  for (size_t at; (at = sum.find(minus)) != std::string::npos;) sum.replace(at, minus.size(), "-");
  std::vector<double> c(functions.size(), 0.0);
  double sign = 1;
  size_t start = 0;
  while (start < sum.size()) {
    const size_t plus = sum.find(" + ", start), less = sum.find(" - ", start);
    const size_t end = std::min(plus, less);
    const std::string term = d::trim(sum.substr(start, end == std::string::npos ? std::string::npos : end - start));
    const size_t mid = term.find(dot);
    const std::string basis = mid == std::string::npos ? "1" : term.substr(mid + dot.size());
    const double value = d::number(mid == std::string::npos ? term : term.substr(0, mid));
    const auto k = std::find(functions.begin(), functions.end(), basis);
    if (k == functions.end()) throw std::runtime_error("no basis function " + basis);
    c[static_cast<size_t>(k - functions.begin())] += sign * value;
    if (end == std::string::npos) break;
    sign = end == less ? -1 : 1;
    start = end + 3;
  }
  return c;
}

TEST(DocsTrends, CoefficientLayout) {
  const std::vector<double> x = {0, 1, 3, -1, 2, 5}, y = {-2, -1, 0, 1, 2, 3};
  for (const auto& row : page().rows("trend-layout")) {
    SCOPED_TRACE(row["fit"]);
    const std::vector<std::string> functions = comma_words(row["basis"]);
    const std::vector<std::string> given = comma_words(row["give back"]);
    ASSERT_EQ(functions.size(), given.size());
    // Exact samples of the function the page names, a sum of coefficient times basis function.
    const std::vector<double> sampled = coefficients_of(row["exact samples of"], functions);
    std::vector<double> u;
    for (size_t i = 0; i < y.size(); ++i) {
      double v = 0;
      for (size_t k = 0; k < functions.size(); ++k) v += sampled[k] * basis(functions[k], x[i], y[i]);
      u.push_back(v);
    }
    const Fit f = fit(row["fit"], x, y, u, static_cast<int32_t>(functions.size()));
    ASSERT_EQ(f.ierr, 0);
    ASSERT_EQ(f.coefficients.size(), given.size());
    for (size_t k = 0; k < given.size(); ++k) EXPECT_NEAR(f.coefficients[k], d::number(given[k]), 1e-9) << k;
    EXPECT_LT(f.s0, 1e-5);  // exact samples: only the rounding of v'v
  }
}

// The named codes of the fits, from their header.
std::map<int, std::string> named_codes() {
  std::map<int, std::string> out;
  for (const d::NamedConstant& c : d::named_constants("src/transform/trend.h", "// Error codes of the fits")) {
    out[c.value] = c.name;
  }
  return out;
}

TEST(DocsTrends, CodesOfTheFits) {
  const std::map<int, std::string> named = named_codes();
  ASSERT_FALSE(named.empty());
  // How each code comes from each routine.
  const std::vector<double> one = {0}, line = {0, 1, 2}, many = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  const palvek_test::trend_fits::Samples far = palvek_test::trend_fits::noisy_curve(100, 5.8e6, 5.805e6);
  const std::map<std::pair<int, std::string>, std::function<Fit()>> provoked = {
      {{1, "TRGLOE"}, [&] { return fit("TRGLOE", one, one, one); }},
      {{1, "TRSLOE"}, [&] { return fit("TRSLOE", line, line, line); }},  // three points on one line
      {{1, "TRPLOE"}, [&] { return fit("TRPLOE", far.y, far.y, far.u, 6); }},  // a quintic at northings
      {{2, "TRPLOE"}, [&] { return fit("TRPLOE", many, many, many, 11); }},
  };
  // "samples on one line give `IERR` 1", "A fit whose samples do not determine it ... is refused
  // with 1".
  EXPECT_EQ(fit("TRSLOE", line, line, line).ierr, d::integer_after(page(), "samples on one line give `IERR` "));
  EXPECT_EQ(fit("TRSLOE", line, line, line).ierr, d::integer_after(page(), "determine it to the digits double precision carries is refused with "));
  // "Two samples give the line through them with `S0` = 0; one gives `IERR` 1."
  EXPECT_EQ(fit("TRGLOE", one, one, one).ierr, d::integer_after(page(), "one gives `IERR` "));
  std::set<int> listed;
  std::set<std::pair<int, std::string>> reached;
  for (const auto& row : page().rows("trend-codes")) {
    const int code = d::integer(row["IERR"]);
    SCOPED_TRACE("IERR " + row["IERR"]);
    listed.insert(code);
    EXPECT_TRUE(named.count(code)) << "no such code in the sources";
    EXPECT_EQ(row["what is written"], "nothing");
    for (const std::string r : {"TRGLOE", "TRSLOE", "TRPLOE"}) {
      if (row["routines"].find(r) == std::string::npos) continue;
      SCOPED_TRACE(r);
      ASSERT_TRUE(provoked.count({code, r})) << "the page names a routine no test provokes";
      const Fit f = provoked.at({code, r})();
      EXPECT_EQ(f.ierr, code);
      EXPECT_TRUE(untouched(f));
      reached.insert({code, r});
    }
  }
  for (const auto& [code, name] : named) EXPECT_TRUE(listed.count(code)) << name << " is not on the page";
  for (const auto& [key, run] : provoked) EXPECT_TRUE(reached.count(key)) << key.second << " " << key.first;

  // Each fit's row found by the condition it meets, not by the code it got.
  d::CodeRows t(page(), "trend-codes");
  const std::vector<double> two = {0, 1}, three = {0, 1, 2.5};
  const std::vector<std::pair<const char*, std::function<Fit()>>> causes = {
      {"fewer samples than coefficients", [&] { return fit("TRGLOE", one, one, one); }},
      {"fewer samples than coefficients", [&] { return fit("TRSLOE", two, two, two); }},
      {"or above N", [&] { return fit("TRPLOE", three, three, three, 4); }},
      {"points on one line for a plane", [&] { return fit("TRSLOE", line, line, line); }},
      {"abscissae so far from 0 beside their spread", [&] { return fit("TRPLOE", far.y, far.y, far.u, 6); }},
      {"M above 10", [&] { return fit("TRPLOE", many, many, many, 11); }},
  };
  for (const auto& [cause, run] : causes) {
    SCOPED_TRACE(cause);
    const Fit f = run();
    t.says(t.provoked(cause, f.ierr), "what is written", "nothing");
    EXPECT_TRUE(untouched(f));
  }
  t.expect_complete();
}

// A number the prose states after LEAD, without the punctuation that follows it.
std::string stated_after(const std::string& lead) {
  std::string w = page().words_after(lead).at(0);
  while (!w.empty() && (w.back() == ',' || w.back() == '.' || w.back() == ':' || w.back() == ')')) w.pop_back();
  return w;
}

// The seed of the noise the page states, "from the seed x₀ = 12345", after checking that the
// page's sequence is the one the samples are drawn from.
uint64_t noise_seed() {
  const std::vector<std::string> step = page().words_after("xᵢ = ");
  EXPECT_EQ(step.at(0), std::to_string(palvek_test::trend_fits::kNoiseMultiplier) + "·xᵢ₋₁");
  EXPECT_EQ(step.at(2), std::to_string(palvek_test::trend_fits::kNoiseIncrement));
  return static_cast<uint64_t>(d::integer(stated_after("from the seed x₀ = ")));
}

// The samples of a row of the polynomial-limits table: "FIRST..LAST", then " minus SHIFT" or
// " (N = n)"; a line at the integers FIRST..LAST, or n samples of the noisy curve spread evenly
// over them.
palvek_test::trend_fits::Samples limit_samples(const d::Page::Row& row) {
  const std::string a = row["abscissae"];
  const size_t dots = a.find(".."), minus = a.find(" minus "), count = a.find("(N = ");
  if (dots == std::string::npos) throw std::runtime_error("no range in " + a);
  const int first = d::integer(a.substr(0, dots)), last = d::integer(a.substr(dots + 2, a.find(' ', dots) - dots - 2));
  const int n = count == std::string::npos ? last - first + 1 : d::integer(a.substr(count + 5, a.find(')') - count - 5));
  if (row["values"] == "curve, 1 cm noise") return palvek_test::trend_fits::noisy_curve(n, first, last, noise_seed());
  if (row["values"] != "line" || n != last - first + 1) throw std::runtime_error("no samples " + row["values"]);
  const double shift = minus == std::string::npos ? 0.0 : d::number(a.substr(minus + 7));
  palvek_test::trend_fits::Samples s;
  for (int t = first; t <= last; ++t) {
    s.y.push_back(t - shift);
    s.u.push_back(1 + 0.5 * (t - 100));
  }
  return s;
}

TEST(DocsTrends, PolynomialLimits) {
  // The bound the prose states: "1e-6 of the range of the values, but no less than 32 units of
  // roundoff of the largest |value|".
  const double share = d::number(stated_after("within a bound of the least-squares fit: "));
  const double units = d::number(stated_after("but no less than "));
  for (const auto& row : page().rows("polynomial-limits")) {
    SCOPED_TRACE(row["abscissae"] + ", " + row["values"] + ", M " + row["M"]);
    const palvek_test::trend_fits::Samples s = limit_samples(row);
    const int32_t m = d::integer(row["M"]);
    const Fit f = fit("TRPLOE", s.y, s.y, s.u, m);
    EXPECT_EQ(f.ierr, d::integer(row["IERR"]));
#ifdef PALVEK_TEST_QUADMATH
    // Accepted coefficients carry the fit, solved independently in binary128, to the stated
    // bound at the samples; where refused, not even the exact coefficients rounded to doubles do.
    if (f.ierr == 2) continue;
    namespace tf = palvek_test::trend_fits;
    const tf::Reference ref = tf::reference(s.y, s.u, m);
    const double bound = tf::carried_bound(s.u, share, units);
    if (f.ierr == 0) {
      EXPECT_LE(tf::largest_difference(s.y, m, f.coefficients.data(), ref), bound);
    } else {
      std::vector<double> nearest;
      for (const tf::Quad& a : ref.raw) nearest.push_back(static_cast<double>(a));
      EXPECT_GT(tf::largest_difference(s.y, m, nearest.data(), ref), bound);
    }
#endif
  }
}

// The prose's example of the bound's second part, values near 4e9 with a range of 0.2, and its
// statement that rows of the table go either way with other noise: among the seeds it names,
// a refused row accepted for some and an accepted row refused for some (accepted fits within
// the bound of the binary128 fit all the same).
TEST(DocsTrends, PolynomialLimitsDependOnTheNoise) {
  const double units = d::number(stated_after("but no less than "));
  EXPECT_TRUE(d::agrees(units * std::ldexp(1.0, -53) * 4e9, stated_after("with a range of 0.2: about ")));
  const std::vector<std::string> seeds = page().words_after("among the seeds ");
  const int first = d::integer(seeds.at(0));
  std::string to = seeds.at(2);
  if (!to.empty() && to.back() == ',') to.pop_back();
  const int last = d::integer(to);
  struct Row {
    double first, last;
    int32_t m, ierr;  // the table's code, and the other one some seed gives
  };
  for (const Row& r : {Row{500000, 520000, 7, 1}, Row{32500000, 32520000, 4, 0}}) {
    SCOPED_TRACE(std::to_string(r.first) + ", M " + std::to_string(r.m));
    int other = 0;
    for (int seed = first; seed <= last; ++seed) {
      const palvek_test::trend_fits::Samples s =
          palvek_test::trend_fits::noisy_curve(100, r.first, r.last, static_cast<uint64_t>(seed));
      const Fit f = fit("TRPLOE", s.y, s.y, s.u, r.m);
      if (f.ierr == r.ierr) continue;
      ++other;
#ifdef PALVEK_TEST_QUADMATH
      if (f.ierr == 0) {
        namespace tf = palvek_test::trend_fits;
        const double share = d::number(stated_after("within a bound of the least-squares fit: "));
        EXPECT_LE(tf::largest_difference(s.y, r.m, f.coefficients.data(), tf::reference(s.y, s.u, r.m)),
                  tf::carried_bound(s.u, share, units))
            << seed;
      }
#endif
    }
    EXPECT_GT(other, 0);
  }
}

TEST(DocsTrends, CoordinatesFarFromTheOriginGiveTheSameFit) {
  // An exact plane through five points, as given and a thousand kilometres away: the same
  // plane, with S0 and deviations of a few micrometres at most.
  const double bx[5] = {0, 2000, 0, 2000, 1000}, by[5] = {0, 0, 2000, 2000, 1000};
  for (double offset : {0.0, 1e6}) {
    SCOPED_TRACE(offset);
    std::vector<double> x, y, u;
    for (int i = 0; i < 5; ++i) {
      x.push_back(bx[i] + offset);
      y.push_back(by[i] + offset);
      u.push_back(47.0 + 2e-5 * bx[i] - 3e-5 * by[i]);
    }
    const Fit f = fit("TRSLOE", x, y, u);
    ASSERT_EQ(f.ierr, 0);
    EXPECT_NEAR(f.coefficients[1], 2e-5, 1e-12);
    EXPECT_NEAR(f.coefficients[2], -3e-5, 1e-12);
    EXPECT_NEAR(f.coefficients[0] + f.coefficients[1] * offset + f.coefficients[2] * offset, 47.0, 1e-8);
    EXPECT_LT(f.s0, 1e-5);
    for (double sd : f.deviations) EXPECT_LT(sd, 1e-5);
  }
}

TEST(DocsTrends, NoSamplesAndNoCoefficients) {
  const std::vector<double> none;
  for (const char* r : {"TRGLOE", "TRSLOE"}) {
    SCOPED_TRACE(r);
    const Fit f = fit(r, none, none, none);
    EXPECT_EQ(f.ierr, 0);
    for (double v : f.coefficients) EXPECT_EQ(v, 0.0);
    for (double v : f.deviations) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(f.s0, 0.0);
  }
  // M <= 0: only S0, the root of the sum of squared values over N - M.
  const std::vector<double> y = {0, 1, 2, 3}, u = {1, -2, 2, 4};
  for (int32_t m : {0, -2}) {
    SCOPED_TRACE(m);
    const Fit f = fit("TRPLOE", y, y, u, m);
    EXPECT_EQ(f.ierr, 0);
    EXPECT_EQ(f.coefficients[0], kUnwritten);
    EXPECT_NEAR(f.s0, std::sqrt((1.0 + 4 + 4 + 16) / (4 - m)), 1e-15);
    double value = kUnwritten;
    TRPPUN(&y[1], &value, &m, u.data());
    EXPECT_EQ(value, 0.0);
  }
}

// ---- datum formulas ---------------------------------------------------------------------------

using Datum = void (*)(const double*, const double*, double*, double*);

Datum routine(const std::string& cell) {
  if (cell.find("ETRS2DHDN_N") != std::string::npos) return ETRS2DHDN_N;
  if (cell.find("DHDN2ETRS_N") != std::string::npos) return DHDN2ETRS_N;
  if (cell.find("ED502DHDN_N") != std::string::npos) return ED502DHDN_N;
  if (cell.find("DHDN2ED50_N") != std::string::npos) return DHDN2ED50_N;
  throw std::runtime_error("no datum routine in " + cell);
}

std::array<double, 2> convert(Datum f, double phi, double lam) {
  std::array<double, 2> out = {kUnwritten, kUnwritten};
  f(&phi, &lam, &out[0], &out[1]);
  return out;
}

TEST(DocsDatums, FormulasAsThePageWritesThem) {
  const auto rows = page().rows("etrs-dhdn-formulas");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row["routine"]);
    const double kphi = d::number(row["kφ"]), klam = d::number(row["kλ"]);
    const double cphi = d::number(row["cφ"]), clam = d::number(row["cλ"]), mix = d::number(row["mix"]);
    for (double phi = 46.5; phi <= 55.5; phi += 0.75) {
      for (double lam = 4.5; lam <= 16.5; lam += 1.5) {
        const double a = kphi * (phi - 50), b = klam * lam;
        const std::array<double, 2> got = convert(routine(row["routine"]), phi, lam);
        EXPECT_EQ(got[0], (a + cphi) - b * mix) << phi << " " << lam;
        EXPECT_EQ(got[1], (a * mix + clam) + b) << phi << " " << lam;
      }
    }
  }
}

// Rounded correctly to the digits the cell shows, without the slack of agrees(): the formulas
// give the same bits in every build, and at nine decimals of 50 degrees that slack would let
// a neighbouring last digit pass.
bool rounds_to(double value, const std::string& cell) {
  const d::Stated s = d::stated(cell);
  return std::fabs(value - s.value) <= s.half_unit;
}

TEST(DocsDatums, StatedPoints) {
  for (const auto& row : page().rows("datum-points")) {
    SCOPED_TRACE(row["routine"] + " " + row["PHI1"] + " " + row["LAM1"]);
    const std::array<double, 2> got = convert(routine(row["routine"]), d::number(row["PHI1"]), d::number(row["LAM1"]));
    EXPECT_TRUE(rounds_to(got[0], row["PHI2"])) << got[0];
    EXPECT_TRUE(rounds_to(got[1], row["LAM2"])) << got[1];
  }
}

TEST(DocsDatums, EtrsRoundTripOverGermany) {
  double dphi = 0, dlam = 0;
  for (int i = 0; i <= 80; ++i) {
    for (int j = 0; j <= 110; ++j) {
      const double phi = 47 + 0.1 * i, lam = 5 + 0.1 * j;
      const std::array<double, 2> dhdn = convert(ETRS2DHDN_N, phi, lam);
      const std::array<double, 2> back = convert(DHDN2ETRS_N, dhdn[0], dhdn[1]);
      dphi = std::max(dphi, std::fabs(back[0] - phi) * 3600);
      dlam = std::max(dlam, std::fabs(back[1] - lam) * 3600);
    }
  }
  const auto rows = page().rows("etrs-round-trip");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(d::agrees(dphi, rows[0]["largest |Δφ| (″)"])) << dphi;
  EXPECT_TRUE(d::agrees(dlam, rows[0]["largest |Δλ| (″)"])) << dlam;
}

TEST(DocsDatums, Ed50ShiftIsConstantAndReversed) {
  for (const auto& row : page().rows("ed50-dhdn")) {
    SCOPED_TRACE(row["routine"]);
    const Datum f = routine(row["routine"]), back = f == ED502DHDN_N ? DHDN2ED50_N : ED502DHDN_N;
    for (const auto& [phi, lam] : {std::pair{47.0, 5.0}, std::pair{52.0, 13.0}, std::pair{55.0, 16.0}}) {
      const std::array<double, 2> got = convert(f, phi, lam);
      EXPECT_NEAR((got[0] - phi) * 3600, d::number(row["added to the latitude (″)"]), 1e-9);
      EXPECT_NEAR((got[1] - lam) * 3600, d::number(row["added to the longitude (″)"]), 1e-9);
      const std::array<double, 2> again = convert(back, got[0], got[1]);
      EXPECT_NEAR(again[0], phi, 1e-13);
      EXPECT_NEAR(again[1], lam, 1e-13);
    }
  }
}

TEST(DocsDatums, OutputMayBeTheInputVariables) {
  for (Datum f : {ETRS2DHDN_N, DHDN2ETRS_N, ED502DHDN_N, DHDN2ED50_N}) {
    const std::array<double, 2> separate = convert(f, 51.25, 9.75);
    double phi = 51.25, lam = 9.75;
    f(&phi, &lam, &phi, &lam);
    EXPECT_EQ(phi, separate[0]);
    EXPECT_EQ(lam, separate[1]);
  }
}

}  // namespace
