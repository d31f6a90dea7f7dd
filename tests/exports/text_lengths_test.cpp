// Texts whose hidden length is 0, -1 or the most negative palvek_len, passed to every exported
// routine that takes a text, as a host that computed a length wrongly would pass them. Such a
// text is empty: an input reads as no characters at all, whatever the host's memory holds at the
// pointer, and an output receives nothing. Output texts lie inside larger buffers of a fill
// character, so that a write anywhere, also before the pointer, shows.
//
// A file name of such a length is an empty name: the scans and the undulation load report the
// code of a file that cannot be opened and open nothing, neither in a fresh process nor after
// another file was opened with a proper name.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/file_units.h"
#include "palvek.h"
#include "support/binary_grid_files.h"
#include "support/geoid.h"
#include "support/ntv2_files.h"
#include "support/slot_table.h"
#include "support/undulation_fixtures.h"

namespace {

struct Length {
  const char* name;
  palvek_len value;
};

// Zero, minus one and the most negative length of this build (-2^63 in the 64-bit build,
// -2^31 in the 32-bit one).
const std::vector<Length> kEmptyLengths = {
    {"length 0", 0},
    {"length -1", -1},
    {"most negative length", std::numeric_limits<palvek_len>::min()},
};

constexpr int32_t kUnwrittenInt = -777;
constexpr double kUnwritten = -777.25;
constexpr char kFill = '#';

// A host text of `size` characters in the middle of a buffer of kFill, with 32 guard
// characters on either side.
class GuardedText {
 public:
  explicit GuardedText(std::size_t size) : buffer_(size + 2 * kGuard, kFill), original_(buffer_) {}
  char* data() { return buffer_.data() + kGuard; }
  // The characters of the text itself.
  std::string text(std::size_t size) const { return buffer_.substr(kGuard, size); }
  // Every character of the buffer as it was at the start.
  bool untouched() const { return buffer_ == original_; }
  // Only characters 0..n-1 of the text may differ from the start.
  bool untouched_beyond(std::size_t n) const {
    return buffer_.compare(0, kGuard, original_, 0, kGuard) == 0 &&
           buffer_.compare(kGuard + n, std::string::npos, original_, kGuard + n, std::string::npos) == 0;
  }

 private:
  static constexpr std::size_t kGuard = 32;
  std::string buffer_, original_;
};

// Writes a fixture into the current directory, which every test here makes a temporary one.
std::string write_fixture(const std::string& name, const std::string& bytes) {
  const std::string path = (std::filesystem::current_path() / name).string();
  palvek_test::write_file(path, bytes);
  return path;
}

palvek_len length_of(const std::string& s) { return static_cast<palvek_len>(s.size()); }

// ---- the file scans and the undulation load ---------------------------------------------------

// The nodes (10, 50), (11, 50), (10, 51), (11, 51) with one or two values each.
std::string text_grid(int values) {
  std::string s;
  for (const char* node : {"10 50", "11 50", "10 51", "11 51"})
    s += std::string(node) + (values == 1 ? " 1\n" : " 1 2\n");
  return s;
}

// One routine that opens a file by name: how to write a file it loads with IERR 0, how to call
// it, and what it must leave after a name it cannot open.
struct FileRoutine {
  std::string name;
  std::function<std::string()> fixture;  // the file's bytes
  // Calls the routine on unit lun; returns IERR.
  std::function<int32_t(const char* file, palvek_len len, int32_t lun)> call;
  // Calls it with a name that cannot be opened and checks its code and outputs.
  std::function<void(const char* file, palvek_len len, int32_t lun)> expect_refused;
};

constexpr int32_t kModel = 4;
constexpr int32_t kCannotOpenGrid = 2;
constexpr int32_t kCannotOpenUndulation = 22;

struct Ntv2Outputs {
  std::array<double, 10> reals;  // SLAT, WLON, NLAT, ELON, DLAT, DLON, MAJF, MINF, MAJT, MINT
  int32_t nanz = kUnwrittenInt, ierr = kUnwrittenInt, irec = kUnwrittenInt;
  GuardedText zebs{8}, zebz{8};
  Ntv2Outputs() { reals.fill(kUnwritten); }
};

using Ntv2Scan = void (*)(const int32_t*, const char*, palvek_len, const int32_t*, double*, double*, double*,
                          double*, double*, double*, int32_t*, double*, double*, double*, double*, char*, palvek_len,
                          char*, palvek_len, int32_t*, int32_t*);

void call_ntv2(Ntv2Scan scan, Ntv2Outputs& o, const char* file, palvek_len len, int32_t lun, palvek_len zebs_len = 8,
               palvek_len zebz_len = 8) {
  const int32_t model = kModel;
  double* r = o.reals.data();
  scan(&model, file, len, &lun, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &o.nanz, &r[6], &r[7], &r[8], &r[9],
       o.zebs.data(), zebs_len, o.zebz.data(), zebz_len, &o.ierr, &o.irec);
}

FileRoutine ntv2_routine(const std::string& name, Ntv2Scan scan, std::string (*bytes)(const palvek_test::Ntv2Grid&)) {
  return {name, [bytes] { return bytes(palvek_test::small_ntv2_grid()); },
          [scan](const char* file, palvek_len len, int32_t lun) {
            Ntv2Outputs o;
            call_ntv2(scan, o, file, len, lun);
            return o.ierr;
          },
          [scan](const char* file, palvek_len len, int32_t lun) {
            Ntv2Outputs o;
            call_ntv2(scan, o, file, len, lun);
            EXPECT_EQ(o.ierr, kCannotOpenGrid);
            EXPECT_EQ(o.irec, 0);
            for (double v : o.reals) EXPECT_EQ(v, kUnwritten);
            EXPECT_EQ(o.nanz, kUnwrittenInt);
            EXPECT_TRUE(o.zebs.untouched());
            EXPECT_TRUE(o.zebz.untouched());
          }};
}

struct BinaryGridOutputs {
  std::array<double, 6> lattice;  // XMIN, YMIN, XMAX, YMAX, DX, DY
  int32_t nanz = kUnwrittenInt, ivtyp = kUnwrittenInt, ierr = kUnwrittenInt, detail = kUnwrittenInt;
  GuardedText zmod{64};
  BinaryGridOutputs() { lattice.fill(kUnwritten); }
};

void call_combined(BinaryGridOutputs& o, const char* file, palvek_len len, int32_t lun, palvek_len zmod_len) {
  const int32_t model = kModel;
  double* l = o.lattice.data();
  BITCDANA(&model, file, len, &lun, &l[0], &l[1], &l[2], &l[3], &l[4], &l[5], &o.nanz, o.zmod.data(), zmod_len,
           &o.ierr, &o.detail);
}

void call_raster(BinaryGridOutputs& o, const char* file, palvek_len len, int32_t lun, palvek_len zmod_len) {
  const int32_t model = kModel;
  double* l = o.lattice.data();
  BILSKANA(&model, file, len, &lun, &l[0], &l[1], &l[2], &l[3], &l[4], &l[5], &o.nanz, o.zmod.data(), zmod_len,
           &o.ivtyp, &o.ierr, &o.detail);
}

using BinaryGridScan = void (*)(BinaryGridOutputs&, const char*, palvek_len, int32_t, palvek_len);

std::string combined_bytes() { return palvek_test::combined_file(palvek_test::small_combined_grid()); }
std::string raster_bytes() { return palvek_test::raster_file(palvek_test::small_raster_grid()); }

FileRoutine binary_grid_routine(const std::string& name, std::function<std::string()> fixture, BinaryGridScan scan) {
  return {name, std::move(fixture),
          [scan](const char* file, palvek_len len, int32_t lun) {
            BinaryGridOutputs o;
            scan(o, file, len, lun, 64);
            return o.ierr;
          },
          [scan](const char* file, palvek_len len, int32_t lun) {
            BinaryGridOutputs o;
            scan(o, file, len, lun, 64);
            EXPECT_EQ(o.ierr, kCannotOpenGrid);
            EXPECT_EQ(o.detail, 0);
            for (double v : o.lattice) EXPECT_EQ(v, kUnwritten);
            EXPECT_EQ(o.nanz, kUnwrittenInt);
            EXPECT_EQ(o.ivtyp, kUnwrittenInt);
            EXPECT_TRUE(o.zmod.untouched());
          }};
}

struct TextGridOutputs {
  int32_t nanz = kUnwrittenInt, ierr = kUnwrittenInt, nzeil = kUnwrittenInt;
};

TextGridOutputs call_text_grid(int values, const char* file, palvek_len len, int32_t lun) {
  TextGridOutputs o;
  const int32_t model = kModel;
  const double nodata1 = -9999.0, nodata2 = -8888.0;
  if (values == 1) {
    BISPANA1(&model, file, len, &lun, &nodata1, &o.nanz, &o.ierr, &o.nzeil);
  } else {
    BISPANA2(&model, file, len, &lun, &nodata1, &nodata2, &o.nanz, &o.ierr, &o.nzeil);
  }
  return o;
}

FileRoutine text_grid_routine(const std::string& name, int values) {
  return {name, [values] { return text_grid(values); },
          [values](const char* file, palvek_len len, int32_t lun) {
            return call_text_grid(values, file, len, lun).ierr;
          },
          [values](const char* file, palvek_len len, int32_t lun) {
            const TextGridOutputs o = call_text_grid(values, file, len, lun);
            EXPECT_EQ(o.ierr, kCannotOpenGrid);
            EXPECT_EQ(o.nzeil, 0);
            EXPECT_EQ(o.nanz, kUnwrittenInt);
          }};
}

// UNDLES with the host arrays at their declared sizes (NPMAX 20, NWORK 400); N and NHULL start
// unwritten.
struct UndulationOutputs {
  int32_t npmax = 20, nwork = 400, n = kUnwrittenInt, nhull = kUnwrittenInt, ierr = kUnwrittenInt;
  std::vector<double> ysu = std::vector<double>(20), xsu = ysu, usu = ysu, rsu = std::vector<double>(23), py = ysu,
                      px = ysu;
  std::vector<float> hra = std::vector<float>(400);
};

void call_undles(UndulationOutputs& o, const char* file, palvek_len len, int32_t lun, const char* ctran,
                 palvek_len ctran_len, int32_t model = kModel) {
  const int32_t nsysd = palvek_test::kUndFile, nsysu = palvek_test::kUndHost, kstr = palvek_test::kUndZone;
  UNDLES(&model, file, len, &lun, &nsysd, &nsysu, &kstr, ctran, ctran_len, &o.npmax, o.ysu.data(), o.xsu.data(),
         o.usu.data(), o.rsu.data(), o.py.data(), o.px.data(), &o.nwork, o.hra.data(), &o.n, &o.nhull, &o.ierr);
}

// UNDPUN's code at a point inside the fixture's support points.
int32_t undulation_query_code() {
  const int32_t model = kModel;
  const double y = 3510000.0, x = 5510000.0;
  double u = kUnwritten;
  int32_t ierr = kUnwrittenInt;
  UNDPUN(&model, &y, &x, &u, &ierr);
  return ierr;
}

FileRoutine undulation_routine() {
  return {"UNDLES FILE", [] { return palvek_test::undulation_text(palvek_test::support_point_fixture()); },
          [](const char* file, palvek_len len, int32_t lun) {
            UndulationOutputs o;
            call_undles(o, file, len, lun, "0", 1);
            return o.ierr;
          },
          [](const char* file, palvek_len len, int32_t lun) {
            UndulationOutputs o;
            call_undles(o, file, len, lun, "0", 1);
            EXPECT_EQ(o.ierr, kCannotOpenUndulation);
            EXPECT_EQ(o.npmax, 20);
            EXPECT_EQ(o.n, kUnwrittenInt);
            EXPECT_EQ(o.nhull, kUnwrittenInt);
            const std::vector<palvek_test::LoadMessage> m = palvek_test::read_messages();
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].kd, 0);
            EXPECT_EQ(m[0].kf, kCannotOpenUndulation);
            // The slot is left empty: a query finds no model in it.
            EXPECT_EQ(undulation_query_code(), 20);
          }};
}

std::vector<FileRoutine> file_routines() {
  return {
      text_grid_routine("BISPANA1 FILE", 1),
      text_grid_routine("BISPANA2 FILE", 2),
      ntv2_routine("BINTBANA FILE", BINTBANA, palvek_test::ntv2_binary),
      ntv2_routine("BINTAANA FILE", BINTAANA, palvek_test::ntv2_text),
      binary_grid_routine("BITCDANA FILE", combined_bytes, call_combined),
      binary_grid_routine("BILSKANA FILE", raster_bytes, call_raster),
      undulation_routine(),
  };
}

// Units of these tests; the refused name is passed on a unit of its own, so that "nothing open
// on it" shows that the call opened nothing.
constexpr int32_t kGoodUnit = 61;
constexpr int32_t kRefusedUnit = 62;

// Each test works in a temporary directory of its own (palvek_test::TempWorkDir), which holds
// its fixtures and the combined grid scan's listing.
class TextLengths : public ::testing::Test {
 protected:
  void SetUp() override { palvek_test::define_undulation_hosts(); }
  void TearDown() override {
    palvek::core::close_unit(kGoodUnit);
    palvek::core::close_unit(kRefusedUnit);
    palvek_test::clear_slot_table();
  }
};

std::string file_stem(const FileRoutine& r) { return r.name.substr(0, r.name.find(' ')); }

// The child of a death test does not print its failures: they go to stderr, which the parent
// shows when the child's exit code is not the expected one.
void print_failures_to_stderr() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed()) std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.summary());
  }
}

// The refused call in the child of a death test; exits with 0 when it did what was expected.
[[noreturn]] void refuse_and_exit(const FileRoutine& r, const std::string& path, palvek_len len,
                                  const palvek_test::TempWorkDir& work) {
  r.expect_refused(path.data(), len, kRefusedUnit);
  EXPECT_EQ(palvek::core::unit_file(kRefusedUnit), 0u);
  const bool ok = !::testing::Test::HasFailure();
  print_failures_to_stderr();
  std::error_code ec;  // the child's directory; exit leaves its destructor out
  std::filesystem::remove_all(work.path(), ec);
  std::exit(ok ? 0 : 1);
}

// The name's characters are the path of a file the routine would load: only the length says
// that the name is empty. In a fresh process the library has never opened a file.
TEST_F(TextLengths, EmptyFileNameInAFreshProcess) {
#ifndef PALVEK_TEST_REEXEC
  GTEST_SKIP() << "under an emulator the test program cannot start itself anew";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the program anew
  const palvek_test::TempWorkDir work;
  for (const FileRoutine& r : file_routines()) {
    const std::string path = write_fixture(file_stem(r), r.fixture());
    for (const Length& len : kEmptyLengths) {
      SCOPED_TRACE(r.name + ", " + len.name);
      EXPECT_EXIT(refuse_and_exit(r, path, len.value, work), ::testing::ExitedWithCode(0), "");
    }
  }
}

// ---- every text argument ------------------------------------------------------------------

struct TextCase {
  std::string name;
  std::function<void(palvek_len)> check;  // calls the routine with the text of that length
};

std::vector<TextCase> text_cases() {
  std::vector<TextCase> cases;

  // File names, right after another file was loaded with a proper name: the empty name must not
  // stand for the name used last. Its characters are again the path of a loadable file.
  for (const FileRoutine& r : file_routines()) {
    cases.push_back({r.name, [r](palvek_len len) {
                       const std::string good = write_fixture(file_stem(r) + "_first", r.fixture());
                       const std::string other = write_fixture(file_stem(r) + "_second", r.fixture());
                       ASSERT_EQ(r.call(good.data(), length_of(good), kGoodUnit), 0);
                       r.expect_refused(other.data(), len, kRefusedUnit);
                       EXPECT_EQ(palvek::core::unit_file(kRefusedUnit), 0u);
                     }});
  }

  // ITSZAL: the field 1.5 would be a real (1); an empty field counts as an integer (2).
  cases.push_back({"ITSZAL ZEIL", [](palvek_len len) {
                     const std::string zeil = "1.5";
                     const int32_t n = 3;
                     EXPECT_EQ(ITSZAL(zeil.data(), len, &n), 2);
                   }});

  // UPPCAS works on N single characters; the two lengths play no part.
  for (int which = 1; which <= 2; ++which) {
    cases.push_back({which == 1 ? "UPPCAS ZE1" : "UPPCAS ZE2", [which](palvek_len len) {
                       const std::string ze1 = "kopf";
                       GuardedText ze2(4);
                       const int32_t n = 4;
                       UPPCAS(ze1.data(), which == 1 ? len : 4, ze2.data(), which == 2 ? len : 4, &n);
                       EXPECT_EQ(ze2.text(4), "KOPF");
                       EXPECT_TRUE(ze2.untouched_beyond(4));
                     }});
  }

  // PRKDEK writing y = 1234.5 and x = -999.5 with one decimal: 1234.5 and X99000.5 (the
  // complement to 10^5). A text of no characters is shorter than any field: IERR 2, that text
  // unchanged, and x not attempted after y failed.
  cases.push_back({"PRKDEK writing, CYDE", [](palvek_len len) {
                     const int32_t mode = 0, ndec = 1;
                     double y = 1234.5, x = -999.5;
                     GuardedText cyde(12), cxde(12);
                     int32_t ierr = kUnwrittenInt;
                     PRKDEK(&mode, cyde.data(), len, cxde.data(), 12, &y, &x, &ndec, &ierr);
                     EXPECT_EQ(ierr, 2);
                     EXPECT_TRUE(cyde.untouched());
                     EXPECT_TRUE(cxde.untouched());
                   }});
  cases.push_back({"PRKDEK writing, CXDE", [](palvek_len len) {
                     const int32_t mode = 0, ndec = 1;
                     double y = 1234.5, x = -999.5;
                     GuardedText cyde(12), cxde(12);
                     int32_t ierr = kUnwrittenInt;
                     PRKDEK(&mode, cyde.data(), 12, cxde.data(), len, &y, &x, &ndec, &ierr);
                     EXPECT_EQ(ierr, 2);
                     EXPECT_EQ(cyde.text(12), "1234.5      ");
                     EXPECT_TRUE(cyde.untouched_beyond(12));
                     EXPECT_TRUE(cxde.untouched());
                   }});
  // Reading: an empty text is a blank one, the value 0; the other text is read as usual.
  cases.push_back({"PRKDEK reading, CYDE", [](palvek_len len) {
                     const int32_t mode = 1, ndec = 0;
                     std::string cyde = "1234.5", cxde = "X99000.5";
                     double y = kUnwritten, x = kUnwritten;
                     int32_t ierr = kUnwrittenInt;
                     PRKDEK(&mode, cyde.data(), len, cxde.data(), length_of(cxde), &y, &x, &ndec, &ierr);
                     EXPECT_EQ(ierr, 0);
                     EXPECT_EQ(y, 0.0);
                     EXPECT_EQ(x, -999.5);
                   }});
  cases.push_back({"PRKDEK reading, CXDE", [](palvek_len len) {
                     const int32_t mode = 1, ndec = 0;
                     std::string cyde = "1234.5", cxde = "X99000.5";
                     double y = kUnwritten, x = kUnwritten;
                     int32_t ierr = kUnwrittenInt;
                     PRKDEK(&mode, cyde.data(), length_of(cyde), cxde.data(), len, &y, &x, &ndec, &ierr);
                     EXPECT_EQ(ierr, 0);
                     EXPECT_EQ(y, 1234.5);
                     EXPECT_EQ(x, 0.0);
                   }});

  // MELUTM: an empty reference has no zone digits (11), and both outputs are 0.
  cases.push_back({"MELUTM CMEL", [](palvek_len len) {
                     const std::string cmel = "32UNU0000033000";
                     double e = kUnwritten, n = kUnwritten;
                     int32_t ierr = kUnwrittenInt;
                     MELUTM(cmel.data(), len, &e, &n, &ierr);
                     EXPECT_EQ(ierr, 11);
                     EXPECT_EQ(e, 0.0);
                     EXPECT_EQ(n, 0.0);
                   }});

  // BL2TK25 at (2760', 340'), sheet 9900: nothing of the number reaches an empty text.
  cases.push_back({"BL2TK25 TK", [](palvek_len len) {
                     const double phi = 2760, lam = 340;
                     GuardedText tk(4);
                     BL2TK25(&phi, &lam, tk.data(), len);
                     EXPECT_TRUE(tk.untouched());
                   }});

  // TK252BL: an empty text holds no word, so both coordinates are -99.
  cases.push_back({"TK252BL TK", [](palvek_len len) {
                     const std::string tk = "0000";
                     double phi = kUnwritten, lam = kUnwritten;
                     TK252BL(tk.data(), len, &phi, &lam);
                     EXPECT_EQ(phi, -99.0);
                     EXPECT_EQ(lam, -99.0);
                   }});

  cases.push_back({"VERSKO VDAT", [](palvek_len len) {
                     GuardedText vdat(16);
                     VERSKO(vdat.data(), len);
                     EXPECT_TRUE(vdat.untouched());
                   }});

  // WRITEFORT: an empty format holds no data edit descriptor, and an unreadable format gives
  // a blank text; an empty output text receives nothing.
  cases.push_back({"WRITEFORT FORM", [](palvek_len len) {
                     const std::string form = "(F10.3)";
                     const double x = 1.5;
                     GuardedText out(12);
                     WRITEFORT(form.data(), len, &x, out.data(), 12);
                     EXPECT_EQ(out.text(12), std::string(12, ' '));
                     EXPECT_TRUE(out.untouched_beyond(12));
                   }});
  cases.push_back({"WRITEFORT WRITESTRING", [](palvek_len len) {
                     const std::string form = "(F10.3)";
                     const double x = 1.5;
                     GuardedText out(12);
                     WRITEFORT(form.data(), length_of(form), &x, out.data(), len);
                     EXPECT_TRUE(out.untouched());
                   }});

  // The NTv2 scans write the first 8 characters of SYSTEM_F and SYSTEM_T (ETRS89 and DHDN in
  // the fixture); an empty one of the two texts receives nothing, the other its name.
  struct Ntv2Form {
    std::string routine;
    Ntv2Scan scan;
    std::string (*bytes)(const palvek_test::Ntv2Grid&);
  };
  for (const Ntv2Form& f : {Ntv2Form{"BINTBANA", BINTBANA, palvek_test::ntv2_binary},
                            Ntv2Form{"BINTAANA", BINTAANA, palvek_test::ntv2_text}}) {
    for (int which = 1; which <= 2; ++which) {
      cases.push_back({f.routine + (which == 1 ? " ZEBS" : " ZEBZ"), [f, which](palvek_len len) {
                         const std::string path =
                             write_fixture(f.routine + "_names", f.bytes(palvek_test::small_ntv2_grid()));
                         Ntv2Outputs o;
                         call_ntv2(f.scan, o, path.data(), length_of(path), kGoodUnit, which == 1 ? len : 8,
                                   which == 2 ? len : 8);
                         EXPECT_EQ(o.ierr, 0);
                         GuardedText& empty = which == 1 ? o.zebs : o.zebz;
                         GuardedText& named = which == 1 ? o.zebz : o.zebs;
                         EXPECT_TRUE(empty.untouched());
                         EXPECT_EQ(named.text(8), which == 1 ? "DHDN    " : "ETRS89  ");
                         EXPECT_TRUE(named.untouched_beyond(8));
                       }});
    }
  }

  // The combined and raster scans write the model name only on success; an empty ZMOD
  // receives nothing, and the raster scan's value type still arrives (2 in the fixture: 1;
  // the combined scan has none).
  struct NamedGrid {
    std::string routine;
    std::string (*bytes)();
    BinaryGridScan scan;
    int32_t ivtyp;
  };
  for (const NamedGrid& g : {NamedGrid{"BITCDANA", combined_bytes, call_combined, kUnwrittenInt},
                             NamedGrid{"BILSKANA", raster_bytes, call_raster, 1}}) {
    cases.push_back({g.routine + " ZMOD", [g](palvek_len len) {
                       const std::string path = write_fixture(g.routine + "_name", g.bytes());
                       BinaryGridOutputs o;
                       g.scan(o, path.data(), length_of(path), kGoodUnit, len);
                       EXPECT_EQ(o.ierr, 0);
                       EXPECT_EQ(o.nanz, 6);
                       EXPECT_EQ(o.ivtyp, g.ivtyp);
                       EXPECT_TRUE(o.zmod.untouched());
                     }});
  }

  // UNDLES: an empty transformation code is a blank one and selects no datum step. The code
  // "2" in the host's memory would select a TRAN record the fixture lacks (25).
  cases.push_back({"UNDLES CTRAN", [](palvek_len len) {
                     const std::string path = write_fixture(
                         "undulation_ctran", palvek_test::undulation_text(palvek_test::support_point_fixture()));
                     const std::string ctran = "2";
                     UndulationOutputs o;
                     call_undles(o, path.data(), length_of(path), kGoodUnit, ctran.data(), len);
                     EXPECT_EQ(o.ierr, 0);
                     EXPECT_EQ(o.n, 5);
                     EXPECT_EQ(undulation_query_code(), 0);
                   }});

  // UNDINF hands out the message (record 0, code 20 of a load into slot 0) without its text.
  cases.push_back({"UNDINF CMEL", [](palvek_len len) {
                     UndulationOutputs o;
                     const std::string name = "none";
                     call_undles(o, name.data(), length_of(name), kGoodUnit, "0", 1, 0);
                     ASSERT_EQ(o.ierr, 20);
                     int32_t kd = kUnwrittenInt, kf = kUnwrittenInt;
                     GuardedText cmel(100);
                     UNDINF(&kd, &kf, cmel.data(), len);
                     EXPECT_EQ(kd, 0);
                     EXPECT_EQ(kf, 20);
                     EXPECT_TRUE(cmel.untouched());
                   }});
  return cases;
}

TEST_F(TextLengths, EveryTextArgument) {
  const palvek_test::TempWorkDir work;
  for (const TextCase& c : text_cases()) {
    for (const Length& len : kEmptyLengths) {
      SCOPED_TRACE(c.name + ", " + len.name);
      c.check(len.value);
    }
  }
}

}  // namespace
