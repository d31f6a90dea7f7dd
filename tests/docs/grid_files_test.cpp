// The page docs/grid-files.md held to the library: every example file is taken from the page,
// written into a temporary working directory and loaded through the exported scan and read
// routines as a host does; the tables beside it (scan outputs, the slot through BISPPAR, the
// nodes, queries) are compared with what the library returns. Each node table is also checked
// against the example file itself: the line, record or value position it names must hold the
// node's value, so that the stated node order is tested, not only the arrays. The changes that
// the fault tables list are applied to the examples and give the stated codes, and the listing
// of the combined datum grid scan is compared line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/file_units.h"
#include "grids/slots.h"
#include "palvek.h"
#include "support/binary_grid_files.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/failing_reads.h"
#include "support/grids.h"
#include "support/slot_table.h"

namespace {

namespace d = palvek_test::docs;
using d::words;
using palvek_test::joined;
using palvek_test::kGridUnwritten;
using palvek_test::kGridUnwrittenInt;
using palvek_test::LatticeScan;
using palvek_test::Ntv2Scan;
using palvek_test::TextGridScan;
using Slot = palvek_test::SlotPar;

const d::Page& page() { return d::shared_page("grid-files.md"); }

constexpr int32_t kModel = 6;  // the slot the examples are loaded into
constexpr int32_t kLun = 41;
constexpr float kUntouched = -555.5f;  // host array elements no read writes
constexpr double kRasterDegreesPerRadian = 57.2957795130823;

// ---- cells --------------------------------------------------------------------------------

std::string unquoted(const std::string& cell) {
  std::string s = cell;
  s.erase(std::remove(s.begin(), s.end(), '`'), s.end());
  return s;
}

bool not_written(const std::string& cell) { return cell == "not written"; }

// "1/3600" or a plain number.
double fraction(const std::string& cell) {
  const size_t slash = cell.find('/');
  if (slash == std::string::npos) return d::number(cell);
  return d::number(cell.substr(0, slash)) / d::number(cell.substr(slash + 1));
}

#define EXPECT_AGREES(value, cell) EXPECT_TRUE(d::agrees((value), (cell))) << #value " = " << (value) << ", page: " << (cell)

// An integer output against its cell: "not written" means it kept its sentinel.
void expect_int(int32_t value, const std::string& cell, const char* what) {
  if (not_written(cell)) {
    EXPECT_EQ(value, kGridUnwrittenInt) << what << " was written";
  } else {
    EXPECT_EQ(value, d::integer(cell)) << what;
  }
}

void expect_real(double value, const std::string& cell, const char* what) {
  if (not_written(cell)) {
    EXPECT_EQ(value, kGridUnwritten) << what << " was written";
  } else {
    EXPECT_TRUE(d::agrees(value, cell)) << what << " = " << value << ", page: " << cell;
  }
}

// ---- files --------------------------------------------------------------------------------

std::string text_example(const std::string& name) { return page().text_file(name); }

std::string binary_example(const std::string& name) {
  const std::vector<uint8_t> b = page().hex_file(name);
  return std::string(b.begin(), b.end());
}

std::vector<std::string> lines_of(const std::string& text) { return d::split_lines(text); }

template <class T>
T at(const std::string& bytes, std::size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// ---- calls --------------------------------------------------------------------------------

// The calls with the slot and unit of the examples.
Slot bisppar(int32_t model = kModel) { return palvek_test::bisppar(model); }

TextGridScan bispana(int values, const std::string& file, double nodata1, double nodata2) {
  return palvek_test::text_grid_scan(values, kModel, file, kLun, nodata1, nodata2);
}

Ntv2Scan ntv2_scan(bool binary, const std::string& file) { return palvek_test::ntv2_scan(binary, kModel, file, kLun); }

LatticeScan combined_scan(const std::string& file) { return palvek_test::combined_scan(kModel, file, kLun); }

LatticeScan raster_scan(const std::string& file) { return palvek_test::raster_scan(kModel, file, kLun); }

// The columns XMIN to DY of a row.
void expect_extents(const d::Page::Row& r, double xmin, double ymin, double xmax, double ymax, double dx, double dy) {
  expect_real(xmin, r["XMIN"], "XMIN");
  expect_real(ymin, r["YMIN"], "YMIN");
  expect_real(xmax, r["XMAX"], "XMAX");
  expect_real(ymax, r["YMAX"], "YMAX");
  expect_real(dx, r["DX"], "DX");
  expect_real(dy, r["DY"], "DY");
}

void check_slot(const std::string& table, const Slot& s) {
  SCOPED_TRACE(table);
  const d::Page::Row r = page().rows(table).at(0);
  EXPECT_EQ(s.ierr, d::integer(r["IERR"]));
  expect_extents(r, s.xmin, s.ymin, s.xmax, s.ymax, s.dx, s.dy);
  EXPECT_EQ(s.nx, d::integer(r["NX"]));
  EXPECT_EQ(s.ny, d::integer(r["NY"]));
}

struct TextRead {
  int32_t nval = kGridUnwrittenInt, ierr = kGridUnwrittenInt, nzeil = kGridUnwrittenInt;
};

TextRead bisples(int values, std::vector<float>& v, std::vector<float>& w, int32_t nmax = -1,
                 int32_t model = kModel) {
  TextRead r;
  if (nmax < 0) nmax = static_cast<int32_t>(v.size());
  if (values == 1) {
    BISPLES1(&model, &nmax, v.data(), &r.nval, &r.ierr, &r.nzeil);
  } else {
    BISPLES2(&model, &nmax, v.data(), w.data(), &r.nval, &r.ierr, &r.nzeil);
  }
  return r;
}

// The read routines of the two-component binary and NTv2 forms share one argument list.
using PairRead = void (*)(const int32_t*, const int32_t*, float*, float*, int32_t*);

int32_t pair_read(PairRead read, std::vector<float>& v, std::vector<float>& w, int32_t nmax = -1) {
  const int32_t model = kModel;
  if (nmax < 0) nmax = static_cast<int32_t>(v.size());
  int32_t ierr = kGridUnwrittenInt;
  read(&model, &nmax, v.data(), w.data(), &ierr);
  return ierr;
}

// Node arrays with one element beyond the nodes, which no read may write.
std::vector<float> host_array(int32_t nodes) { return std::vector<float>(static_cast<std::size_t>(nodes) + 1, kUntouched); }

// ---- tables of loads, nodes and queries ------------------------------------------------------

// The table of a load: one row per call, outputs in columns; an empty cell is no output of
// that call.
void check_load_row(const d::Page::Row& r, const std::map<std::string, int32_t>& outputs) {
  for (const auto& [name, value] : outputs) {
    if (r[name].empty()) continue;
    expect_int(value, r[name], name.c_str());
  }
}

const d::Page::Row& row_of(const std::vector<d::Page::Row>& rows, const std::string& call) {
  for (const d::Page::Row& r : rows) {
    if (unquoted(r["call"]) == call) return r;
  }
  throw std::runtime_error("no row for " + call);
}

// Element, I, J and the node's coordinates of a node table's row agree with the slot's
// geometry; returns the element (from 0).
// The page's own rule, "Node (I, J) is element I + (J − 1)·`NX` of each array", read from its
// prose; it must say what the README says for every array.
std::string node_position() {
  std::string rule;
  for (const std::string& w : page().words_after("Node (I, J) is element ")) {
    if (w == "of") break;
    rule += w + " ";
  }
  return rule;
}

std::size_t check_node_position(const d::Page::Row& r, const Slot& s, const char* x, const char* y) {
  const int32_t element = d::integer(r["element"]), i = d::integer(r["I"]), j = d::integer(r["J"]);
  static const std::string rule = node_position();
  EXPECT_EQ(element, d::page_value(rule, {{"I", i}, {"J", j}, {"NX", s.nx}})) << "element of node (" << i << ", " << j << ")";
  EXPECT_EQ(element, d::conventions().element(i, j, s.nx)) << "the README's position of node (" << i << ", " << j << ")";
  EXPECT_AGREES(s.xmin + (i - 1) * s.dx, r[x]);
  EXPECT_AGREES(s.ymin + (j - 1) * s.dy, r[y]);
  return static_cast<std::size_t>(element - 1);
}

// Every element of the arrays is stated once, and no element beyond them was written.
void check_all_nodes_stated(const std::string& table, const Slot& s, const std::vector<float>& v) {
  EXPECT_EQ(page().rows(table).size(), static_cast<std::size_t>(s.nx * s.ny)) << table;
  EXPECT_EQ(v.back(), kUntouched) << table << ": an element beyond NX*NY was written";
}

// Where a node table's row finds its node's values in a binary example: the offsets of the
// value that went to HRV and of the one that went to HRW.
using ValueOffsets = std::function<std::pair<std::size_t, std::size_t>(const d::Page::Row&)>;

// The node table of a two-component example: every element is stated once and none beyond
// NX*NY was written; each row's position agrees with the slot, and its values with the
// arrays and with the example's bytes where `where` says (HRW's sign turned when turn_hrw).
void check_pair_nodes(const std::string& table, const Slot& s, const std::vector<float>& hrv,
                      const std::vector<float>& hrw, const char* x, const char* y, const char* hrv_column,
                      const char* hrw_column, const std::string& bytes, const ValueOffsets& where,
                      bool turn_hrw = false) {
  check_all_nodes_stated(table, s, hrv);
  EXPECT_EQ(hrw.back(), kUntouched);
  for (const d::Page::Row& r : page().rows(table)) {
    SCOPED_TRACE(table + ", element " + r["element"]);
    const std::size_t e = check_node_position(r, s, x, y);
    EXPECT_AGREES(hrv[e], r[hrv_column]);
    EXPECT_AGREES(hrw[e], r[hrw_column]);
    const auto [v, w] = where(r);
    EXPECT_EQ(hrv[e], at<float>(bytes, v));
    EXPECT_EQ(hrw[e], turn_hrw ? -at<float>(bytes, w) : at<float>(bytes, w));
  }
}

void check_queries_1(const std::string& table, const std::vector<float>& hra) {
  for (const d::Page::Row& r : page().rows(table)) {
    SCOPED_TRACE(table + " at " + r["X"] + ", " + r["Y"]);
    const palvek_test::Val1 q = palvek_test::bilipun1(kModel, hra, d::number(r["X"]), d::number(r["Y"]));
    EXPECT_EQ(q.ierr, d::integer(r["IERR"]));
    expect_real(q.val, r["VAL"], "VAL");
  }
}

void check_queries_2(const std::string& table, const std::vector<float>& hrv, const std::vector<float>& hrw,
                     const char* x = "X", const char* y = "Y", const char* v1 = "VAL1", const char* v2 = "VAL2") {
  for (const d::Page::Row& r : page().rows(table)) {
    SCOPED_TRACE(table + " at " + r[x] + ", " + r[y]);
    const palvek_test::Val2 q = palvek_test::bilipun2(kModel, hrv, hrw, d::number(r[x]), d::number(r[y]));
    EXPECT_EQ(q.ierr, d::integer(r["IERR"]));
    expect_real(q.val1, r[v1], "VAL1");
    expect_real(q.val2, r[v2], "VAL2");
  }
}

// A changed copy of an example; the fault tables name each change in their first column.
using Change = std::function<std::string(const std::string&)>;

// The scan's IERR and detail output for a file.
using ScanCodes = std::function<std::pair<int32_t, int32_t>(const std::string& file)>;

// Every row of a fault table: the change it names (which `changes` must know by exactly that
// text) applied to the example and scanned gives the row's code and detail. A change that
// leaves nothing stands for a missing file.
void check_faults(const std::string& table, const char* detail, const std::map<std::string, Change>& changes,
                  const std::string& example, const ScanCodes& scan) {
  for (const d::Page::Row& r : page().rows(table)) {
    const std::string& name = r.cells.at(0);
    SCOPED_TRACE(table + ": " + name);
    const auto it = changes.find(name);
    ASSERT_NE(it, changes.end()) << "the test knows no change \"" << name << "\"";
    const std::string changed = it->second(example);
    const std::string file = changed.empty() ? "missing" : "changed";
    if (!changed.empty()) palvek_test::write_file(file, changed);
    const auto [ierr, code_detail] = scan(file);
    EXPECT_EQ(ierr, d::integer(r["IERR"]));
    EXPECT_EQ(code_detail, d::integer(r[detail]));
  }
}

// A binary example with the bytes of v at offset.
template <class T>
std::string with_value(std::string bytes, std::size_t offset, const T& v) {
  palvek_test::put_bytes(bytes, offset, &v, sizeof v);
  return bytes;
}

// A binary example with the characters of s at offset.
std::string with_chars(std::string bytes, std::size_t offset, const std::string& s) {
  palvek_test::put_bytes(bytes, offset, s.data(), s.size());
  return bytes;
}

// Lines of a text, one replaced.
std::string with_line(const std::string& text, int line, const std::string& replacement) {
  std::vector<std::string> l = lines_of(text);
  l.at(static_cast<std::size_t>(line - 1)) = replacement;
  return joined(l);
}

// The same text with `what` replaced by `by` in line `line` (which must hold it).
std::string replaced_in_line(const std::string& text, int line, const std::string& what, const std::string& by) {
  std::string l = lines_of(text).at(static_cast<std::size_t>(line - 1));
  const size_t p = l.find(what);
  if (p == std::string::npos) throw std::runtime_error("line " + std::to_string(line) + " has no " + what);
  l.replace(p, what.size(), by);
  return with_line(text, line, l);
}

class DocsGridFiles : public ::testing::Test {
 protected:
  // Scans write the listing into the current directory: a temporary one for each test.
  palvek_test::TempWorkDir work_;
  void TearDown() override { palvek_test::clear_slot_table(); }
};

// ---- text grids ---------------------------------------------------------------------------

constexpr double kTextNoData = -9999.0;  // the NODATA the page passes

// Node (I, J) of a point by the nearest-node rule, computed here from the slot's geometry.
std::pair<long, long> nearest(const Slot& s, double x, double y) {
  return {std::lround((x - s.xmin) / s.dx) + 1, std::lround((y - s.ymin) / s.dy) + 1};
}

// The nodes table of a text grid: each row names the data line that sets it, and that line
// holds the node's coordinates and values; a node that no line names ("none") holds the
// no-data value and no data line lies at it.
void check_text_nodes(const std::string& table, const std::string& file, const Slot& s,
                      const std::vector<std::string>& value_columns, const std::vector<const std::vector<float>*>& arrays) {
  const std::vector<std::string> lines = lines_of(file);
  for (const d::Page::Row& r : page().rows(table)) {
    SCOPED_TRACE(table + ", element " + r["element"]);
    const std::size_t e = check_node_position(r, s, "X", "Y");
    const long i = d::integer(r["I"]), j = d::integer(r["J"]);
    for (std::size_t c = 0; c < arrays.size(); ++c) EXPECT_AGREES((*arrays[c])[e], r[value_columns[c]]);
    if (r["line"] == "none") {
      for (std::size_t c = 0; c < arrays.size(); ++c) EXPECT_EQ((*arrays[c])[e], static_cast<float>(kTextNoData));
      for (const std::string& l : lines) {
        const std::vector<std::string> w = words(l);
        if (l.empty() || w.size() != 2 + arrays.size() || l[0] == '#' || l[0] == '*' || l[0] == '\'' || l[0] == 'K') continue;
        EXPECT_NE(nearest(s, d::number(w[0]), d::number(w[1])), std::make_pair(i, j)) << "a line names the node: " << l;
      }
      continue;
    }
    const std::vector<std::string> w = words(lines.at(static_cast<std::size_t>(d::integer(r["line"]) - 1)));
    ASSERT_EQ(w.size(), 2 + arrays.size());
    EXPECT_EQ(nearest(s, d::number(w[0]), d::number(w[1])), std::make_pair(i, j));
    for (std::size_t c = 0; c < arrays.size(); ++c) {
      EXPECT_EQ((*arrays[c])[e], static_cast<float>(d::number(w[2 + c]))) << "line " << r["line"];
    }
  }
}

// Both examples of text grids, one and two values per node, through their scan and read.
TEST_F(DocsGridFiles, TextGrids) {
  struct Example {
    std::string file;  // the example's name and the prefix of its tables
    int values;
    std::string scan, read;
    std::vector<std::string> value_columns;
  };
  for (const Example& x : {Example{"heights", 1, "BISPANA1", "BISPLES1", {"HRA"}},
                           Example{"shifts", 2, "BISPANA2", "BISPLES2", {"HRV", "HRW"}}}) {
    SCOPED_TRACE(x.file);
    const std::string file = text_example(x.file + ".txt");
    palvek_test::write_file(x.file + ".txt", file);
    const TextGridScan scan = bispana(x.values, x.file + ".txt", kTextNoData, kTextNoData);
    ASSERT_EQ(scan.ierr, 0) << "line " << scan.nzeil;
    std::vector<float> v = host_array(scan.nanz), w = host_array(scan.nanz);
    const TextRead read = bisples(x.values, v, w, scan.nanz);

    const auto load = page().rows(x.file + "-load");
    check_load_row(row_of(load, x.scan), {{"IERR", scan.ierr}, {"NANZ", scan.nanz}, {"NZEIL", scan.nzeil}});
    check_load_row(row_of(load, x.read), {{"IERR", read.ierr}, {"NVAL", read.nval}, {"NZEIL", read.nzeil}});
    const Slot s = bisppar();
    check_slot(x.file + "-slot", s);
    check_all_nodes_stated(x.file + "-nodes", s, v);
    EXPECT_EQ(w.back(), kUntouched);
    if (x.values == 1) {
      check_text_nodes(x.file + "-nodes", file, s, x.value_columns, {&v});
      check_queries_1(x.file + "-queries", v);
    } else {
      check_text_nodes(x.file + "-nodes", file, s, x.value_columns, {&v, &w});
      check_queries_2(x.file + "-queries", v, w);
    }
  }
}

TEST_F(DocsGridFiles, TextGridFaults) {
  const std::string file = text_example("heights.txt");
  const std::map<std::string, Change> changes = {
      {"a blank line inserted after line 2",
       [](const std::string& f) {
         std::vector<std::string> l = lines_of(f);
         l.insert(l.begin() + 2, "");
         return joined(l);
       }},
      {"line 6 without its value",
       [](const std::string& f) {
         const std::vector<std::string> w = words(lines_of(f).at(5));
         return with_line(f, 6, w.at(0) + "   " + w.at(1));
       }},
      {"the value of line 6 written with a decimal comma (12,50)",
       [](const std::string& f) { return replaced_in_line(f, 6, "12.50", "12,50"); }},
      {"only the comment lines kept",
       [](const std::string& f) {
         std::vector<std::string> kept;
         for (const std::string& l : lines_of(f)) {
           if (l.empty() || l[0] == '*' || l[0] == '#' || l[0] == '\'' || l.rfind("KOMM", 0) == 0) kept.push_back(l);
         }
         return joined(kept);
       }},
      {"the file missing", [](const std::string&) { return std::string(); }},
  };
  check_faults("heights-faults", "NZEIL", changes, file, [](const std::string& name) {
    const TextGridScan scan = bispana(1, name, kTextNoData, kTextNoData);
    EXPECT_EQ(scan.nanz, kGridUnwrittenInt);
    return std::make_pair(scan.ierr, scan.nzeil);
  });
}

// Each word of the table as the value of the first line of a grid of 2 by 2 nodes.
TEST_F(DocsGridFiles, TextGridNumbers) {
  for (const d::Page::Row& r : page().rows("text-numbers")) {
    const std::string word = unquoted(r["word"]);
    SCOPED_TRACE(word);
    palvek_test::write_file("numbers.txt", "0 0 " + word + "\n1 0 0\n0 1 0\n1 1 0\n");
    const TextGridScan scan = bispana(1, "numbers.txt", kTextNoData, kTextNoData);
    if (r["read as"] == "refused") {
      EXPECT_EQ(scan.ierr, d::integer_after(page(), "a word that is refused fails the scan with "));
      EXPECT_EQ(scan.nzeil, 1);
      continue;
    }
    ASSERT_EQ(scan.ierr, 0);
    std::vector<float> hra = host_array(scan.nanz), unused;
    ASSERT_EQ(bisples(1, hra, unused).ierr, 0);
    EXPECT_AGREES(hra[0], r["read as"]);
  }
}

// ---- the two-step load ----------------------------------------------------------------------

// What the table of outcomes states about one case, observed on the text grid example.
struct Outcome {
  int32_t scan_ierr = 0;           // of the scan before the read
  int32_t read_ierr = 0;           // of the read the row is about
  Slot before, after;              // BISPPAR of the read slot before and after that read
  palvek::grids::GridGeometry geometry_before, geometry;  // the read slot's geometry before and after
  std::vector<float> hra;          // the host's array after that read
  int32_t slot = kModel;
};

bool same_geometry(const palvek::grids::GridGeometry& a, const palvek::grids::GridGeometry& b) {
  return a.nx == b.nx && a.ny == b.ny && a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax &&
         a.ymax == b.ymax && a.dx == b.dx && a.dy == b.dy;
}

bool same_slot(const Slot& a, const Slot& b) {
  return a.ierr == b.ierr && a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax &&
         a.dx == b.dx && a.dy == b.dy && a.nx == b.nx && a.ny == b.ny;
}

TEST_F(DocsGridFiles, LoadOutcomes) {
  const std::string file = text_example("heights.txt");
  // Slots kModel and kModel + 1 hold a grid of their own before every case, so that "as
  // before" can be told from the file's geometry.
  const palvek_test::GridDef earlier = palvek_test::regular_grid(1.0, 2.0, 0.5, 0.25, 5, 4);

  // The successful load, for the file's geometry and arrays.
  palvek_test::write_file("heights.txt", file);
  const int32_t nanz = bispana(1, "heights.txt", kTextNoData, kTextNoData).nanz;
  std::vector<float> full = host_array(nanz), unused;
  ASSERT_EQ(bisples(1, full, unused).ierr, 0);
  const palvek::grids::GridGeometry file_geometry = palvek::grids::grid_geometry(kModel);

  auto run = [&](const std::string& name) {
    EXPECT_EQ(palvek_test::define_grid(kModel, earlier), 0);
    EXPECT_EQ(palvek_test::define_grid(kModel + 1, earlier), 0);
    palvek_test::write_file("heights.txt", file);
    Outcome o;
    o.hra = host_array(nanz);
    std::vector<float> w = host_array(nanz);
    auto scan = [&](const std::string& f) { o.scan_ierr = bispana(1, f, kTextNoData, kTextNoData).ierr; };
    auto read = [&](int values, int32_t nmax) {
      o.before = bisppar(o.slot);
      o.geometry_before = palvek::grids::grid_geometry(o.slot);
      o.read_ierr = bisples(values, o.hra, w, nmax, o.slot).ierr;
      o.after = bisppar(o.slot);
      o.geometry = palvek::grids::grid_geometry(o.slot);
    };
    if (name == "the read succeeds") {
      scan("heights.txt");
      read(1, nanz);
    } else if (name == "`MODEL` is not the scanned slot") {
      scan("heights.txt");
      o.slot = kModel + 1;
      read(1, nanz);
      std::vector<float> v = host_array(nanz);
      EXPECT_EQ(bisples(1, v, unused, nanz, kModel).ierr, 0) << "the right read after it";
    } else if (name == "a read of another form than the scan") {
      scan("heights.txt");
      read(2, nanz);
      std::vector<float> v = host_array(nanz);
      EXPECT_EQ(bisples(1, v, unused, nanz).ierr, 0) << "the right read after it";
    } else if (name == "the scan failed with code c") {
      scan("missing.txt");
      read(1, nanz);
    } else if (name == "`NMAX` smaller than `NX`·`NY`") {
      scan("heights.txt");
      read(1, nanz - 1);
    } else if (name == "a second read after a completed load") {
      scan("heights.txt");
      std::vector<float> v = host_array(nanz);
      EXPECT_EQ(bisples(1, v, unused, nanz).ierr, 0);
      read(1, nanz);
    } else if (name == "a value cannot be read any more (the file changed after its scan)") {
      // Line 6 no longer holds a number: the nodes of lines 3 to 5 are read before it.
      scan("heights.txt");
      palvek_test::write_file("heights.txt", replaced_in_line(file, 6, "12.50", "12,50"));
      read(1, nanz);
    } else {
      ADD_FAILURE() << "the test knows no case \"" << name << "\"";
    }
    return o;
  };

  for (const d::Page::Row& r : page().rows("load-outcomes")) {
    SCOPED_TRACE(r["case"]);
    const Outcome o = run(r["case"]);
    const std::string& ierr = r["read's `IERR`"];
    if (ierr == "c") {
      EXPECT_NE(o.scan_ierr, 0);
      EXPECT_EQ(o.read_ierr, o.scan_ierr);
    } else if (ierr == "7 or 13") {
      EXPECT_TRUE(o.read_ierr == 7 || o.read_ierr == 13) << o.read_ierr;
    } else {
      EXPECT_EQ(o.read_ierr, d::integer(ierr));
    }

    const std::string& par = r["`BISPPAR` afterwards"];
    if (par == "as before") {
      EXPECT_TRUE(same_slot(o.after, o.before)) << "BISPPAR " << o.after.ierr;
    } else if (par == "c") {
      EXPECT_EQ(o.after.ierr, o.scan_ierr);
    } else if (par == "the same code") {
      EXPECT_EQ(o.after.ierr, o.read_ierr);
    } else {
      EXPECT_EQ(o.after.ierr, d::integer(par));
    }

    const std::string& geometry = r["slot's geometry"];
    if (geometry == "the file's") {
      EXPECT_TRUE(same_geometry(o.geometry, file_geometry));
    } else if (geometry == "as before") {
      EXPECT_TRUE(same_geometry(o.geometry, o.geometry_before));
    } else {
      ADD_FAILURE() << "geometry: " << geometry;
    }

    const std::string& arrays = r["host's arrays"];
    const bool untouched = std::all_of(o.hra.begin(), o.hra.end(), [](float v) { return v == kUntouched; });
    EXPECT_EQ(o.hra.back(), kUntouched);
    if (arrays == "untouched") {
      EXPECT_TRUE(untouched);
    } else if (arrays == "elements 1 to `NX`·`NY` filled") {
      EXPECT_TRUE(std::equal(o.hra.begin(), o.hra.end(), full.begin()));
    } else if (arrays == "the nodes read before the failure") {
      EXPECT_FALSE(untouched);
      EXPECT_FALSE(std::equal(o.hra.begin(), o.hra.end(), full.begin()));
    } else {
      ADD_FAILURE() << "arrays: " << arrays;
    }
  }
}

// ---- NTv2 ---------------------------------------------------------------------------------

// Field f (from 0) of 10 columns of a node line of the text form, as the test reads it.
float ntv2_text_field(const std::string& line, int f) {
  std::string s = line.substr(static_cast<std::size_t>(10 * f), 10);
  return std::strtof(s.c_str(), nullptr);
}

TEST_F(DocsGridFiles, Ntv2BothForms) {
  const std::string text = text_example("shifts-ntv2.txt"), binary = binary_example("shifts-ntv2.gsb");
  palvek_test::write_file("shifts-ntv2.txt", text);
  palvek_test::write_file("shifts-ntv2.gsb", binary);
  ASSERT_EQ(binary.size(), 464u) << "the size the page states";

  struct Loaded {
    Ntv2Scan scan;
    int32_t read_ierr;
    Slot slot;
    std::vector<float> hrv, hrw;
  };
  auto load = [&](bool is_binary) {
    Loaded l;
    l.scan = ntv2_scan(is_binary, is_binary ? "shifts-ntv2.gsb" : "shifts-ntv2.txt");
    l.hrv = host_array(l.scan.nanz);
    l.hrw = host_array(l.scan.nanz);
    l.read_ierr = pair_read(is_binary ? BINTBLES : BINTALES, l.hrv, l.hrw, l.scan.nanz);
    l.slot = bisppar();
    return l;
  };
  const Loaded from_text = load(false);
  const Loaded from_binary = load(true);  // the slot now holds the binary form's grid

  const auto rows = page().rows("ntv2-load");
  for (const Loaded* l : {&from_text, &from_binary}) {
    const bool is_binary = l == &from_binary;
    SCOPED_TRACE(is_binary ? "binary form" : "text form");
    check_load_row(row_of(rows, is_binary ? "BINTBANA" : "BINTAANA"),
                   {{"IERR", l->scan.ierr}, {"IREC", l->scan.irec}, {"NANZ", l->scan.nanz}});
    check_load_row(row_of(rows, is_binary ? "BINTBLES" : "BINTALES"), {{"IERR", l->read_ierr}});

    const d::Page::Row e = page().rows("ntv2-extents").at(0);
    EXPECT_AGREES(l->scan.slat, e["SLAT"]);
    EXPECT_AGREES(l->scan.wlon, e["WLON"]);
    EXPECT_AGREES(l->scan.nlat, e["NLAT"]);
    EXPECT_AGREES(l->scan.elon, e["ELON"]);
    EXPECT_AGREES(l->scan.dlat, e["DLAT"]);
    EXPECT_AGREES(l->scan.dlon, e["DLON"]);
    const d::Page::Row h = page().rows("ntv2-header").at(0);
    EXPECT_AGREES(l->scan.majf, h["MAJF"]);
    EXPECT_AGREES(l->scan.minf, h["MINF"]);
    EXPECT_AGREES(l->scan.majt, h["MAJT"]);
    EXPECT_AGREES(l->scan.mint, h["MINT"]);
    EXPECT_EQ(std::string(l->scan.zebs, 8), unquoted(h["ZEBS"]));
    EXPECT_EQ(std::string(l->scan.zebz, 8), unquoted(h["ZEBZ"]));
    check_slot("ntv2-slot", l->slot);
  }
  // The same arrays, bit for bit.
  ASSERT_EQ(from_text.hrv.size(), from_binary.hrv.size());
  EXPECT_EQ(std::memcmp(from_text.hrv.data(), from_binary.hrv.data(), from_text.hrv.size() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(from_text.hrw.data(), from_binary.hrw.data(), from_text.hrw.size() * sizeof(float)), 0);

  // The nodes: each row's node k holds the values that line 22 + k of the text form and record
  // 22 + k of the binary form give, the longitude shift with its sign turned.
  const Slot& s = from_binary.slot;
  const std::vector<std::string> text_lines = lines_of(text);
  auto record = [](const d::Page::Row& r) { return 352 + 16 * static_cast<std::size_t>(d::integer(r["node"]) - 1); };
  check_pair_nodes("ntv2-nodes", s, from_binary.hrv, from_binary.hrw, "latitude", "longitude", "HRV (″)", "HRW (″)",
                   binary, [&](const d::Page::Row& r) { return std::make_pair(record(r), record(r) + 4); }, true);
  for (const d::Page::Row& r : page().rows("ntv2-nodes")) {
    SCOPED_TRACE("ntv2-nodes, text form, element " + r["element"]);
    const std::size_t e = static_cast<std::size_t>(d::integer(r["element"]) - 1);
    const std::string& line = text_lines.at(static_cast<std::size_t>(22 + d::integer(r["node"]) - 1));
    EXPECT_EQ(from_text.hrv[e], ntv2_text_field(line, 0));
    EXPECT_EQ(from_text.hrw[e], -ntv2_text_field(line, 1));
    // The page calls the two files the same grid: the accuracies, which no routine returns,
    // agree as well.
    EXPECT_EQ(at<float>(binary, record(r) + 8), ntv2_text_field(line, 2));
    EXPECT_EQ(at<float>(binary, record(r) + 12), ntv2_text_field(line, 3));
  }

  check_queries_2("ntv2-queries", from_binary.hrv, from_binary.hrw, "X (latitude)", "Y (longitude)", "VAL1 (″)",
                  "VAL2 (″)");

  // The inverse: the stated source point, and, as a check of its own, shifted forward again it
  // gives the point it was computed from.
  for (const d::Page::Row& r : page().rows("ntv2-inverse")) {
    const double x = d::number(r["X"]), y = d::number(r["Y"]);
    const palvek_test::Val2 p =
        palvek_test::biliinv2(kModel, from_binary.hrv, from_binary.hrw, fraction(r["FAK"]), d::number(r["EPS"]), x, y);
    EXPECT_EQ(p.ierr, d::integer(r["IERR"]));
    EXPECT_AGREES(p.val1, r["XOUT"]);
    EXPECT_AGREES(p.val2, r["YOUT"]);
    const palvek_test::Val2 shift = palvek_test::bilipun2(kModel, from_binary.hrv, from_binary.hrw, p.val1, p.val2);
    ASSERT_EQ(shift.ierr, 0);
    EXPECT_NEAR(p.val1 + shift.val1 / 3600.0, x, 1e-11);
    EXPECT_NEAR(p.val2 + shift.val2 / 3600.0, y, 1e-11);
  }
}

TEST_F(DocsGridFiles, Ntv2Faults) {
  const std::string text = text_example("shifts-ntv2.txt"), binary = binary_example("shifts-ntv2.gsb");
  auto key_line = [](const std::string& f, int line, const char* key8) {
    std::string l = lines_of(f).at(static_cast<std::size_t>(line - 1));
    l.replace(0, 8, key8);
    return with_line(f, line, l);
  };
  const std::map<std::string, Change> text_changes = {
      {"the last two lines removed",
       [](const std::string& f) {
         std::vector<std::string> l = lines_of(f);
         l.resize(l.size() - 2);
         return joined(l);
       }},
      {"SECONDS in line 4 written in lower case",
       [](const std::string& f) { return replaced_in_line(f, 4, "SECONDS", "seconds"); }},
      {"NUM_FILE 2 in line 3", [](const std::string& f) { return replaced_in_line(f, 3, "  1", "  2"); }},
      {"the S_LAT value written without its decimal point (180000)",
       [](const std::string& f) { return with_line(f, 16, "S_LAT   " + palvek_test::right_justified("180000", 15)); }},
      {"the key S_LAT in lower case", [&](const std::string& f) { return key_line(f, 16, "s_lat   "); }},
  };
  // Values of header record r (from 1) sit at byte 16(r - 1) + 8.
  const std::map<std::string, Change> binary_changes = {
      {"cut after byte 448", [](const std::string& f) { return f.substr(0, 448); }},
      {"NUM_FILE 2", [](const std::string& f) { return with_value(f, 16 * 2 + 8, int32_t{2}); }},
      {"GS_COUNT 7", [](const std::string& f) { return with_value(f, 16 * 21 + 8, int32_t{7}); }},
      {"LAT_INC -1800.0", [](const std::string& f) { return with_value(f, 16 * 19 + 8, -1800.0); }},
      {"the key S_LAT in lower case", [](const std::string& f) { return with_chars(f, 16 * 15, "s_lat   "); }},
  };
  for (const bool is_binary : {false, true}) {
    check_faults(is_binary ? "ntv2-binary-faults" : "ntv2-text-faults", "IREC", is_binary ? binary_changes : text_changes,
                 is_binary ? binary : text, [&](const std::string& name) {
                   const Ntv2Scan s = ntv2_scan(is_binary, name);
                   return std::make_pair(s.ierr, s.irec);
                 });
  }

  // A file shortened between its scan and its read: the read reports the early end, and the
  // slot keeps the code.
  palvek_test::write_file("shifts-ntv2.gsb", binary);
  const Ntv2Scan s = ntv2_scan(true, "shifts-ntv2.gsb");
  ASSERT_EQ(s.ierr, 0);
  palvek_test::write_file("shifts-ntv2.gsb", binary.substr(0, 400));
  std::vector<float> hrv = host_array(s.nanz), hrw = host_array(s.nanz);
  EXPECT_EQ(pair_read(BINTBLES, hrv, hrw), 13);
  EXPECT_EQ(bisppar().ierr, 13);
}

// ---- combined datum grid file ---------------------------------------------------------------

void check_zmod(const std::string& table, const char* zmod) {
  const d::Page::Row r = page().rows(table).at(0);
  const std::string name = unquoted(r.cells.at(0));
  EXPECT_EQ(std::string(zmod, name.size()), name);
  ASSERT_EQ(r.cells.at(1), "blanks");
  EXPECT_EQ(std::string(zmod + name.size(), 64 - name.size()), std::string(64 - name.size(), ' '));
}

void check_lattice_scan(const std::string& table, const LatticeScan& s, const char* detail) {
  SCOPED_TRACE(table);
  const d::Page::Row r = page().rows(table).at(0);
  EXPECT_EQ(s.ierr, d::integer(r["IERR"]));
  expect_int(s.detail, r[detail], detail);
  expect_extents(r, s.xmin, s.ymin, s.xmax, s.ymax, s.dx, s.dy);
  expect_int(s.nanz, r["NANZ"], "NANZ");
}

TEST_F(DocsGridFiles, CombinedDatumGrid) {
  const std::string bytes = binary_example("combined.grd");
  const std::vector<std::string> size = page().words_after("in a file of ");
  ASSERT_GE(size.size(), 2u);
  ASSERT_EQ(size[1], "bytes");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(d::integer(size[0]))) << "the size the page states";
  palvek_test::write_file("combined.grd", bytes);
  const LatticeScan scan = combined_scan("combined.grd");
  check_lattice_scan("combined-scan", scan, "IREC");
  check_zmod("combined-zmod", scan.zmod);
  // The listing, line for line as the page shows it.
  EXPECT_EQ(lines_of(d::read_file("tcdg.lis")), lines_of(page().text_file("tcdg.lis")));
  EXPECT_EQ(d::read_file("tcdg.lis"), page().text_file("tcdg.lis"));

  std::vector<float> hrv = host_array(scan.nanz), hrw = host_array(scan.nanz);
  ASSERT_EQ(pair_read(BITCDLES, hrv, hrw, scan.nanz), 0);
  const Slot s = bisppar();
  check_slot("combined-slot", s);

  // Value k of each block: grid 1's values from byte 363, grid 2's from byte 525 + 4N.
  const std::size_t n = static_cast<std::size_t>(s.nx * s.ny);
  check_pair_nodes("combined-nodes", s, hrv, hrw, "X", "Y", "HRV (grid 1)", "HRW (grid 2)", bytes,
                   [n](const d::Page::Row& r) {
                     const std::size_t k = static_cast<std::size_t>(d::integer(r["value k"]) - 1);
                     return std::make_pair(363 + 4 * k, 525 + 4 * n + 4 * k);
                   });
  check_queries_2("combined-queries", hrv, hrw);
}

TEST_F(DocsGridFiles, CombinedDatumGridFaults) {
  const std::string bytes = binary_example("combined.grd");
  const std::size_t grid1 = palvek_test::kCombinedFileHeader, grid2 = palvek_test::combined_grid2_at(6);
  const std::map<std::string, Change> changes = {
      {"one byte appended", [](const std::string& f) { return f + '\0'; }},
      {"the last byte cut off", [](const std::string& f) { return f.substr(0, f.size() - 1); }},
      {"cut inside grid 1's XMIN, after byte 270", [](const std::string& f) { return f.substr(0, 270); }},
      {"the title in lower case", [](const std::string& f) { return with_chars(f, 4, "tnl combined grid file"); }},
      {"grid 1's NX 3", [&](const std::string& f) { return with_value(f, grid1 + palvek_test::kCdNx, int32_t{3}); }},
      {"grid 2's NY 4", [&](const std::string& f) { return with_value(f, grid2 + palvek_test::kCdNy, int32_t{4}); }},
  };
  check_faults("combined-faults", "IREC", changes, bytes, [](const std::string& name) {
    const LatticeScan s = combined_scan(name);
    return std::make_pair(s.ierr, s.detail);
  });
}

// ---- binary raster grid file ------------------------------------------------------------------

TEST_F(DocsGridFiles, RasterGrid) {
  const std::string bytes = binary_example("raster.grd");
  ASSERT_EQ(bytes.size(), 326u) << "the size the page states";
  const int m = static_cast<int8_t>(bytes.at(8));
  palvek_test::write_file("raster.grd", bytes);
  const LatticeScan scan = raster_scan("raster.grd");
  check_lattice_scan("raster-scan", scan, "IDET");
  expect_int(scan.ivtyp, page().rows("raster-scan").at(0)["IVTYP"], "IVTYP");
  check_zmod("raster-zmod", scan.zmod);
  // Degrees are the file's radians times the stated factor, exactly.
  EXPECT_EQ(scan.xmin, at<double>(bytes, palvek_test::raster_offset(20, m)) * kRasterDegreesPerRadian);
  EXPECT_EQ(scan.dy, at<double>(bytes, palvek_test::raster_offset(25, m)) * kRasterDegreesPerRadian);

  std::vector<float> hrv = host_array(scan.nanz), hrw = host_array(scan.nanz);
  ASSERT_EQ(pair_read(BILSKLES, hrv, hrw, scan.nanz), 0);
  const Slot s = bisppar();
  check_slot("raster-slot", s);

  // Record k at byte 270 + m + 8(k - 1): its second value in HRV, its first in HRW.
  check_pair_nodes("raster-nodes", s, hrv, hrw, "X", "Y", "HRV", "HRW", bytes, [m](const d::Page::Row& r) {
    const std::size_t record = 270 + static_cast<std::size_t>(m) + 8 * static_cast<std::size_t>(d::integer(r["record"]) - 1);
    return std::make_pair(record + 4, record);
  });
  check_queries_2("raster-queries", hrv, hrw);
}

TEST_F(DocsGridFiles, RasterRadians) {
  const std::string example = binary_example("raster.grd");
  const int m = static_cast<int8_t>(example.at(8));
  // The example's angles formed anew as degrees times pi/180, the degrees being what the
  // example gives back.
  std::string pi_radians = example;
  for (int item = 20; item <= 25; ++item) {
    const std::size_t at_item = palvek_test::raster_offset(item, m);
    const double degrees = at<double>(example, at_item) * kRasterDegreesPerRadian;
    const double radians = degrees * (std::numbers::pi / 180.0);
    palvek_test::put_bytes(pi_radians, at_item, &radians, sizeof radians);
  }
  for (const d::Page::Row& r : page().rows("raster-radians")) {
    SCOPED_TRACE(r["radians in the file"]);
    const std::string& how = r["radians in the file"];
    ASSERT_TRUE(how == "degrees · π/180" || how == "degrees / 57.2957795130823, as in the example");
    palvek_test::write_file("raster.grd", how == "degrees · π/180" ? pi_radians : example);
    const LatticeScan scan = raster_scan("raster.grd");
    ASSERT_EQ(scan.ierr, 0);
    EXPECT_EQ(scan.xmin, d::number(r["XMIN"]));
    EXPECT_EQ(scan.xmax, d::number(r["XMAX"]));
    std::vector<float> hrv = host_array(scan.nanz), hrw = host_array(scan.nanz);
    ASSERT_EQ(pair_read(BILSKLES, hrv, hrw), 0);
    const palvek_test::Val2 q = palvek_test::bilipun2(kModel, hrv, hrw, 10.5, 51.0);
    const std::string& query = r["`BILIPUN2` at (10.5, 51.0)"];
    ASSERT_EQ(query.rfind("IERR ", 0), 0u);
    EXPECT_EQ(q.ierr, d::integer(query.substr(5)));
  }
}

TEST_F(DocsGridFiles, RasterGridFaults) {
  const std::string bytes = binary_example("raster.grd");
  const int m = static_cast<int8_t>(bytes.at(8));
  const std::map<std::string, Change> changes = {
      {"one byte appended", [](const std::string& f) { return f + '\0'; }},
      {"the last byte cut off", [](const std::string& f) { return f.substr(0, f.size() - 1); }},
      {"the last node record cut short, after byte 318", [](const std::string& f) { return f.substr(0, 318); }},
      {"the value type (item 16) 3",
       [&](const std::string& f) { return with_value(f, palvek_test::raster_offset(16, m), int8_t{3}); }},
      {"NY 4", [&](const std::string& f) { return with_value(f, palvek_test::raster_offset(27, m), int32_t{4}); }},
  };
  check_faults("raster-faults", "IDET", changes, bytes, [](const std::string& name) {
    const LatticeScan s = raster_scan(name);
    return std::make_pair(s.ierr, s.detail);
  });
}

}  // namespace

// ---- each routine's own code table ------------------------------------------------------------

namespace {

// A regular file whose first read fails with an error other than the end of the file (reading
// this process's memory at address 0), or "" where the system has none.
std::string read_error_file() {
  const char* path = "/proc/self/mem";
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return "";
  char b[16];
  const bool error = std::fread(b, 1, sizeof b, f) == 0 && std::ferror(f) != 0;
  std::fclose(f);
  return error ? path : "";
}

// What a scan gave: its code, its line, record or item number, and whether NANZ was written.
struct ScanOut {
  int32_t ierr = kGridUnwrittenInt, detail = kGridUnwrittenInt;
  bool nanz_written = false;
};
using Scanner = std::function<ScanOut(int32_t model, const std::string& file)>;

// A condition of a scan's table and how the test brings it about: the example changed (an
// empty result: no file), or a file of its own, scanned for MODEL. DETAIL is the number the
// scan must report with it; DETAIL_TEXT what the row's column says where it names no number
// ("i", "22 + k", "the item").
struct ScanCase {
  ScanCase(std::string cause_, Change change_, int32_t detail_, std::string detail_text_, int32_t model_ = kModel)
      : cause(std::move(cause_)), change(std::move(change_)), detail(detail_), detail_text(std::move(detail_text_)),
        model(model_) {}
  std::string cause;
  Change change;
  int32_t detail;
  std::string detail_text;
  int32_t model;
  std::string file;  // scanned as it is, when not empty
  int reads_allowed = -1;  // when 0 or more: the reads of the file after so many fail
};

Change unchanged() {
  return [](const std::string& f) { return f; };
}
Change cut(std::size_t bytes) {
  return [bytes](const std::string& f) { return f.substr(0, bytes); };
}
Change no_file() {
  return [](const std::string&) { return std::string(); };
}
Change keep_lines(std::size_t n) {
  return [n](const std::string& f) {
    std::vector<std::string> l = lines_of(f);
    l.resize(n);
    return joined(l);
  };
}

// The file a case scans, written into the working directory.
std::string case_file(const ScanCase& c, const std::string& example) {
  if (!c.file.empty()) return c.file;
  const std::string changed = c.change(example);
  if (changed.empty()) return "missing";
  palvek_test::write_file("changed", changed);
  return "changed";
}

// The scan of case C, on its file; where the case asks for it, the file's reads after the
// first few fail (and the test checks that one did).
ScanOut scan_case(const ScanCase& c, const std::string& example, const Scanner& scan) {
  const std::string file = case_file(c, example);
  if (c.reads_allowed < 0) return scan(c.model, file);
  palvek_test::FailingReads failing(file, c.reads_allowed);
  EXPECT_TRUE(failing.ok());
  const ScanOut r = scan(c.model, file);
  EXPECT_GT(failing.reads(), c.reads_allowed) << "no read of the file failed";
  return r;
}

// Each case's row found by its cause, the code and the detail compared: a number (or numbers)
// in the column must hold the detail; any other text must be the case's text, and the detail
// the case's number. A case with neither a change nor a file is excused: its DETAIL is then the
// code it stands for, its DETAIL_TEXT the reason.
void check_scan_table(const std::string& table, const char* detail_column, const std::string& example,
                      const std::vector<ScanCase>& cases, const Scanner& scan,
                      const std::function<void(d::CodeRows&, const d::Page::Row&, const ScanOut&)>& written = {}) {
  d::CodeRows t(page(), table);
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(table + ": " + c.cause);
    if (c.change == nullptr && c.file.empty()) {
      t.excused(c.cause, c.detail, c.detail_text);
      continue;
    }
    const ScanOut r = scan_case(c, example, scan);
    const d::Page::Row row = t.provoked(c.cause, r.ierr);
    if (row.cells.empty()) continue;
    const std::string& cell = row[detail_column];
    EXPECT_EQ(r.detail, c.detail) << detail_column;
    if (cell == "not written") {
      EXPECT_EQ(r.detail, kGridUnwrittenInt);
    } else {
      try {
        EXPECT_TRUE(d::codes_in_cell(cell).count(r.detail)) << detail_column << " " << r.detail << ", the row: " << cell;
      } catch (const std::exception&) {
        EXPECT_EQ(cell, c.detail_text);
      }
    }
    if (written) written(t, row, r);
  }
  t.expect_complete();
}

// A read error past a file's first bytes: the file CHANGE makes of the example, whose first
// read delivers all its bytes (it is shorter than a read) and whose next read, where the end of
// the file would be found, fails. Excused (code 7) where the system cannot make a read fail.
ScanCase later_read_error(const std::string& cause, Change change, int32_t detail, const std::string& text) {
  const std::string why = palvek_test::FailingReads::unavailable_reason();
  if (!why.empty()) return ScanCase(cause, Change{}, 7, why);
  ScanCase c(cause, std::move(change), detail, text);
  c.reads_allowed = 1;
  return c;
}

ScanOut text_scan(int32_t model, const std::string& file) {
  const TextGridScan s = palvek_test::text_grid_scan(1, model, file, kLun, kTextNoData, kTextNoData);
  return {s.ierr, s.nzeil, s.nanz != kGridUnwrittenInt};
}
ScanOut ntv2(bool binary, int32_t model, const std::string& file) {
  const Ntv2Scan s = palvek_test::ntv2_scan(binary, model, file, kLun);
  return {s.ierr, s.irec, s.nanz != kGridUnwrittenInt};
}
ScanOut combined(int32_t model, const std::string& file) {
  const LatticeScan s = palvek_test::combined_scan(model, file, kLun);
  return {s.ierr, s.detail, s.nanz != kGridUnwrittenInt};
}
ScanOut raster(int32_t model, const std::string& file) {
  const LatticeScan s = palvek_test::raster_scan(model, file, kLun);
  return {s.ierr, s.detail, s.nanz != kGridUnwrittenInt};
}

// The read error case: the file, or no change and no file (excused).
ScanCase read_error(const std::string& cause, int32_t code, int32_t first, const std::string& text) {
  const std::string f = read_error_file();
  ScanCase c(cause, f.empty() ? Change{} : unchanged(), f.empty() ? code : first,
             f.empty() ? "this system gives no read error on a regular file" : text);
  c.file = f;
  return c;
}

// The conditions of the scan table of TextGrid, brought about on the example heights.txt.
std::vector<ScanCase> text_grid_scan_cases(const std::string& file) {
  const int32_t lines = static_cast<int32_t>(lines_of(file).size());
  return {
      {"the file defines a grid", unchanged(), 0, ""},
      {"`MODEL` outside 1..10", unchanged(), kGridUnwrittenInt, "", 11},
      {"`MODEL` outside 1..10", unchanged(), kGridUnwrittenInt, "", 0},
      {"the file cannot be opened", no_file(), 0, ""},
      {"the points define no grid", keep_lines(3), 3, "number of lines in the file"},
      {"all data lines with the same X or the same Y",
       [](const std::string& f) {
         std::string s;
         for (const std::string& l : lines_of(f)) s += (l.rfind("10", 0) == 0 ? "1000.0" + l.substr(6) : l) + "\n";
         return s;
       },
       lines, "number of lines in the file"},
      {"the first data line with the wrong number of words",
       [](const std::string& f) { return with_line(f, 6, "1010.0   2010.0"); }, 6, "that line's number"},
      {"a word that is not a number", [](const std::string& f) { return replaced_in_line(f, 6, "12.50", "12,50"); }, 6,
       "that line's number"},
  };
}

TEST_F(DocsGridFiles, TextGridScanCodesComeFromTheirConditions) {
  const std::string file = text_example("heights.txt");
  const std::vector<ScanCase> cases = text_grid_scan_cases(file);
  check_scan_table("bispana1-codes", "NZEIL", file, cases, text_scan,
                   [](d::CodeRows& t, const d::Page::Row& row, const ScanOut& r) {
                     if (r.ierr == 0) {
                       t.says(row, "what is written", "`NANZ`, `NZEIL`, `IERR`");
                     } else if (r.ierr == 1) {
                       t.says(row, "what is written", "`IERR` only");
                     } else {
                       t.says(row, "what is written", "`NZEIL`, `IERR`");
                     }
                     EXPECT_EQ(r.nanz_written, r.ierr == 0);
                   });
  // A scan with MODEL outside 1..10 leaves the waiting scan waiting.
  palvek_test::write_file("heights.txt", file);
  ASSERT_EQ(bispana(1, "heights.txt", kTextNoData, kTextNoData).ierr, 0);
  EXPECT_EQ(text_scan(11, "heights.txt").ierr, 1);
  std::vector<float> hra = host_array(9), unused;
  EXPECT_EQ(bisples(1, hra, unused).ierr, 0);
}

// Values of header record r (from 1) of the binary form sit at byte 16(r - 1) + 8.
std::size_t record_value(int r) { return 16 * static_cast<std::size_t>(r - 1) + 8; }

// The conditions of the scan table of Ntv2Binary, brought about on the example shifts-ntv2.gsb.
std::vector<ScanCase> ntv2_binary_scan_cases(const std::string& bytes) {
  const int32_t count = at<int32_t>(bytes, record_value(22));
  return {
      {"the file passed every check", unchanged(), 0, ""},
      {"`MODEL` outside 1..10", unchanged(), 0, "", 11},
      {"the file cannot be opened", no_file(), 0, ""},
      {"the file ends inside header record i", cut(16 * 4 + 3), 5, "i"},
      read_error("header record i cannot be read", 7, 1, "i"),
      {"the key of record i is not the expected key", [](const std::string& f) { return with_chars(f, 16 * 15, "s_lat   "); },
       16, "i"},
      {"`NUM_OREC`, `NUM_SREC` is not 11", [](const std::string& f) { return with_value(f, record_value(1), int32_t{12}); },
       1, ""},
      {"`NUM_OREC`, `NUM_SREC` is not 11", [](const std::string& f) { return with_value(f, record_value(2), int32_t{10}); },
       2, ""},
      {"`NUM_FILE` is not 1", [](const std::string& f) { return with_value(f, record_value(3), int32_t{2}); }, 3, ""},
      {"`GS_TYPE` is not `SECONDS `", [](const std::string& f) { return with_chars(f, record_value(4), "seconds "); }, 4,
       ""},
      {"the header describes no grid", [](const std::string& f) { return with_value(f, record_value(22), int32_t{7}); }, 22,
       ""},
      {"the header describes no grid", [](const std::string& f) { return with_value(f, record_value(20), -1800.0); }, 22,
       ""},
      {"the header describes no grid",
       [](const std::string& f) { return with_value(f, record_value(16), std::numeric_limits<double>::infinity()); }, 22,
       ""},
      {"the file ends inside node record k", cut(16 * 22 + 16 * 2 + 5), 22 + 3, "22 + k"},
      {"the file ends before the 8 bytes of the end key", cut(16 * (22 + static_cast<std::size_t>(count)) + 4),
       23 + count, "23 + `GS_COUNT`"},
      later_read_error("the end key cannot be read", cut(16 * (22 + static_cast<std::size_t>(count))), 23 + count,
                       "23 + `GS_COUNT`"),
      {"the end key is not `END` followed by five blanks",
       [count](const std::string& f) { return with_chars(f, 16 * (22 + static_cast<std::size_t>(count)), "end     "); },
       23 + count, "23 + `GS_COUNT`"},
  };
}

TEST_F(DocsGridFiles, Ntv2BinaryScanCodesComeFromTheirConditions) {
  const std::string bytes = binary_example("shifts-ntv2.gsb");
  const std::vector<ScanCase> cases = ntv2_binary_scan_cases(bytes);
  check_scan_table("bintbana-codes", "IREC", bytes, cases, [](int32_t model, const std::string& f) { return ntv2(true, model, f); });
}

// The conditions of the scan table of Ntv2Text, brought about on the example shifts-ntv2.txt.
std::vector<ScanCase> ntv2_text_scan_cases(const std::string& text) {
  const int32_t count = static_cast<int32_t>(d::integer(lines_of(text).at(21).substr(8)));
  const auto value = [](int line, const std::string& field) {
    return [line, field](const std::string& f) {
      return with_line(f, line, lines_of(f).at(static_cast<std::size_t>(line - 1)).substr(0, 8) + field);
    };
  };
  return {
      {"the file passed every check", unchanged(), 0, ""},
      {"`MODEL` outside 1..10", unchanged(), 0, "", 11},
      {"the file cannot be opened", no_file(), 0, ""},
      {"the file ends before header line i", keep_lines(4), 5, "i"},
      read_error("header line i cannot be read", 7, 1, "i"),
      {"columns 1 to 8 of header line i are not its key",
       [](const std::string& f) { return replaced_in_line(f, 16, "S_LAT", "s_lat"); }, 16, "i"},
      {"the value field is not ` 11` followed by blanks", value(1, " 12"), 1, ""},
      {"the value field is not ` 11` followed by blanks", value(2, "             11"), 2, ""},
      {"the value field is not `  1` followed by blanks", value(3, "  2"), 3, ""},
      {"the value field is not `SECONDS` followed by blanks", value(4, "seconds"), 4, ""},
      {"the value field is not exactly one number", value(16, "  180000.0 1.0"), 16, ""},
      {"the value field is not exactly one number", value(21, "          abc"), 21, ""},
      {"the value field is not one integer, or the header describes no grid", value(22, "            6.5"), 22, ""},
      {"the value field is not one integer, or the header describes no grid", value(22, "              7"), 22, ""},
      {"columns 9 to 20 are not exactly one number", value(8, " 6377397,155"), 8, ""},
      {"columns 9 to 20 are not exactly one number", value(11, "        x   "), 11, ""},
      {"the file ends before node line k", keep_lines(22 + 2), 22 + 3, "22 + k"},
      {"a field of node line k is neither blank nor one number",
       [](const std::string& f) { return replaced_in_line(f, 24, "-4.500000", "-4.5O0000"); }, 22 + 2, "22 + k"},
      {"the file ends before the end line", keep_lines(22 + static_cast<std::size_t>(count)), 23 + count,
       "23 + `GS_COUNT`"},
      later_read_error("the end line cannot be read", keep_lines(22 + static_cast<std::size_t>(count)), 23 + count,
                       "23 + `GS_COUNT`"),
      {"columns 1 to 8 of the end line are not `END` followed by five blanks",
       [count](const std::string& f) { return with_line(f, 23 + count, "end"); }, 23 + count, "23 + `GS_COUNT`"},
  };
}

TEST_F(DocsGridFiles, Ntv2TextScanCodesComeFromTheirConditions) {
  const std::string text = text_example("shifts-ntv2.txt");
  const std::vector<ScanCase> cases = ntv2_text_scan_cases(text);
  // "a value aligned anywhere else, such as `NUM_OREC             11`, is refused with code 11".
  palvek_test::write_file("aligned", with_line(text, 1, "NUM_OREC             11"));
  EXPECT_EQ(ntv2(false, kModel, "aligned").ierr, d::integer_after(page(), "is refused with code "));
  check_scan_table("bintaana-codes", "IREC", text, cases, [](int32_t model, const std::string& f) { return ntv2(false, model, f); });
}

// A combined grid of two grids of 128 by 130 nodes, whose values fill more than one read of
// the file layer.
constexpr int32_t kWideNodes = 128 * 130;
// Bytes the file layer asks the system for at a time: the first read of a wide combined grid
// ends inside grid 1's values (items 20 .. 19 + N from byte 363 on), which the scan reads.
constexpr std::size_t kFirstRead = 64 * 1024;
palvek_test::CombinedGrid wide_combined() {
  palvek_test::CombinedGrid g = palvek_test::small_combined_grid();
  for (palvek_test::CombinedHeader* h : {&g.g1, &g.g2}) {
    h->nx = 128;
    h->ny = 130;
    h->xmax = h->xmin + 127 * h->dx;
    h->ymax = h->ymin + 129 * h->dy;
  }
  g.v1.assign(kWideNodes, 1.0f);
  g.v2.assign(kWideNodes, 2.0f);
  return g;
}
// The conditions of the scan table of Combined, brought about on the example combined.grd.
std::vector<ScanCase> combined_scan_cases(const std::string& bytes) {
  const std::size_t grid1 = palvek_test::kCombinedFileHeader;
  const int32_t n = at<int32_t>(bytes, grid1 + palvek_test::kCdNx) * at<int32_t>(bytes, grid1 + palvek_test::kCdNy);
  const std::size_t grid2 = palvek_test::combined_grid2_at(static_cast<std::size_t>(n));
  return {
      {"the file passed every check", unchanged(), kGridUnwrittenInt, ""},
      {"`MODEL` outside 1..10", unchanged(), 0, "", 11},
      {"the file cannot be opened", no_file(), 0, ""},
      {"the file ends inside an item", cut(270), 9, "the item"},
      {"the file ends inside an item", cut(bytes.size() - 1), 35 + 2 * n, "the item"},
      read_error("a header item cannot be read", 11, 1, "the item"),
      {"characters 1 to 22 of the title are not", [](const std::string& f) { return with_chars(f, 4, "tnl combined grid file"); },
       2, ""},
      {"grid 1's `NX` differs", [=](const std::string& f) { return with_value(f, grid1 + palvek_test::kCdNx, int32_t{3}); },
       14, ""},
      {"grid 1's `NX` differs", [=](const std::string& f) { return with_value(f, grid1 + palvek_test::kCdXmin + 32, 0.0); },
       14, ""},
      {"the same for `NY`", [=](const std::string& f) { return with_value(f, grid1 + palvek_test::kCdNy, int32_t{4}); }, 15,
       ""},
      {"grid 2's `NX` differs from grid 1's",
       [=](const std::string& f) { return with_value(f, grid2 + palvek_test::kCdNx, int32_t{3}); }, 30 + n, "30 + N"},
      {"grid 2's `NY` differs from grid 1's",
       [=](const std::string& f) { return with_value(f, grid2 + palvek_test::kCdNy, int32_t{4}); }, 31 + n, "31 + N"},
      // The scan passes over the values without reading them; the trailer of a grid whose values
      // fill more than one read is read by a second read.
      later_read_error("a value or trailer cannot be read", [](const std::string&) { return palvek_test::combined_file(wide_combined()); },
                       19 + static_cast<int32_t>((kFirstRead - 363) / 4) + 1, "the item"),
      {"a byte follows grid 2's trailer", [](const std::string& f) { return f + '\0'; }, 36 + 2 * n, "36 + 2N"},
  };
}

TEST_F(DocsGridFiles, CombinedScanCodesComeFromTheirConditions) {
  const std::string bytes = binary_example("combined.grd");
  const std::vector<ScanCase> cases = combined_scan_cases(bytes);
  check_scan_table("bitcdana-codes", "IREC", bytes, cases, combined);
}

// The raster scan passes over the node records and the final integer by moving the file
// position within the file's size, reading none of them: a read error cannot happen there (only
// a failure of the system to tell the position or size would give the code).
const char* const kRasterSkipsNodes = "the scan reads no node record nor the final integer; it passes over them";

// The conditions of the scan table of Raster, brought about on the example raster.grd.
std::vector<ScanCase> raster_scan_cases(const std::string& bytes) {
  const int m = static_cast<int8_t>(bytes.at(8));
  const auto item = [m](int k) { return palvek_test::raster_offset(k, m); };
  const int32_t n = at<int32_t>(bytes, item(26)) * at<int32_t>(bytes, item(27));
  const auto type_byte = [=](int k, int8_t v) {
    return [item, k, v](const std::string& f) { return with_value(f, item(k), v); };
  };
  return {
      {"the file passed every check", unchanged(), kGridUnwrittenInt, ""},
      {"`MODEL` outside 1..10", unchanged(), 0, "", 11},
      {"the file cannot be opened", no_file(), 0, ""},
      {"the file ends inside an item", cut(318), 36 + n, "the item"},
      {"the file ends inside an item", cut(bytes.size() - 1), 37 + n, "the item"},
      read_error("a header item cannot be read", 11, 1, "the item"),
      {"the first of the type bytes", type_byte(14, 3), 14, ""},
      {"the first of the type bytes", type_byte(16, 3), 16, ""},
      {"the first of the type bytes", type_byte(28, 4), 28, ""},
      {"the first of the type bytes", type_byte(32, 2), 32, ""},
      {"the first of the type bytes", type_byte(36, 2), 36, ""},
      {"`NY` differs from nint", [=](const std::string& f) { return with_value(f, item(27), int32_t{4}); }, 27, ""},
      {"the same for `NX`", [=](const std::string& f) { return with_value(f, item(26), int32_t{4}); }, 26, ""},
      {"the same for `NX`",
       [=](const std::string& f) { return with_value(with_value(f, item(26), int32_t{4}), item(27), int32_t{4}); }, 26, ""},
      {"a node record or the final integer cannot be read", Change{}, 7, kRasterSkipsNodes},
      {"a byte follows the final integer", [](const std::string& f) { return f + '\0'; }, 38 + n, "38 + N"},
  };
}

TEST_F(DocsGridFiles, RasterScanCodesComeFromTheirConditions) {
  const std::string bytes = binary_example("raster.grd");
  const std::vector<ScanCase> cases = raster_scan_cases(bytes);
  check_scan_table("bilskana-codes", "IDET", bytes, cases, raster);
}

}  // namespace

namespace {

// What a read gave, and whether it wrote the host's arrays.
struct ReadOut {
  int32_t ierr = kGridUnwrittenInt, nval = kGridUnwrittenInt;
  bool arrays_written = false;
};

// A form of file as its read table is checked: the example, its scan and read, the conditions
// under which its scan fails, and how the file is spoilt after a scan (for the "13, 7" row).
struct ReadForm {
  std::string table, example;
  Scanner scan;
  std::function<void(int32_t model, int32_t nmax, std::vector<float>& v, std::vector<float>& w, ReadOut& out)> read;
  std::vector<ScanCase> scan_cases;
  std::string spoilt_cause;  // the read table's phrase for a file spoilt after its scan
  std::vector<std::pair<Change, int32_t>> spoilt;  // spoilt so, with the code the read gives
};

void check_read_table(const ReadForm& form, const ReadForm& other) {
  SCOPED_TRACE(form.table);
  d::CodeRows t(page(), form.table);
  const std::string file = "example";
  int32_t nanz = 0;
  const auto scan = [&](int32_t model = kModel) {
    palvek_test::write_file(file, form.example);
    const ScanOut s = form.scan(model, file);
    ASSERT_EQ(s.ierr, 0);
  };
  // NX·NY of the example, from a load of it.
  const auto nodes_of_example = [&] {
    palvek_test::write_file(file, form.example);
    EXPECT_EQ(form.scan(kModel, file).ierr, 0);
    std::vector<float> v = host_array(1 << 16), w = host_array(1 << 16);
    ReadOut r;
    form.read(kModel, 1 << 16, v, w, r);
    EXPECT_EQ(r.ierr, 0);
    const Slot p = bisppar();
    palvek_test::clear_slot_table();
    return p.nx * p.ny;
  };
  nanz = nodes_of_example();
  ASSERT_GT(nanz, 0);
  const auto read = [&](int32_t model, int32_t nmax) {
    std::vector<float> v = host_array(nanz), w = host_array(nanz);
    ReadOut r;
    form.read(model, nmax, v, w, r);
    r.arrays_written = v.front() != kUntouched || w.front() != kUntouched;
    EXPECT_EQ(v.back(), kUntouched);
    return r;
  };
  const auto nothing = [&](const d::Page::Row& row, const ReadOut& r) {
    EXPECT_FALSE(r.arrays_written);
    if (form.table == "bisples1-codes") {
      t.says(row, "what is written", "`NVAL` 0");
      EXPECT_EQ(r.nval, 0);
    } else {
      t.says(row, "what is written", "nothing");
    }
  };
  // The row says the slot is marked with this code, by its number where the row lists one.
  const auto marked = [&](const d::Page::Row& row, int32_t code) {
    if (row.cells.empty()) return;
    const bool one = row["IERR"] == std::to_string(code);
    t.says(row, "what is written", one ? "the slot is marked with " + std::to_string(code) : "the slot is marked with the code");
    EXPECT_EQ(bisppar().ierr, code);
  };

  scan();
  ReadOut r = read(kModel, nanz);
  t.says(t.provoked("the file was read", r.ierr), "what is written", "the slot is ready");
  EXPECT_TRUE(r.arrays_written);
  EXPECT_EQ(bisppar().ierr, 0);

  for (const int32_t wrong : {kModel + 1, 11}) {
    scan();
    r = read(wrong, nanz);
    const d::Page::Row row = t.provoked(wrong == 11 ? "`MODEL` outside 1..10" : "not the slot of the last scan", r.ierr);
    EXPECT_EQ(r.ierr, d::integer_after(page(), "either reads the new file (same slot and form) or returns "));
    EXPECT_EQ(r.ierr, d::integer_after(d::shared_page("grids.md"), "is not the slot of the last scan (code "));
    t.says(row, "what is written", "the scanned file stays open for the right read");
    nothing(row, r);
    EXPECT_EQ(read(kModel, nanz).ierr, 0) << "the right read after it";
  }
  palvek_test::write_file("other", other.example);
  ASSERT_EQ(other.scan(kModel, "other").ierr, 0);
  r = read(kModel, nanz);
  nothing(t.provoked("the last scan was not", r.ierr), r);
  EXPECT_EQ(r.ierr, d::integer_after(page(), "after `BINTAANA`, for instance), returns "));
  ReadOut right;
  std::vector<float> v = host_array(1 << 16), w = host_array(1 << 16);
  other.read(kModel, 1 << 16, v, w, right);
  EXPECT_EQ(right.ierr, 0) << "the right read after it";

  // Every failed scan followed by a read; a code that only an excused condition of the scan
  // gives is excused here too.
  std::set<int32_t> failed_scans;
  for (const ScanCase& c : form.scan_cases) {
    if (c.change == nullptr && c.file.empty()) continue;
    const ScanOut s = scan_case(c, form.example, form.scan);
    if (s.ierr == 0 || s.ierr == 1) continue;
    failed_scans.insert(s.ierr);
    SCOPED_TRACE("after a scan that failed: " + c.cause);
    r = read(kModel, nanz);
    const d::Page::Row row = t.provoked("the scan failed with this code", r.ierr);
    EXPECT_EQ(r.ierr, s.ierr);
    nothing(row, r);
    marked(row, s.ierr);
  }
  for (const ScanCase& c : form.scan_cases) {
    if (c.change == nullptr && c.file.empty() && !failed_scans.count(c.detail)) {
      t.excused("the scan failed with this code", c.detail, c.detail_text);
    }
  }

  scan();
  r = read(kModel, nanz - 1);
  d::Page::Row row = t.provoked("`NMAX` smaller than", r.ierr);
  nothing(row, r);
  marked(row, 4);

  scan();
  ASSERT_EQ(read(kModel, nanz).ierr, 0);
  r = read(kModel, nanz);
  EXPECT_EQ(r.ierr, d::integer_after(page(), "and a further read returns "));
  row = t.provoked("no scan waits for a read", r.ierr);
  nothing(row, r);
  marked(row, 5);

  for (const auto& [spoil, code] : form.spoilt) {
    scan();
    palvek_test::write_file(file, spoil(form.example));
    r = read(kModel, nanz);
    row = t.provoked(form.spoilt_cause, r.ierr);
    EXPECT_EQ(r.ierr, code);
    marked(row, r.ierr);
  }

  scan();
  palvek::core::close_unit(kLun);
  r = read(kModel, nanz);
  row = t.provoked("another library call closed or reused the unit", r.ierr);
  EXPECT_EQ(r.ierr, d::integer_after(page(), "unit another library call has closed or reused, which gives "));
  marked(row, 7);
  t.expect_complete();
}

ReadForm text_form() {
  const std::string file = text_example("heights.txt");
  return {"bisples1-codes", file, text_scan,
          [](int32_t model, int32_t nmax, std::vector<float>& v, std::vector<float>&, ReadOut& out) {
            int32_t nzeil = kGridUnwrittenInt;
            BISPLES1(&model, &nmax, v.data(), &out.nval, &out.ierr, &nzeil);
          },
          text_grid_scan_cases(file), "the file changed after its scan",
          {{[](const std::string& f) { return replaced_in_line(f, 6, "12.50", "12,50"); }, 7}}};
}

ReadForm pair_form(const std::string& table, const std::string& example, const Scanner& scan, PairRead reader,
                   std::vector<ScanCase> cases, const std::string& spoilt_cause,
                   std::vector<std::pair<Change, int32_t>> spoilt) {
  return {table, example, scan,
          [reader](int32_t model, int32_t nmax, std::vector<float>& v, std::vector<float>& w, ReadOut& out) {
            reader(&model, &nmax, v.data(), w.data(), &out.ierr);
          },
          std::move(cases), spoilt_cause, std::move(spoilt)};
}

TEST_F(DocsGridFiles, ReadCodesComeFromTheirConditions) {
  const std::string gsb = binary_example("shifts-ntv2.gsb"), ntv2_text = text_example("shifts-ntv2.txt");
  const std::string grd = binary_example("combined.grd"), raster_grd = binary_example("raster.grd");
  const std::vector<ReadForm> forms = {
      text_form(),
      pair_form("bintbles-codes", gsb, [](int32_t m, const std::string& f) { return ntv2(true, m, f); }, BINTBLES,
                ntv2_binary_scan_cases(gsb), "the file was shortened", {{cut(400), 13}}),
      pair_form("bintales-codes", ntv2_text, [](int32_t m, const std::string& f) { return ntv2(false, m, f); }, BINTALES,
                ntv2_text_scan_cases(ntv2_text), "the file was shortened or changed since the scan",
                {{keep_lines(24), 13},
                 {[](const std::string& f) { return replaced_in_line(f, 24, "-4.500000", "-4.5O0000"); }, 7}}),
      pair_form("bitcdles-codes", grd, combined, BITCDLES, combined_scan_cases(grd), "the file was shortened",
                {{cut(grd.size() - 20), 13}}),
      pair_form("bilskles-codes", raster_grd, raster, BILSKLES, raster_scan_cases(raster_grd), "the file was shortened",
                {{cut(raster_grd.size() - 10), 13}}),
  };
  for (std::size_t k = 0; k < forms.size(); ++k) {
    check_read_table(forms[k], forms[(k + 1) % forms.size()]);
    palvek_test::clear_slot_table();
  }
}

}  // namespace

namespace {

// ---- the raster layout against the page's own example ---------------------------------------

// A labelled group of the hex example: the first item its comment names, where it starts and
// how many bytes it has (up to the next labelled line), and its comment.
struct HexItem {
  int first_item;
  std::size_t offset, bytes;
  std::string comment;
};

std::vector<HexItem> hex_items(const std::string& name) {
  std::vector<std::string> block;
  bool inside = false, next = false;
  for (const std::string& line : page().lines()) {
    if (d::trim(line) == "<!-- hexfile: " + name + " -->") next = true;
    if (d::is_fence(line)) {
      if (inside) break;
      inside = next;
      continue;
    }
    if (inside) block.push_back(line);
  }
  std::vector<HexItem> out;
  for (const std::string& line : block) {
    const std::size_t colon = line.find(':'), bar = line.find('|');
    const std::string comment = bar == std::string::npos ? "" : d::trim(line.substr(bar + 1));
    const std::size_t bytes = words(line.substr(colon + 1, bar - colon - 1)).size();
    if (comment.rfind("item", 0) == 0) {
      const std::string rest = comment.substr(comment.find(' ') + 1);
      out.push_back({std::stoi(rest), static_cast<std::size_t>(d::integer(line.substr(0, colon))), bytes, comment});
    } else {
      EXPECT_FALSE(out.empty()) << line;
      if (!out.empty()) out.back().bytes += bytes;
    }
  }
  return out;
}

// The size of one value of a layout type, 0 for text.
std::size_t type_size(const std::string& type) {
  static const std::map<std::string, std::size_t> sizes = {{"int8", 1},  {"int16", 2},  {"int32", 4},
                                                           {"real32", 4}, {"real64", 8}, {"text", 0}};
  const auto it = sizes.find(type);
  if (it == sizes.end()) throw std::runtime_error("no type " + type);
  return it->second;
}

// The items of a cell: "1 to 4", "9, 10", "36 + k", as first and last.
std::pair<int64_t, int64_t> item_range(const std::string& cell, const std::map<std::string, int64_t>& names) {
  const std::size_t to = cell.find(" to "), comma = cell.find(", ");
  if (to != std::string::npos) return {d::page_value(cell.substr(0, to), names), d::page_value(cell.substr(to + 4), names)};
  if (comma != std::string::npos) return {d::page_value(cell.substr(0, comma), names), d::page_value(cell.substr(comma + 2), names)};
  const int64_t v = d::page_value(cell, names);
  return {v, v};
}

TEST_F(DocsGridFiles, RasterLayoutIsTheExamplesLayout) {
  const std::string bytes = binary_example("raster.grd");
  const std::vector<HexItem> hex = hex_items("raster.grd");
  // m and N of the example from its own bytes at the places the table gives.
  std::map<std::string, int64_t> names{{"m", 0}, {"N", 0}, {"k", 1}};
  const auto rows = page().rows("layout-item");
  const auto row_of_item = [&](int64_t item) -> const d::Page::Row& {
    for (const d::Page::Row& r : rows) {
      const auto [first, last] = item_range(r["item"], names);
      if (first <= item && item <= last) return r;
    }
    throw std::runtime_error("no layout row of item " + std::to_string(item));
  };
  names["m"] = std::max<int64_t>(0, static_cast<int8_t>(bytes.at(static_cast<std::size_t>(d::page_value(row_of_item(5)["offset"], names)))));
  const std::size_t at26 = static_cast<std::size_t>(d::page_value(row_of_item(26)["offset"], names));
  names["N"] = int64_t{at<int32_t>(bytes, at26)} * at<int32_t>(bytes, at26 + 4);
  ASSERT_GT(names["N"], 0);

  // The rows, the node record's row once per record, run through the file without a gap, and
  // each starts where the example's comment puts its first item, with as many bytes.
  std::size_t offset = 0;
  int64_t next_item = 1;
  std::size_t hex_at = 0;
  for (const d::Page::Row& r : rows) {
    const bool per_record = r["item"].find('k') != std::string::npos;
    for (int64_t k = 1; k <= (per_record ? names["N"] : 1); ++k) {
      names["k"] = k;
      SCOPED_TRACE("layout row " + r["item"] + (per_record ? ", k = " + std::to_string(k) : ""));
      const auto [first, last] = item_range(r["item"], names);
      EXPECT_EQ(first, next_item);
      next_item = last + 1;
      EXPECT_EQ(static_cast<std::size_t>(d::page_value(r["offset"], names)), offset);
      // Size: "count × size" of a type, "2 × real32" as the type of one item.
      std::string type = r["type"];
      int64_t per_type = 1;
      if (const std::size_t x = type.find("\xC3\x97"); x != std::string::npos) {
        per_type = d::integer(d::trim(type.substr(0, x)));
        type = d::trim(type.substr(x + 2));
      }
      const std::size_t size = static_cast<std::size_t>(d::page_value(r["size"], names));
      const std::string& size_cell = r["size"];
      if (type_size(type) != 0) {
        EXPECT_EQ(size, static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(per_type) * type_size(type));
        if (const std::size_t x = size_cell.find("\xC3\x97"); x != std::string::npos) {
          EXPECT_EQ(d::integer(d::trim(size_cell.substr(x + 2))), static_cast<int32_t>(type_size(type))) << size_cell;
        }
      }
      // The example's labelled lines of the row's items: the first at the row's offset, each
      // further one where the items before it end, all of them together as long as the row.
      while (hex_at < hex.size() && hex[hex_at].first_item < first) ++hex_at;
      if (hex_at < hex.size() && hex[hex_at].first_item == first) {
        std::size_t covered = 0;
        for (; hex_at < hex.size() && hex[hex_at].first_item <= last; ++hex_at) {
          const HexItem& h = hex[hex_at];
          EXPECT_EQ(h.offset, offset + covered) << h.comment;
          covered += h.bytes;
          for (const char* t : {"int8", "int16", "int32", "real32", "real64"}) {
            if (h.comment.find(t) != std::string::npos) {
              EXPECT_EQ(type, t) << h.comment;
            }
          }
        }
        EXPECT_EQ(covered, size);
      } else {
        ADD_FAILURE() << "the example has no line that starts item " << first;
      }
      // A type byte holds what the table says it must.
      const std::size_t must = r["content"].find("must be ");
      if (must != std::string::npos) {
        EXPECT_EQ(static_cast<int>(static_cast<int8_t>(bytes.at(offset))), d::integer(r["content"].substr(must + 8)));
      }
      offset += size;
    }
  }
  EXPECT_EQ(offset, bytes.size()) << "the last item ends the file";
  // The prose's file size, "exactly 274 + m + 8N bytes long".
  const std::vector<std::string> after = page().words_after("`NX`·`NY`. The file is exactly ");
  std::string rule;
  for (const std::string& w : after) {
    if (w == "bytes") break;
    rule += w + " ";
  }
  EXPECT_EQ(static_cast<std::size_t>(d::page_value(rule, names)), bytes.size()) << rule;

  // What the library reads at the table's places: the extents in radians times the page's
  // factor, the counts, the model name and the value type.
  palvek_test::write_file("raster.grd", bytes);
  const LatticeScan scan = raster_scan("raster.grd");
  ASSERT_EQ(scan.ierr, 0);
  const double factor = d::number(page().words_after("The scan multiplies the six extents and spacings by ").at(0));
  // The value the content column names in backticks: its item is the row's first plus the
  // name's place among the row's names.
  const auto named = [&](const std::string& name, std::size_t width) {
    for (const d::Page::Row& r : rows) {
      std::vector<std::string> names_in_row;
      const std::string& c = r["content"];
      for (std::size_t open = c.find('`'); open != std::string::npos; open = c.find('`', c.find('`', open + 1) + 1)) {
        names_in_row.push_back(c.substr(open + 1, c.find('`', open + 1) - open - 1));
      }
      const auto it = std::find(names_in_row.begin(), names_in_row.end(), name);
      if (it == names_in_row.end()) continue;
      return static_cast<std::size_t>(d::page_value(r["offset"], names)) + width * static_cast<std::size_t>(it - names_in_row.begin());
    }
    throw std::runtime_error("no layout row names " + name);
  };
  const auto real_of = [&](const std::string& name) { return at<double>(bytes, named(name, 8)); };
  EXPECT_EQ(real_of("XMIN") * factor, scan.xmin);
  EXPECT_EQ(real_of("YMIN") * factor, scan.ymin);
  EXPECT_EQ(real_of("XMAX") * factor, scan.xmax);
  EXPECT_EQ(real_of("YMAX") * factor, scan.ymax);
  EXPECT_EQ(real_of("DX") * factor, scan.dx);
  EXPECT_EQ(real_of("DY") * factor, scan.dy);
  EXPECT_EQ(std::string(scan.zmod, 31), bytes.substr(named("ZMOD", 0), 31));
  EXPECT_EQ(scan.nanz, names["N"]);
  const int8_t value_type = static_cast<int8_t>(bytes.at(static_cast<std::size_t>(d::page_value(row_of_item(16)["offset"], names))));
  EXPECT_EQ(scan.ivtyp, value_type == 2 ? 1 : 0);
  std::vector<float> hrv = host_array(scan.nanz), hrw = host_array(scan.nanz);
  ASSERT_EQ(pair_read(BILSKLES, hrv, hrw, scan.nanz), 0);
  const Slot s = bisppar();
  EXPECT_EQ(s.nx, at<int32_t>(bytes, named("NX", 4)));
  EXPECT_EQ(s.ny, at<int32_t>(bytes, named("NY", 4)));
}

}  // namespace

namespace {

// The value a text grid reads for WORD, as the value of the first line of a grid of 2 by 2
// nodes; its scan's code when the word is refused.
std::pair<int32_t, float> text_grid_value(const std::string& word) {
  palvek_test::write_file("spelling.txt", "0 0 " + word + "\n1 0 0\n0 1 0\n1 1 0\n");
  const TextGridScan scan = bispana(1, "spelling.txt", kTextNoData, kTextNoData);
  if (scan.ierr != 0) return {scan.ierr, 0.0f};
  std::vector<float> hra = host_array(scan.nanz), unused;
  const int32_t ierr = bisples(1, hra, unused).ierr;
  return {ierr, hra[0]};
}

// The number spellings the text grid's prose accepts: its list of one number in five
// spellings, its longest word and its word without implied decimals.
TEST_F(DocsGridFiles, TextGridNumberSpellingsOfTheProse) {
  std::vector<std::string> same;
  for (const std::string& w : page().words_after("introduced by `E`, `e`, `D` or `d`, or by its sign alone: ")) {
    if (w == "are") break;
    if (w == "and") continue;
    std::string word = w;
    while (!word.empty() && word.back() == ',') word.pop_back();
    ASSERT_TRUE(word.size() >= 2 && word.front() == '`' && word.back() == '`') << w;
    same.push_back(word.substr(1, word.size() - 2));
  }
  ASSERT_GE(same.size(), 5u);
  const auto [first_ierr, first] = text_grid_value(same[0]);
  ASSERT_EQ(first_ierr, 0) << same[0];
  EXPECT_EQ(first, static_cast<float>(d::number(same[0])));
  for (const std::string& w : same) {
    const auto [ierr, v] = text_grid_value(w);
    EXPECT_EQ(ierr, 0) << w;
    EXPECT_EQ(v, first) << w;
  }
  // "There are no implied decimals: `125` is 125."
  const std::vector<std::string> plain = page().words_after("There are no implied decimals: ");
  ASSERT_GE(plain.size(), 3u);
  ASSERT_EQ(plain[1], "is");
  const auto [ierr, v] = text_grid_value(d::text_cell(plain[0]));
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v, static_cast<float>(d::integer(plain[2].substr(0, plain[2].find('.')))));
  // "Numbers are words of at most 20 characters": the longest passes, one more is refused.
  const int32_t longest = d::integer_after(page(), "**Numbers** are words of at most ");
  EXPECT_EQ(text_grid_value(std::string(static_cast<std::size_t>(longest - 1), '0') + "7").first, 0);
  EXPECT_EQ(text_grid_value(std::string(static_cast<std::size_t>(longest), '0') + "7").first,
            d::integer_after(page(), "a word that is refused fails the scan with "));
}

}  // namespace

namespace {

// The grid family's table of codes (docs/grids.md): every code brought about by a file, a read
// or a query, and found in the table by what brought it about.
TEST_F(DocsGridFiles, FamilyCodesComeFromTheirConditions) {
  d::CodeRows t(d::shared_page("grids.md"), "grid-codes", "meaning");
  const std::string heights = text_example("heights.txt"), gsb = binary_example("shifts-ntv2.gsb");
  const std::string grd = binary_example("combined.grd");
  const auto text_scan_of = [&](const std::string& bytes) {
    palvek_test::write_file("family.txt", bytes);
    return bispana(1, "family.txt", kTextNoData, kTextNoData).ierr;
  };
  const auto gsb_scan_of = [&](const std::string& bytes) {
    palvek_test::write_file("family.gsb", bytes);
    return ntv2_scan(true, "family.gsb").ierr;
  };
  std::vector<float> hra = host_array(9), unused;
  t.provoked("`MODEL` outside 1..10", palvek_test::text_grid_scan(1, 11, "family.txt", kLun, 0, 0).ierr);
  t.provoked("the grid file cannot be opened", bispana(1, "no-such-file.txt", kTextNoData, kTextNoData).ierr);
  t.provoked("the points of a text grid do not define a grid", text_scan_of(keep_lines(3)(heights)));
  // "it needs two distinct values of each coordinate (code 3)": one value of Y.
  EXPECT_EQ(text_scan_of("0 5 1\n1 5 2\n2 5 3\n"),
            d::integer_after(page(), "it needs two distinct values of each coordinate (code "));
  t.provoked("a data line or record cannot be read or converted",
             text_scan_of(replaced_in_line(heights, 6, "12.50", "12,50")));
  ASSERT_EQ(text_scan_of(heights), 0);
  t.provoked("the host's node array has fewer than `NX`·`NY` elements", bisples(1, hra, unused, 8).ierr);
  ASSERT_EQ(text_scan_of(heights), 0);
  ASSERT_EQ(bisples(1, hra, unused).ierr, 0);
  t.provoked("a read after the load of its scan was already completed", bisples(1, hra, unused).ierr);
  // The queries of the loaded grid (X 1000..1020, Y 2000..2020, node (2, 3) missing).
  ASSERT_EQ(text_scan_of(heights), 0);
  ASSERT_EQ(bisples(1, hra, unused).ierr, 0);
  const int32_t missing = palvek_test::bilipun1(kModel, hra, 1015, 2015).ierr;
  const int32_t outside = palvek_test::bilipun1(kModel, hra, 1030, 2015).ierr;
  t.provoked("a node needed at the point holds the no-data value", missing);
  t.provoked("the point lies outside the part of the grid the query can serve", outside);
  // The same codes as this page's prose states them for the example.
  EXPECT_EQ(missing, d::integer_after(page(), "a cell with a missing corner gives "));
  EXPECT_EQ(outside, d::integer_after(page(), "a point outside the grid gives "));
  t.provoked("did not converge within", palvek_test::biliinv2(kModel, hra, hra, 0.0, -1.0, 1005, 2005).ierr);
  palvek::grids::kmo(kModel, palvek::grids::kmo_entry::kState) = palvek::grids::kStateReady - 1;
  t.provoked("the slot holds a grid that is not ready", palvek_test::bilipun1(kModel, hra, 1005, 2005).ierr);
  // The header faults of the binary forms.
  t.provoked("an unexpected key or title in a file header", gsb_scan_of(with_chars(gsb, 16 * 15, "s_lat   ")));
  t.provoked("a header value is invalid or contradicts another", gsb_scan_of(with_value(gsb, 16 * 21 + 8, int32_t{7})));
  t.provoked("content the format does not allow", gsb_scan_of(with_value(gsb, 16 * 2 + 8, int32_t{2})));
  t.provoked("the file ends too early", gsb_scan_of(gsb.substr(0, 448)));
  palvek_test::write_file("family.grd", grd + '\0');
  t.provoked("data follow the expected end of the file", combined_scan("family.grd").ierr);
  t.expect_complete();
}

}  // namespace
