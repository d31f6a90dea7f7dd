// NTv2 files in both forms through the exported scan and read routines, and the two-step load
// that every grid file form shares.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_units.h"
#include "palvek.h"
#include "support/grids.h"
#include "support/ntv2_files.h"

namespace {

namespace fs = std::filesystem;
using namespace palvek_test;

enum class Form { kBinary, kText };
const char* form_name(Form f) { return f == Form::kBinary ? "binary" : "text"; }

std::string temp_path(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("palvek_ntv2_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

// Scans file with the routine of form.
Ntv2Scan scan(Form form, int32_t model, const std::string& file, int32_t lun) {
  return ntv2_scan(form == Form::kBinary, model, file, lun);
}

int32_t read(Form form, int32_t model, int32_t nmax, std::vector<float>& hrv, std::vector<float>& hrw) {
  int32_t ierr = kGridUnwrittenInt;
  (form == Form::kBinary ? BINTBLES : BINTALES)(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  return ierr;
}

int32_t slot_state_code(int32_t model) {
  double v[6];
  int32_t nx, ny, ierr = kGridUnwrittenInt;
  BISPPAR(&model, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &nx, &ny, &ierr);
  return ierr;
}

std::string file_of(Form form, const Ntv2Grid& g) { return form == Form::kBinary ? ntv2_binary(g) : ntv2_text(g); }

// Writes the grid in form to a file of its own and returns the path.
std::string write_grid(Form form, const Ntv2Grid& g, const std::string& name) {
  const std::string p = temp_path(name + (form == Form::kBinary ? ".gsb" : ".txt"));
  write_file(p, file_of(form, g));
  return p;
}

const std::vector<Form> kForms = {Form::kBinary, Form::kText};

TEST(Ntv2, BothFormsLoadTheSameGrid) {
  const Ntv2Grid g = small_ntv2_grid();
  std::vector<std::vector<float>> results;
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    const std::string p = write_grid(form, g, "small");
    const Ntv2Scan s = scan(form, 3, p, 21);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(s.irec, 0);
    EXPECT_EQ(s.slat, 50.0);
    EXPECT_EQ(s.nlat, 51.0);
    EXPECT_EQ(s.wlon, -10.0);  // W_LONG of ten degrees west
    EXPECT_EQ(s.elon, -8.5);
    EXPECT_EQ(s.dlat, 0.5);
    EXPECT_EQ(s.dlon, 0.5);
    EXPECT_EQ(s.nanz, 12);
    EXPECT_EQ(s.majf, 6378137.0);
    EXPECT_EQ(s.minf, 6356752.314);
    EXPECT_EQ(s.majt, 6377397.155);
    EXPECT_EQ(s.mint, 6356078.963);
    EXPECT_EQ(std::string(s.zebs, 10), "ETRS89  ##");  // 8 characters, the rest untouched
    EXPECT_EQ(std::string(s.zebz, 10), "DHDN    ##");

    std::vector<float> hrv(14, -5.0f), hrw(14, -5.0f);
    ASSERT_EQ(read(form, 3, 14, hrv, hrw), 0);
    // Node order: record 1 is the south-east node (1, 4), element 10; record 4 the south-west
    // node (1, 1), element 1; record 5 node (2, 4), element 11; record 12 the north-west node
    // (3, 1), element 3 (elements counted from 1).
    const std::vector<std::pair<int, int>> record_element = {{1, 10}, {4, 1}, {5, 11}, {12, 3}};
    for (auto [k, e] : record_element) {
      SCOPED_TRACE(k);
      EXPECT_EQ(hrv[e - 1], ntv2_value(g.nodes[k - 1].dphi));
      EXPECT_EQ(hrw[e - 1], -ntv2_value(g.nodes[k - 1].dlam));  // negated: positive east
    }
    // Every record at I = (k - 1) div 4 + 1, J = 4 - (k - 1) mod 4, element I + 3 (J - 1).
    for (int k = 1; k <= 12; ++k) {
      const int i = (k - 1) / 4 + 1, j = 4 - (k - 1) % 4;
      EXPECT_EQ(hrv[i + 3 * (j - 1) - 1], ntv2_value(g.nodes[k - 1].dphi)) << k;
    }
    EXPECT_EQ(hrv[12], -5.0f);  // elements after the 12th stay as they were
    EXPECT_EQ(hrw[13], -5.0f);

    double v[6];
    int32_t nx, ny, ierr;
    int32_t model = 3;
    BISPPAR(&model, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &nx, &ny, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nx, 3);
    EXPECT_EQ(ny, 4);
    EXPECT_EQ(v[0], 50.0);   // XMIN: latitude
    EXPECT_EQ(v[1], -10.0);  // YMIN: longitude, positive east

    // A query at a node returns that node's shifts.
    for (int k : {1, 6, 12}) {
      const int i = (k - 1) / 4 + 1, j = 4 - (k - 1) % 4;
      const Val2 q = bilipun2(3, hrv, hrw, 50.0 + 0.5 * (i - 1), -10.0 + 0.5 * (j - 1));
      ASSERT_EQ(q.ierr, 0) << k;
      EXPECT_EQ(q.val1, ntv2_value(g.nodes[k - 1].dphi));
      EXPECT_EQ(q.val2, -ntv2_value(g.nodes[k - 1].dlam));
    }
    hrv.resize(12);
    hrw.resize(12);
    results.push_back(hrv);
    results.push_back(hrw);
  }
  // The text form's decimals rounded once to 32 bits equal the binary form's values.
  EXPECT_EQ(results[0], results[2]);
  EXPECT_EQ(results[1], results[3]);
}

TEST(Ntv2, IdenticalQueriesFromBothForms) {
  const Ntv2Grid g = small_ntv2_grid();
  std::vector<Val2> answers[2];
  for (int f = 0; f < 2; ++f) {
    const Form form = kForms[f];
    ASSERT_EQ(scan(form, 4, write_grid(form, g, "queries"), 22).ierr, 0);
    std::vector<float> hrv(12), hrw(12);
    ASSERT_EQ(read(form, 4, 12, hrv, hrw), 0);
    for (double x : {50.1, 50.5, 50.77})
      for (double y : {-9.9, -9.2, -8.6}) {
        answers[f].push_back(bilipun2(4, hrv, hrw, x, y));
        answers[f].push_back(biliinv2(4, hrv, hrw, 1.0 / 3600, 1e-12, x, y));
      }
  }
  ASSERT_EQ(answers[0].size(), answers[1].size());
  for (std::size_t i = 0; i < answers[0].size(); ++i) {
    EXPECT_EQ(answers[0][i].ierr, answers[1][i].ierr) << i;
    EXPECT_EQ(answers[0][i].val1, answers[1][i].val1) << i;
    EXPECT_EQ(answers[0][i].val2, answers[1][i].val2) << i;
  }
}

// Grids whose rows are read in blocks of several rows, a last partial block, and rows longer
// than one block: every record reaches element I + (J - 1) NX.
TEST(Ntv2, EveryRecordReachesItsNodeInLargeGrids) {
  struct Case {
    std::string name;
    int nx, ny;
  };
  const std::vector<Case> cases = {{"37 rows of 3", 37, 3},
                                   {"2 rows of 17000", 2, 17000},
                                   {"2 rows of 33000, each longer than a block", 2, 33000},
                                   {"2 rows of 5", 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ntv2Grid g{0.0, 60.0 * (c.nx - 1), -60.0 * (c.ny - 1), 0.0, 60.0, 60.0, {}};
    for (int k = 1; k <= c.nx * c.ny; ++k) g.nodes.push_back({std::to_string(k) + ".0", std::to_string(-k) + ".0"});
    ASSERT_EQ(scan(Form::kBinary, 2, write_grid(Form::kBinary, g, "large"), 39).ierr, 0);
    std::vector<float> hrv(g.nodes.size()), hrw(g.nodes.size());
    ASSERT_EQ(read(Form::kBinary, 2, static_cast<int32_t>(hrv.size()), hrv, hrw), 0);
    int wrong = 0;
    for (int k = 1; k <= c.nx * c.ny; ++k) {
      const int i = (k - 1) / c.ny + 1, j = c.ny - (k - 1) % c.ny;
      const std::size_t e = static_cast<std::size_t>(i + (j - 1) * c.nx - 1);
      wrong += hrv[e] != static_cast<float>(k) || hrw[e] != static_cast<float>(k);
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Whatever the bits of a record's shifts, the latitude shift reaches HRV unchanged and the
// longitude shift reaches HRW with only its sign bit flipped (a negation): zeros of both signs,
// subnormals, infinities and quiet NaNs with payloads, in grids whose rows are read four at a
// time and one at a time.
TEST(Ntv2, NodeBitsReachTheArraysUnchanged) {
  const uint32_t patterns[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x7f800000u, 0xff800000u,
                               0x7fc00001u, 0xffc00002u, 0x3f800000u, 0xc2f6e979u, 0x7f7fffffu, 0x00800000u};
  for (const int nx : {11, 3}) {
    SCOPED_TRACE(nx);
    const int ny = 7;
    Ntv2Grid g{0.0, 60.0 * (nx - 1), -60.0 * (ny - 1), 0.0, 60.0, 60.0, {}};
    g.nodes.assign(static_cast<std::size_t>(nx * ny), {"0.0", "0.0"});
    std::string f = ntv2_binary(g);
    auto pattern = [&](int k, int field) { return patterns[static_cast<std::size_t>(3 * k + 5 * field) % 12]; };
    for (int k = 0; k < nx * ny; ++k) {
      const uint32_t lat = pattern(k, 0), lon = pattern(k, 1);
      put_bytes(f, 352 + 16 * static_cast<std::size_t>(k), &lat, 4);
      put_bytes(f, 352 + 16 * static_cast<std::size_t>(k) + 4, &lon, 4);
    }
    const std::string p = temp_path("bits.gsb");
    write_file(p, f);
    ASSERT_EQ(scan(Form::kBinary, 2, p, 39).ierr, 0);
    std::vector<float> hrv(g.nodes.size()), hrw(g.nodes.size());
    ASSERT_EQ(read(Form::kBinary, 2, static_cast<int32_t>(hrv.size()), hrv, hrw), 0);
    int wrong = 0;
    for (int k = 0; k < nx * ny; ++k) {
      const int i = k / ny + 1, j = ny - k % ny;
      const std::size_t e = static_cast<std::size_t>(i + (j - 1) * nx - 1);
      uint32_t v, w;
      std::memcpy(&v, &hrv[e], 4);
      std::memcpy(&w, &hrw[e], 4);
      wrong += v != pattern(k, 0) || w != (pattern(k, 1) ^ 0x80000000u);
    }
    EXPECT_EQ(wrong, 0);
  }
}

// ---- corruption table ----------------------------------------------------------------------

struct Corruption {
  std::string name;
  Form form;
  std::function<void(std::string&)> binary;                // for the binary form
  std::function<void(std::vector<std::string>&)> text;     // for the text form
  int32_t ierr, irec;
};

void truncate_to(std::string& f, std::size_t n) { f.resize(n); }

std::vector<Corruption> corruptions() {
  using L = std::vector<std::string>;
  const int end_record = 23 + 12;
  auto bin = [](std::string name, std::function<void(std::string&)> f, int32_t ierr, int32_t irec) {
    return Corruption{std::move(name), Form::kBinary, std::move(f), nullptr, ierr, irec};
  };
  auto txt = [](std::string name, std::function<void(L&)> f, int32_t ierr, int32_t irec) {
    return Corruption{std::move(name), Form::kText, nullptr, std::move(f), ierr, irec};
  };
  auto line_value = [](int r, std::string value) {
    return [r, value](L& l) { l[r - 1] = l[r - 1].substr(0, 8) + value; };
  };
  return {
      // Binary form, in the order of its checks.
      bin("ends inside header record 5", [](std::string& f) { truncate_to(f, 4 * 16 + 9); }, 13, 5),
      bin("empty file", [](std::string& f) { truncate_to(f, 0); }, 13, 1),
      bin("key in lower case", [](std::string& f) { ntv2_set_key(f, 7, "system_t"); }, 10, 7),
      bin("key padded with a zero byte", [](std::string& f) { ntv2_set_key(f, 4, "GS_TYPE\0"); }, 10, 4),
      bin("NUM_OREC 12", [](std::string& f) { ntv2_set_int(f, 1, 12); }, 11, 1),
      bin("NUM_SREC 10", [](std::string& f) { ntv2_set_int(f, 2, 10); }, 11, 2),
      bin("NUM_FILE 2", [](std::string& f) { ntv2_set_int(f, 3, 2); }, 12, 3),
      bin("GS_TYPE MINUTES", [](std::string& f) { ntv2_set_text(f, 4, "MINUTES "); }, 12, 4),
      bin("GS_TYPE in lower case", [](std::string& f) { ntv2_set_text(f, 4, "seconds "); }, 12, 4),
      bin("GS_COUNT one larger", [](std::string& f) { ntv2_set_int(f, 22, 13); }, 11, 22),
      bin("zero latitude spacing", [](std::string& f) { ntv2_set_real(f, 20, 0.0); }, 11, 22),
      bin("extent not a number", [](std::string& f) { ntv2_set_real(f, 17, std::nan("")); }, 11, 22),
      bin("infinite spacing", [](std::string& f) { ntv2_set_real(f, 21, HUGE_VAL); }, 11, 22),
      bin("negative GS_COUNT of the reversed lattice", [](std::string& f) {
            ntv2_set_int(f, 22, -12);
          }, 11, 22),
      bin("count beyond 32 bits", [](std::string& f) {
            ntv2_set_real(f, 17, 180000.0 + 1800.0 * 3e9);
          }, 11, 22),
      bin("ends inside node record 7", [](std::string& f) { truncate_to(f, 352 + 6 * 16 + 3); }, 13, 22 + 7),
      bin("ends after the last node record", [](std::string& f) { truncate_to(f, 352 + 12 * 16); }, 13, end_record),
      bin("ends inside the end key", [](std::string& f) { truncate_to(f, 352 + 12 * 16 + 5); }, 13, end_record),
      bin("end key in lower case", [](std::string& f) { put_bytes(f, 352 + 12 * 16, "end     ", 8); }, 10,
          end_record),
      // Text form.
      txt("ends before header line 9", [](L& l) { l.resize(8); }, 13, 9),
      txt("key in lower case", [](L& l) { l[15] = "s_lat" + l[15].substr(5); }, 10, 16),
      txt("NUM_OREC 11 in columns 11 and 12", line_value(1, "  11"), 11, 1),
      txt("NUM_SREC 12", line_value(2, " 12"), 11, 2),
      txt("NUM_FILE 1 in column 10", line_value(3, " 1"), 12, 3),
      txt("GS_TYPE in lower case", line_value(4, "seconds"), 12, 4),
      txt("S_LAT two words", line_value(16, "  180000.0 1.0"), 11, 16),
      txt("S_LAT not a number", line_value(16, "  18000O.000000"), 11, 16),
      txt("N_LAT a word without value", line_value(17, "            E5"), 11, 17),
      txt("E_LONG empty", line_value(18, ""), 11, 18),
      txt("W_LONG beyond a double", line_value(19, "         1E999"), 11, 19),
      txt("LAT_INC ends in a sign", line_value(20, "          1800-"), 11, 20),
      txt("LONG_INC two words", line_value(21, "1800.0   1800.0"), 11, 21),
      txt("GS_COUNT a real", line_value(22, "           12.0"), 11, 22),
      txt("GS_COUNT one larger", line_value(22, "             13"), 11, 22),
      txt("S_LAT without its point reads millionths", line_value(16, "         180000"), 11, 22),
      txt("MAJOR_F two words", line_value(8, "6378137 1.0"), 11, 8),
      txt("MINOR_T not a number", line_value(11, "   abc"), 11, 11),
      txt("ends before node line 5", [](L& l) { l.resize(22 + 4); }, 13, 22 + 5),
      txt("node field not a number", [](L& l) { l[22 + 6] = "     0.5x"; }, 7, 22 + 7),
      txt("accuracy field two words", [](L& l) { l[22 + 2] = "       0.5       0.5    1    2"; }, 7,
          22 + 3),
      txt("node field a word without value", [](L& l) { l[22 + 1] = "       .E5"; }, 7, 22 + 2),
      txt("node field beyond a float", [](L& l) { l[22 + 1] = "   4.0E+38"; }, 7, 22 + 2),
      txt("ends before the end line", [](L& l) { l.pop_back(); }, 13, end_record),
      txt("end line in lower case", [](L& l) { l.back() = "end"; }, 10, end_record),
      txt("end key with something in column 8", [](L& l) { l.back() = "END    X"; }, 10, end_record),
  };
}

TEST(Ntv2, CorruptionTableOfTheScans) {
  const Ntv2Grid g = small_ntv2_grid();
  for (const Corruption& c : corruptions()) {
    SCOPED_TRACE(std::string(form_name(c.form)) + ": " + c.name);
    std::string bytes;
    if (c.form == Form::kBinary) {
      bytes = ntv2_binary(g);
      c.binary(bytes);
    } else {
      std::vector<std::string> lines = ntv2_text_lines(g);
      c.text(lines);
      bytes = joined(lines);
    }
    const std::string p = temp_path("corrupt");
    write_file(p, bytes);
    const Ntv2Scan s = scan(c.form, 5, p, 23);
    EXPECT_EQ(s.ierr, c.ierr);
    EXPECT_EQ(s.irec, c.irec);
    // The read reports the scan's code and marks the slot with it.
    std::vector<float> hrv(12, 3.0f), hrw(12, 3.0f);
    EXPECT_EQ(read(c.form, 5, 12, hrv, hrw), c.ierr);
    EXPECT_EQ(slot_state_code(5), c.ierr);
    EXPECT_EQ(hrv, std::vector<float>(12, 3.0f));
  }
}

TEST(Ntv2, FailedScanLeavesTheValuesItReachedInSeconds) {
  const Ntv2Grid g = small_ntv2_grid();
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    std::string bytes;
    if (form == Form::kBinary) {
      bytes = ntv2_binary(g);
      truncate_to(bytes, bytes.size() - 20);  // fails in the node records
    } else {
      std::vector<std::string> l = ntv2_text_lines(g);
      l.resize(25);
      bytes = joined(l);
    }
    const std::string p = temp_path("seconds");
    write_file(p, bytes);
    const Ntv2Scan s = scan(form, 5, p, 23);
    ASSERT_EQ(s.ierr, 13);
    EXPECT_EQ(s.slat, 180000.0);
    EXPECT_EQ(s.wlon, -36000.0);  // negated, still seconds
    EXPECT_EQ(s.nanz, 12);
    EXPECT_EQ(s.majf, 6378137.0);
  }
  // A text scan that stops at W_LONG has written S_LAT, N_LAT and E_LONG, and nothing after.
  std::vector<std::string> l = ntv2_text_lines(g);
  l[18] = "W_LONG  x";
  const std::string p = temp_path("partial.txt");
  write_file(p, joined(l));
  const Ntv2Scan s = scan(Form::kText, 5, p, 23);
  ASSERT_EQ(s.ierr, 11);
  EXPECT_EQ(s.irec, 19);
  EXPECT_EQ(s.elon, -30600.0);
  EXPECT_EQ(s.wlon, kGridUnwritten);
  EXPECT_EQ(s.nanz, kGridUnwrittenInt);
  EXPECT_EQ(s.majf, kGridUnwritten);
  EXPECT_EQ(s.zebs[0], '#');
}

// ---- text form columns ---------------------------------------------------------------------

TEST(Ntv2Text, ColumnRules) {
  const Ntv2Grid g = small_ntv2_grid();
  struct Case {
    std::string name;
    std::function<void(std::vector<std::string>&)> edit;
  };
  const std::vector<Case> accepted = {
      {"NUM_OREC 11 in columns 10 and 11, nothing after the key", [](auto& l) { l[0] = "NUM_OREC 11"; }},
      {"NUM_FILE 1 in column 11", [](auto& l) { l[2] = "NUM_FILE  1"; }},
      {"GS_TYPE SECONDS in columns 9 to 15", [](auto& l) { l[3] = "GS_TYPE SECONDS"; }},
      {"text after column 23 of a header line",
       [](auto& l) {
         l[0] = "NUM_OREC 11" + std::string(12, ' ') + "comment";
         l[21] += "xyz";
       }},
      {"text after column 40 of a node line", [](auto& l) { l[22] += "  ignored"; }},
      {"MAJOR_F runs into column 21", [](auto& l) { l[7] = "MAJOR_F  6378137.000999"; }},
      {"filler after the end line", [](auto& l) { l.push_back("anything"); l.push_back(std::string(300, 'z')); }},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> l = ntv2_text_lines(g);
    c.edit(l);
    const std::string p = temp_path("columns.txt");
    write_file(p, joined(l));
    const Ntv2Scan s = scan(Form::kText, 6, p, 24);
    EXPECT_EQ(s.ierr, 0);
    EXPECT_EQ(s.majf, 6378137.0);  // columns 21 to 23 are not part of an axis
    std::vector<float> hrv(12), hrw(12);
    EXPECT_EQ(read(Form::kText, 6, 12, hrv, hrw), 0);
  }
}

TEST(Ntv2Text, NodeFields) {
  Ntv2Grid g = small_ntv2_grid();
  std::vector<std::string> l = ntv2_text_lines(g);
  // Record 1 goes to element 10, record 2 to element 7, record 3 to element 4.
  l[22] = "       0.5       2.5";  // no accuracies: they read as 0
  l[23] = "";                      // a blank line is a node of zero shifts
  l[24] = "         1     2+1  ";  // 1 millionth; 2 millionths times 10 (exponent by its sign)
  const std::string p = temp_path("fields.txt");
  write_file(p, joined(l));
  ASSERT_EQ(scan(Form::kText, 6, p, 24).ierr, 0);
  std::vector<float> hrv(12), hrw(12);
  ASSERT_EQ(read(Form::kText, 6, 12, hrv, hrw), 0);
  EXPECT_EQ(hrv[9], 0.5f);
  EXPECT_EQ(hrw[9], -2.5f);
  EXPECT_EQ(hrv[6], 0.0f);
  EXPECT_EQ(hrw[6], 0.0f);
  EXPECT_EQ(hrv[3], 0.000001f);
  EXPECT_EQ(hrw[3], -0.00002f);
}

// Node fields go straight to 32 bits. Below half the smallest positive float (2^-150, about
// 7.0065E-46) a shift is zero, keeping its sign; above it, it is the smallest subnormal 2^-149.
TEST(Ntv2Text, NodeShiftsNearZeroRoundOnceToFloat) {
  struct Case {
    std::string field;
    uint32_t bits;  // of the latitude shift in HRV
  };
  const uint32_t zero = 0x00000000u, minus_zero = 0x80000000u, smallest = 0x00000001u;  // smallest = 2^-149
  const std::vector<Case> cases = {
      {"0.1E-45", zero},      {"7.0E-46", zero},     {"7.006E-46", zero},
      {"1E-40", zero},  // six implied decimals: 1E-46
      {"-7.0E-46", minus_zero}, {"7.01E-46", smallest}, {"1.5E-45", smallest},
  };
  Ntv2Grid g = small_ntv2_grid();
  for (std::size_t k = 0; k < cases.size(); ++k) g.nodes[k].dphi = cases[k].field;
  const std::string p = temp_path("tiny.txt");
  write_file(p, ntv2_text(g));
  ASSERT_EQ(scan(Form::kText, 6, p, 24).ierr, 0);
  std::vector<float> hrv(12, -1.0f), hrw(12, -1.0f);
  ASSERT_EQ(read(Form::kText, 6, 12, hrv, hrw), 0);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].field);
    // Record k + 1 (counted from 1) is node I = k div 4 + 1, J = 4 - k mod 4 of the 3 by 4 grid.
    const std::size_t i = k / 4 + 1, j = 4 - k % 4;
    EXPECT_EQ(std::bit_cast<uint32_t>(hrv[i + 3 * (j - 1) - 1]), cases[k].bits);
  }
}

TEST(Ntv2Text, WindowsLineEnds) {
  // Without CR LF line ends the value fields " 11" and "SECONDS" would hold a CR and fail.
  const Ntv2Grid g = small_ntv2_grid();
  const std::string p = temp_path("crlf.txt");
  write_file(p, joined(ntv2_text_lines(g), "\r\n"));
  const Ntv2Scan s = scan(Form::kText, 6, p, 24);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.nanz, 12);
  std::vector<float> hrv(12), hrw(12);
  ASSERT_EQ(read(Form::kText, 6, 12, hrv, hrw), 0);
  EXPECT_EQ(hrv[9], ntv2_value(g.nodes[0].dphi));
  EXPECT_EQ(hrw[2], -ntv2_value(g.nodes[11].dlam));
}

// ---- the two-step load ---------------------------------------------------------------------

TEST(GridLoad, ProtocolCases) {
  const Ntv2Grid g = small_ntv2_grid();
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    const std::string a = write_grid(form, g, "a");
    Ntv2Grid gb = g;
    gb.nodes[0].dphi = "9.000000";
    const std::string b = write_grid(form, gb, "b");
    std::vector<float> hrv(12), hrw(12);

    // A scan with MODEL 0 or 11 returns 1 and leaves a pending scan intact.
    ASSERT_EQ(scan(form, 7, a, 31).ierr, 0);
    for (int32_t bad : {0, 11}) {
      const Ntv2Scan s = scan(form, bad, b, 31);
      EXPECT_EQ(s.ierr, 1);
      EXPECT_EQ(s.irec, 0);
      EXPECT_EQ(s.nanz, kGridUnwrittenInt);
    }
    EXPECT_EQ(read(form, 7, 12, hrv, hrw), 0);
    EXPECT_EQ(hrv[9], ntv2_value(g.nodes[0].dphi));

    // Read again after a completed load: 5, and the slot's queries return 5.
    EXPECT_EQ(read(form, 7, 12, hrv, hrw), 5);
    EXPECT_EQ(bilipun2(7, hrv, hrw, 50.2, -9.7).ierr, 5);

    // A missing file: 2; its read returns 2 and marks the slot 52.
    const Ntv2Scan missing = scan(form, 7, temp_path("no such file"), 31);
    EXPECT_EQ(missing.ierr, 2);
    EXPECT_EQ(missing.irec, 0);
    EXPECT_EQ(read(form, 7, 12, hrv, hrw), 2);
    EXPECT_EQ(slot_state_code(7), 2);

    // NMAX one element short: 4, again 4 with a large enough array, then a new scan loads.
    ASSERT_EQ(scan(form, 7, a, 31).ierr, 0);
    EXPECT_EQ(read(form, 7, 11, hrv, hrw), 4);
    EXPECT_EQ(read(form, 7, 12, hrv, hrw), 4);
    EXPECT_EQ(slot_state_code(7), 4);
    ASSERT_EQ(scan(form, 7, a, 31).ierr, 0);
    EXPECT_EQ(read(form, 7, 12, hrv, hrw), 0);
    EXPECT_EQ(slot_state_code(7), 0);

    // Scan of A for slot 3, then of B for slot 4: the read of slot 3 returns 1 and changes
    // nothing; the read of slot 4 loads B.
    ASSERT_EQ(scan(form, 3, a, 31).ierr, 0);
    ASSERT_EQ(scan(form, 4, b, 32).ierr, 0);
    std::vector<float> keep(12, 1.5f), keep2(12, 1.5f);
    EXPECT_EQ(read(form, 3, 12, keep, keep2), 1);
    EXPECT_EQ(keep, std::vector<float>(12, 1.5f));
    EXPECT_EQ(read(form, 4, 12, hrv, hrw), 0);
    EXPECT_EQ(hrv[9], 9.0f);

    // Two scans on the same unit: the second closes the first file and loads its own.
    ASSERT_EQ(scan(form, 8, a, 33).ierr, 0);
    ASSERT_EQ(scan(form, 8, b, 33).ierr, 0);
    EXPECT_EQ(read(form, 8, 12, hrv, hrw), 0);
    EXPECT_EQ(hrv[9], 9.0f);
  }
}

TEST(GridLoad, ReadOfAnotherFormIsRefused) {
  const Ntv2Grid g = small_ntv2_grid();
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    const Form other = form == Form::kBinary ? Form::kText : Form::kBinary;
    ASSERT_EQ(scan(form, 2, write_grid(form, g, "form"), 34).ierr, 0);
    std::vector<float> hrv(12, 7.0f), hrw(12, 7.0f);
    // Without the check, BINTBLES would read the text's bytes as nodes and return 0.
    EXPECT_EQ(read(other, 2, 12, hrv, hrw), 1);
    EXPECT_EQ(hrv, std::vector<float>(12, 7.0f));
    EXPECT_EQ(read(form, 2, 12, hrv, hrw), 0);  // the right read still loads
    EXPECT_EQ(hrv[9], ntv2_value(g.nodes[0].dphi));
  }
}

TEST(GridLoad, UnitLostBetweenScanAndRead) {
  // No exported routine of the grid family closes a pending scan's unit without replacing the
  // record; the undulation loader shares the unit table, so this uses the file layer directly.
  const Ntv2Grid g = small_ntv2_grid();
  const std::string other = temp_path("other");
  write_file(other, "another file\n");
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    ASSERT_EQ(scan(form, 9, write_grid(form, g, "lost"), 35).ierr, 0);
    palvek::core::close_unit(35);
    const palvek::core::FileId reused = palvek::core::open_unit(35, palvek::Text{other.data(), static_cast<std::ptrdiff_t>(other.size())});
    ASSERT_NE(reused, 0u);
    std::vector<float> hrv(12, 7.0f), hrw(12, 7.0f);
    EXPECT_EQ(read(form, 9, 12, hrv, hrw), 7);
    EXPECT_EQ(slot_state_code(9), 7);
    EXPECT_EQ(hrv, std::vector<float>(12, 7.0f));
    EXPECT_EQ(palvek::core::unit_file(35), reused);  // the other file stays open
    EXPECT_EQ(read(form, 9, 12, hrv, hrw), 7);         // the record keeps 57
    palvek::core::close_unit(35);
  }
}

TEST(GridLoad, FilesThatAreNotRegularOrNamesWithNul) {
  const fs::path dir = temp_path("dir");
  fs::create_directories(dir);
  const std::string fifo = temp_path("fifo");
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string good = write_grid(Form::kBinary, small_ntv2_grid(), "nul");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"directory", dir.string()},
      {"fifo: a blocking open would hang the host", fifo},
      {"device that never ends", "/dev/zero"},
      {"NUL in the name", good + std::string(1, '\0') + "x"},
      {"empty name", ""},
  };
  for (Form form : kForms)
    for (const auto& [name, file] : cases) {
      SCOPED_TRACE(std::string(form_name(form)) + ": " + name);
      const Ntv2Scan s = scan(form, 2, file, 36);
      EXPECT_EQ(s.ierr, 2);
      EXPECT_EQ(s.irec, 0);
      std::vector<float> hrv(12), hrw(12);
      EXPECT_EQ(read(form, 2, 12, hrv, hrw), 2);
    }
  // Trailing blanks are no part of the name.
  EXPECT_EQ(scan(Form::kBinary, 2, good + "    ", 36).ierr, 0);
  ::unlink(fifo.c_str());
}

TEST(Ntv2, ReversedHeaderIsRefusedBeforeAnyWrite) {
  // Extents running the wrong way give NX -2 and NY -3 with |NX NY| = GS_COUNT = 6; read into
  // arrays of exactly 6 elements they would receive elements 9, 11, 13, 8, 10 and 12.
  Ntv2Grid g{};
  g.n_lat = 180000.0;
  g.s_lat = 180000.0 + 1800.0 * 3;  // NX - 1 = -3
  g.w_long = 30600.0;
  g.e_long = 30600.0 + 1800.0 * 4;  // ELON - WLON = W_LONG - E_LONG = -7200: NY - 1 = -4
  g.lat_inc = g.long_inc = 1800.0;
  for (int k = 0; k < 6; ++k) g.nodes.push_back({"1.0", "1.0"});
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    const Ntv2Scan s = scan(form, 2, write_grid(form, g, "reversed"), 37);
    EXPECT_EQ(s.ierr, 11);
    EXPECT_EQ(s.irec, 22);
    std::vector<float> hrv(6, 4.0f), hrw(6, 4.0f);
    EXPECT_EQ(read(form, 2, 6, hrv, hrw), 11);
    EXPECT_EQ(hrv, std::vector<float>(6, 4.0f));
  }
}

// The same lattice with every axis of negative spacing turned forwards.
Ntv2Grid forwards(Ntv2Grid g) {
  turn_forwards(g.s_lat, g.n_lat, g.lat_inc);
  turn_forwards(g.e_long, g.w_long, g.long_inc);
  return g;
}

// The small grid changed by edit, written in form and scanned for slot 4 on unit 43; g holds
// the changed grid.
Ntv2Scan scan_changed(Form form, const std::function<void(Ntv2Grid&)>& edit, const std::string& name, Ntv2Grid& g) {
  g = small_ntv2_grid();
  edit(g);
  return scan(form, 4, write_grid(form, g, name), 43);
}

TEST(Ntv2, HeadersRunningBackwardsAreRefused) {
  // Each header's counts agree with GS_COUNT, but an axis runs backwards (its spacing is
  // negative, its extents in the matching order) or has no spacing. No grid file runs
  // backwards; such a lattice is refused like one whose spacing is not finite, before the slot
  // could receive it. Longitudes are positive west in the file: a real file has W_LONG above
  // E_LONG and a positive LONG_INC.
  struct Case {
    std::string name;
    std::function<void(Ntv2Grid&)> edit;
    double x_last, y_first;  // the header's N_LAT and -W_LONG in degrees: a point of the lattice
  };
  const std::vector<Case> cases = {
      // nint((180000 - 180720)/-360) + 1 = 3 latitudes by the small grid's 4 longitudes.
      {"S_LAT 180720, N_LAT 180000, LAT_INC -360",
       [](Ntv2Grid& g) {
         g.s_lat = 180720.0;
         g.n_lat = 180000.0;
         g.lat_inc = -360.0;
       },
       50.0, -10.0},
      // ELON - WLON = W_LONG - E_LONG = -5400: nint(-5400/-1800) + 1 = 4 longitudes.
      {"E_LONG above W_LONG, LONG_INC -1800",
       [](Ntv2Grid& g) {
         g.e_long = 36000.0;
         g.w_long = 30600.0;
         g.long_inc = -1800.0;
       },
       51.0, -8.5},
      {"both axes backwards",
       [](Ntv2Grid& g) {
         std::swap(g.s_lat, g.n_lat);
         g.lat_inc = -1800.0;
         std::swap(g.e_long, g.w_long);
         g.long_inc = -1800.0;
       },
       50.0, -8.5},
      // nint(0/-360) + 1 = 1: a single row of 4 nodes, which a check of the counts alone passes.
      {"one latitude with LAT_INC -360",
       [](Ntv2Grid& g) {
         g.n_lat = g.s_lat;
         g.lat_inc = -360.0;
         g.nodes.resize(4);
       },
       50.0, -10.0},
      {"LONG_INC zero",
       [](Ntv2Grid& g) { g.long_inc = 0.0; }, 51.0, -10.0},
  };
  for (const Case& c : cases)
    for (Form form : kForms) {
      SCOPED_TRACE(std::string(form_name(form)) + ": " + c.name);
      Ntv2Grid g;
      const Ntv2Scan s = scan_changed(form, c.edit, "backwards", g);
      const auto n = static_cast<int32_t>(g.nodes.size());
      EXPECT_EQ(s.ierr, 11);
      EXPECT_EQ(s.irec, 22);
      EXPECT_EQ(s.dlat, g.lat_inc);  // reached, in seconds as in the file
      EXPECT_EQ(s.dlon, g.long_inc);
      std::vector<float> hrv(static_cast<std::size_t>(n), 4.0f), hrw = hrv;
      EXPECT_EQ(read(form, 4, n, hrv, hrw), 11);
      EXPECT_EQ(hrv, std::vector<float>(static_cast<std::size_t>(n), 4.0f));
      EXPECT_EQ(slot_state_code(4), 11);
      EXPECT_EQ(bilipun2(4, hrv, hrw, c.x_last, c.y_first).ierr, 11);

      // The same lattice running forwards loads, so the counts above were right.
      const Ntv2Grid f = forwards(g);
      if (f.lat_inc > 0 && f.long_inc > 0) {
        EXPECT_EQ(scan(form, 4, write_grid(form, f, "forwards"), 43).ierr, 0);
        EXPECT_EQ(read(form, 4, n, hrv, hrw), 0);
      }
    }
}

TEST(Ntv2, FileChangedBetweenScanAndRead) {
  const Ntv2Grid g = small_ntv2_grid();
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    const std::string p = write_grid(form, g, "changed");
    // Cut short after the scan: the read meets the early end.
    ASSERT_EQ(scan(form, 2, p, 38).ierr, 0);
    fs::resize_file(p, form == Form::kBinary ? 352 + 5 * 16 + 4 : 22 * 24);
    std::vector<float> hrv(12), hrw(12);
    EXPECT_EQ(read(form, 2, 12, hrv, hrw), 13);
    EXPECT_EQ(slot_state_code(2), 13);
    // The geometry of the record was written before the file was read.
    EXPECT_EQ(bilipun2(2, hrv, hrw, 50.2, -9.5).ierr, 13);
  }
  // A node field spoiled after the text scan: 7.
  const std::string p = write_grid(Form::kText, g, "spoiled");
  ASSERT_EQ(scan(Form::kText, 2, p, 38).ierr, 0);
  std::vector<std::string> l = ntv2_text_lines(g);
  l[25] = "       x.5";
  write_file(p, joined(l));
  std::vector<float> hrv(12), hrw(12);
  EXPECT_EQ(read(Form::kText, 2, 12, hrv, hrw), 7);
  EXPECT_EQ(slot_state_code(2), 7);
}

}  // namespace

namespace {

// ---- published grids -----------------------------------------------------------------------

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
int32_t i32_at(const std::string& b, std::size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
float f32_at(const std::string& b, std::size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
double f64_at(const std::string& b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

// Debian's proj-data grids, where the package is installed: every single-sub-grid .gsb file
// loads, or is refused with 10 at the first record whose key departs from the published ones.
TEST(Ntv2RealFiles, ProjDataGrids) {
  // Slot 10 stays unused by every test of the program.
  std::vector<fs::path> files;
  const fs::path dir = "/usr/share/proj";
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".gsb") files.push_back(e.path());
  if (files.empty()) GTEST_SKIP() << "proj-data is not installed";
  std::sort(files.begin(), files.end());
  bool wrote_text = false;
  for (const fs::path& p : files) {
    const std::string b = file_bytes(p);
    if (b.size() < 352 || i32_at(b, 2 * 16 + 8) != 1) continue;  // several sub-grids
    SCOPED_TRACE(p.string());
    int departing = 0;
    for (int r = 1; r <= 22 && departing == 0; ++r)
      if (b.compare(16 * (r - 1), 8, kNtv2Keys[r - 1]) != 0) departing = r;
    const Ntv2Scan s = scan(Form::kBinary, 8, p.string(), 40);
    if (departing != 0) {
      EXPECT_EQ(s.ierr, 10);
      EXPECT_EQ(s.irec, departing);
      continue;
    }
    ASSERT_EQ(s.ierr, 0);
    const double s_lat = f64_at(b, 15 * 16 + 8), n_lat = f64_at(b, 16 * 16 + 8);
    const double e_long = f64_at(b, 17 * 16 + 8), w_long = f64_at(b, 18 * 16 + 8);
    const double lat_inc = f64_at(b, 19 * 16 + 8), long_inc = f64_at(b, 20 * 16 + 8);
    const int32_t count = i32_at(b, 21 * 16 + 8);
    EXPECT_EQ(s.nanz, count);
    EXPECT_EQ(s.slat, s_lat / 3600);
    EXPECT_EQ(s.nlat, n_lat / 3600);
    EXPECT_EQ(s.wlon, -w_long / 3600);
    EXPECT_EQ(s.elon, -e_long / 3600);
    const int nx = static_cast<int>(std::lround((n_lat - s_lat) / lat_inc)) + 1;
    const int ny = static_cast<int>(std::lround((w_long - e_long) / long_inc)) + 1;
    ASSERT_EQ(int64_t{nx} * ny, count);
    std::vector<float> hrv(static_cast<std::size_t>(count)), hrw(static_cast<std::size_t>(count));
    ASSERT_EQ(read(Form::kBinary, 8, count, hrv, hrw), 0);
    for (int k : {1, 2, ny, ny + 1, count / 2, count}) {
      SCOPED_TRACE(k);
      const int i = (k - 1) / ny + 1, j = ny - (k - 1) % ny;
      const std::size_t e = static_cast<std::size_t>(i - 1 + (j - 1) * nx);
      const float dphi = f32_at(b, 352 + 16 * (k - 1)), dlam = f32_at(b, 352 + 16 * (k - 1) + 4);
      EXPECT_EQ(hrv[e], dphi);
      EXPECT_EQ(hrw[e], -dlam);
      const Val2 q = bilipun2(8, hrv, hrw, s_lat / 3600 + (i - 1) * s.dlat, -w_long / 3600 + (j - 1) * s.dlon);
      if (i < nx && j < ny) {  // a node of the last row or column may lie on the border
        ASSERT_EQ(q.ierr, 0);
        EXPECT_NEAR(q.val1, dphi, 1e-9);
        EXPECT_NEAR(q.val2, -dlam, 1e-9);
      }
    }
    if (!wrote_text && count < 50000) {
      // The same grid in the text form gives the same nodes within 1e-6 seconds.
      wrote_text = true;
      Ntv2Grid g{s_lat, n_lat, e_long, w_long, lat_inc, long_inc, {}};
      g.system_f = b.substr(5 * 16 + 8, 8);
      g.system_t = b.substr(6 * 16 + 8, 8);
      for (int k = 1; k <= count; ++k) {
        const std::size_t at = 352 + 16 * static_cast<std::size_t>(k - 1);
        g.nodes.push_back({ntv2_field("%.6f", f32_at(b, at)), ntv2_field("%.6f", f32_at(b, at + 4)),
                           ntv2_field("%.6f", f32_at(b, at + 8)), ntv2_field("%.6f", f32_at(b, at + 12))});
      }
      const Ntv2Scan t = scan(Form::kText, 8, write_grid(Form::kText, g, "real"), 40);
      ASSERT_EQ(t.ierr, 0);
      EXPECT_EQ(std::string(t.zebs, 8), g.system_f);
      std::vector<float> tv(hrv.size()), tw(hrw.size());
      ASSERT_EQ(read(Form::kText, 8, count, tv, tw), 0);
      for (std::size_t e = 0; e < tv.size(); ++e) {
        ASSERT_NEAR(tv[e], hrv[e], 1e-6) << e;
        ASSERT_NEAR(tw[e], hrw[e], 1e-6) << e;
      }
    }
  }
}

// ---- seeds of the fuzz targets -------------------------------------------------------------

// Writes the fixtures as seed corpora of the NTv2 fuzz targets when PALVEK_SEED_DIR names a
// folder (scripts/test does).
TEST(Ntv2Seeds, WriteSeedCorpus) {
  const char* root = std::getenv("PALVEK_SEED_DIR");
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  const fs::path bin = fs::path(root) / "ntv2_binary", txt = fs::path(root) / "ntv2_text";
  fs::create_directories(bin);
  fs::create_directories(txt);
  Ntv2Grid g = small_ntv2_grid();
  write_file((bin / "small.gsb").string(), ntv2_binary(g));
  write_file((txt / "small.txt").string(), ntv2_text(g));
  write_file((txt / "crlf.txt").string(), joined(ntv2_text_lines(g), "\r\n"));
  Ntv2Grid one{0.0, 3600.0, -3600.0, 0.0, 3600.0, 3600.0, {}};
  for (int k = 0; k < 4; ++k) one.nodes.push_back({"0.5", "1"});
  write_file((bin / "east.gsb").string(), ntv2_binary(one));
  write_file((txt / "east.txt").string(), ntv2_text(one));
}

// A file of one latitude (S_LAT = N_LAT) or one longitude loads, but its grid has no cell: every
// query gives 9, at its nodes too, and so does the inverse.
TEST(Ntv2, OneRowOrColumnLoadsAndAnswersNothing) {
  struct Case {
    const char* name;
    void (*edit)(Ntv2Grid&);
    double x, y;  // a node of the file: latitude, longitude east
  };
  const std::vector<Case> cases = {
      {"one latitude", [](Ntv2Grid& g) { g.n_lat = g.s_lat; g.nodes.resize(4); }, 50.0, -9.5},
      {"one longitude",
       [](Ntv2Grid& g) {
         g.e_long = g.w_long;
         std::vector<Ntv2Node> first_of_each_row;
         for (std::size_t k = 0; k < g.nodes.size(); k += 4) first_of_each_row.push_back(g.nodes[k]);
         g.nodes = first_of_each_row;
       },
       50.5, -10.0},
  };
  for (Form form : kForms) {
    SCOPED_TRACE(form_name(form));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Ntv2Grid g;
      ASSERT_EQ(scan_changed(form, c.edit, "one_line", g).ierr, 0);
      const auto n = static_cast<int32_t>(g.nodes.size());
      std::vector<float> hrv(static_cast<std::size_t>(n)), hrw = hrv;
      ASSERT_EQ(read(form, 4, n, hrv, hrw), 0);
      EXPECT_EQ(bilipun2(4, hrv, hrw, c.x, c.y).ierr, 9);
      EXPECT_EQ(bisppun2(4, hrv, hrw, c.x, c.y).ierr, 9);
      EXPECT_EQ(biliinv2(4, hrv, hrw, 1.0 / 3600, 1e-12, c.x, c.y).ierr, 9);
    }
  }
}

}  // namespace
