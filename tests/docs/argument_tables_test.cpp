// The sizes and ranges of the pages' argument tables held to the library. A host sizes its
// arrays by the type column ("double[N + 3]"): a size too small on a page is a buffer overrun in
// the host that trusts it, one too large an array the routine never fills. So each routine with
// array arguments is called, one row of the table below per routine, with arrays of exactly the
// page's size (guarded; under AddressSanitizer each its own heap block) on inputs that use the
// whole extent, and
//  - nothing is written beyond an array, nor read beyond it (the sanitizer's part),
//  - the last element of every output and work array is written,
//  - the last element of every input array is read: changing it changes what the call gives,
//  - the element type is the one the page states.
// Ranges of the meaning column are checked at their ends: an input's ends accepted and the
// values one beyond refused with the page's code; an output's ends reached by calls and no call
// going beyond them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "docs/argument_tables.h"
#include "palvek.h"
#include "support/doc_pages.h"
#include "support/binary_grid_files.h"
#include "support/grids.h"
#include "support/geoid.h"
#include "support/interpolation.h"
#include "support/slot_table.h"
#include "support/transform.h"
#include "support/undulation_fixtures.h"

namespace {

namespace d = palvek_test::docs;

// Declared only, so get<T> for any element type other than double, float or int32_t fails at link
// time. Each specialisation gives the word for its type, and get compares that word with the
// element type stated_type found in the page's type cell.
template <class T>
const char* element_name();
template <>
const char* element_name<double>() { return "double"; }
template <>
const char* element_name<float>() { return "float"; }
template <>
const char* element_name<int32_t>() { return "int32"; }

// The arrays of one call of a routine, each made on first use with the extent its page states.
class Arrays {
 public:
  // PAGE is kept by reference and must outlive this object; run passes the page from
  // d::shared_page. SIZES resolves extent names such as N or NTHMAX. PICK chooses an extent index
  // per array name. PERTURB is the mode ready() applies. The empty string, used for the base run
  // and by held(), changes nothing.
  Arrays(const d::Page& page, std::string routine, std::map<std::string, long> sizes, std::map<std::string, int> pick,
         std::string perturb)
      : page_(page), routine_(std::move(routine)), sizes_(std::move(sizes)), pick_(std::move(pick)),
        perturb_(std::move(perturb)) {}

  // These are typed entry points to get. The first request for a name makes its array, and later
  // requests of the same type return the same pointer. So a case may fill a.dbl("YST") and then
  // pass a.dbl("YST") again to the routine.
  double* dbl(const std::string& name) { return get<double>(name); }
  float* flt(const std::string& name) { return get<float>(name); }
  int32_t* i32(const std::string& name) { return get<int32_t>(name); }
  // Returns the value the case gave for an extent name. std::map::at throws std::out_of_range for
  // a name the case's sizes do not contain.
  long size(const std::string& name) const { return sizes_.at(name); }

  // Called right before the routine under test, after the inputs are filled: the run that holds
  // an input's last element to being read changes it here (PERTURB names the array, to a NaN,
  // or followed by '+' or '-' to a finite value far above or below it), the run
  // that holds an in/out array's last element to being written puts the guard pattern into it
  // (PERTURB names the array followed by '!').
  void ready() {
    // This is the base run: no array is changed, so its outputs become the record every perturbed
    // run is compared with.
    if (perturb_.empty()) return;
    // The last character is the mode, and only '!', '+' and '-' count as suffixes. So "KPI+" names
    // KPI with side 1. A plain "KPI" keeps its whole text as the name and takes the NaN branch, or
    // the toggle for integers.
    const char mode = perturb_.back();
    const bool marked = mode == '!' || mode == '+' || mode == '-';
    // std::map::at throws std::out_of_range when the named array has not been requested yet. So
    // the array a run names must already exist when ready() is called.
    Entry& e = entries_.at(marked ? perturb_.substr(0, perturb_.size() - 1) : perturb_);
    // This is an ASSERT in a void function. On an empty array, ready() records the failure and
    // returns at once, and the case's call then goes ahead unchanged.
    ASSERT_GT(e.elements, 0u) << perturb_;
    if (mode == '!') {
      // Only the last element gets the guard pattern. If the routine stores there, written()
      // reports true for it and this run's ArrayState shows last_written.
      e.unwrite(e.elements - 1);
    } else {
      // Maps '+' to side 1, '-' to side -1, and any other last character to side 0, the NaN case.
      e.perturb(e.elements - 1, mode == '+' ? 1 : mode == '-' ? -1 : 0);
    }
  }

  // Everything the call wrote: the bytes of each array that is not only an input, as a record
  // to compare runs by.
  std::map<std::string, std::vector<unsigned char>> outputs() const {
    std::map<std::string, std::vector<unsigned char>> out;
    for (const auto& [name, e] : entries_) {
      // Every array whose in/out cell is not exactly "in" is recorded. So out, in/out and work
      // arrays all take part in the byte comparison done by differ().
      if (e.inout != "in") out[name] = e.bytes();
    }
    return out;
  }

  // All the closures hold the raw pointer of an array owned by stores_. An Entry is therefore
  // usable only while its Arrays object lives, which is why run copies what it needs out of them
  // first.
  struct Entry {
    // ROW is the key that groups arrays: the row's names joined by spaces, then "| type |
    // meaning". Two arrays of one table row, such as "KTI KTJ | ...", share a key, so check()
    // needs only one of them to prove used.
    std::string inout, row;  // the in/out cell; the row's names, type and meaning
    // ELEMENTS is the extent the page states, after PICK has chosen among the cell's extents and
    // SIZES has resolved its names. ELEMENT_SIZE is sizeof of the requested type.
    size_t elements = 0, element_size = 0;
    // Fills element i with the guard byte. This is how the '!' run prepares an in/out array's last
    // element.
    std::function<void(size_t)> unwrite;
    // False once Guarded reports its guards changed, meaning something wrote beyond the array. run
    // lists such arrays in Run::beyond.
    std::function<bool()> guards_intact;
    std::function<bool(size_t)> written;  // element i no longer holds the guard pattern
    // Changes element i for the read check. The int argument is the side chosen by ready().
    std::function<void(size_t, int)> perturb;
    // Returns a copy of the whole array's bytes, the form compared by outputs() and differ().
    std::function<std::vector<unsigned char>()> bytes;
  };
  const std::map<std::string, Entry>& entries() const { return entries_; }

 private:
  // Makes the named array once per Arrays object. It checks the page's element type against T,
  // resolves the chosen extent, allocates a Guarded<T> of exactly that many elements, and records
  // an Entry. The Entry's closures let run() and check() inspect the array without knowing T.
  template <class T>
  T* get(const std::string& name) {
    // The store for T is chosen by type from the tuple. A name requested as two different types
    // would therefore get two separate arrays.
    auto& store = std::get<std::map<std::string, std::unique_ptr<d::Guarded<T>>>>(stores_);
    auto at = store.find(name);
    // A repeated request returns the existing array and skips the page checks below.
    if (at != store.end()) return at->second->data();
    const d::ArgumentRow row = d::argument_row(page_, routine_, name);
    const d::StatedType t = d::stated_type(row, name);
    // An empty element means the type cell names no element type, so only a stated type is
    // compared.
    if (!t.element.empty()) {
      EXPECT_EQ(t.element, element_name<T>()) << routine_ << " " << name << ": " << row.type;
    }
    EXPECT_FALSE(t.extents.empty()) << routine_ << " " << name << ": no extent in " << row.type;
    // Without an extent there is no size to allocate. The routine is then handed a null pointer,
    // after the failure has been recorded.
    if (t.extents.empty()) return nullptr;
    // PICK chooses which of the cell's extents applies; without an entry, the first is used. The
    // block kernels pass their index b, so BIQUINT1 (b = 1) takes the second extent listed in F's
    // cell.
    const size_t k = pick_.count(name) ? static_cast<size_t>(pick_.at(name)) : 0;
    EXPECT_LT(k, t.extents.size()) << routine_ << " " << name;
    // An index beyond the cell's extents has been reported by the line above. It is clamped to the
    // last extent so the run can still go on.
    const long n = d::extent_value(t.extents.at(std::min(k, t.extents.size() - 1)), sizes_);
    // From the end of this method the store owns the Guarded object. RAW stays valid for as long
    // as this Arrays object lives.
    auto g = std::make_unique<d::Guarded<T>>(n);
    d::Guarded<T>* raw = g.get();
    Entry e;
    e.inout = row.inout;
    for (const std::string& n : row.names) e.row += n + " ";
    e.row += "| " + row.type + " | " + row.meaning;
    // The pattern goes into every byte of the element, so written() below sees the element as
    // untouched.
    e.unwrite = [raw](size_t i) {
      std::memset(static_cast<void*>(raw->data() + i), d::Guarded<T>::kPattern, sizeof(T));
    };
    e.elements = static_cast<size_t>(n);
    e.element_size = sizeof(T);
    e.guards_intact = [raw] { return raw->guards_intact(); };
    // An element counts as written when any one of its bytes differs from the guard byte. A
    // routine that stores a value made entirely of that byte would therefore read as not writing
    // it.
    e.written = [raw](size_t i) {
      const unsigned char* b = reinterpret_cast<const unsigned char*>(raw->data() + i);
      for (size_t k2 = 0; k2 < sizeof(T); ++k2) {
        if (b[k2] != d::Guarded<T>::kPattern) return true;
      }
      return false;
    };
    // A NaN shows any arithmetic that reads the element; a decision that compares it may not
    // change, and a value far beyond it on either side (SIDE 1 or -1) shows that.
    e.perturb = [raw](size_t i, int side) {
      T& v = raw->data()[i];
      // Integers toggle between 1 and 2: 1 becomes 2, and anything else becomes 1, whatever the
      // side. So for int32 arrays the three read runs all make the same change.
      if constexpr (std::is_integral_v<T>) {
        v = v == 1 ? 2 : 1;
      } else if (side != 0) {
        // Sets a finite value far beyond the original. For v = 2000 and side 1 it becomes 1e6 + 64
        // * 2000 = 1128000; for side -1 it becomes -1128000.
        v = static_cast<T>(side * (1e6 + 64 * std::fabs(double(v))));
      } else {
        v = std::numeric_limits<T>::quiet_NaN();
      }
    };
    // Copies all raw->size() elements, not only those the call touched.
    e.bytes = [raw] {
      const unsigned char* b = reinterpret_cast<const unsigned char*>(raw->data());
      return std::vector<unsigned char>(b, b + raw->size() * sizeof(T));
    };
    // The Entry is copied in, closures and all. The closures capture RAW, not G, so moving G into
    // the store on the next line leaves them valid.
    entries_[name] = e;
    store[name] = std::move(g);
    return raw->data();
  }

  // The page whose argument tables state each array's element type and extent.
  const d::Page& page_;
  std::string routine_;
  // Maps extent names to values and stays fixed for the case, e.g. {"N", 6}.
  std::map<std::string, long> sizes_;
  // Maps an array name to the index of its extent, for a type cell that lists several extents.
  std::map<std::string, int> pick_;
  // The mode of this run as ready() reads it: empty, a bare name, or a name followed by '!', '+'
  // or '-'.
  std::string perturb_;
  // One owning store per element type, so get<T> can return a typed pointer.
  std::tuple<std::map<std::string, std::unique_ptr<d::Guarded<double>>>,
             std::map<std::string, std::unique_ptr<d::Guarded<float>>>,
             std::map<std::string, std::unique_ptr<d::Guarded<int32_t>>>>
      stores_;
  // For each array name, the type-erased view that check() and run() use. It lives exactly as long
  // as stores_.
  std::map<std::string, Entry> entries_;
};

// One routine called as a host would, with arrays of the page's sizes: SIZES gives the names
// the extents use, PICK which of a cell's extents is this routine's, CALL fills the inputs,
// calls Arrays::ready() and then the routine, and returns the scalars it wrote. SKIP_READ lists
// inputs whose last element the call does not read by design of the case.
struct Case {
  // The page file name and the routine's name, which together locate the argument table.
  std::string page, routine;
  std::map<std::string, long> sizes;
  std::map<std::string, int> pick;
  // Each run of check() calls this with a fresh Arrays, so anything it sets up in the library is
  // set up again. The scalars it returns are compared byte for byte.
  std::function<std::vector<double>(Arrays&)> call;
};

// What one call left: the scalars it returned, every output array's bytes, and for each array
// its row, its extent and whether its last element was written.
struct ArrayState {
  // Copied from the Entry: the in/out cell, and the row key that groups the arrays of one row.
  std::string inout, row;
  size_t elements = 0;
  // Whether the last of ELEMENTS was written during this run.
  bool last_written = false;
};

// The outcome of one call of a case under one perturbation mode. It is kept after its Arrays
// object is gone.
struct Run {
  std::vector<double> scalars;
  std::map<std::string, std::vector<unsigned char>> outputs;
  // Keyed by array name, and covering every array the case requested, input or not.
  std::map<std::string, ArrayState> arrays;
  std::string beyond;  // the arrays written beyond their extent
};

// Each run gets a fresh Arrays object, so it starts from new guarded arrays. State the library
// keeps between calls is reset only by the case's own set-up calls and by TearDown at the end of
// the test.
Run run(const Case& c, const std::string& perturb) {
  Arrays a(d::shared_page(c.page), c.routine, c.sizes, c.pick, perturb);
  Run r;
  r.scalars = c.call(a);
  r.outputs = a.outputs();
  for (const auto& [name, e] : a.entries()) {
    // The check ELEMENTS > 0 keeps written() from being asked about index -1 of an empty array.
    r.arrays[name] = {e.inout, e.row, e.elements, e.elements > 0 && e.written(e.elements - 1)};
    // Each name is followed by a space. An empty string means no array was written beyond.
    if (!e.guards_intact()) r.beyond += name + " ";
  }
  return r;
}

// True when the runs differ in a scalar or in an output array, the last element of the array
// SKIP left out (the run that changed it there: an in/out array shows its own change).
bool differ(const Run& x, const Run& y, const std::string& skip) {
  // Scalars are compared as bytes with memcmp. So two NaNs with the same bits count as equal,
  // while 0.0 and -0.0 count as different.
  if (x.scalars.size() != y.scalars.size()) return true;
  for (size_t k = 0; k < x.scalars.size(); ++k) {
    if (std::memcmp(&x.scalars[k], &y.scalars[k], sizeof(double)) != 0) return true;
  }
  // Only X's outputs are walked, and an output absent from Y counts as a difference.
  for (const auto& [name, bytes] : x.outputs) {
    const auto other = y.outputs.find(name);
    if (other == y.outputs.end()) return true;
    size_t n = bytes.size();
    // For the skipped array, the comparison drops the last element: n minus n / elements bytes.
    // For six doubles that is 48 - 48 / 6 = 40 bytes, the first five elements.
    if (name == skip && n == other->second.size() && x.arrays.count(name) && x.arrays.at(name).elements > 0) {
      n -= n / x.arrays.at(name).elements;
    }
    // Arrays of differing size always count as different, before any bytes are compared.
    if (bytes.size() != other->second.size() || std::memcmp(bytes.data(), other->second.data(), n) != 0) return true;
  }
  return false;
}

// The checks of the top of this file for one routine. An output or work array must have its
// last element written. An input row (one extent for all its names) must have the last element
// of one of its arrays read; an in/out row that, or the last element of one of its arrays
// written.
void check(const Case& c) {
  SCOPED_TRACE(c.routine);
  // The base run's outputs are what every perturbed run is compared with.
  const Run base = run(c, "");
  EXPECT_EQ(base.beyond, "") << c.routine << " wrote beyond these arrays";
  ASSERT_FALSE(base.arrays.empty()) << c.routine << " used no array";
  std::map<std::string, bool> row_used;  // input rows: the last element of one array used
  for (const auto& [name, e] : base.arrays) {
    // Cells that do not start with "in" are outputs and work arrays. For these, only the last
    // element has to be written.
    if (e.inout.rfind("in", 0) != 0) {
      EXPECT_TRUE(e.last_written) << c.routine << " " << name << ": the last of " << e.elements
                                  << " elements is not written";
      continue;
    }
    // ROW_USED is keyed by the row string. The first array of a row that proves used settles the
    // whole row, and its other arrays are skipped.
    bool& used = row_used[e.row];
    if (used) continue;
    // An in/out array is first tried for a write of its last element. The '!' run puts the pattern
    // there after the inputs are filled, so a written last element means the routine stored into
    // it.
    if (e.inout.rfind("in/out", 0) == 0) {
      const Run unwritten = run(c, name + "!");
      EXPECT_EQ(unwritten.beyond, "") << c.routine << " wrote beyond these arrays";
      used = unwritten.arrays.at(name).last_written;
      if (used) continue;
    }
    // Otherwise there are three read runs: NaN, far above and far below. Each one also checks that
    // nothing is written beyond the arrays. USED accumulates across the three, and differ() skips
    // the array's own last element.
    for (const std::string mode : {"", "+", "-"}) {
      const Run changed = run(c, name + mode);
      EXPECT_EQ(changed.beyond, "") << c.routine << " wrote beyond these arrays";
      used = used || differ(changed, base, name);
    }
  }
  // Each row is reported once, whatever the number of arrays it holds.
  for (const auto& [row, used] : row_used) {
    EXPECT_TRUE(used) << c.routine << ": the last element of no array of the row \"" << row
                      << "\" is read or written (changing it changes nothing)";
  }
}

// The slots these tests load or define (grids, grid files, undulation models) are emptied
// again by the load of a file without a block, so that no model is left that refers to a
// test's arrays, and the slot table is put back as loaded.
void empty_slots() {
  // The file is written into a temporary working directory and loaded into slots 1 to 10 through
  // unit 44. The messages the loads produce are read afterwards.
  palvek_test::TempWorkDir dir;
  palvek_test::write_undulation_file("empty.und", "KOMM no block\n");
  for (int32_t model = 1; model <= 10; ++model) {
    palvek_test::UndulationLoad load;
    load.model = model;
    load.file = "empty.und";
    load.lun = 44;
    load.run();
  }
  palvek_test::read_messages();
}

class DocsArgumentSizes : public ::testing::Test {
 protected:
  // The order matters. First the interpolation records go back to their load state. Then the slots
  // are emptied, and those loads go through the slot table. Only after that is the slot table
  // cleared.
  void TearDown() override {
    palvek_test::interp::reset_records_to_load_state();
    empty_slots();
    palvek_test::clear_slot_table();
  }
};

// ---- transformations ---------------------------------------------------------------------------

// Five identical points of a similarity with small residuals, the source in X1, Y1.
const double kX1[5] = {1000, 2000, 1000, 2000, 1500}, kY1[5] = {1000, 1000, 2000, 2000, 1600};
// The target easting of point K. For K = 1, the source (2000, 1000) gives 10 + 2000.2 - 0.2 +
// 0.003 = 2010.003; the last term is a small residual that alternates with K.
double target_x(int k) { return 10 + 1.0001 * kX1[k] - 0.0002 * kY1[k] + 0.003 * (k % 2); }
// The target northing. For K = 1 it is -20 + 0.4 + 1000.1 - 0.002 = 980.498, with a residual that
// repeats every three points.
double target_y(int k) { return -20 + 0.0002 * kX1[k] + 1.0001 * kY1[k] - 0.002 * (k % 3); }

// Starts a 2D adjustment of type ITYP with NP settings, then adds the five points with weight 1
// each. TR2AVA's codes are not checked.
void add_2d_points(int32_t ityp, int32_t np, const int32_t* kpi, const int32_t* kps, const double* wpk) {
  int32_t ierr = -1;
  TR2INI(&ityp, &np, kpi, kps, wpk, &ierr);
  EXPECT_EQ(ierr, 0);
  const double p = 1;
  for (int k = 0; k < 5; ++k) {
    const double x2 = target_x(k), y2 = target_y(k);
    TR2AVA(&kX1[k], &kY1[k], &x2, &y2, &p, &p, &ierr);
  }
}

// The heights of the 3D points: 0, 50, 300, 750 and 1400 for K = 0 to 4.
double z1(int k) { return 100.0 * k * k - 50.0 * k; }
// Adds the five points to a 3D adjustment the caller has already started with TR3INI. The targets
// tilt with the height: x shifts by 0.0001 z, y by -0.0003 z, and z is scaled by 1.00002 plus a
// term in x.
void add_3d_points() {
  int32_t ierr = -1;
  const double p = 1;
  for (int k = 0; k < 5; ++k) {
    const double z = z1(k), x2 = target_x(k) + 0.0001 * z, y2 = target_y(k) - 0.0003 * z,
                 z2 = 5 + 1.00002 * z + 0.0001 * kX1[k] - 0.002 * (k % 2);
    TR3AVA(&kX1[k], &kY1[k], &z, &x2, &y2, &z2, &p, &p, &p, &ierr);
  }
}

// Builds one Case per routine of the page that has array arguments. Each case fills exactly the
// page's extent.
std::vector<Case> transformation_cases() {
  const std::string page = "transformations.md";
  std::vector<Case> out;
  // Settings of all six parameters: the last one fixes m2 (status 2) at a value its perturbation
  // moves, so that every element of the settings counts.
  out.push_back({page, "TR2INI", {{"NP", 6}}, {}, [](Arrays& a) {
                   int32_t* kpi = a.i32("KPI");
                   int32_t* kps = a.i32("KPS");
                   double* wpk = a.dbl("WPK");
                   // KPI 1 to 6 names every parameter once. WPK gets 0, 5, 2e-5, 3e-5, 1.00002 and
                   // 1.00002 for K = 0 to 5. The first five have status 1 and the sixth status 2.
                   for (int32_t k = 0; k < 6; ++k) {
                     kpi[k] = k + 1;
                     kps[k] = k < 5 ? 1 : 2;
                     wpk[k] = k < 2 ? 5.0 * k : k < 4 ? 1e-5 * k : 1.00002;
                   }
                   int32_t ityp = 6, np = 6, ierr = -1;
                   // Perturbation happens here: after the settings are filled, and before TR2INI
                   // reads them.
                   a.ready();
                   TR2INI(&ityp, &np, kpi, kps, wpk, &ierr);
                   const double p = 1;
                   for (int k = 0; k < 5; ++k) {
                     const double x2 = target_x(k), y2 = target_y(k);
                     TR2AVA(&kX1[k], &kY1[k], &x2, &y2, &p, &p, &ierr);
                   }
                   // TR2INI returns nothing but IERR, so its settings are judged through the
                   // solve. The WPK that TR2LOE writes, with IERR and VTPV, changes when any
                   // setting does.
                   int32_t kps6[6], fg, ising, e2 = -1;
                   double dpk[6], w6[6], fpk[6], wpz[6], vtpv, s0;
                   TR2LOE(kps6, dpk, w6, fpk, wpz, &vtpv, &s0, &fg, &e2, &ising);
                   std::vector<double> r(w6, w6 + 6);
                   r.push_back(ierr);
                   r.push_back(vtpv);
                   return r;
                 }});
  out.push_back({page, "TR2LOE", {}, {}, [](Arrays& a) {
                   const int32_t none = 0;
                   // An adjustment with no settings (NP 0, null arrays) plus the five points. All
                   // of TR2LOE's arrays are then filled by the solve.
                   add_2d_points(6, none, nullptr, nullptr, nullptr);
                   int32_t fg = -1, ierr = -1, ising = -1;
                   double vtpv = -1, s0 = -1;
                   a.ready();
                   TR2LOE(a.i32("KPS"), a.dbl("DPK"), a.dbl("WPK"), a.dbl("FPK"), a.dbl("WPZ"), &vtpv, &s0, &fg,
                          &ierr, &ising);
                   return std::vector<double>{vtpv, s0, double(fg), double(ierr)};
                 }});
  out.push_back({page, "TR2NAE", {}, {}, [](Arrays& a) {
                   double* x1 = a.dbl("X1");
                   double* y1 = a.dbl("Y1");
                   double* x2 = a.dbl("X2");
                   double* y2 = a.dbl("Y2");
                   // Two points: sources (1000, 1000) and (2000, 2000), taken from kX1[2..3] and
                   // kY1[1..2]. The targets are scaled slightly; the first is (1003.1, 992.9).
                   for (int k = 0; k < 2; ++k) {
                     x1[k] = kX1[k + 2];
                     y1[k] = kY1[k + 1];
                     x2[k] = x1[k] * 1.0001 + 3;
                     y2[k] = y1[k] * 0.9999 - 7 + k;
                   }
                   int32_t ierr = -1;
                   a.ready();
                   TR2NAE(x1, y1, x2, y2, a.dbl("PAR"), &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  out.push_back({page, "TR2PAR", {{"NP", 5}}, {}, [](Arrays& a) {
                   double* xss = a.dbl("XSS");
                   double* yss = a.dbl("YSS");
                   double* xsz = a.dbl("XSZ");
                   double* ysz = a.dbl("YSZ");
                   for (int k = 0; k < 5; ++k) {
                     xss[k] = kX1[k];
                     yss[k] = kY1[k];
                     xsz[k] = target_x(k);
                     ysz[k] = target_y(k);
                   }
                   // Type 6 with five points, weight P = 1 and tolerance 1e-6. KPS, WPK and FPK
                   // are requested only after ready(), so the routine fills them.
                   int32_t ityp = 6, np = 5, ikrit = 0, fg = -1, ierr = -1;
                   double p = 1, tol = 1e-6, vtpv = -1, s0 = -1;
                   a.ready();
                   TR2PAR(&ityp, &np, xss, yss, xsz, ysz, &p, &ikrit, &tol, a.i32("KPS"), a.dbl("WPK"), a.dbl("FPK"),
                          &vtpv, &s0, &fg, &ierr);
                   return std::vector<double>{vtpv, s0, double(fg), double(ierr)};
                 }});
  out.push_back({page, "TRFUMP", {}, {}, [](Arrays& a) {
                   double* par = a.dbl("PAR");
                   // Six parameters in the page's order; the point (1500, 2500) is transformed
                   // with IART 1.
                   const double values[6] = {10, -20, 2e-4, 3e-4, 1.0001, 0.9998};
                   for (int k = 0; k < 6; ++k) par[k] = values[k];
                   int32_t iart = 1, ierr = -1;
                   double x = 1500, y = 2500, xt = 0, yt = 0;
                   a.ready();
                   TRFUMP(&iart, par, &x, &y, &xt, &yt, &ierr);
                   return std::vector<double>{xt, yt, double(ierr)};
                 }});
  out.push_back({page, "TR3INI", {{"NP", 7}}, {}, [](Arrays& a) {
                   int32_t* kpi = a.i32("KPI");
                   int32_t* kps = a.i32("KPS");
                   double* wpk = a.dbl("WPK");
                   // Seven settings. WPK is 0, 2 and 4 for the first three, 1e-5 for K = 3 to 5,
                   // and 1.00002 for the seventh, the only one with status 2.
                   for (int32_t k = 0; k < 7; ++k) {
                     kpi[k] = k + 1;
                     kps[k] = k < 6 ? 1 : 2;
                     wpk[k] = k < 3 ? 2.0 * k : k < 6 ? 1e-5 : 1.00002;
                   }
                   int32_t ityp = 1, np = 7, ierr = -1;
                   a.ready();
                   TR3INI(&ityp, &np, kpi, kps, wpk, &ierr);
                   add_3d_points();
                   // The settings are judged through the solve's WPK, IERR and VTPV, as in the 2D
                   // case.
                   int32_t kps7[7], fg, ising, e2 = -1;
                   double dpk[7], w7[7], fpk[7], vtpv, s0;
                   TR3LOE(kps7, dpk, w7, fpk, &vtpv, &s0, &fg, &e2, &ising);
                   std::vector<double> r(w7, w7 + 7);
                   r.push_back(ierr);
                   r.push_back(vtpv);
                   return r;
                 }});
  out.push_back({page, "TR3FGK", {}, {}, [](Arrays& a) {
                   // TR3FGK works from a started adjustment, so an empty one of type 1 is begun
                   // first. Its W, KKF and FKI are requested after ready(), and NU is the count it
                   // returns.
                   int32_t ityp = 1, none = 0, ierr = -1;
                   TR3INI(&ityp, &none, nullptr, nullptr, nullptr, &ierr);
                   int32_t nu = -1;
                   const double x1 = 1000, y1 = 2000, zz1 = 300, x2 = 1001, y2 = 2002, z2 = 299;
                   a.ready();
                   TR3FGK(&x1, &y1, &zz1, &x2, &y2, &z2, a.dbl("W"), &nu, a.i32("KKF"), a.dbl("FKI"));
                   return std::vector<double>{double(nu)};
                 }});
  out.push_back({page, "TR3LOE", {}, {}, [](Arrays& a) {
                   // An empty type 1 adjustment with the five 3D points, then the solve into
                   // arrays of the page's size.
                   int32_t ityp = 1, none = 0, ierr = -1;
                   TR3INI(&ityp, &none, nullptr, nullptr, nullptr, &ierr);
                   add_3d_points();
                   int32_t fg = -1, ising = -1;
                   double vtpv = -1, s0 = -1;
                   a.ready();
                   TR3LOE(a.i32("KPS"), a.dbl("DPK"), a.dbl("WPK"), a.dbl("FPK"), &vtpv, &s0, &fg, &ierr, &ising);
                   return std::vector<double>{vtpv, s0, double(fg), double(ierr)};
                 }});
  out.push_back({page, "TR3NAE", {}, {}, [](Arrays& a) {
                   const char* names[6] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
                   double* v[6];
                   for (int k = 0; k < 6; ++k) v[k] = a.dbl(names[k]);
                   // Three points: X 1000, 2000, 1000; Y 1000, 2000, 2000; Z 50, 300, 750. The
                   // targets are a small rotation and shift of these.
                   for (int k = 0; k < 3; ++k) {
                     v[0][k] = kX1[k];
                     v[1][k] = kY1[k + 1];
                     v[2][k] = z1(k + 1);
                     v[3][k] = 5 + v[0][k] - 1e-4 * v[1][k];
                     v[4][k] = -3 + v[1][k] + 1e-4 * v[0][k];
                     v[5][k] = 2 + v[2][k];
                   }
                   int32_t ierr = -1;
                   a.ready();
                   TR3NAE(v[0], v[1], v[2], v[3], v[4], v[5], a.dbl("PAR"), &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  // Both routines share one signature, so a single case body serves them. NAME is captured by
  // value and picks the function pointer at each call.
  for (const std::string name : {"TRRUMP", "TRRUMPAPR"}) {
    out.push_back({page, name, {}, {}, [name](Arrays& a) {
                     double* par = a.dbl("PAR");
                     // Seven parameters for a geocentric point near (4e6, 5e5, 4.9e6); all of PAR
                     // is filled before ready().
                     const double values[7] = {10, -20, 5, 1e-5, -2e-5, 3e-5, 1.00001};
                     for (int k = 0; k < 7; ++k) par[k] = values[k];
                     int32_t iart = 1, ierr = -1;
                     double x = 4e6, y = 5e5, z = 4.9e6, xt = 0, yt = 0, zt = 0;
                     a.ready();
                     (name == "TRRUMP" ? TRRUMP : TRRUMPAPR)(&iart, par, &x, &y, &z, &xt, &yt, &zt, &ierr);
                     return std::vector<double>{xt, yt, zt, double(ierr)};
                   }});
  }
  return out;
}

TEST_F(DocsArgumentSizes, Transformations) {
  for (const Case& c : transformation_cases()) check(c);
}

// ---- trends ------------------------------------------------------------------------------------

std::vector<Case> trend_cases() {
  const std::string page = "trends-and-datums.md";
  std::vector<Case> out;
  // Sample heights are -2, -0.5, 1, 2.5, 4 and 5.5 (1.5k - 2). The values follow a quadratic plus
  // a small residual; k = 0 gives U = 3 - 1 - 0.04 = 1.96.
  auto samples = [](Arrays& a, const char* y, const char* u, long n) {
    double* ys = a.dbl(y);
    double* us = a.dbl(u);
    for (long k = 0; k < n; ++k) {
      ys[k] = 1.5 * k - 2;
      us[k] = 3 + 0.5 * ys[k] - 0.01 * ys[k] * ys[k] + 0.02 * (k % 3);
    }
  };
  // N = 6 samples; TC and SD are requested after ready(), so the routine fills them.
  out.push_back({page, "TRGLOE", {{"N", 6}}, {}, [samples](Arrays& a) {
                   samples(a, "YST", "UST", 6);
                   int32_t n = 6, ierr = -1;
                   double s0 = -1;
                   a.ready();
                   TRGLOE(&n, a.dbl("YST"), a.dbl("UST"), a.dbl("TC"), a.dbl("SD"), &s0, &ierr);
                   return std::vector<double>{s0, double(ierr)};
                 }});
  // Two coefficients and the value at Y = 3; both elements of TC are inputs.
  out.push_back({page, "TRGPUN", {}, {}, [](Arrays& a) {
                   double* tc = a.dbl("TC");
                   tc[0] = 2;
                   tc[1] = 0.5;
                   double y = 3, value = 0;
                   a.ready();
                   TRGPUN(&y, &value, tc);
                   return std::vector<double>{value};
                 }});
  out.push_back({page, "TRSLOE", {{"N", 6}}, {}, [samples](Arrays& a) {
                   samples(a, "YST", "UST", 6);
                   double* x = a.dbl("XST");
                   // A second coordinate that is not in step with Y: 0, 2.25, 4.5, 1.75, 4 and
                   // 1.25 for k = 0 to 5.
                   for (int k = 0; k < 6; ++k) x[k] = (k * 7) % 5 + 0.25 * k;
                   int32_t n = 6, ierr = -1;
                   double s0 = -1;
                   a.ready();
                   TRSLOE(&n, x, a.dbl("YST"), a.dbl("UST"), a.dbl("TC"), a.dbl("SD"), &s0, &ierr);
                   return std::vector<double>{s0, double(ierr)};
                 }});
  // Three coefficients, evaluated at (3, 4).
  out.push_back({page, "TRSPUN", {}, {}, [](Arrays& a) {
                   double* tc = a.dbl("TC");
                   tc[0] = 2;
                   tc[1] = 0.5;
                   tc[2] = -0.25;
                   double x = 3, y = 4, value = 0;
                   a.ready();
                   TRSPUN(&x, &y, &value, tc);
                   return std::vector<double>{value};
                 }});
  // Eight samples and M = 4 coefficients, so UGS and SGS take the extent M.
  out.push_back({page, "TRPLOE", {{"N", 8}, {"M", 4}}, {}, [samples](Arrays& a) {
                   samples(a, "YST", "UST", 8);
                   int32_t n = 8, m = 4, ierr = -1;
                   double s0 = -1;
                   a.ready();
                   TRPLOE(&n, a.dbl("YST"), a.dbl("UST"), &m, a.dbl("UGS"), a.dbl("SGS"), &s0, &ierr);
                   return std::vector<double>{s0, double(ierr)};
                 }});
  out.push_back({page, "TRPPUN", {{"M", 4}}, {}, [](Arrays& a) {
                   double* ugs = a.dbl("UGS");
                   // Coefficients 1, 1/2, 1/3 and 1/4, so the last element is small but not zero.
                   for (int k = 0; k < 4; ++k) ugs[k] = 1.0 / (k + 1);
                   int32_t m = 4;
                   double y = 2, value = 0;
                   a.ready();
                   TRPPUN(&y, &value, &m, ugs);
                   return std::vector<double>{value};
                 }});
  return out;
}

TEST_F(DocsArgumentSizes, Trends) {
  for (const Case& c : trend_cases()) check(c);
}

// ---- grid kernels ------------------------------------------------------------------------------

using Kernel1 = void(const double*, const double*, const double*, const double*, const double*, const double*,
                     const double*, double*, int32_t*);
using Kernel2 = void(const double*, const double*, const double*, const double*, const double*, const double*,
                     const double*, const double*, double*, double*, int32_t*);

// One case per block kernel, then the spline pair SPLKOE/SPLPUN, then BISPINT1 in two shapes.
std::vector<Case> grid_cases() {
  const std::string page = "grids.md";
  std::vector<Case> out;
  // The block kernels: 2 by 2, 3 by 3 and 4 by 4 nodes, the cell's extents in that order.
  struct Block {
    // The names of the one-field kernel and the two-field kernel.
    std::string one, two;
    Kernel1* k1;
    Kernel2* k2;
    // Nodes per side: 2, 3 or 4.
    int side;
  };
  const Block blocks[3] = {{"BILIINT1", "BILIINT2", BILIINT1, BILIINT2, 2},
                           {"BIQUINT1", "BIQUINT2", BIQUINT1, BIQUINT2, 3},
                           {"BIKUINT1", "BIKUINT2", BIKUINT1, BIKUINT2, 4}};
  // B is both the block's index and the PICK for F and G, because the cell lists the three
  // kernels' extents in this order.
  for (int b = 0; b < 3; ++b) {
    const Block k = blocks[b];
    // Node values grow faster than linearly, so no node repeats another. For example, index 3 at
    // scale 1 gives 1 + 3 + 0.9 = 4.9.
    auto fill = [](double* f, int n, double scale) {
      for (int i = 0; i < n; ++i) f[i] = scale * (1 + i + 0.1 * i * i);
    };
    // The point near the block's far corner, where the last node weighs most.
    const double at = k.side == 2 ? 0.9 : k.side == 3 ? 1.8 : 1.6;
    // A unit grid from (0, 0); the kernel interpolates F at (AT, AT).
    out.push_back({page, k.one, {}, {{"F", b}}, [k, fill, at](Arrays& a) {
                     double* f = a.dbl("F");
                     fill(f, k.side * k.side, 1);
                     const double x0 = 0, y0 = 0, dx = 1, dy = 1;
                     double val = 0;
                     int32_t ierr = -1;
                     a.ready();
                     k.k1(&x0, &y0, &dx, &dy, f, &at, &at, &val, &ierr);
                     return std::vector<double>{val, double(ierr)};
                   }});
    // G is F scaled by -2, so the two outputs differ.
    out.push_back({page, k.two, {}, {{"F", b}, {"G", b}}, [k, fill, at](Arrays& a) {
                     double* f = a.dbl("F");
                     double* g = a.dbl("G");
                     fill(f, k.side * k.side, 1);
                     fill(g, k.side * k.side, -2);
                     const double x0 = 0, y0 = 0, dx = 1, dy = 1;
                     double v1 = 0, v2 = 0;
                     int32_t ierr = -1;
                     a.ready();
                     k.k2(&x0, &y0, &dx, &dy, f, g, &at, &at, &v1, &v2, &ierr);
                     return std::vector<double>{v1, v2, double(ierr)};
                   }});
  }
  // A saddle: four crossings, two segments, every element of K4S and S4S written.
  out.push_back({page, "BILIISO1", {}, {}, [](Arrays& a) {
                   double* f = a.dbl("F");
                   // Corners that alternate above and below the level 0.05.
                   const double corners[4] = {1, -1, -1.2, 1.1};
                   for (int k = 0; k < 4; ++k) f[k] = corners[k];
                   const double z = 0.05;
                   int32_t n = -1;
                   a.ready();
                   BILIISO1(f, &z, &n, a.i32("K4S"), a.dbl("S4S"));
                   return std::vector<double>{double(n)};
                 }});
  // Six nodes at step 0.5; YRB, YRC and YRD are written by SPLKOE.
  out.push_back({page, "SPLKOE", {{"N", 6}}, {}, [](Arrays& a) {
                   double* yra = a.dbl("YRA");
                   for (int k = 0; k < 6; ++k) yra[k] = std::sin(0.7 * k) + 0.1 * k;
                   const int32_t n = 6;
                   const double h = 0.5;
                   a.ready();
                   SPLKOE(&n, &h, yra, a.dbl("YRB"), a.dbl("YRC"), a.dbl("YRD"));
                   return std::vector<double>{};
                 }});
  out.push_back({page, "SPLPUN", {{"N", 6}}, {}, [](Arrays& a) {
                   const int32_t n = 6;
                   const double h = 0.5;
                   double* yra = a.dbl("YRA");
                   double* yrb = a.dbl("YRB");
                   double* yrc = a.dbl("YRC");
                   double* yrd = a.dbl("YRD");
                   for (int k = 0; k < 6; ++k) yra[k] = std::sin(0.7 * k) + 0.1 * k;
                   double h_used = h;
                   // Just below the last node, where the segment's number rounds to N: the
                   // only point that reads element N (the straight continuation).
                   const double x0 = 0;
                   double x = 0;
                   // Tries steps from 0.5001 upward. For each, X is the largest double below the
                   // last node, (n - 1) * hm. The first step for which (x - x0) / hm + 1 still
                   // truncates to N is kept, and coefficients are computed for it. If none of the
                   // 9999 steps qualifies, h_used stays 0.5 and SPLKOE is not called here.
                   for (int m = 1; m < 10000; ++m) {
                     const double hm = 0.5 + 1e-4 * m;
                     x = std::nextafter(x0 + (n - 1) * hm, 0.0);
                     if (std::trunc((x - x0) / hm + 1) >= n) {
                       const double hh = hm;
                       SPLKOE(&n, &hh, yra, yrb, yrc, yrd);
                       h_used = hh;
                       break;
                     }
                   }
                   double val = 0;
                   int32_t ierr = -1;
                   // The coefficients were computed before ready(), so the read runs perturb them
                   // after SPLKOE has written them.
                   a.ready();
                   SPLPUN(&n, &h_used, yra, yrb, yrc, yrd, &x0, &x, &val, &ierr);
                   return std::vector<double>{val, double(ierr)};
                 }});
  // Wider than high and higher than wide: max(NX, NY) either way.
  for (const int32_t wide : {5, 4}) {
    const int32_t high = 9 - wide;
    // URA is stored x-fastest, with node (i, j) at i + wide * j. NX and NY enter the case's sizes,
    // and the work arrays take the page's extent from them.
    out.push_back({page, "BISPINT1", {{"NX", wide}, {"NY", high}}, {}, [wide, high](Arrays& a) {
                     double* ura = a.dbl("URA");
                     for (int j = 0; j < high; ++j) {
                       for (int i = 0; i < wide; ++i) ura[i + wide * j] = std::cos(0.6 * i) * (1 + 0.3 * j) + 0.05 * i * j;
                     }
                     // The point near the far corner; for wide 5 and high 4 it is (3.7, 2.8).
                     const double x0 = 0, y0 = 0, dx = 1, dy = 1, x = wide - 1.3, y = high - 1.2;
                     double val = 0;
                     int32_t ierr = -1;
                     a.ready();
                     BISPINT1(&x0, &y0, &dx, &dy, &wide, &high, ura, a.dbl("UHY"), a.dbl("UHX"), a.dbl("YRB"),
                              a.dbl("YRC"), a.dbl("YRD"), &x, &y, &val, &ierr);
                     return std::vector<double>{val, double(ierr)};
                   }});
  }
  return out;
}

// The point queries of a slot: a grid of 8 by 7 nodes in slot 10, queried in its last cell (the
// spline: in the last cell whose 6 by 6 block lies in the grid), where the last node counts.
void define_slot(int32_t nx, int32_t ny) {
  // A grid from (0, 0) to (nx - 1, ny - 1) at step 1 in slot 10, so it has nx by ny nodes. Both
  // no-data values are -9999.
  int32_t model = 10, ierr = -1;
  const double x0 = 0, y0 = 0, x1 = nx - 1, y1 = ny - 1, step = 1, nodata = -9999;
  BISPINI(&model, &x0, &y0, &x1, &y1, &step, &step, &nx, &ny, &nodata, &nodata, &ierr);
  EXPECT_EQ(ierr, 0);
}
void fill_nodes(float* h, int32_t nx, int32_t ny, float scale) {
  // Node (i, j) sits at i + nx * j. The last node of an 8 by 7 grid, (7, 6), gets scale * (0.5 +
  // 0.01 * (49 + 18)) = 1.17 * scale.
  for (int32_t j = 0; j < ny; ++j) {
    for (int32_t i = 0; i < nx; ++i) h[i + nx * j] = scale * (0.5f + 0.01f * static_cast<float>(i * i + 3 * j));
  }
}

std::vector<Case> slot_cases() {
  const std::string page = "grids.md";
  // NX and NY are constexpr, so the lambdas below use them without capturing.
  constexpr int32_t nx = 8, ny = 7;
  const std::map<std::string, long> sizes = {{"NX", nx}, {"NY", ny}};
  std::vector<Case> out;
  using Query1 = void(const int32_t*, const float*, const double*, const double*, double*, int32_t*);
  using Query2 = void(const int32_t*, const float*, const float*, const double*, const double*, double*, double*,
                      int32_t*);
  struct Q {
    std::string one, two;
    Query1* q1;
    Query2* q2;
    // The query points: BILIPUN at (6.7, 5.6) and BISPPUN at (4.7, 3.6).
    double x, y;
  };
  for (const Q& q : {Q{"BILIPUN1", "BILIPUN2", BILIPUN1, BILIPUN2, nx - 1.3, ny - 1.4},
                     Q{"BISPPUN1", "BISPPUN2", BISPPUN1, BISPPUN2, nx - 3.3, ny - 3.4}}) {
    out.push_back({page, q.one, sizes, {}, [q](Arrays& a) {
                     // Each run defines the slot afresh before filling the node arrays, so no run
                     // sees a grid left behind by another.
                     define_slot(nx, ny);
                     fill_nodes(a.flt("HRA"), nx, ny, 1);
                     const int32_t model = 10;
                     double val = 0;
                     int32_t ierr = -1;
                     a.ready();
                     q.q1(&model, a.flt("HRA"), &q.x, &q.y, &val, &ierr);
                     return std::vector<double>{val, double(ierr)};
                   }});
    out.push_back({page, q.two, sizes, {}, [q](Arrays& a) {
                     define_slot(nx, ny);
                     fill_nodes(a.flt("HRV"), nx, ny, 1);
                     fill_nodes(a.flt("HRW"), nx, ny, -2);
                     const int32_t model = 10;
                     double v1 = 0, v2 = 0;
                     int32_t ierr = -1;
                     a.ready();
                     q.q2(&model, a.flt("HRV"), a.flt("HRW"), &q.x, &q.y, &v1, &v2, &ierr);
                     return std::vector<double>{v1, v2, double(ierr)};
                   }});
  }
  // The inverse of the two-field linear query. It uses small node shifts (scales 0.01 and -0.02)
  // and tolerance 1e-9, at the point (6.7, 5.6).
  out.push_back({page, "BILIINV2", sizes, {}, [](Arrays& a) {
                   define_slot(nx, ny);
                   fill_nodes(a.flt("HRV"), nx, ny, 0.01f);
                   fill_nodes(a.flt("HRW"), nx, ny, -0.02f);
                   const int32_t model = 10;
                   const double fak = 1, eps = 1e-9, x = nx - 1.3, y = ny - 1.4;
                   double xout = 0, yout = 0;
                   int32_t ierr = -1;
                   a.ready();
                   BILIINV2(&model, a.flt("HRV"), a.flt("HRW"), &fak, &eps, &x, &y, &xout, &yout, &ierr);
                   return std::vector<double>{xout, yout, double(ierr)};
                 }});
  return out;
}

TEST_F(DocsArgumentSizes, GridSlotQueries) {
  for (const Case& c : slot_cases()) check(c);
}

// ---- grid files ----------------------------------------------------------------------------------

// The page's example files, written into a working directory of their own, scanned for slot 8
// and read into arrays of exactly NMAX = the scan's NANZ elements: the last node is written.
namespace files {

// Slot 8 for every scan and read; unit 43 for the files.
constexpr int32_t kSlot = 8, kUnit = 43;

// Text examples come from the page as written. Binary ones come from the page's hex dump, copied
// byte for byte into a string.
std::string example(const std::string& name, bool binary) {
  const d::Page& page = d::shared_page("grid-files.md");
  if (!binary) return page.text_file(name);
  const std::vector<uint8_t> b = page.hex_file(name);
  return std::string(b.begin(), b.end());
}

// Scans FILE with the scan of FORM for slot MODEL: its IERR and NANZ.
std::pair<int32_t, int32_t> scan(const std::string& form, int32_t model, const std::string& file) {
  // text1 and text2 share one scan, with 1 or 2 fields and -9999 for both no-data values. The two
  // NTv2 forms share another, with a binary flag. Any other form takes the combined scan or the
  // raster scan.
  if (form == "text1" || form == "text2") {
    const auto s = palvek_test::text_grid_scan(form == "text1" ? 1 : 2, model, file, kUnit, -9999, -9999);
    return {s.ierr, s.nanz};
  }
  if (form == "ntv2b" || form == "ntv2a") {
    const auto s = palvek_test::ntv2_scan(form == "ntv2b", model, file, kUnit);
    return {s.ierr, s.nanz};
  }
  const auto s = form == "combined" ? palvek_test::combined_scan(model, file, kUnit)
                                    : palvek_test::raster_scan(model, file, kUnit);
  return {s.ierr, s.nanz};
}

// FORM selects the scan and the read. The routine names are the page's, FILE is the example's name
// on the page, and BINARY says whether the example is given in hex.
struct Form {
  std::string form, scan_routine, read_routine, file;
  bool binary;
};
const std::vector<Form> kForms = {{"text1", "BISPANA1", "BISPLES1", "heights.txt", false},
                                  {"text2", "BISPANA2", "BISPLES2", "shifts.txt", false},
                                  {"ntv2b", "BINTBANA", "BINTBLES", "shifts-ntv2.gsb", true},
                                  {"ntv2a", "BINTAANA", "BINTALES", "shifts-ntv2.txt", false},
                                  {"combined", "BITCDANA", "BITCDLES", "combined.grd", true},
                                  {"raster", "BILSKANA", "BILSKLES", "raster.grd", true}};

}  // namespace files

// The scan runs once here, in its own working directory, only to learn NANZ. NANZ then fixes NMAX
// and the arrays' extent for the case.
std::vector<Case> file_cases() {
  std::vector<Case> out;
  for (const files::Form& f : files::kForms) {
    palvek_test::TempWorkDir dir;
    palvek_test::write_file(f.file, files::example(f.file, f.binary));
    const int32_t nanz = files::scan(f.form, files::kSlot, f.file).second;
    // Every run writes the file again into a new working directory and repeats the scan, so each
    // read follows a scan of slot 8. The scan's IERR is returned as the first scalar.
    out.push_back({"grid-files.md", f.read_routine, {{"NMAX", nanz}}, {}, [f, nanz](Arrays& a) {
                     palvek_test::TempWorkDir here;
                     palvek_test::write_file(f.file, files::example(f.file, f.binary));
                     const std::pair<int32_t, int32_t> s = files::scan(f.form, files::kSlot, f.file);
                     const int32_t model = files::kSlot, nmax = nanz;
                     int32_t ierr = -1, nval = -1, nzeil = -1;
                     a.ready();
                     if (f.form == "text1") {
                       BISPLES1(&model, &nmax, a.flt("HRA"), &nval, &ierr, &nzeil);
                     } else if (f.form == "text2") {
                       BISPLES2(&model, &nmax, a.flt("HRV"), a.flt("HRW"), &nval, &ierr, &nzeil);
                     } else {
                       // The four remaining forms share the read signature, so the function
                       // pointer is chosen by form. Only the two text reads also return NVAL and
                       // NZEIL.
                       auto read = f.form == "ntv2b" ? BINTBLES : f.form == "ntv2a" ? BINTALES
                                                       : f.form == "combined" ? BITCDLES : BILSKLES;
                       read(&model, &nmax, a.flt("HRV"), a.flt("HRW"), &ierr);
                     }
                     return std::vector<double>{double(s.first), double(ierr), double(nval)};
                   }});
  }
  return out;
}

TEST_F(DocsArgumentSizes, GridFileReads) {
  for (const Case& c : file_cases()) check(c);
}

TEST_F(DocsArgumentSizes, GridKernels) {
  for (const Case& c : grid_cases()) check(c);
}

// ---- scattered interpolation -------------------------------------------------------------------

// Six support points in convex position (each a vertex of the hull), none four on one circle,
// and values at them.
constexpr int kN = 6;
const double kYs[kN] = {10, 5, -5, -11, -4, 6}, kXs[kN] = {0, 9, 8, 0.5, -9, -8};
// The value of point K for one component. For K = 1 and component 1 it is 1 + 0.5 - 0.45 + 0.3 =
// 1.35; component 0 drops the X term.
double value_at(int k, int component) { return 1 + 0.1 * kYs[k] - 0.05 * kXs[k] * component + 0.3 * (k % 3); }

// Five of them and a point inside, inserted last: a neighbour of all the others, it gets an
// edge to each, as many new edges as one insertion can make.
const double kYc[kN] = {10, 5, -5, -11, -4, 0.5}, kXc[kN] = {0, 9, 8, 0.5, -9, 0.25};

// Fills the two named arrays with N points. The name given first receives YV, so the 3D cases,
// which pass XST first, put the Y table into XST.
void fill_points(Arrays& a, const char* y, const char* x, long n = kN, const double* yv = kYs, const double* xv = kXs) {
  double* ys = a.dbl(y);
  double* xs = a.dbl(x);
  for (long k = 0; k < n; ++k) {
    ys[k] = yv[k];
    xs[k] = xv[k];
  }
}
// Fills N elements of the named array from value_at.
void fill_values(Arrays& a, const char* name, int component, long n = kN) {
  double* u = a.dbl(name);
  for (long k = 0; k < n; ++k) u[k] = value_at(static_cast<int>(k), component);
}

// The smallest capacity of the edge arrays with which the Thiessen structure of the six points
// (the first NATNAEIN, the second NNEIPEIN) is built: an insertion may need room for edges it
// removes again, so this may exceed the finished count. The exact-size calls use it, so that
// the last element of each edge array is written at the peak.
int32_t thiessen_capacity(const double* ys, const double* xs) {
  // Tries capacities 1 to 99 and returns the first for which NATNAEIN reports IERR 0. The local
  // arrays hold 100 edges, more than any capacity tried.
  for (int32_t nthmax = 1; nthmax < 100; ++nthmax) {
    int32_t n = kN, nth = 0, ierr = -1, ndup = -1, kst[kN], kti[100], ktj[100];
    double sth[100], ath[100], bth[100];
    NATNAEIN(&n, ys, xs, kst, &nthmax, &nth, kti, ktj, sth, ath, bth, &ierr, &ndup);
    if (ierr == 0) return nthmax;
  }
  ADD_FAILURE() << "no capacity suffices";
  return 0;
}
int32_t topology_capacity(const double* ys, const double* xs) {
  for (int32_t nthmax = 1; nthmax < 100; ++nthmax) {
    // IERR starts at 0, so the first insertion runs. The inner loop stops at the first insertion
    // that fails.
    int32_t nth = 0, ierr = 0, idup = -1, kst[kN], kti[100], ktj[100], ktl[100], ktr[100];
    double sth[100], ath[100], bth[100];
    for (int32_t ip = 1; ip <= kN && ierr == 0; ++ip) {
      NNEIPEIN(&ip, ys, xs, kst, &nthmax, &nth, kti, ktj, ktl, ktr, sth, ath, bth, &ierr, &idup);
    }
    if (ierr == 0) return nthmax;
  }
  ADD_FAILURE() << "no capacity suffices";
  return 0;
}

// The finished edge count of the structure of the six points.
int32_t thiessen_edges(const double* ys, const double* xs) {
  // Capacity 100 is enough for the finished structure; NTH comes back as its edge count.
  int32_t n = kN, nthmax = 100, nth = 0, ierr = -1, ndup = -1, kst[kN], kti[100], ktj[100];
  double sth[100], ath[100], bth[100];
  NATNAEIN(&n, ys, xs, kst, &nthmax, &nth, kti, ktj, sth, ath, bth, &ierr, &ndup);
  EXPECT_EQ(ierr, 0);
  return nth;
}

// The query point: inside, near the centre, every support point a natural neighbour of it.
const double kQy = 0.5, kQx = 0.25;

std::vector<Case> scatter_cases() {
  const std::string page = "scattered-interpolation.md";
  std::vector<Case> out;
  // MQ2IN1 with the six points and one field; USK and HMX are requested after ready().
  out.push_back({page, "MQ2IN1", {{"N", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   fill_values(a, "UST", 1);
                   int32_t n = kN, ierr = -1;
                   a.ready();
                   MQ2IN1(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("UST"), a.dbl("USK"), a.flt("HMX"), &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  out.push_back({page, "MQ2IN2", {{"N", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   fill_values(a, "VST", 1);
                   fill_values(a, "WST", 2);
                   int32_t n = kN, ierr = -1;
                   a.ready();
                   MQ2IN2(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("VST"), a.dbl("WST"), a.dbl("VSK"), a.dbl("WSK"),
                          a.flt("HMX"), &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  out.push_back({page, "MQ2IN3", {{"N", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   fill_values(a, "UST", 0);
                   fill_values(a, "VST", 1);
                   fill_values(a, "WST", 2);
                   int32_t n = kN, ierr = -1;
                   a.ready();
                   MQ2IN3(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("UST"), a.dbl("VST"), a.dbl("WST"), a.dbl("USK"),
                          a.dbl("VSK"), a.dbl("WSK"), a.flt("HMX"), &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  // PICK 1 gives the three coefficient arrays the second extent of their cell.
  out.push_back({page, "MQ3IN3", {{"N", kN}}, {{"USK", 1}, {"VSK", 1}, {"WSK", 1}}, [](Arrays& a) {
                   fill_points(a, "XST", "YST");
                   double* z = a.dbl("ZST");
                   // Heights 0, 3.5, 1, 4.5, 2 and 5.5 for k = 0 to 5.
                   for (int k = 0; k < kN; ++k) z[k] = 3.0 * (k % 2) + 0.5 * k;
                   fill_values(a, "UST", 0);
                   fill_values(a, "VST", 1);
                   fill_values(a, "WST", 2);
                   int32_t n = kN, ierr = -1;
                   a.ready();
                   MQ3IN3(&n, a.dbl("XST"), a.dbl("YST"), z, a.dbl("UST"), a.dbl("VST"), a.dbl("WST"), a.dbl("USK"),
                          a.dbl("VSK"), a.dbl("WSK"), a.flt("HMX"), &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  // The evaluations with coefficients of the page's size, as the set-up wrote them.
  auto coefficients = [](Arrays& a, std::initializer_list<const char*> names, int extra) {
    int k = 0;
    for (const char* name : names) {
      double* c = a.dbl(name);
      for (int i = 0; i < kN + extra; ++i) c[i] = 0.01 * (i + 1) * (k + 1) - 0.02 * (i % 2);
      ++k;
    }
  };
  out.push_back({page, "MQ2PU1", {{"N", kN}}, {}, [coefficients](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   coefficients(a, {"USK"}, 3);
                   int32_t n = kN;
                   double u = 0;
                   a.ready();
                   MQ2PU1(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("USK"), &kQy, &kQx, &u);
                   return std::vector<double>{u};
                 }});
  out.push_back({page, "MQ2PU2", {{"N", kN}}, {}, [coefficients](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   coefficients(a, {"VSK", "WSK"}, 3);
                   int32_t n = kN;
                   double v = 0, w = 0;
                   a.ready();
                   MQ2PU2(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("VSK"), a.dbl("WSK"), &kQy, &kQx, &v, &w);
                   return std::vector<double>{v, w};
                 }});
  out.push_back({page, "MQ2PU3", {{"N", kN}}, {}, [coefficients](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   coefficients(a, {"USK", "VSK", "WSK"}, 3);
                   int32_t n = kN;
                   double u = 0, v = 0, w = 0;
                   a.ready();
                   MQ2PU3(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("USK"), a.dbl("VSK"), a.dbl("WSK"), &kQy, &kQx, &u, &v,
                          &w);
                   return std::vector<double>{u, v, w};
                 }});
  out.push_back({page, "MQ3PU3", {{"N", kN}}, {{"USK", 1}, {"VSK", 1}, {"WSK", 1}}, [coefficients](Arrays& a) {
                   fill_points(a, "XST", "YST");
                   double* z = a.dbl("ZST");
                   for (int k = 0; k < kN; ++k) z[k] = 3.0 * (k % 2) + 0.5 * k;
                   coefficients(a, {"USK", "VSK", "WSK"}, 4);
                   int32_t n = kN;
                   const double qz = 1;
                   double u = 0, v = 0, w = 0;
                   a.ready();
                   MQ3PU3(&n, a.dbl("XST"), a.dbl("YST"), z, a.dbl("USK"), a.dbl("VSK"), a.dbl("WSK"), &kQx, &kQy, &qz,
                          &u, &v, &w);
                   return std::vector<double>{u, v, w};
                 }});
  // EDGES is the finished count for the six hull points. CENTRED and TOPO are the smallest
  // capacities for the five points plus their centre, without and with topology.
  const long edges = thiessen_edges(kYs, kXs), centred = thiessen_capacity(kYc, kXc), topo = topology_capacity(kYc, kXc);
  // NTHMAX is exactly the smallest capacity, so the edge arrays have no element to spare at the
  // peak of the build.
  out.push_back({page, "NATNAEIN", {{"N", kN}, {"NTHMAX", centred}}, {}, [centred](Arrays& a) {
                   fill_points(a, "YST", "XST", kN, kYc, kXc);
                   int32_t n = kN, nthmax = static_cast<int32_t>(centred), nth = -1, ierr = -1, ndup = -1;
                   a.ready();
                   NATNAEIN(&n, a.dbl("YST"), a.dbl("XST"), a.i32("KST"), &nthmax, &nth, a.i32("KTI"), a.i32("KTJ"),
                            a.dbl("STH"), a.dbl("ATH"), a.dbl("BTH"), &ierr, &ndup);
                   return std::vector<double>{double(nth), double(ierr), double(ndup)};
                 }});
  for (const std::string name : {"NATNINT1", "NATNINT2"}) {
    // NTH is EDGES. Before ready(), NATNAEIN builds the structure into exactly that many elements,
    // using a KST vector of its own. The interpolation then reads the structure.
    out.push_back({page, name, {{"N", kN}, {"NTH", edges}}, {}, [name, edges](Arrays& a) {
                     fill_points(a, "YST", "XST");
                     int32_t n = kN, nthmax = static_cast<int32_t>(edges), nth = -1, ierr = -1, ndup = -1;
                     std::vector<int32_t> kst(kN);
                     int32_t* kti = a.i32("KTI");
                     int32_t* ktj = a.i32("KTJ");
                     double* sth = a.dbl("STH");
                     double* ath = a.dbl("ATH");
                     double* bth = a.dbl("BTH");
                     NATNAEIN(&n, a.dbl("YST"), a.dbl("XST"), kst.data(), &nthmax, &nth, kti, ktj, sth, ath, bth, &ierr,
                              &ndup);
                     EXPECT_EQ(nth, edges);
                     double u = 0, v = 0, w = 0;
                     if (name == "NATNINT1") {
                       fill_values(a, "UST", 1);
                       a.ready();
                       NATNINT1(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("UST"), a.i32("KST"), a.i32("KSS"), &nth, kti, ktj,
                                sth, ath, bth, &kQy, &kQx, &u, &ierr);
                     } else {
                       fill_values(a, "VST", 1);
                       fill_values(a, "WST", 2);
                       a.ready();
                       NATNINT2(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("VST"), a.dbl("WST"), a.i32("KST"), a.i32("KSS"),
                                &nth, kti, ktj, sth, ath, bth, &kQy, &kQx, &v, &w, &ierr);
                     }
                     return std::vector<double>{u, v, w, double(ierr)};
                   }});
  }
  // The last point inserted into the structure of the others: arrays of IP elements.
  out.push_back({page, "NATNPEIN", {{"IP", kN}, {"NTHMAX", centred}}, {}, [centred](Arrays& a) {
                   fill_points(a, "YST", "XST", kN, kYc, kXc);
                   int32_t nthmax = static_cast<int32_t>(centred), nth = 0, ierr = -1, idup = -1;
                   int32_t* kti = a.i32("KTI");
                   int32_t* ktj = a.i32("KTJ");
                   double* sth = a.dbl("STH");
                   double* ath = a.dbl("ATH");
                   double* bth = a.dbl("BTH");
                   for (int32_t ip = 1; ip < kN; ++ip) {
                     NATNPEIN(&ip, a.dbl("YST"), a.dbl("XST"), a.i32("KST"), &nthmax, &nth, kti, ktj, sth, ath, bth,
                              &ierr, &idup);
                   }
                   int32_t ip = kN;
                   a.ready();
                   NATNPEIN(&ip, a.dbl("YST"), a.dbl("XST"), a.i32("KST"), &nthmax, &nth, kti, ktj, sth, ath, bth, &ierr,
                            &idup);
                   return std::vector<double>{double(nth), double(ierr), double(idup)};
                 }});
  // The same as NATNPEIN but with topology: capacity TOPO and the left and right edge arrays as
  // well.
  out.push_back({page, "NNEIPEIN", {{"IP", kN}, {"NTHMAX", topo}}, {}, [topo](Arrays& a) {
                   fill_points(a, "YST", "XST", kN, kYc, kXc);
                   int32_t nthmax = static_cast<int32_t>(topo), nth = 0, ierr = -1, idup = -1;
                   int32_t* e[4] = {a.i32("KTI"), a.i32("KTJ"), a.i32("KTL"), a.i32("KTR")};
                   double* f[3] = {a.dbl("STH"), a.dbl("ATH"), a.dbl("BTH")};
                   for (int32_t ip = 1; ip < kN; ++ip) {
                     NNEIPEIN(&ip, a.dbl("YST"), a.dbl("XST"), a.i32("KST"), &nthmax, &nth, e[0], e[1], e[2], e[3], f[0],
                              f[1], f[2], &ierr, &idup);
                   }
                   int32_t ip = kN;
                   a.ready();
                   NNEIPEIN(&ip, a.dbl("YST"), a.dbl("XST"), a.i32("KST"), &nthmax, &nth, e[0], e[1], e[2], e[3], f[0],
                            f[1], f[2], &ierr, &idup);
                   return std::vector<double>{double(nth), double(ierr), double(idup)};
                 }});
  // Inverse-distance weighting with exponent 2, at the query point.
  out.push_back({page, "INTSN1", {{"N", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   fill_values(a, "UST", 1);
                   int32_t n = kN;
                   double pexp = 2, u = 0;
                   a.ready();
                   INTSN1(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("UST"), &pexp, &kQy, &kQx, &u);
                   return std::vector<double>{u};
                 }});
  out.push_back({page, "INTSN2", {{"N", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YST", "XST");
                   fill_values(a, "VST", 1);
                   fill_values(a, "WST", 2);
                   int32_t n = kN;
                   double pexp = 2, v = 0, w = 0;
                   a.ready();
                   INTSN2(&n, a.dbl("YST"), a.dbl("XST"), a.dbl("VST"), a.dbl("WST"), &pexp, &kQy, &kQx, &v, &w);
                   return std::vector<double>{v, w};
                 }});
  // The hull of the six points: YPOL and XPOL receive its vertices, NPOL their count.
  out.push_back({page, "UMRPOL", {{"N", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YMEN", "XMEN");
                   int32_t n = kN, npol = -1;
                   a.ready();
                   UMRPOL(&n, a.dbl("YMEN"), a.dbl("XMEN"), &npol, a.dbl("YPOL"), a.dbl("XPOL"));
                   return std::vector<double>{double(npol)};
                 }});
  // A point on the side from the last vertex back to the first: both ends of the ring count.
  out.push_back({page, "UMRPIP", {{"NPOL", kN}}, {}, [](Arrays& a) {
                   fill_points(a, "YPOL", "XPOL", kN);
                   const double y = 0.5 * (kYs[0] + kYs[kN - 1]), x = 0.5 * (kXs[0] + kXs[kN - 1]);
                   int32_t npol = kN, ilage = -1, ierr = -1;
                   a.ready();
                   UMRPIP(&y, &x, a.dbl("YPOL"), a.dbl("XPOL"), &npol, &ilage, &ierr);
                   return std::vector<double>{double(ilage), double(ierr)};
                 }});
  // The structure with topology of the five points and their centre, copied into arrays of
  // exactly NTH edges for the routines that read it.
  struct Built {
    // Of the 100 entries each vector holds, NTH are used.
    int32_t nth = 0;
    std::vector<int32_t> kt[4];
    std::vector<double> th[3];
  };
  // The structure of points YS, XS (the centre last in kYc, first in kYf).
  auto built = [](const double* ys, const double* xs) {
    // Capacity 100, with all six points inserted in order. The codes of the insertions are not
    // checked.
    Built b;
    int32_t nthmax = 100, ierr = -1, idup = -1;
    std::vector<int32_t> kst(kN);
    for (auto& v : b.kt) v.assign(100, 0);
    for (auto& v : b.th) v.assign(100, 0);
    for (int32_t ip = 1; ip <= kN; ++ip) {
      NNEIPEIN(&ip, ys, xs, kst.data(), &nthmax, &b.nth, b.kt[0].data(), b.kt[1].data(), b.kt[2].data(),
               b.kt[3].data(), b.th[0].data(), b.th[1].data(), b.th[2].data(), &ierr, &idup);
    }
    return b;
  };
  static const double kYf[kN] = {0.5, 10, 5, -5, -11, -4}, kXf[kN] = {0.25, 0, 9, 8, 0.5, -9};
  // B has the centre last; F has it first.
  const Built b = built(kYc, kXc), f = built(kYf, kXf);
  // Copies the first NTH edges into arrays of exactly NTH elements. Without LENGTHS only the four
  // index arrays are filled.
  auto copy_edges = [](const Built& b, Arrays& a, bool lengths) {
    const char* ki[4] = {"KTI", "KTJ", "KTL", "KTR"};
    const char* ti[3] = {"STH", "ATH", "BTH"};
    for (int k = 0; k < 4; ++k) std::copy(b.kt[k].begin(), b.kt[k].begin() + b.nth, a.i32(ki[k]));
    for (int k = 0; lengths && k < 3; ++k) std::copy(b.th[k].begin(), b.th[k].begin() + b.nth, a.dbl(ti[k]));
  };
  // Trimming reads what it decides on: the last edge made on the hull, by the last point.
  out.push_back({page, "NNEIRAUS", {{"NTH", f.nth}}, {}, [f, copy_edges](Arrays& a) {
                   copy_edges(f, a, true);
                   // WINK 100 on structure F, the one with the centre first.
                   int32_t nth = f.nth, ierr = -1;
                   const double wink = 100;
                   a.ready();
                   NNEIRAUS(&nth, a.i32("KTI"), a.i32("KTJ"), a.i32("KTL"), a.i32("KTR"), a.dbl("STH"), a.dbl("ATH"),
                            a.dbl("BTH"), &wink, &ierr);
                   return std::vector<double>{double(ierr)};
                 }});
  out.push_back({page, "NNEIUMRI", {{"NTH", f.nth}}, {}, [f, copy_edges](Arrays& a) {
                   copy_edges(f, a, false);
                   int32_t nth = f.nth, iedge = 0, ip1 = 0, ip2 = 0, istat = -1, ierr = -1;
                   std::vector<double> sides;
                   a.ready();
                   // Walks the boundary from IEDGE 0 for at most 50 calls, stopping at the first
                   // nonzero ISTAT. Every call's results are returned in order, so any change
                   // along the way shows.
                   for (int calls = 0; calls < 50; ++calls) {
                     NNEIUMRI(&nth, a.i32("KTI"), a.i32("KTJ"), a.i32("KTL"), a.i32("KTR"), &iedge, &ip1, &ip2, &istat,
                              &ierr);
                     sides.insert(sides.end(), {double(iedge), double(ip1), double(ip2), double(istat), double(ierr)});
                     if (istat != 0) break;
                   }
                   return sides;
                 }});
  // The cell of the centre, the last point: every side and its ends.
  out.push_back({page, "NNEINEXS", {{"N", kN}, {"NTH", b.nth}}, {}, [b, copy_edges](Arrays& a) {
                   fill_points(a, "YST", "XST", kN, kYc, kXc);
                   copy_edges(b, a, true);
                   int32_t ip = kN, nth = b.nth, iedge = 0, iplast = 0, inb = 0, inext = 0, ifirst = 0, iend = -1,
                           imark = 0;
                   double y1 = 0, x1 = 0, y2 = 0, x2 = 0;
                   std::vector<double> sides;
                   a.ready();
                   // Walks the centre's cell side by side for at most 50 calls, stopping when IEND
                   // is nonzero.
                   for (int calls = 0; calls < 50; ++calls) {
                     NNEINEXS(&ip, a.dbl("YST"), a.dbl("XST"), &nth, a.i32("KTI"), a.i32("KTJ"), a.i32("KTL"),
                              a.i32("KTR"), a.dbl("STH"), a.dbl("ATH"), a.dbl("BTH"), &iedge, &y1, &x1, &y2, &x2,
                              &iplast, &inb, &inext, &ifirst, &iend, &imark);
                     sides.insert(sides.end(), {double(iedge), y1, x1, y2, x2, double(inb), double(iend)});
                     if (iend != 0) break;
                   }
                   return sides;
                 }});
  // The set-ups, each followed by a point call at the query point: the work lists kept by
  // address are the point calls' (every support point a neighbour of the query point).
  const long cap = thiessen_capacity(kYs, kXs);
  for (const int32_t method : {1, 2, 3}) {
    out.push_back({page, "INTPIN1", {{"N", kN}, {"NTHMAX", cap}}, {}, [method, cap](Arrays& a) {
                     fill_points(a, "YST", "XST");
                     fill_values(a, "UST", 1);
                     const double pexp = 2;
                     int32_t iflag = 0, n = kN, nthmax = static_cast<int32_t>(cap), npol = 0, nth = 0, ierr = -1,
                             ndup = -1;
                     // These local vectors are not requested through A, so check() does not hold
                     // them. They have one element for the arguments a method ignores, CAP for the
                     // edge arguments, and kN for method 1's hull arrays.
                     std::vector<int32_t> ik(1), ek(cap);
                     std::vector<double> d1(1), ed(cap), dn(kN);
                     std::vector<float> f1(1);
                     // Method 1 uses the page's Thiessen arrays, method 2 the multiquadric
                     // coefficients and HMX; every other argument gets a local vector.
                     const bool nn = method == 1, mq = method == 2;
                     int32_t* kst = nn ? a.i32("KST") : ik.data();
                     int32_t* kss = nn ? a.i32("KSS") : ik.data();
                     a.ready();
                     INTPIN1(&method, &pexp, &iflag, &n, a.dbl("YST"), a.dbl("XST"), a.dbl("UST"), &npol,
                             nn ? dn.data() : a.dbl("YPOL"), nn ? dn.data() : a.dbl("XPOL"), kst, kss, &nthmax, &nth,
                             nn ? a.i32("KTI") : ek.data(), nn ? a.i32("KTJ") : ek.data(), nn ? a.dbl("STH") : ed.data(),
                             nn ? a.dbl("ATH") : ed.data(), nn ? a.dbl("BTH") : ed.data(), mq ? a.dbl("USK") : d1.data(),
                             mq ? a.flt("HMX") : f1.data(), &ierr, &ndup);
                     double u = 0;
                     int32_t e = -1;
                     // The point call after the set-up. Its value and code enter the scalars, so a
                     // change in what the set-up kept shows in the comparison.
                     INTPPU1(&kQy, &kQx, &u, &e);
                     return std::vector<double>{double(ierr), double(npol), double(nth), u, double(e)};
                   }});
    for (const std::string name : {"INTPIN2", "RKLINI", "RKLINIR"}) {
      if (name == "RKLINIR" && method == 2) continue;  // no multiquadric there
      out.push_back({page, name, {{"N", kN}, {"NTHMAX", cap}}, {}, [method, cap, name](Arrays& a) {
                       fill_points(a, "YST", "XST");
                       fill_values(a, "VST", 1);
                       fill_values(a, "WST", 2);
                       const double pexp = 2;
                       // IGK, SYS, ZONE and IMER take the same values in every run. SYS and ZONE
                       // each fill more than one argument of RKLINI and RKLINIR.
                       int32_t imeth = method, iflag = 0, n = kN, nthmax = static_cast<int32_t>(cap), npol = 0, nth = 0,
                               ierr = -1, ndup = -1, igk = 0, sys = 1, zone = 3, imer = 0;
                       std::vector<int32_t> ik(1), ek(cap);
                       std::vector<double> d1(1), ed(cap), dn(kN);
                       std::vector<float> f1(1);
                       const bool nn = method == 1, mq = method == 2;
                       int32_t* kst = nn ? a.i32("KST") : ik.data();
                       int32_t* kss = nn ? a.i32("KSS") : ik.data();
                       double* ypol = nn ? dn.data() : a.dbl("YPOL");
                       double* xpol = nn ? dn.data() : a.dbl("XPOL");
                       int32_t* kti = nn ? a.i32("KTI") : ek.data();
                       int32_t* ktj = nn ? a.i32("KTJ") : ek.data();
                       double* sth = nn ? a.dbl("STH") : ed.data();
                       double* ath = nn ? a.dbl("ATH") : ed.data();
                       double* bth = nn ? a.dbl("BTH") : ed.data();
                       double* vsk = mq ? a.dbl("VSK") : d1.data();
                       double* wsk = mq ? a.dbl("WSK") : d1.data();
                       float* hmx = mq ? a.flt("HMX") : f1.data();
                       a.ready();
                       if (name == "INTPIN2") {
                         INTPIN2(&imeth, &pexp, &iflag, &n, a.dbl("YST"), a.dbl("XST"), a.dbl("VST"), a.dbl("WST"),
                                 &npol, ypol, xpol, kst, kss, &nthmax, &nth, kti, ktj, sth, ath, bth, vsk, wsk, hmx, &ierr,
                                 &ndup);
                       } else if (name == "RKLINI") {
                         RKLINI(&imeth, &pexp, &iflag, &igk, &sys, &sys, &zone, &imer, &sys, &zone, &n, a.dbl("YST"),
                                a.dbl("XST"), a.dbl("VST"), a.dbl("WST"), &npol, ypol, xpol, kst, kss, &nthmax, &nth, kti,
                                ktj, sth, ath, bth, vsk, wsk, hmx, &ierr, &ndup);
                       } else {
                         RKLINIR(&imeth, &pexp, &iflag, &igk, &sys, &sys, &zone, &imer, &sys, &zone, &n, a.dbl("YST"),
                                 a.dbl("XST"), a.dbl("VST"), a.dbl("WST"), &npol, ypol, xpol, kst, kss, &nthmax, &nth,
                                 kti, ktj, sth, ath, bth, &ierr, &ndup);
                       }
                       double v = 0, w = 0;
                       int32_t e = -1;
                       INTPPU2(&kQy, &kQx, &v, &w, &e);
                       return std::vector<double>{double(ierr), double(npol), double(nth), v, w, double(e)};
                     }});
    }
  }
  return out;
}

TEST_F(DocsArgumentSizes, ScatteredInterpolation) {
  for (const Case& c : scatter_cases()) check(c);
}

// ---- the Lambert system's two parallels ---------------------------------------------------------

TEST_F(DocsArgumentSizes, LambertParallels) {
  check({"lambert.md", "DEFSYSLAC", {}, {}, [](Arrays& a) {
           // Two parallels, 44 and 49, fill PAR's two elements. GEGLAC afterwards makes a change
           // in either of them show in E and N.
           double* par = a.dbl("PAR");
           par[0] = 44;
           par[1] = 49;
           int32_t nr = 3, iproj = -1, iell = 4, npar = 2, ierr = -1;
           const double aa = 0, bb = 0, l0 = 3, phi0 = 46.5, fe = 700000, fn = 6600000, k0 = 1, emin = -1e7,
                        emax = 1e7, nmin = -1e7, nmax = 1e7;
           a.ready();
           DEFSYSLAC(&nr, &iproj, &iell, &aa, &bb, &npar, par, &l0, &phi0, &fe, &fn, &k0, &emin, &emax, &nmin, &nmax,
                     &ierr);
           double phi = 50, lam = 7, e = 0, n = 0;
           GEGLAC(&nr, &phi, &lam, &e, &n, &ierr);
           return std::vector<double>{e, n, double(ierr)};
         }});
}


// ---- ranges ------------------------------------------------------------------------------------

namespace ranges {

// The code a page gives for ARGUMENT outside its range: the first cell of the one row of a code
// table in ROUTINE's section (else anywhere on the page) that names the argument (as a word, in
// backticks or not) and the range the argument table states ("IELL neither 1..5 nor −1",
// "`KPI` outside 1..6 (2D), 1..7 (3D)"). A routine without such a row states its one code in
// the IERR row of its argument table ("0, or 1 for a date that does not exist").
int32_t refusal_code(const d::Page& page, const std::string& routine, const std::string& argument,
                     const d::StatedRange& r) {
  // The range text as the pages write it; low 1 and high 6 give "1..6".
  const std::string range = std::to_string(r.low) + ".." + std::to_string(r.high);
  std::set<int32_t> codes;
  auto scan = [&](const std::vector<std::string>& lines) {
    // Lines inside fenced code blocks are ignored, and each fence line flips the state.
    bool in_fence = false;
    for (const std::string& l : lines) {
      if (d::is_fence(l)) in_fence = !in_fence;
      // Only table rows are considered: lines that start with '|' after trimming.
      if (in_fence || d::trim(l).rfind('|', 0) != 0) continue;
      const std::vector<std::string> cells = d::Page::cells(l);
      // Only rows whose first cell is all digits count, which are the rows of a code table.
      if (cells.empty() || cells[0].empty() || cells[0].find_first_not_of("0123456789") != std::string::npos) continue;
      bool says = false;
      for (size_t k = 1; k < cells.size(); ++k) {
        const std::vector<std::string> w = d::words(cells[k]);
        // The argument must be a word of some cell, bare or in backticks, and that same cell must
        // contain the range text. So a row "| 3 | `KPI` outside 1..6 (2D) |" for KPI with range
        // 1..6 gives code 3.
        const bool named = std::find(w.begin(), w.end(), argument) != w.end() ||
                           std::find(w.begin(), w.end(), "`" + argument + "`") != w.end();
        says = says || (named && cells[k].find(range) != std::string::npos);
      }
      if (says) codes.insert(d::integer(cells[0]));
    }
  };
  // The routine's section is searched first; the whole page only when the section yields no code.
  scan(page.section(routine));
  if (codes.empty()) scan(page.lines());
  if (codes.empty()) {
    const std::vector<int32_t> v = d::stated_values(d::argument_row(page, routine, "IERR").meaning);
    // The IERR-row form needs exactly two stated values with 0 first; "0, or 1 for a date that
    // does not exist" gives 1.
    if (v.size() == 2 && v[0] == 0) codes.insert(v[1]);
  }
  // No code, or several distinct codes, is a failure, and -1 is returned.
  if (codes.size() != 1) {
    ADD_FAILURE() << page.path() << ": " << routine << ": " << codes.size() << " codes for " << argument << " outside "
                  << range;
    return -1;
  }
  return *codes.begin();
}

// An input and how to call the routine with a value of it: the call's IERR.
struct Input {
  // The page and routine whose argument table states the range of ARGUMENT.
  std::string page, routine, argument;
  // Calls the routine with the given value of ARGUMENT and everything else valid, and returns its
  // IERR.
  std::function<int32_t(int32_t)> ierr;
};

// A transverse Mercator system NR defined (where NR is in range) before the call.
int32_t tm_defined(int32_t nr) {
  // Uses ellipsoid 1 and IABB 1. Most callers ignore the code it returns: for an NR outside the
  // range the definition fails too, and the routine under test must then refuse that NR.
  int32_t iell = 1, iabb = 1, ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  return ierr;
}

// One Input per range the pages state for an integer input. Each lambda sets up whatever its
// routine needs before calling it.
std::vector<Input> inputs() {
  std::vector<Input> out;
  const std::string tm = "transverse-mercator.md", es = "ellipsoids-and-systems.md", geo = "geodesy-and-utilities.md";
  // Berlin in zone 4 of Gauss-Krueger on Bessel.
  const double phi = 52.5163, lam = 13.3777, rw = 4593511.554, hw = 5821086.154;
  // DEFSYSTEM is both the routine under test and its own set-up, and the code for NR is what is
  // judged.
  out.push_back({es, "DEFSYSTEM", "NR", [](int32_t nr) { return tm_defined(nr); }});
  out.push_back({es, "DEFSYSTEM", "IELL", [](int32_t iell) {
                   // NR 10 stays the same while IELL varies.
                   int32_t nr = 10, iabb = 1, ierr = -1;
                   DEFSYSTEM(&nr, &iell, &iabb, &ierr);
                   return ierr;
                 }});
  out.push_back({es, "DEFSYSTEM", "IABB", [](int32_t iabb) {
                   int32_t nr = 10, iell = 1, ierr = -1;
                   DEFSYSTEM(&nr, &iell, &iabb, &ierr);
                   return ierr;
                 }});
  auto defsysenh = [](int32_t nr, int32_t iell, int32_t iabb) {
    // A complete definition with unchanging parameters; only the three integers vary.
    const double a = 6378137, b = 6356752.314, l0 = 3, phi0 = 0, zb = 6, kz = 1e6, fe = 500000, fn = 0, mx = 0.9996,
                 my = 0.9996, lo = -1e9, hi = 1e9;
    int32_t ierr = -1;
    DEFSYSENH(&nr, &iell, &iabb, &a, &b, &l0, &phi0, &zb, &kz, &fe, &fn, &mx, &my, &lo, &hi, &lo, &hi, &ierr);
    return ierr;
  };
  out.push_back({es, "DEFSYSENH", "NR", [defsysenh](int32_t nr) { return defsysenh(nr, 1, 1); }});
  out.push_back({es, "DEFSYSENH", "IELL", [defsysenh](int32_t iell) { return defsysenh(10, iell, 1); }});
  out.push_back({es, "DEFSYSENH", "IABB", [defsysenh](int32_t iabb) { return defsysenh(10, 1, iabb); }});
  out.push_back({es, "DEFELL", "NR", [](int32_t nr) {
                   int32_t iell = 1, ierr = -1;
                   const double a = 0, b = 0;
                   DEFELL(&nr, &iell, &a, &b, &ierr);
                   return ierr;
                 }});
  out.push_back({es, "DEFELL", "IELL", [](int32_t iell) {
                   int32_t nr = 3, ierr = -1;
                   const double a = 0, b = 0;
                   DEFELL(&nr, &iell, &a, &b, &ierr);
                   return ierr;
                 }});
  out.push_back({es, "DEFABB", "NR", [](int32_t nr) {
                   int32_t iabb = 1, ierr = -1;
                   const double z = 0;
                   DEFABB(&nr, &iabb, &z, &z, &z, &z, &z, &z, &ierr);
                   return ierr;
                 }});
  out.push_back({es, "GIBELLPAR", "NR", [](int32_t nr) {
                   // For routines that work on a defined system, the system is first defined with
                   // the same NR, so an NR in range finds a system.
                   tm_defined(nr);
                   double a = 0, b = 0;
                   int32_t ierr = -1;
                   GIBELLPAR(&nr, &a, &b, &ierr);
                   return ierr;
                 }});
  out.push_back({es, "GEGRAD", "NR", [phi](int32_t nr) {
                   tm_defined(nr);
                   double r = 0;
                   int32_t ierr = -1;
                   GEGRAD(&nr, &phi, &r, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GEGGKO", "NR", [phi, lam](int32_t nr) {
                   tm_defined(nr);
                   // Forward conversion of the point with MODE 2 and IZONE 0.
                   int32_t izone = 0, mode = 2, ierr = -1;
                   double r = 0, h = 0;
                   GEGGKO(&nr, &phi, &lam, &izone, &r, &h, &mode, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GKOGEG", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   double p = 0, l = 0;
                   int32_t ierr = -1;
                   GKOGEG(&nr, &rw, &hw, &p, &l, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GKOMEM", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   double g = 0, k = 0;
                   int32_t ierr = -1;
                   GKOMEM(&nr, &rw, &hw, &g, &k, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GKMRED", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   double red = 0;
                   int32_t ierr = -1;
                   GKMRED(&nr, &rw, &hw, &red, &ierr);
                   return ierr;
                 }});
  // GEGGEZ and GEOHA1 share the set-up, and R picks the call.
  for (const std::string r : {"GEGGEZ", "GEOHA1"}) {
    out.push_back({geo, r, "NR", [r, phi, lam](int32_t nr) {
                     tm_defined(nr);
                     int32_t ierr = -1;
                     if (r == "GEGGEZ") {
                       const double h = 100;
                       double x = 0, y = 0, z = 0;
                       GEGGEZ(&nr, &phi, &lam, &h, &x, &y, &z, &ierr);
                     } else {
                       const double az = 30, s = 1000;
                       double p2 = 0, l2 = 0, az21 = 0;
                       GEOHA1(&nr, &phi, &lam, &az, &s, &p2, &l2, &az21, &ierr);
                     }
                     return ierr;
                   }});
  }
  out.push_back({tm, "GKGGEG", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   int32_t izone = 0, mode = -1, ierr = -1;
                   double p = 0, l = 0;
                   GKGGEG(&nr, &rw, &hw, &izone, &p, &l, &mode, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GKOMER", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   int32_t izone = 0, mode = 1, ierr = -1;
                   double r2 = 0, h2 = 0;
                   GKOMER(&nr, &rw, &hw, &izone, &r2, &h2, &mode, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GKRRED", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   const double rw2 = rw + 1000, hw2 = hw + 2000;
                   double red = 0;
                   int32_t ierr = -1;
                   GKRRED(&nr, &rw, &hw, &rw2, &hw2, &red, &ierr);
                   return ierr;
                 }});
  out.push_back({tm, "GKSRED", "NR", [rw, hw](int32_t nr) {
                   tm_defined(nr);
                   const double rw2 = rw + 1000, hw2 = hw + 2000, len = 2236;
                   double ds = 0;
                   int32_t ierr = -1;
                   GKSRED(&nr, &rw, &hw, &rw2, &hw2, &len, &ds, &ierr);
                   return ierr;
                 }});
  out.push_back({geo, "GEZGEG", "NR", [](int32_t nr) {
                   tm_defined(nr);
                   const double x = 3.8e6, y = 9e5, z = 5e6;
                   double p = 0, l = 0, h = 0;
                   int32_t ierr = -1;
                   GEZGEG(&nr, &x, &y, &z, &p, &l, &h, &ierr);
                   return ierr;
                 }});
  out.push_back({geo, "GEOHA2", "NR", [](int32_t nr) {
                   tm_defined(nr);
                   const double p1 = 52, l1 = 13, p2 = 48, l2 = 11;
                   double a12 = 0, a21 = 0, len = 0;
                   int32_t ierr = -1;
                   GEOHA2(&nr, &p1, &l1, &p2, &l2, &a12, &a21, &len, &ierr);
                   return ierr;
                 }});
  out.push_back({geo, "BERDAT", "IMON", [](int32_t imon) {
                   // A date in 2014 with day 6 and mode 3; only the month varies.
                   int32_t idat = 0, ijahr = 2014, itag = 6, ntag = 0, mode = 3, ierr = -1;
                   BERDAT(&idat, &ijahr, &imon, &itag, &ntag, &mode, &ierr);
                   return ierr;
                 }});
  out.push_back({"grids.md", "BISPINI", "MODEL", [](int32_t model) {
                   // An 11 by 11 grid at step 1; only the slot number varies.
                   const double x0 = 0, y0 = 0, x1 = 10, y1 = 10, dx = 1, dy = 1, nd = -9999;
                   const int32_t nx = 11, ny = 11;
                   int32_t ierr = -1;
                   BISPINI(&model, &x0, &y0, &x1, &y1, &dx, &dy, &nx, &ny, &nd, &nd, &ierr);
                   return ierr;
                 }});
  // One setting of a similarity: parameter KPI estimated, or one of status KPS.
  out.push_back({"transformations.md", "TR2INI", "KPI", [](int32_t kpi) {
                   // One setting: parameter KPI with status 1 and value 0.
                   int32_t ityp = 6, np = 1, kps = 1, ierr = -1;
                   const double wpk = 0;
                   TR2INI(&ityp, &np, &kpi, &kps, &wpk, &ierr);
                   return ierr;
                 }});
  out.push_back({"transformations.md", "TR2INI", "KPS", [](int32_t kps) {
                   // One setting of parameter 5 with value 1, while the status varies.
                   int32_t ityp = 6, np = 1, kpi = 5, ierr = -1;
                   const double wpk = 1;
                   TR2INI(&ityp, &np, &kpi, &kps, &wpk, &ierr);
                   return ierr;
                 }});
  out.push_back({"transformations.md", "TR3INI", "KPI", [](int32_t kpi) {
                   int32_t ityp = 1, np = 1, kps = 1, ierr = -1;
                   // Parameter 7 gets value 1 and the others 0, as in the NU test below.
                   const double wpk = kpi == 7 ? 1 : 0;
                   TR3INI(&ityp, &np, &kpi, &kps, &wpk, &ierr);
                   return ierr;
                 }});
  // The other projections: system NR defined with a built-in grid where NR is in range.
  const std::string lc = "lambert.md", st = "stereographic.md", cs = "cassini-soldner.md";
  // A Lambert definition with parallels 44 and 49. The NR and IPROJ cases pass IELL 4, the IELL
  // case passes IPROJ -1, and NR 10 is used where NR stays the same.
  auto lambert = [](int32_t nr, int32_t iproj, int32_t iell) {
    const int32_t npar = 2;
    const double par[2] = {44, 49}, z = 0, a = 6378137, b = 6356752.314, l0 = 3, phi0 = 46.5, k0 = 1, lo = -1e7,
                 hi = 1e7;
    int32_t ierr = -1;
    DEFSYSLAC(&nr, &iproj, &iell, &a, &b, &npar, par, &l0, &phi0, &z, &z, &k0, &lo, &hi, &lo, &hi, &ierr);
    return ierr;
  };
  out.push_back({lc, "DEFSYSLAC", "NR", [lambert](int32_t nr) { return lambert(nr, 1, 4); }});
  out.push_back({lc, "DEFSYSLAC", "IPROJ", [lambert](int32_t iproj) { return lambert(10, iproj, 4); }});
  out.push_back({lc, "DEFSYSLAC", "IELL", [lambert](int32_t iell) { return lambert(10, -1, iell); }});
  out.push_back({lc, "GEGLAC", "NR", [lambert](int32_t nr) {
                   lambert(nr, 1, 4);
                   const double phi = 50, lam = 7;
                   double e = 0, n = 0;
                   int32_t ierr = -1;
                   GEGLAC(&nr, &phi, &lam, &e, &n, &ierr);
                   return ierr;
                 }});
  out.push_back({lc, "LACGEG", "NR", [lambert](int32_t nr) {
                   lambert(nr, 1, 4);
                   const double e = 4100000, n = 3000000;
                   double phi = 0, lam = 0;
                   int32_t ierr = -1;
                   LACGEG(&nr, &e, &n, &phi, &lam, &ierr);
                   return ierr;
                 }});
  out.push_back({lc, "LACMEM", "NR", [lambert](int32_t nr) {
                   lambert(nr, 1, 4);
                   const double e = 4100000, n = 3000000;
                   double g = 0, k = 0;
                   int32_t ierr = -1;
                   LACMEM(&nr, &e, &n, &g, &k, &ierr);
                   return ierr;
                 }});
  // A stereographic definition; the NR case passes IPROJ 1, the IELL case IPROJ -1.
  auto stereo = [](int32_t nr, int32_t iproj, int32_t iell) {
    const double a = 6377397.155, b = 6356078.963, phi0 = 52, l0 = 5, z = 0, k0 = 1, lo = -1e7, hi = 1e7;
    int32_t ierr = -1;
    DEFSYSNLS(&nr, &iproj, &iell, &a, &b, &phi0, &l0, &z, &z, &k0, &lo, &hi, &lo, &hi, &ierr);
    return ierr;
  };
  out.push_back({st, "DEFSYSNLS", "NR", [stereo](int32_t nr) { return stereo(nr, 1, 1); }});
  out.push_back({st, "DEFSYSNLS", "IELL", [stereo](int32_t iell) { return stereo(10, -1, iell); }});
  out.push_back({st, "GEGNLS", "NR", [stereo](int32_t nr) {
                   stereo(nr, 1, 1);
                   const double phi = 52.2, lam = 5.4;
                   double e = 0, n = 0;
                   int32_t ierr = -1;
                   GEGNLS(&nr, &phi, &lam, &e, &n, &ierr);
                   return ierr;
                 }});
  out.push_back({st, "NLSGEG", "NR", [stereo](int32_t nr) {
                   stereo(nr, 1, 1);
                   const double e = 155000, n = 463000;
                   double phi = 0, lam = 0;
                   int32_t ierr = -1;
                   NLSGEG(&nr, &e, &n, &phi, &lam, &ierr);
                   return ierr;
                 }});
  // A Cassini-Soldner definition; the NR cases pass IPRK 88, the IELL case IPRK -1.
  auto soldner = [](int32_t nr, int32_t iprk, int32_t iell) {
    const double a = 6377397.155, b = 6356078.963, phi0 = 52.4, l0 = 13.6, z = 0, lo = -1e7, hi = 1e7;
    int32_t ierr = -1;
    DEFSYSPRK(&nr, &iprk, &iell, &a, &b, &phi0, &l0, &z, &z, &lo, &hi, &lo, &hi, &ierr);
    return ierr;
  };
  out.push_back({cs, "DEFSYSPRK", "NR", [soldner](int32_t nr) { return soldner(nr, 88, 1); }});
  out.push_back({cs, "DEFSYSPRK", "IPRK", [soldner](int32_t iprk) { return soldner(10, iprk, 1); }});
  out.push_back({cs, "DEFSYSPRK", "IELL", [soldner](int32_t iell) { return soldner(10, -1, iell); }});
  out.push_back({cs, "GEGPRK", "NR", [soldner](int32_t nr) {
                   soldner(nr, 88, 1);
                   const double phi = 52.5, lam = 13.4;
                   double y = 0, x = 0;
                   int32_t ierr = -1;
                   GEGPRK(&nr, &phi, &lam, &y, &x, &ierr);
                   return ierr;
                 }});
  out.push_back({cs, "PRKGEG", "NR", [soldner](int32_t nr) {
                   soldner(nr, 88, 1);
                   const double y = 1000, x = 2000;
                   double phi = 0, lam = 0;
                   int32_t ierr = -1;
                   PRKGEG(&nr, &y, &x, &phi, &lam, &ierr);
                   return ierr;
                 }});
  // Writing a coordinate text with NDEC decimals into fields wide enough for nine.
  out.push_back({cs, "PRKDEK", "NDEC", [](int32_t ndec) {
                   const int32_t mode = 0;
                   char cy[20], cx[20];
                   double y = 12345.678, x = 23456.789;
                   int32_t ierr = -1;
                   // Each buffer's length, 20 characters, is passed after it.
                   PRKDEK(&mode, cy, sizeof cy, cx, sizeof cx, &y, &x, &ndec, &ierr);
                   return ierr;
                 }});
  return out;
}

}  // namespace ranges

// Each input range stated in an argument table: its ends accepted (IERR 0), one beyond either
// end refused with the page's code for that argument outside its range.
TEST_F(DocsArgumentSizes, InputRangesHoldAtTheirEnds) {
  // For each input: read the stated range, find the page's code for values outside it (which must
  // not be 0), then make four calls, at both ends and one beyond each.
  for (const ranges::Input& in : ranges::inputs()) {
    SCOPED_TRACE(in.routine + " " + in.argument);
    const d::Page& page = d::shared_page(in.page);
    const d::ArgumentRow row = d::argument_row(page, in.routine, in.argument);
    const d::StatedRange r = d::stated_range(row.meaning);
    ASSERT_TRUE(r.found) << row.meaning;
    const int32_t code = ranges::refusal_code(page, in.routine, in.argument, r);
    EXPECT_NE(code, 0);
    EXPECT_EQ(in.ierr(r.low), 0) << r.low;
    EXPECT_EQ(in.ierr(r.high), 0) << r.high;
    EXPECT_EQ(in.ierr(r.low - 1), code) << r.low - 1;
    EXPECT_EQ(in.ierr(r.high + 1), code) << r.high + 1;
  }
}

}  // namespace

namespace {

// A Thiessen structure with topology of a square and its centre, for NNEIRAUS.
struct Topology {
  // A square with corners (0, 0), (2, 0), (0, 2) and (2, 2) and its centre (1, 1), given as (y,
  // x).
  std::vector<double> y{0, 2, 0, 2, 1}, x{0, 0, 2, 2, 1};
  // Every edge array has capacity 40; ktj and the others start as copies of kti's 40 zeros.
  std::vector<int32_t> kst = std::vector<int32_t>(5), kti = std::vector<int32_t>(40), ktj = kti, ktl = kti, ktr = kti;
  std::vector<double> sth = std::vector<double>(40), ath = sth, bth = sth;
  int32_t nth = 0;
  Topology() {
    // All five points are inserted in order, and their codes are not checked.
    int32_t nthmax = 40, ierr = -1, idup = -1;
    for (int32_t ip = 1; ip <= 5; ++ip) {
      NNEIPEIN(&ip, y.data(), x.data(), kst.data(), &nthmax, &nth, kti.data(), ktj.data(), ktl.data(), ktr.data(),
               sth.data(), ath.data(), bth.data(), &ierr, &idup);
    }
  }
  // Returns NNEIRAUS's code for angle WINK on this object's arrays. The test below calls it four
  // times on one object.
  int32_t trim(double wink) {
    int32_t ierr = -1;
    NNEIRAUS(&nth, kti.data(), ktj.data(), ktl.data(), ktr.data(), sth.data(), ath.data(), bth.data(), &wink, &ierr);
    return ierr;
  }
};

// A real range: its ends accepted, the nearest values beyond them refused with the page's code.
TEST_F(DocsArgumentSizes, TheTrimmingAngleHoldsAtItsEnds) {
  const d::Page& page = d::shared_page("scattered-interpolation.md");
  const d::StatedRange r = d::stated_range(d::argument_row(page, "NNEIRAUS", "WINK").meaning);
  ASSERT_TRUE(r.found);
  const int32_t code = ranges::refusal_code(page, "NNEIRAUS", "WINK", r);
  // The IERR row restates the range: the same ends.
  const d::StatedRange again = d::stated_range(d::argument_row(page, "NNEIRAUS", "IERR").meaning);
  EXPECT_TRUE(again.found && again.low == r.low && again.high == r.high);
  Topology t;
  EXPECT_EQ(t.trim(r.low), 0);
  EXPECT_EQ(t.trim(r.high), 0);
  // The nearest doubles beyond the integer ends. For an end of 100 these are 100 plus or minus
  // about 1.42e-14.
  EXPECT_EQ(t.trim(std::nextafter(double(r.low), -1e9)), code);
  EXPECT_EQ(t.trim(std::nextafter(double(r.high), 1e9)), code);
}

// Record indices without a code: inside the range a defined record gives its value, beyond it
// every output is 0.
TEST_F(DocsArgumentSizes, RecordIndicesHoldAtTheirEnds) {
  const d::Page& page = d::shared_page("ellipsoids-and-systems.md");
  // Transverse Mercator system 1 has record 0, 10 record 9, stereographic system 10 record 39.
  int32_t one = 1, ten = 10, bessel = 1, gk = 1, ierr = -1, iproj = 1;
  // System 10 is then redefined with DEFSYSNLS with IPROJ 1, and its IERR is what the assertion
  // checks.
  DEFSYSTEM(&one, &bessel, &gk, &ierr);
  DEFSYSTEM(&ten, &bessel, &gk, &ierr);
  const double z = 0, k0 = 1, lo = -1e7, hi = 1e7;
  DEFSYSNLS(&ten, &iproj, &bessel, &z, &z, &z, &z, &z, &z, &k0, &lo, &hi, &lo, &hi, &ierr);
  ASSERT_EQ(ierr, 0);
  const double phi = 0.9;
  auto ellrad = [&](int32_t nell) {
    // Outputs start at -1. So an output the routine leaves alone fails both the > 0 check at the
    // ends and the == 0 check beyond them.
    double eta2 = -1, m = -1, n = -1, r = -1;
    ELLRAD(&nell, &phi, &eta2, &m, &n, &r);
    return std::vector<double>{eta2, m, n, r};
  };
  auto merbog = [&](int32_t nell) {
    double g = -1;
    MERBOG(&nell, &phi, &g);
    return std::vector<double>{g};
  };
  const std::vector<std::pair<std::string, std::function<std::vector<double>(int32_t)>>> routines = {
      {"ELLRAD", ellrad}, {"MERBOG", merbog}};
  for (const auto& [name, call] : routines) {
    SCOPED_TRACE(name);
    const d::StatedRange r = d::stated_range(d::argument_row(page, name, "NELL").meaning);
    ASSERT_TRUE(r.found);
    // At both ends every output must be positive; one beyond either end every output must be
    // exactly 0.
    for (int32_t end : {r.low, r.high}) {
      for (double v : call(end)) EXPECT_GT(v, 0) << end;
    }
    for (int32_t beyond : {r.low - 1, r.high + 1}) {
      for (double v : call(beyond)) EXPECT_EQ(v, 0) << beyond;
    }
  }
}

// Outputs with a stated range or list of values: its ends (each value of a list) reached by
// calls, and no call going beyond.
TEST_F(DocsArgumentSizes, OutputRangesAreReachedAndKept) {
  // MQFORS: the phase of the last set-up, for a success and each failure.
  {
    const d::Page& page = d::shared_page("scattered-interpolation.md");
    const d::StatedRange r = d::stated_range(d::argument_row(page, "MQFORS", "IPHASE").meaning);
    ASSERT_TRUE(r.found);
    std::set<int32_t> phases;
    // (y, x) pairs; N is half the count, so the sets have 5, 2, 4 and 4 points.
    const std::vector<std::vector<double>> sets = {
        {0, 0, 10, 0, 0, 10, 10, 10, 4, 6},  // success
        {0, 0, 10, 0},                        // too few points
        {0, 0, 1, 1, 2, 2, 3, 3},             // on one line
        {0, 0, 10, 0, 0, 10, 0, 0}};          // two points coincide
    for (const std::vector<double>& yx : sets) {
      int32_t n = static_cast<int32_t>(yx.size() / 2), ierr = -1, phase = -1, count = -1;
      // USK has N + 3 elements and HMX N * N; U holds 0 to N - 1.
      std::vector<double> y, x, u, usk(n + 3);
      std::vector<float> hmx(n * n);
      for (int32_t k = 0; k < n; ++k) {
        y.push_back(yx[2 * k]);
        x.push_back(yx[2 * k + 1]);
        u.push_back(k);
      }
      MQ2IN1(&n, y.data(), x.data(), u.data(), usk.data(), hmx.data(), &ierr);
      // MQFORS reports the phase of the set-up just run. IERR is not checked, so failures count
      // too.
      MQFORS(&phase, &count);
      phases.insert(phase);
    }
    // Both ends must be reached, and every phase seen must lie within them.
    EXPECT_TRUE(phases.count(r.low)) << "phase " << r.low << " not reached";
    EXPECT_TRUE(phases.count(r.high)) << "phase " << r.high << " not reached";
    for (int32_t p : phases) {
      EXPECT_GE(p, r.low);
      EXPECT_LE(p, r.high);
    }
  }
  // TR3FGK: NU from all seven parameters fixed to all estimated; KKF within 1..NU.
  {
    const d::Page& page = d::shared_page("transformations.md");
    const d::StatedRange r = d::stated_range(d::argument_row(page, "TR3FGK", "NU").meaning);
    ASSERT_TRUE(r.found);
    std::set<int32_t> nus;
    // FIXED runs from 0 to 7. NP is FIXED, and the first FIXED parameters get status 2, so fewer
    // parameters remain to estimate as FIXED grows.
    for (int32_t fixed = 0; fixed <= 7; ++fixed) {
      int32_t ityp = 1, ierr = -1, kpi[7], kps[7];
      double wpk[7];
      for (int32_t k = 0; k < 7; ++k) {
        kpi[k] = k + 1;
        kps[k] = k < fixed ? 2 : 0;
        // Parameter 7 gets value 1, the others 0.
        wpk[k] = k == 6 ? 1 : 0;
      }
      TR3INI(&ityp, &fixed, kpi, kps, wpk, &ierr);
      ASSERT_EQ(ierr, 0);
      const double x1 = 1000, y1 = 2000, zz1 = 300, x2 = 1001, y2 = 2002, z2 = 299;
      // W has 3 elements and FKI 21. KKF's 7 entries start at -1, so an entry the routine does not
      // write fails the 1..NU check.
      double w[3], fki[21];
      int32_t nu = -1, kkf[7] = {-1, -1, -1, -1, -1, -1, -1};
      TR3FGK(&x1, &y1, &zz1, &x2, &y2, &z2, w, &nu, kkf, fki);
      nus.insert(nu);
      // Only the first NU entries of KKF are held to 1..NU; the bound of 7 keeps a large NU inside
      // the array.
      for (int32_t k = 0; k < nu && k < 7; ++k) {
        EXPECT_GE(kkf[k], 1);
        EXPECT_LE(kkf[k], nu);
      }
    }
    EXPECT_TRUE(nus.count(r.low));
    EXPECT_TRUE(nus.count(r.high));
    for (int32_t nu : nus) {
      EXPECT_GE(nu, r.low);
      EXPECT_LE(nu, r.high);
    }
  }
  // BILIISO1: the number of segments (a list) and the edges of the crossings (a range).
  {
    const d::Page& page = d::shared_page("grids.md");
    const d::StatedRange edges = d::stated_range(d::argument_row(page, "BILIISO1", "K4S").meaning);
    const d::ArgumentRow n_row = d::argument_row(page, "BILIISO1", "N");
    // The listed values are read from after the last '(' in N's meaning.
    const size_t open = n_row.meaning.rfind('(');
    ASSERT_NE(open, std::string::npos);
    const std::vector<int32_t> listed = d::stated_values(n_row.meaning.substr(open + 1));
    ASSERT_TRUE(edges.found);
    std::set<int32_t> ns, ks;
    // Four cells of corner values, all contoured at Z 0.05.
    const double cells[4][4] = {{1, 2, 3, 4}, {-1, 1, -1, 1}, {1, -1, -1.2, 1.1}, {-1, 1, 1, 1}};
    for (const auto& f : cells) {
      const double z = 0.05;
      int32_t n = -1, k4s[4] = {-1, -1, -1, -1};
      double s4s[4];
      BILIISO1(f, &z, &n, k4s, s4s);
      ns.insert(n);
      // Each segment has two crossings, so the first 2 N entries of K4S are taken, at most 4.
      for (int32_t k = 0; k < 2 * n && k < 4; ++k) ks.insert(k4s[k]);
    }
    // N's values must be exactly the page's list. The smallest and largest crossing edges must be
    // the range's ends.
    EXPECT_EQ(ns, std::set<int32_t>(listed.begin(), listed.end()));
    EXPECT_EQ(*ks.begin(), edges.low);
    EXPECT_EQ(*ks.rbegin(), edges.high);
  }
}

// The codes an IERR row lists, in a list ("0, 1 or 7", "0, or 11..16 below") or one code per
// clause ("0; 1 the edge arrays are full; 2 the point coincides with ...").
std::vector<int32_t> codes_listed(const std::string& meaning) {
  std::vector<int32_t> out;
  size_t start = 0;
  for (;;) {
    // Splits the meaning at each ';' and collects the stated values of each piece in order. On the
    // last piece the length npos takes the rest of the text. Duplicates stay; the test compares
    // sets.
    const size_t end = meaning.find(';', start);
    for (const int32_t c : d::stated_values(meaning.substr(start, end == std::string::npos ? end : end - start))) {
      out.push_back(c);
    }
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// IERR rows that list the codes a routine gives ("0, 1 or 7", "0 or 20"): each listed code
// reached by one of a few calls, and none of them giving another.
TEST_F(DocsArgumentSizes, ListedCodesAreReachedAndNoOthers) {
  // A routine plus calls that together should produce every code its IERR row lists.
  struct Listed {
    std::string page, routine;
    std::vector<std::function<int32_t()>> calls;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Defines system NR with ellipsoid 1 and IABB 1; its code is not checked.
  auto define = [](int32_t nr) {
    int32_t bessel = 1, gk = 1, ierr = -1;
    DEFSYSTEM(&nr, &bessel, &gk, &ierr);
  };
  const std::vector<Listed> listed = {
      {"geodesy-and-utilities.md", "GEZGEG",
       {[define] {
          // A geocentric point on system 1, defined just before.
          define(1);
          int32_t nr = 1, ierr = -1;
          const double x = 3.8e6, y = 9e5, z = 5e6;
          double phi, lam, h;
          GEZGEG(&nr, &x, &y, &z, &phi, &lam, &h, &ierr);
          return ierr;
        },
        [] {
          // System 0, one below the range.
          int32_t nr = 0, ierr = -1;
          const double x = 3.8e6, y = 9e5, z = 5e6;
          double phi, lam, h;
          GEZGEG(&nr, &x, &y, &z, &phi, &lam, &h, &ierr);
          return ierr;
        },
        [define] {
          define(1);
          int32_t nr = 1, ierr = -1;
          // The geocentric origin.
          const double x = 0, y = 0, z = 0;
          double phi, lam, h;
          GEZGEG(&nr, &x, &y, &z, &phi, &lam, &h, &ierr);
          return ierr;
        }}},
      {"geodesy-and-utilities.md", "GEOHA2",
       {[define] {
          define(1);
          int32_t nr = 1, ierr = -1;
          const double p1 = 52, l1 = 13, p2 = 48, l2 = 11;
          double a12, a21, s;
          GEOHA2(&nr, &p1, &l1, &p2, &l2, &a12, &a21, &s, &ierr);
          return ierr;
        },
        [] {
          // System 11, one above the range.
          int32_t nr = 11, ierr = -1;
          const double p1 = 52, l1 = 13, p2 = 48, l2 = 11;
          double a12, a21, s;
          GEOHA2(&nr, &p1, &l1, &p2, &l2, &a12, &a21, &s, &ierr);
          return ierr;
        },
        [define, nan] {
          define(1);
          int32_t nr = 1, ierr = -1;
          // A NaN latitude for the second point.
          const double p1 = 52, l1 = 13, p2 = nan, l2 = 11;
          double a12, a21, s;
          GEOHA2(&nr, &p1, &l1, &p2, &l2, &a12, &a21, &s, &ierr);
          return ierr;
        }}},
      {"transformations.md", "TR2NAE",
       {[] {
          // Two distinct source points.
          const double x1[2] = {0, 100}, y1[2] = {0, 50}, x2[2] = {10, 110}, y2[2] = {5, 55};
          double par[6];
          int32_t ierr = -1;
          TR2NAE(x1, y1, x2, y2, par, &ierr);
          return ierr;
        },
        [] {
          // Both source points at the origin.
          const double x1[2] = {0, 0}, y1[2] = {0, 0}, x2[2] = {10, 110}, y2[2] = {5, 55};
          double par[6];
          int32_t ierr = -1;
          TR2NAE(x1, y1, x2, y2, par, &ierr);
          return ierr;
        }}},
      {"transformations.md", "TRFUMP",
       {[] {
          const double par[6] = {1, 2, 0, 0, 1, 1}, x = 5, y = 6;
          double xt, yt;
          int32_t iart = 1, ierr = -1;
          TRFUMP(&iart, par, &x, &y, &xt, &yt, &ierr);
          return ierr;
        },
        [] {
          const double par[6] = {1, 2, 0, 0, 1, 1}, x = 5, y = 6;
          double xt, yt;
          // IART 3 instead of 1.
          int32_t iart = 3, ierr = -1;
          TRFUMP(&iart, par, &x, &y, &xt, &yt, &ierr);
          return ierr;
        }}},
      {"trends-and-datums.md", "TRPLOE",
       {[] {
          const double y[4] = {0, 1, 2, 3}, u[4] = {1, 2, 5, 10};
          double ugs[3], sgs[3], s0;
          int32_t n = 4, m = 3, ierr = -1;
          TRPLOE(&n, y, u, &m, ugs, sgs, &s0, &ierr);
          return ierr;
        },
        [] {
          // Every Y equal.
          const double y[4] = {1, 1, 1, 1}, u[4] = {1, 2, 5, 10};
          double ugs[3], sgs[3], s0;
          int32_t n = 4, m = 3, ierr = -1;
          TRPLOE(&n, y, u, &m, ugs, sgs, &s0, &ierr);
          return ierr;
        },
        [] {
          const double y[4] = {0, 1, 2, 3}, u[4] = {1, 2, 5, 10};
          double ugs[5], sgs[5], s0;
          // M = 5 coefficients for N = 4 samples.
          int32_t n = 4, m = 5, ierr = -1;
          TRPLOE(&n, y, u, &m, ugs, sgs, &s0, &ierr);
          return ierr;
        }}},
      {"scattered-interpolation.md", "NNEIRAUS",
       {[] { return Topology().trim(150); }, [] { return Topology().trim(99); }}},
      {"geodesy-and-utilities.md", "BERDAT",
       {[] {
          // 29 February 2000 exists, since 2000 is a Gregorian leap year.
          int32_t idat = 0, ijahr = 2000, imon = 2, itag = 29, ntag = 0, mode = 3, ierr = -1;
          BERDAT(&idat, &ijahr, &imon, &itag, &ntag, &mode, &ierr);
          return ierr;
        },
        [] {
          // 29 February 1900 does not exist, since 1900 is not a leap year.
          int32_t idat = 0, ijahr = 1900, imon = 2, itag = 29, ntag = 0, mode = 3, ierr = -1;
          BERDAT(&idat, &ijahr, &imon, &itag, &ntag, &mode, &ierr);
          return ierr;
        }}},
  };
  // More routines, each call given by what it varies.
  std::vector<Listed> more;
  // Each helper returns a call that differs from its siblings in one argument only.
  auto geggez = [define](int32_t nr) {
    return [define, nr] {
      define(1);
      const double phi = 52, lam = 13, h = 100;
      double x, y, z;
      int32_t n = nr, ierr = -1;
      GEGGEZ(&n, &phi, &lam, &h, &x, &y, &z, &ierr);
      return ierr;
    };
  };
  more.push_back({"geodesy-and-utilities.md", "GEGGEZ", {geggez(1), geggez(0)}});
  auto geoha1 = [define](int32_t nr) {
    return [define, nr] {
      define(1);
      const double phi = 52, lam = 13, az = 30, len = 1000;
      double p2, l2, a21;
      int32_t n = nr, ierr = -1;
      GEOHA1(&n, &phi, &lam, &az, &len, &p2, &l2, &a21, &ierr);
      return ierr;
    };
  };
  more.push_back({"geodesy-and-utilities.md", "GEOHA1", {geoha1(1), geoha1(11)}});
  auto bispini = [](int32_t model) {
    return [model] {
      // A 4 by 4 grid in slot 9 or slot 0.
      const double x0 = 0, y0 = 0, x1 = 3, y1 = 3, step = 1, nd = -9999;
      const int32_t n4 = 4;
      int32_t ierr = -1;
      BISPINI(&model, &x0, &y0, &x1, &y1, &step, &step, &n4, &n4, &nd, &nd, &ierr);
      return ierr;
    };
  };
  more.push_back({"grids.md", "BISPINI", {bispini(9), bispini(0)}});
  auto splpun = [](double x) {
    return [x] {
      const int32_t n = 4;
      // Four nodes at step 1 ending at x = 3. x = 1.5 lies inside; x = 3.5 lies beyond the last
      // node.
      const double h = 1, x0 = 0, yra[4] = {1, 2, 0, 1};
      double yrb[4], yrc[4], yrd[4], val;
      int32_t ierr = -1;
      SPLKOE(&n, &h, yra, yrb, yrc, yrd);
      SPLPUN(&n, &h, yra, yrb, yrc, yrd, &x0, &x, &val, &ierr);
      return ierr;
    };
  };
  more.push_back({"grids.md", "SPLPUN", {splpun(1.5), splpun(3.5)}});
  auto natnaein = [](int32_t nthmax) {
    return [nthmax] {
      // Capacity 100 or 3 edges for the six hull points; the arrays hold 100 either way.
      int32_t n = kN, cap = nthmax, nth = 0, ierr = -1, ndup = -1, kst[kN], kti[100], ktj[100];
      double sth[100], ath[100], bth[100];
      NATNAEIN(&n, kYs, kXs, kst, &cap, &nth, kti, ktj, sth, ath, bth, &ierr, &ndup);
      return ierr;
    };
  };
  more.push_back({"scattered-interpolation.md", "NATNAEIN", {natnaein(100), natnaein(3)}});
  auto umrpip = [](int32_t npol) {
    return [npol] {
      // The point (1, 1) and a square of side 4; NPOL is 4 or 0.
      const double y = 1, x = 1, yp[4] = {0, 0, 4, 4}, xp[4] = {0, 4, 4, 0};
      int32_t n = npol, ilage = -1, ierr = -1;
      UMRPIP(&y, &x, yp, xp, &n, &ilage, &ierr);
      return ierr;
    };
  };
  more.push_back({"scattered-interpolation.md", "UMRPIP", {umrpip(4), umrpip(0)}});
  auto umri = [](int32_t iedge) {
    return [iedge] {
      Topology t;
      // IEDGE -1 with ISTAT -1, or IEDGE 0 with ISTAT 0.
      int32_t e = iedge, ip1 = 0, ip2 = 0, istat = iedge < 0 ? -1 : 0, ierr = -1;
      NNEIUMRI(&t.nth, t.kti.data(), t.ktj.data(), t.ktl.data(), t.ktr.data(), &e, &ip1, &ip2, &istat, &ierr);
      return ierr;
    };
  };
  more.push_back({"scattered-interpolation.md", "NNEIUMRI", {umri(-1), umri(0)}});
  auto tr3nae = [](double spread) {
    return [spread] {
      // Three points at right angles with sides of SPREAD; all three at the origin when SPREAD is
      // 0.
      const double x1[3] = {0, spread, 0}, y1[3] = {0, 0, spread}, z1[3] = {0, 0, 0};
      const double x2[3] = {5, 5 + spread, 5}, y2[3] = {1, 1, 1 + spread}, z2[3] = {2, 2, 2};
      double par[7];
      int32_t ierr = -1;
      TR3NAE(x1, y1, z1, x2, y2, z2, par, &ierr);
      return ierr;
    };
  };
  more.push_back({"transformations.md", "TR3NAE", {tr3nae(100), tr3nae(0)}});
  for (const std::string name : {"TRRUMP", "TRRUMPAPR"}) {
    auto rump = [name](int32_t iart) {
      return [name, iart] {
        // The same parameters and point, with IART 1 or 3.
        const double par[7] = {1, 2, 3, 0, 0, 0, 1}, x = 4e6, y = 5e5, z = 4.9e6;
        double xt, yt, zt;
        int32_t a = iart, ierr = -1;
        (name == "TRRUMP" ? TRRUMP : TRRUMPAPR)(&a, par, &x, &y, &z, &xt, &yt, &zt, &ierr);
        return ierr;
      };
    };
    more.push_back({"transformations.md", name, {rump(1), rump(3)}});
  }
  auto trgloe = [](int32_t n) {
    return [n] {
      // Three samples, of which N uses 3 or 1.
      const double y[3] = {0, 1, 2}, u[3] = {1, 3, 4};
      double tc[2], sd[2], s0;
      int32_t nn = n, ierr = -1;
      TRGLOE(&nn, y, u, tc, sd, &s0, &ierr);
      return ierr;
    };
  };
  more.push_back({"trends-and-datums.md", "TRGLOE", {trgloe(3), trgloe(1)}});
  auto trsloe = [](int32_t n) {
    return [n] {
      // Four samples at the corners of the unit square, of which N uses 4 or 2.
      const double x[4] = {0, 1, 0, 1}, y[4] = {0, 0, 1, 1}, u[4] = {1, 3, 4, 7};
      double tc[3], sd[3], s0;
      int32_t nn = n, ierr = -1;
      TRSLOE(&nn, x, y, u, tc, sd, &s0, &ierr);
      return ierr;
    };
  };
  more.push_back({"trends-and-datums.md", "TRSLOE", {trsloe(4), trsloe(2)}});
  // The reductions: a point of zone 4, system 0 (outside 1..10), a northing beyond the pole.
  const double rw = 4593511.554, hw = 5821086.154;
  for (const std::string name : {"GKMRED", "GKRRED", "GKSRED"}) {
    // Each reduction runs on system 1 at the point, on system 0, and on system 1 with the northing
    // at 1e9.
    auto reduction = [name, define](int32_t nr, double h) {
      return [name, define, nr, h] {
        define(1);
        const double r1 = 4593511.554, r2 = r1 + 1000, h2 = h + 2000, len = 2236;
        double out = 0;
        int32_t n = nr, ierr = -1;
        if (name == "GKMRED") GKMRED(&n, &r1, &h, &out, &ierr);
        if (name == "GKRRED") GKRRED(&n, &r1, &h, &r2, &h2, &out, &ierr);
        if (name == "GKSRED") GKSRED(&n, &r1, &h, &r2, &h2, &len, &out, &ierr);
        return ierr;
      };
    };
    more.push_back({"transverse-mercator.md", name, {reduction(1, hw), reduction(0, hw), reduction(1, 1e9)}});
  }
  // The conversions of the transverse Mercator page: a point of zone 4 (Berlin), a system
  // number outside the range, a mode not accepted, a zone whose easting spills into the next
  // (warnings 5 and 6), a northing beyond the pole or a longitude that is not a number (8).
  const double phi = 52.5, lam = 13.4;
  // Wraps a call that takes NR: system 1 is defined first, then the call runs with NR.
  auto tm = [define](std::function<int32_t(int32_t)> call, int32_t nr) {
    return [define, call, nr] {
      define(1);
      return call(nr);
    };
  };
  // GEGGKO at latitude 52.5 with the given longitude, mode and zone.
  auto geggko = [phi](double l, int32_t mode, int32_t zone) {
    return [phi, l, mode, zone](int32_t nr) {
      double r = 0, h = 0;
      int32_t iz = zone, m = mode, ierr = -1;
      GEGGKO(&nr, &phi, &l, &iz, &r, &h, &m, &ierr);
      return ierr;
    };
  };
  more.push_back({"transverse-mercator.md", "GEGGKO",
                  {tm(geggko(lam, 2, 0), 1), tm(geggko(lam, 2, 0), 0), tm(geggko(lam, 7, 0), 1),
                   tm(geggko(lam, 3, 2), 1), tm(geggko(nan, 2, 0), 1)}});
  auto gkogeg = [](double r, double h) {
    return [r, h](int32_t nr) {
      double p = 0, l = 0;
      int32_t ierr = -1;
      GKOGEG(&nr, &r, &h, &p, &l, &ierr);
      return ierr;
    };
  };
  more.push_back({"transverse-mercator.md", "GKOGEG",
                  {tm(gkogeg(rw, hw), 1), tm(gkogeg(rw, hw), 0), tm(gkogeg(4000000, hw), 1), tm(gkogeg(rw, 1e9), 1)}});
  auto gkomem = [](double r, double h) {
    return [r, h](int32_t nr) {
      double g = 0, k = 0;
      int32_t ierr = -1;
      GKOMEM(&nr, &r, &h, &g, &k, &ierr);
      return ierr;
    };
  };
  more.push_back({"transverse-mercator.md", "GKOMEM",
                  {tm(gkomem(rw, hw), 1), tm(gkomem(rw, hw), 0), tm(gkomem(4000000, hw), 1), tm(gkomem(rw, 1e9), 1)}});
  auto gkggeg = [](double r, double h, int32_t mode) {
    return [r, h, mode](int32_t nr) {
      double p = 0, l = 0;
      int32_t iz = 3, m = mode, ierr = -1;
      GKGGEG(&nr, &r, &h, &iz, &p, &l, &m, &ierr);
      return ierr;
    };
  };
  more.push_back({"transverse-mercator.md", "GKGGEG",
                  {tm(gkggeg(rw, hw, -1), 1), tm(gkggeg(rw, hw, -1), 0), tm(gkggeg(rw, hw, 7), 1),
                   tm(gkggeg(4000000, hw, -1), 1), tm(gkggeg(rw, 1e9, -1), 1)}});
  auto gkomer = [](double h, int32_t mode, int32_t zone) {
    return [h, mode, zone](int32_t nr) {
      const double r = 4593511.554;
      double r2 = 0, h2 = 0;
      int32_t iz = zone, m = mode, ierr = -1;
      GKOMER(&nr, &r, &h, &iz, &r2, &h2, &m, &ierr);
      return ierr;
    };
  };
  more.push_back({"transverse-mercator.md", "GKOMER",
                  {tm(gkomer(hw, 1, 0), 1), tm(gkomer(hw, 1, 0), 0), tm(gkomer(hw, 7, 0), 1), tm(gkomer(hw, 3, 2), 1),
                   tm(gkomer(1e9, 1, 0), 1)}});
  // MELUTM: the examples of its code table (a "·" stands for a blank) and a valid reference.
  Listed melutm{"transverse-mercator.md", "MELUTM", {}};
  // The first row of the page's mgrs-examples table gives a valid reference in its CMEL column.
  std::vector<std::string> references = {
      d::shared_page("transverse-mercator.md").rows("mgrs-examples").at(0)["CMEL"]};
  for (const d::Page::Row& row : d::shared_page("transverse-mercator.md").rows("mgrs-codes")) {
    std::string e = row["example"];
    // Removes backticks and replaces each middle dot with one space. blank.size() covers the dot's
    // multi-byte encoding, and each search restarts from the start of the text.
    e.erase(std::remove(e.begin(), e.end(), '`'), e.end());
    const std::string blank = "\u00b7";
    for (size_t dot = e.find(blank); dot != std::string::npos; dot = e.find(blank)) e.replace(dot, blank.size(), " ");
    references.push_back(e);
  }
  for (const std::string& ref : references) {
    melutm.calls.push_back([ref] {
      double e = 0, n = 0;
      int32_t ierr = -1;
      // The text's length is passed as its own argument, so no terminating NUL is needed.
      MELUTM(ref.data(), static_cast<palvek_len>(ref.size()), &e, &n, &ierr);
      return ierr;
    });
  }
  more.push_back(melutm);
  // NNEIPEIN: points inserted as 1, 2, 3, ... with a capacity of NTHMAX edges; the code of the
  // last insertion.
  auto insert_all = [](std::vector<std::array<double, 2>> points, int32_t nthmax) {
    // Inserts the points in order with capacity NTHMAX, stopping at the first nonzero code. The
    // arrays hold 100 edges.
    return [points, nthmax] {
      const std::size_t n = points.size();
      std::vector<double> ys(n), xs(n), sth(100), ath(100), bth(100);
      for (std::size_t k = 0; k < n; ++k) {
        ys[k] = points[k][0];
        xs[k] = points[k][1];
      }
      std::vector<int32_t> kst(n), kti(100), ktj(100), ktl(100), ktr(100);
      int32_t nth = 0, ierr = 0, idup = -1;
      for (int32_t ip = 1; ip <= static_cast<int32_t>(n) && ierr == 0; ++ip) {
        NNEIPEIN(&ip, ys.data(), xs.data(), kst.data(), &nthmax, &nth, kti.data(), ktj.data(), ktl.data(), ktr.data(),
                 sth.data(), ath.data(), bth.data(), &ierr, &idup);
      }
      return ierr;
    };
  };
  const std::vector<std::array<double, 2>> three = {{0, 0}, {10, 0}, {0, 10}};
  // Three points with room to spare; three points with capacity 1; four points whose last repeats
  // the second.
  more.push_back({"scattered-interpolation.md", "NNEIPEIN",
                  {insert_all(three, 100), insert_all(three, 1), insert_all({{0, 0}, {10, 0}, {0, 10}, {10, 0}}, 100)}});

  std::vector<Listed> all = listed;
  all.insert(all.end(), more.begin(), more.end());
  for (const Listed& l : all) {
    SCOPED_TRACE(l.routine);
    // The codes listed in the routine's IERR row. The reached set must equal them, so every listed
    // code needs a call and no call may give a code outside the list.
    const std::vector<int32_t> stated = codes_listed(d::argument_row(d::shared_page(l.page), l.routine, "IERR").meaning);
    ASSERT_FALSE(stated.empty());
    std::set<int32_t> reached;
    for (const auto& call : l.calls) reached.insert(call());
    EXPECT_EQ(reached, std::set<int32_t>(stated.begin(), stated.end()));
  }
}

}  // namespace

namespace {

// ---- coverage ----------------------------------------------------------------------------------

// Every argument-table row on every page that states an array extent, a range or a list of IERR
// codes, for each routine of its section: the pairs (routine, argument).
struct Stated {
  // PAGE, ROUTINE and ARGUMENT locate the row; WHAT is "size", "codes" or "range".
  std::string page, routine, argument, what;
};

std::vector<Stated> stated_everywhere() {
  // Arguments as the header declares them; table names not declared for a routine are ignored.
  std::map<std::string, std::set<std::string>> declared;  // the arguments of each routine
  for (const d::Declaration& decl : d::header_declarations()) {
    declared[decl.name].insert(decl.arguments.begin(), decl.arguments.end());
  }
  std::vector<Stated> out;
  // The twelve pages whose argument tables are read.
  for (const std::string name : {"cassini-soldner.md", "ellipsoids-and-systems.md", "geodesy-and-utilities.md",
                                 "geoid.md", "grid-files.md", "grids.md", "lambert.md", "scattered-interpolation.md",
                                 "stereographic.md", "transformations.md", "transverse-mercator.md",
                                 "trends-and-datums.md"}) {
    const d::Page& page = d::shared_page(name);
    for (const d::Page::Section& section : page.sections()) {
      for (const std::string& routine : section.routines) {
        std::vector<d::ArgumentRow> table;
        try {
          // argument_table throws std::runtime_error for a routine without a table, and such a
          // routine states nothing.
          table = d::argument_table(page, routine);
        } catch (const std::runtime_error&) {
          continue;  // a routine without arguments
        }
        std::set<std::string> seen;
        for (const d::ArgumentRow& r : table) {
          for (const std::string& a : r.names) {
            // Skips undeclared names and names already seen in this routine's table.
            if (!declared[routine].count(a) || !seen.insert(a).second) continue;
            d::ArgumentRow own;
            try {
              own = d::argument_row(page, routine, a);
            } catch (const std::runtime_error&) {
              continue;  // a row of another routine of the section
            }
            std::string what;
            // The first rule that applies wins. A stated extent makes the row a size. An IERR with
            // more than one stated value makes a code list. Otherwise a range on a row whose type
            // is not text makes a range.
            if (!d::stated_type(own, a).extents.empty()) what = "size";
            else if (a == "IERR" && d::stated_values(own.meaning).size() > 1) what = "codes";
            else if (own.type != "text" && d::stated_range(own.meaning).found) what = "range";
            if (!what.empty()) out.push_back({name, routine, a, what});
          }
        }
      }
    }
  }
  return out;
}

// What the tests of this file hold, by routine and argument.
std::set<std::pair<std::string, std::string>> held() {
  std::set<std::pair<std::string, std::string>> out;
  std::vector<Case> cases;
  // Runs each of the six case lists once with no perturbation. Every array a case requests counts
  // as held for its routine.
  for (auto list : {transformation_cases, trend_cases, grid_cases, slot_cases, scatter_cases, file_cases}) {
    for (const Case& c : list()) cases.push_back(c);
  }
  for (const Case& c : cases) {
    Arrays a(d::shared_page(c.page), c.routine, c.sizes, c.pick, "");
    // This calls the library just as the tests do, and its state is reset only by TearDown.
    c.call(a);
    for (const auto& [name, e] : a.entries()) out.insert({c.routine, name});
  }
  // Adds pairs held by tests outside the Case lists: the Lambert PAR, the input ranges, the record
  // indices, the scans' slots, the undulation load, and the output-range and code-list tests.
  out.insert({"DEFSYSLAC", "PAR"});
  for (const ranges::Input& in : ranges::inputs()) out.insert({in.routine, in.argument});
  for (const char* r : {"ELLRAD", "MERBOG"}) out.insert({r, "NELL"});
  for (const files::Form& f : files::kForms) out.insert({f.scan_routine, "MODEL"});
  // UNDLES's arrays and numbers, held by the undulation tests below.
  for (const char* a : {"YSU", "XSU", "USU", "RSU", "PY", "PX", "HRA", "MODEL", "NSYSD", "NSYSU"}) out.insert({"UNDLES", a});
  out.insert({"UNDPUN", "MODEL"});
  for (const auto& p : std::vector<std::pair<std::string, std::string>>{
           {"NNEIRAUS", "WINK"}, {"MQFORS", "IPHASE"}, {"TR3FGK", "NU"}, {"BILIISO1", "K4S"}, {"BILIISO1", "N"},
           {"GEZGEG", "IERR"}, {"GEOHA2", "IERR"}, {"TR2NAE", "IERR"}, {"TRFUMP", "IERR"}, {"TRPLOE", "IERR"},
           {"NNEIRAUS", "IERR"}, {"BERDAT", "IERR"}, {"GEGGEZ", "IERR"}, {"GEOHA1", "IERR"}, {"BISPINI", "IERR"},
           {"SPLPUN", "IERR"}, {"NATNAEIN", "IERR"}, {"UMRPIP", "IERR"}, {"NNEIUMRI", "IERR"}, {"TR3NAE", "IERR"},
           {"TRRUMP", "IERR"}, {"TRRUMPAPR", "IERR"}, {"TRGLOE", "IERR"}, {"TRSLOE", "IERR"}, {"GKMRED", "IERR"},
           {"GKRRED", "IERR"}, {"GKSRED", "IERR"}, {"GEGGKO", "IERR"}, {"GKOGEG", "IERR"}, {"GKOMEM", "IERR"},
           {"GKGGEG", "IERR"}, {"GKOMER", "IERR"}, {"TR2LOE", "ISING"}, {"TR3LOE", "ISING"},
           {"TR3ANA", "RX"}, {"TR3ANA", "RY"}, {"TR3ANA", "RZ"}, {"MELUTM", "IERR"},
           {"NNEIPEIN", "IERR"}}) {
    out.insert(p);
  }
  return out;
}

// Every stated size, range and code list is held by a test of this file: a new statement on a
// page needs its test.
TEST_F(DocsArgumentSizes, EveryStatedSizeAndRangeIsHeld) {
  const std::set<std::pair<std::string, std::string>> h = held();
  std::set<std::string> missing;
  size_t count = 0;
  for (const Stated& s : stated_everywhere()) {
    ++count;
    if (!h.count({s.routine, s.argument})) missing.insert(s.routine + " " + s.argument);
  }
  // A floor on the count, so a reader that finds almost nothing cannot pass by finding every
  // statement held.
  EXPECT_GT(count, 150u) << "the reader found too few statements";
  // A pair stated for one routine on two pages is reported once, since names are gathered in a
  // set.
  for (const std::string& m : missing) ADD_FAILURE() << m << " is stated on its page and held by no test";
}

}  // namespace

namespace {

// The scans' slot numbers at their ends: a slot of the range scans the page's example, one
// beyond is refused with the page's code.
TEST_F(DocsArgumentSizes, GridFileSlotsHoldAtTheirEnds) {
  const d::Page& page = d::shared_page("grid-files.md");
  // One working directory serves all six forms; each form writes its example before its scans.
  palvek_test::TempWorkDir dir;
  for (const files::Form& f : files::kForms) {
    SCOPED_TRACE(f.scan_routine);
    palvek_test::write_file(f.file, files::example(f.file, f.binary));
    const d::StatedRange r = d::stated_range(d::argument_row(page, f.scan_routine, "MODEL").meaning);
    ASSERT_TRUE(r.found);
    const int32_t code = ranges::refusal_code(page, f.scan_routine, "MODEL", r);
    // At both ends the scan of the page's example succeeds. One beyond either end, it must give
    // the page's code.
    EXPECT_EQ(files::scan(f.form, r.low, f.file).first, 0);
    EXPECT_EQ(files::scan(f.form, r.high, f.file).first, 0);
    EXPECT_EQ(files::scan(f.form, r.low - 1, f.file).first, code);
    EXPECT_EQ(files::scan(f.form, r.high + 1, f.file).first, code);
  }
}

}  // namespace

namespace {

// ---- the undulation load ---------------------------------------------------------------------

// The page's first file without its inner point: four support points, each a corner of their
// hull, so that every array of the load is filled to the end (NPMAX = N = 4, NWORK = N·N).
std::string four_corners() {
  std::string out;
  // Keeps every line of points.und that does not start with "P5", in order, each ended by a
  // newline.
  for (const std::string& l : d::split_lines(d::shared_page("geoid.md").text_file("points.und"))) {
    if (l.rfind("P5", 0) != 0) out += l + "\n";
  }
  return out;
}

// Host system HOST (Gauss-Krueger on Bessel) and the load of the four corners into slot MODEL,
// with the file's system NSYSD; returns IERR. The model refers to the host's arrays: LOAD keeps
// them for the queries.
int32_t load_corners(int32_t model, int32_t nsysd, int32_t host, palvek_test::UndulationLoad&& load = {}) {
  int32_t bessel = 1, gk = 1, ierr = -1;
  // The host is defined only within 1 to 10. An out-of-range HOST reaches the load undefined, and
  // the load must refuse it.
  if (host >= 1 && host <= 10) DEFSYSTEM(&host, &bessel, &gk, &ierr);
  palvek_test::TempWorkDir dir;
  palvek_test::write_undulation_file("corners.und", four_corners());
  // KSTR 3, NPMAX 4 and NWORK 16 = 4 * 4. With the default argument, LOAD is a temporary that ends
  // with the caller's full expression, and the arrays go with it.
  load.model = model;
  load.file = "corners.und";
  load.lun = 44;
  load.nsysd = nsysd;
  load.nsysu = host;
  load.kstr = 3;
  load.npmax = 4;
  load.nwork = 16;
  load.run();
  palvek_test::read_messages();
  return load.ierr;
}

TEST_F(DocsArgumentSizes, UndulationLoad) {
  // Host 5 is defined with ellipsoid 1; then slot 9, unit 44, file system 6, KSTR 3 and CTRAN "0".
  // YSU to PX take NPMAX 4 elements and HRA takes NWORK 16.
  check({"geoid.md", "UNDLES", {{"NPMAX", 4}, {"NWORK", 16}}, {}, [](Arrays& a) {
           int32_t host = 5, bessel = 1, gk = 1, ierr = -1;
           DEFSYSTEM(&host, &bessel, &gk, &ierr);
           palvek_test::TempWorkDir dir;
           palvek_test::write_undulation_file("corners.und", four_corners());
           const std::string file = "corners.und", ctran = "0";
           int32_t model = 9, lun = 44, nsysd = 6, kstr = 3, npmax = 4, nwork = 16, n = -1, nhull = -1;
           a.ready();
           UNDLES(&model, file.data(), static_cast<palvek_len>(file.size()), &lun, &nsysd, &host, &kstr, ctran.data(),
                  static_cast<palvek_len>(ctran.size()), &npmax, a.dbl("YSU"), a.dbl("XSU"), a.dbl("USU"), a.dbl("RSU"),
                  a.dbl("PY"), a.dbl("PX"), &nwork, a.flt("HRA"), &n, &nhull, &ierr);
           palvek_test::read_messages();
           // IERR, NPMAX, N and NHULL are returned, so a change in any input shows in the scalars.
           return std::vector<double>{double(ierr), double(npmax), double(n), double(nhull)};
         }});
}

// The slot and the two system numbers of the load, and the slot of the query, at their ends.
TEST_F(DocsArgumentSizes, UndulationSlotsAndSystemsHoldAtTheirEnds) {
  const d::Page& page = d::shared_page("geoid.md");
  struct Arg {
    std::string routine, argument;
    std::function<int32_t(int32_t)> ierr;
  };
  // UNDLES's three numbers vary one at a time while the others stay valid: slot 9, file system 6,
  // host 5.
  const std::vector<Arg> args = {
      {"UNDLES", "MODEL", [](int32_t model) { return load_corners(model, 6, 5); }},
      {"UNDLES", "NSYSD", [](int32_t nsysd) { return load_corners(9, nsysd, 5); }},
      {"UNDLES", "NSYSU", [](int32_t host) { return load_corners(9, 6, host); }},
      {"UNDPUN", "MODEL", [](int32_t model) {
         // KEPT owns the arrays the loaded model refers to, and it lives until UNDPUN has run.
         // Outside the range no load is made, and UNDPUN must refuse the slot.
         palvek_test::UndulationLoad kept;
         if (model >= 1 && model <= 10) {
           EXPECT_EQ(load_corners(model, 6, 5, std::move(kept)), 0);
         }
         const double y = 3600000, x = 5740000;
         double u = 0;
         int32_t ierr = -1;
         UNDPUN(&model, &y, &x, &u, &ierr);
         return ierr;
       }}};
  for (const Arg& arg : args) {
    SCOPED_TRACE(arg.routine + " " + arg.argument);
    const d::StatedRange r = d::stated_range(d::argument_row(page, arg.routine, arg.argument).meaning);
    ASSERT_TRUE(r.found);
    const int32_t code = ranges::refusal_code(page, arg.routine, arg.argument, r);
    EXPECT_EQ(arg.ierr(r.low), 0);
    EXPECT_EQ(arg.ierr(r.high), 0);
    EXPECT_EQ(arg.ierr(r.low - 1), code);
    EXPECT_EQ(arg.ierr(r.high + 1), code);
  }
}

}  // namespace

namespace {

// ---- the singular parameter of the adjustments' normal equations -----------------------------

// The 2D adjustment of type 6 with the settings FIXED and the points
// (x, y) -> (x + 5, y + 7) of weight P each, solved; returns (IERR, ISING).
std::pair<int32_t, int32_t> plane_singular(const std::vector<palvek_test::Setting>& fixed,
                                           const std::vector<std::array<double, 2>>& points, double px, double py = 1.0) {
  // FIXED goes to TR2INI of type 6 through start. Each point is shifted by (5, 7), with weight PX
  // in x and PY in y.
  EXPECT_EQ(palvek_test::start(TR2INI, 6, fixed), 0);
  // -777 marks a code the call did not write.
  int32_t ierr = -777;
  for (const auto& s : points) {
    const double X = s[0] + 5, Y = s[1] + 7;
    TR2AVA(&s[0], &s[1], &X, &Y, &px, &py, &ierr);
    EXPECT_EQ(ierr, 0);
  }
  int32_t ks[6], fg = -777, ising = -777;
  double dpk[6], w[6], fpk[6], wpz[6], vtpv, s0;
  ierr = -777;
  // The solve; only IERR and ISING are returned.
  TR2LOE(ks, dpk, w, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
  return {ierr, ising};
}

// The same for the 3D adjustment (type 1), points (x, y, z) -> (x + 5, y + 7, z + 9).
std::pair<int32_t, int32_t> space_singular(const std::vector<palvek_test::Setting>& fixed,
                                           const std::vector<std::array<double, 3>>& points, double px, double pyz = 1.0) {
  // The same for TR3INI of type 1, shifted by (5, 7, 9), with weight PX in x and PYZ in y and z.
  EXPECT_EQ(palvek_test::start(TR3INI, 1, fixed), 0);
  int32_t ierr = -777;
  for (const auto& s : points) {
    const double X = s[0] + 5, Y = s[1] + 7, Z = s[2] + 9;
    TR3AVA(&s[0], &s[1], &s[2], &X, &Y, &Z, &px, &pyz, &pyz, &ierr);
    EXPECT_EQ(ierr, 0);
  }
  int32_t ks[7], fg = -777, ising = -777;
  double dpk[7], w[7], fpk[7], vtpv, s0;
  ierr = -777;
  TR3LOE(ks, dpk, w, fpk, &vtpv, &s0, &fg, &ierr, &ising);
  return {ierr, ising};
}

// ISING at both ends of the page's range. The last parameter (the scale of y, the scale) is
// undetermined when its coordinates are all 0 and the rotations before it are fixed. The first
// (tx) is the first unknown eliminated, and its diagonal is the sum of the first coordinates'
// weights, 1e-20 or more each: it fails only when that sum overflows, with weights near the
// largest double (accepted as they are; only weights below 1e-20 are refused).
TEST_F(DocsArgumentSizes, SingularParameterReachesBothEnds) {
  const double huge = std::numeric_limits<double>::max();
  {
    const d::StatedRange r = d::stated_range(d::argument_row(d::shared_page("transformations.md"), "TR2LOE", "ISING").meaning);
    ASSERT_TRUE(r.found);
    // Three points on the x axis, all with y 0, and parameter 4 given status 2 and value 0. This
    // must give IERR 9 with ISING at the range's high end.
    const std::vector<std::array<double, 2>> on_x = {{0, 0}, {100, 0}, {40, 0}};
    EXPECT_EQ(plane_singular({{4, 2, 0.0}}, on_x, 1.0), std::make_pair(9, r.high));
    // Four points with PX the largest double. This must give IERR 9 with ISING at the range's low
    // end.
    EXPECT_EQ(plane_singular({}, {{0, 0}, {100, 0}, {0, 100}, {60, 70}}, huge), std::make_pair(9, r.low));
  }
  {
    const d::StatedRange r = d::stated_range(d::argument_row(d::shared_page("transformations.md"), "TR3LOE", "ISING").meaning);
    ASSERT_TRUE(r.found);
    const std::vector<std::array<double, 3>> origin = {{0, 0, 0}, {0, 0, 0}};
    // Two points at the origin, with parameters 4 to 6 given status 2 and value 0: the high end.
    EXPECT_EQ(space_singular({{4, 2, 0.0}, {5, 2, 0.0}, {6, 2, 0.0}}, origin, 1.0), std::make_pair(9, r.high));
    // Four spread points with the largest double as the x weight: the low end.
    EXPECT_EQ(space_singular({}, {{0, 0, 0}, {100, 0, 5}, {0, 100, -5}, {60, 70, 40}}, huge), std::make_pair(9, r.low));
  }
}

}  // namespace

namespace {

// ---- the redundancy numbers of the 3D analysis -----------------------------------------------

// The 3D adjustment (type 1) with the settings FIXED of the points (source, target,
// weight P for all three coordinates), solved; then the redundancy numbers (RX, RY, RZ) of each
// point as TR3ANA gives them.
std::vector<std::array<double, 3>> space_redundancies(const std::vector<palvek_test::Setting>& fixed,
                                                      const std::vector<std::array<double, 7>>& points, int32_t& fg) {
  // Starts type 1 with FIXED. Each point is (x, y, z, X, Y, Z, p), with p the weight of all three
  // coordinates.
  EXPECT_EQ(palvek_test::start(TR3INI, 1, fixed), 0);
  int32_t ierr = -777;
  for (const auto& q : points) {
    TR3AVA(&q[0], &q[1], &q[2], &q[3], &q[4], &q[5], &q[6], &q[6], &q[6], &ierr);
    EXPECT_EQ(ierr, 0);
  }
  int32_t ks[7], ising = -777;
  double dpk[7], w[7], fpk[7], vtpv, s0;
  // FG is written to the caller's variable, and IERR must be 0.
  TR3LOE(ks, dpk, w, fpk, &vtpv, &s0, &fg, &ierr, &ising);
  EXPECT_EQ(ierr, 0);
  std::vector<std::array<double, 3>> out;
  for (const auto& q : points) {
    double v[3], r[3], nv[3], g[3];
    // Of the four triples TR3ANA writes for each point, only the second is kept: R, the redundancy
    // numbers.
    TR3ANA(&q[0], &q[1], &q[2], &q[3], &q[4], &q[5], &q[6], &q[6], &q[6], &v[0], &v[1], &v[2], &r[0], &r[1], &r[2],
           &nv[0], &nv[1], &nv[2], &g[0], &g[1], &g[2], &ierr);
    EXPECT_EQ(ierr, 0);
    out.push_back({r[0], r[1], r[2]});
  }
  return out;
}

// RX, RY, RZ within the page's range for the points of an adjustment, adding up to FG; the low
// end reached by a point that alone determines the unknowns (the translations, with rotations
// and scale fixed), the high end approached by a point of very small weight among others.
TEST_F(DocsArgumentSizes, RedundancyNumbersStayInTheirRange) {
  const d::Page& page = d::shared_page("transformations.md");
  for (const char* a : {"RX", "RY", "RZ"}) {
    const d::StatedRange r = d::stated_range(d::argument_row(page, "TR3ANA", a).meaning);
    ASSERT_TRUE(r.found) << a;
    EXPECT_EQ(r.low, 0) << a;
    EXPECT_EQ(r.high, 1) << a;
  }
  // Parameters 4 to 6 get value 0 and parameter 7 gets 1, all with status 2, leaving the three
  // translations. One point determines these exactly, so FG is 0 and every number is 0.
  const std::vector<palvek_test::Setting> shape_fixed = {{4, 2, 0.0}, {5, 2, 0.0}, {6, 2, 0.0}, {7, 2, 1.0}};
  int32_t fg = -777;
  for (const auto& rs : space_redundancies(shape_fixed, {{10, 20, 30, 15, 27, 39, 2.0}}, fg)) {
    for (const double v : rs) EXPECT_EQ(v, 0.0);
  }
  EXPECT_EQ(fg, 0);

  // A translation, so that the solve from the start values leaves the rotations and the scale,
  // which the linearised equations depend on, where they were: the analysis sees the equations
  // the solve used, whose redundancy numbers add up to FG.
  const std::vector<std::array<double, 7>> points = {
      {0, 0, 0, 5, 7, 9, 1.0},      {100, 0, 5, 105, 7, 14, 2.0},   {0, 100, -5, 5, 107, 4, 1.0},
      {60, 70, 40, 65, 77, 49, 0.5}, {-40, 30, 10, -35, 37, 19, 3.0}, {20, -50, 25, 25, -43, 34, 1e-12},
  };
  // Six points with weights 1, 2, 1, 0.5, 3 and 1e-12, all shifted by (5, 7, 9). 18 coordinates
  // minus 7 unknowns gives FG 11.
  const std::vector<std::array<double, 3>> rs = space_redundancies({}, points, fg);
  EXPECT_EQ(fg, 3 * 6 - 7);
  // The numbers of all six points are summed and must equal FG within 1e-9.
  double sum = 0;
  for (const auto& p : rs) {
    for (const double v : p) {
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 1.0);
      sum += v;
    }
  }
  EXPECT_NEAR(sum, fg, 1e-9);
  // The point of weight 1e-12 contributes almost nothing to the solve, so each of its numbers lies
  // within 1e-9 of 1.
  for (const double v : rs.back()) EXPECT_GT(v, 1.0 - 1e-9) << "the point of weight 1e-12";
}

}  // namespace
