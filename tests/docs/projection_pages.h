#pragma once
// What the tests of the projection pages (lambert.md, stereographic.md, cassini-soldner.md)
// share: angles written in degrees, minutes and seconds, the ellipsoid a built-in set names,
// and the tables of error codes with what a failing call writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "palvek.h"
#include "support/conformal_calls.h"
#include "support/doc_pages.h"

namespace palvek_test::docs {

// True when a cell holds a value rather than a dash for "none".
inline bool given(const std::string& cell) { return cell != "—" && cell != "-" && !cell.empty(); }

// An angle as the pages write it, 52° 09′ 22.178″, in degrees.
inline double sexagesimal(std::string_view cell) {
  const std::string s(cell);
  const size_t deg = s.find("°"), min = s.find("′"), sec = s.find("″");
  if (deg == std::string::npos || min == std::string::npos || sec == std::string::npos) {
    throw std::runtime_error("not degrees, minutes and seconds: " + s);
  }
  const double d = number(s.substr(0, deg));
  const double m = number(s.substr(deg + std::string("°").size(), min - deg - std::string("°").size()));
  const double sc = number(s.substr(min + std::string("′").size(), sec - min - std::string("′").size()));
  return d + m / 60 + sc / 3600;
}

// "GRS 80 (4)": the ellipsoid's name and its code.
struct NamedEllipsoid {
  std::string name;
  int32_t code;
};
inline NamedEllipsoid named_ellipsoid(const std::string& cell) {
  const size_t open = cell.rfind(" ("), close = cell.rfind(')');
  if (open == std::string::npos || close == std::string::npos) throw std::runtime_error("no code: " + cell);
  return {cell.substr(0, open), integer(cell.substr(open + 2, close - open - 2))};
}

// The published axes of the ellipsoids that the built-in sets use.
struct PublishedAxes {
  const char* name;
  double a, b;
};
inline PublishedAxes published_axes(const std::string& name) {
  static const PublishedAxes kAxes[] = {
      {"Bessel 1841", 6377397.155, 6377397.155 * (1 - 1 / 299.1528128)},
      {"International 1924", 6378388.0, 6378388.0 * (1 - 1 / 297.0)},
      {"GRS 80", 6378137.0, 6378137.0 * (1 - 1 / 298.257222101)},
      {"Clarke 1880 IGN", 6378249.2, 6356515.0},
  };
  for (const PublishedAxes& p : kAxes) {
    if (name == p.name) return p;
  }
  throw std::runtime_error("no published axes for " + name);
}

// The axes of ellipsoid record NELL (counted from 0) as ELLRAD gives them: at the equator the
// prime-vertical radius is a and eta^2 is e'^2 = a^2/b^2 - 1.
struct Axes {
  double a, b;
};
inline Axes record_axes(int32_t nell) {
  double phi = 0, eta2, m, n, r;
  ELLRAD(&nell, &phi, &eta2, &m, &n, &r);
  return {n, n / std::sqrt(1 + eta2)};
}

// Record NELL holds the ellipsoid that CELL names ("GRS 80 (4)"), with its published axes, and
// the same record as SAME_CODE_RECORD, which a definition with the code in CELL has just filled.
inline void expect_named_ellipsoid(int32_t nell, const std::string& cell, int32_t same_code_record) {
  const PublishedAxes p = published_axes(named_ellipsoid(cell).name);
  const Axes got = record_axes(nell);
  EXPECT_NEAR(got.a, p.a, 1e-6) << cell;
  EXPECT_NEAR(got.b, p.b, 1e-3) << cell;
  const Axes of_code = record_axes(same_code_record);
  EXPECT_EQ(got.a, of_code.a) << cell;
  EXPECT_EQ(got.b, of_code.b) << cell;
}

// Point scale along the parallel at (PHI, LAM) from a projection's forward conversion TO_GRID,
// on the published axes.
inline double scale_along_parallel(PairRoutine to_grid, int32_t nr, double phi, double lam, const PublishedAxes& axes) {
  return palvek_test::scale_along_parallel(to_grid, nr, phi, lam, axes.a, axes.b);
}

// A failing (or succeeding) call made on purpose: the row of the page's code table it belongs
// to (a text of its "when" column; empty for a call that must succeed), the code it returned,
// and whether it wrote any output besides IERR.
struct Provoked {
  std::string name;
  std::string row;
  int32_t ierr;
  bool wrote;
};

// A conversion of the shape (NR, two reals in, two reals out, IERR) called with its outputs
// preset, and whether it wrote them.
inline Provoked provoke(const std::string& name, const std::string& row, PairRoutine routine, int32_t nr, double a,
                        double b) {
  const PairResult r = call_pair(routine, nr, a, b);
  const bool x_written = r.x != kUntouched, y_written = r.y != kUntouched;
  EXPECT_EQ(x_written, y_written) << name;
  return {name, row, r.ierr, x_written};
}

// A definition that must be refused: the code it returned, after checking with SNAPSHOT (a copy
// of the family's state) that it changed nothing.
template <class Snapshot, class Define>
Provoked refused(const std::string& name, const std::string& row, Snapshot snapshot, Define define) {
  const auto before = snapshot();
  const int32_t ierr = define();
  EXPECT_TRUE(snapshot() == before) << name << " changed the family's state";
  return {name, row, ierr, false};
}

// The page's table of codes (columns "IERR", WHEN and "what is written", the last starting
// with "nothing" when a failing call writes no output) against the calls: each failing call
// finds the one row whose "when" holds its text, with the code it returned and what it wrote,
// and every row is found by some call.
inline void expect_code_table(const Page& page, const std::string& table, const std::vector<Provoked>& calls,
                              const std::string& when = "when") {
  const std::vector<Page::Row> rows = page.rows(table);
  std::vector<bool> matched(rows.size(), false);
  for (const Provoked& c : calls) {
    SCOPED_TRACE(table + ": " + c.name);
    if (c.row.empty()) {
      EXPECT_EQ(c.ierr, 0);
      EXPECT_TRUE(c.wrote) << "a successful call wrote nothing";
      continue;
    }
    size_t found = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i][when].find(c.row) == std::string::npos) continue;
      ++found;
      matched[i] = true;
      EXPECT_EQ(number(rows[i]["IERR"]), c.ierr) << "row: " << rows[i][when];
      const bool writes = rows[i]["what is written"].rfind("nothing", 0) != 0;
      EXPECT_EQ(writes, c.wrote) << "row: " << rows[i][when] << "; the call "
                                 << (c.wrote ? "wrote its outputs" : "wrote nothing");
    }
    EXPECT_EQ(found, 1u) << "rows whose \"when\" holds \"" << c.row << "\"";
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(matched[i]) << table << ": no call gives the row IERR " << rows[i]["IERR"] << " (" << rows[i][when]
                            << ")";
  }
}

}  // namespace palvek_test::docs
