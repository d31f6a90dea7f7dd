#include "geoid/records.h"

#include <array>
#include <cstddef>

#include "core/file_units.h"
#include "core/number_reader.h"
#include "geoid/datum_step.h"
#include "geoid/grid_block.h"
#include "geoid/line_words.h"
#include "geoid/messages.h"
#include "geoid/model.h"
#include "geoid/scramble.h"
#include "grids/grid_codes.h"
#include "registry/tm_system.h"
#include "text/tokens.h"

namespace palvek::geoid {

namespace {

using detail::UNDAKT;

constexpr int kWords = 7;             // word entries of a record line
constexpr int kNumberWidth = 20;      // longest code or value word, and the field it is read from
constexpr int32_t kUndefined = -99;   // file projection or ellipsoid code not (validly) given
constexpr double kDefaultNoData = 999999.0;

// Projection codes of "ABBI".
constexpr int32_t kFileGaussKrueger = 0;
constexpr int32_t kFileUtm = 1;
constexpr int32_t kFileGeographic = 9;
constexpr int32_t kFileUser = -1;
// Ellipsoid codes of "ELLI": 0..4 the built-in ones (the registry's codes 1..5), -1 the user's.
constexpr int32_t kFileBessel = 0;
constexpr int32_t kFileKrassowsky = 4;

// The file's system is defined with the full eastings 0 to 120 000 km and the northings
// -10 000 to 10 000 km as its window.
constexpr double kEastingLow = 0.0, kEastingHigh = 120000000.0;
constexpr double kNorthingLow = -10000000.0, kNorthingHigh = 10000000.0;

constexpr int kProjectionValues = 6;  // zone width, first central meridian, zone factor, FE, FN, m0
constexpr int kEllipsoidValues = 2;   // a, b
constexpr double kKilometre = 1000.0;
constexpr double kDefaultZoneFactor = 1000000.0;
constexpr double kSmallestScale = 1.0E-9;

using Words = LineWords<kWords>;

// The user projection of an "ABBI" -1 list, in degrees and metres.
struct FileProjection {
  double zb = 0, l0 = 0, kz = 0, fe = 0, fn = 0, m0 = 0;
};

class RecordReader {
 public:
  RecordReader(int32_t model, SupportPoints points, int32_t nwork, std::span<float> HRA, int32_t& record,
               int32_t& ierr)
      : model_(model), points_(points), nwork_(nwork), HRA_(HRA), record_(record), ierr_(ierr) {}

  void run() {
    points_.n = 0;
    // The file was just opened; a failure to reposition shows as a failed read.
    if (!core::rewind_unit(UNDAKT.unit)) exhausted_ = true;
    bool more = next_line();
    while (more) {
      const LineKey key = line_key(line());
      if (key == "UNDU") {
        more = support_block();
      } else if (key == "GITT") {
        grid_block();
        more = false;
      } else if (key == "ENDE") {
        more = false;
      } else {
        header_record(key);
        more = next_line();
      }
    }
  }

 private:
  Text line() const { return Text{zeil_, core::kLineColumns}; }

  Words split() const { return split_words<kWords>(zeil_); }

  // The next line of the file, counted; false at the end of the file. A line that cannot be
  // read ends the reading like the end of the file, also for every later read.
  bool next_line() {
    if (exhausted_) return false;
    if (core::read_line(UNDAKT.unit, zeil_) != core::ReadStatus::kOk) {
      exhausted_ = true;
      return false;
    }
    ++record_;
    return true;
  }

  void first_error(int32_t code) {
    if (ierr_ == 0) ierr_ = code;
    report(record_, code);
  }

  void fatal_error(int32_t code, int32_t kd) {
    ierr_ = code;
    report(kd, code);
  }

  // ---- code and value words ----

  bool word_fits(const Words& w, int i) const { return w.exists(i) && w.length(i) <= kNumberWidth; }

  // The code of "ABBI" or "ELLI": an integer word of at most 20 characters whose value fits 32
  // bits.
  bool read_code(const Words& w, int32_t& code) const {
    if (!word_fits(w, 2) || w.kind(2) != text::kTokenInteger) return false;
    return core::read_integer_field(zeil_ + (w.first(2) - 1), w.length(2), code);
  }

  // The no-data value of "PSEU": any number word of at most 20 characters, no implied decimals.
  bool read_value(const Words& w, double& value) const {
    if (!word_fits(w, 2) || (w.kind(2) != text::kTokenInteger && w.kind(2) != text::kTokenReal)) return false;
    return core::read_number_field(zeil_ + (w.first(2) - 1), w.length(2), 0, value);
  }

  // ---- parameter lists ----

  // Reads values.size() numbers from the lines that follow, counting every line consumed. False
  // when a value is not a number, a null value or a stray comma appears, or the file ends first;
  // values then holds what was read so far.
  bool read_list(std::span<double> values) {
    std::size_t k = 0;
    bool comma = false;  // a comma since the last value
    while (k < values.size()) {
      if (!next_line()) return false;
      int c = 0;
      while (c < core::kLineColumns && k < values.size()) {
        const char ch = zeil_[c];
        if (ch == ' ') {
          ++c;
        } else if (ch == ',') {
          if (comma || k == 0) return false;  // a null value
          comma = true;
          ++c;
        } else {
          int e = c;
          while (e < core::kLineColumns && zeil_[e] != ' ' && zeil_[e] != ',') ++e;
          if (!core::read_number_field(zeil_ + c, e - c, 0, values[k])) return false;
          ++k;
          comma = false;
          c = e;
        }
      }
    }
    return true;
  }

  // ---- header records ----

  void header_record(const LineKey& key) {
    const Words w = split();
    if (key == "KOMM") {
      report_rest_of_line(record_, Info::kCommentPrefix, line(), w.first(2));
    } else if (key == "ABBI") {
      projection_record(w);
    } else if (key == "ELLI") {
      ellipsoid_record(w);
    } else if (key == "TRAN") {
      transformation_record(w);
    } else if (key == "PSEU") {
      nodata_record(w);
    } else {
      first_error(kRecordKeyFault);
    }
  }

  void projection_record(const Words& w) {
    int32_t code = 0;
    if (!read_code(w, code)) {
      first_error(kProjectionCodeFault);
      projection_ = kUndefined;
      return;
    }
    switch (code) {
      case kFileGaussKrueger:
      case kFileUtm:
      case kFileGeographic:
        projection_ = code;
        UNDAKT.geographic = code == kFileGeographic ? 1 : 0;
        report(record_, code == kFileGaussKrueger ? Info::kGaussKrueger
                        : code == kFileUtm        ? Info::kUtm
                                                  : Info::kGeographic);
        return;
      case kFileUser:
        user_projection_record(w);
        return;
      default:
        first_error(kProjectionCodeFault);
        projection_ = kUndefined;
        return;
    }
  }

  void user_projection_record(const Words& w) {
    report_rest_of_line(record_, Info::kProjectionPrefix, line(), w.first(3));
    std::array<double, kProjectionValues> v{};
    if (!read_list(v)) {
      first_error(kProjectionParameterFault);
      projection_ = kUndefined;
      return;
    }
    FileProjection p{v[0], v[1], v[2] * kKilometre, v[3] * kKilometre, v[4] * kKilometre, v[5]};
    if (p.kz < 1.0) p.kz = kDefaultZoneFactor;
    if (p.m0 < kSmallestScale && p.m0 > -kSmallestScale) p.m0 = 1.0;
    user_projection_ = p;
    projection_ = kFileUser;
    UNDAKT.geographic = 0;
    const double echo[kProjectionValues] = {p.zb, p.l0, p.kz, p.fe, p.fn, p.m0};
    report_echo(record_, Echo::kProjection, echo);
  }

  void ellipsoid_record(const Words& w) {
    int32_t code = 0;
    const bool readable = read_code(w, code);
    if (readable && code >= kFileBessel && code <= kFileKrassowsky) {
      ellipsoid_ = code;
      report(record_, static_cast<Info>(static_cast<int>(Info::kBessel) + code));
    } else if (readable && code == -1) {
      user_ellipsoid_record(w);
    } else {
      first_error(kEllipsoidCodeFault);
      ellipsoid_ = kUndefined;
    }
  }

  void user_ellipsoid_record(const Words& w) {
    report_rest_of_line(record_, Info::kEllipsoidPrefix, line(), w.first(3));
    std::array<double, kEllipsoidValues> v{};
    // An ellipsoid needs 0 < b <= a: a flattening outside 0..1 gives no meaningful positions.
    if (!read_list(v) || !(v[1] > 0.0 && v[1] <= v[0])) {
      first_error(kEllipsoidParameterFault);
      ellipsoid_ = kUndefined;
      return;
    }
    axes_ = v;
    ellipsoid_ = -1;
    report_echo(record_, Echo::kEllipsoid, v);
  }

  // The number of a "TRAN" record, as text: the word left-justified in 20 columns, or twenty
  // letters X when it is missing, not an integer word or too long.
  bool selected(const Words& w) const {
    char zpar[kNumberWidth];
    for (char& c : zpar) c = 'X';
    if (word_fits(w, 2) && w.kind(2) == text::kTokenInteger) {
      for (char& c : zpar) c = ' ';
      for (int i = 0; i < w.length(2); ++i) zpar[i] = zeil_[w.first(2) - 1 + i];
    }
    for (int i = 0; i < kNumberWidth; ++i)
      if (zpar[i] != UNDAKT.transformation_code[i]) return false;
    return true;
  }

  void transformation_record(const Words& w) {
    if (UNDAKT.transformation == 0 || !selected(w)) {
      // The list of a transformation that is not used: one line, passed over unread.
      next_line();
      return;
    }
    report_rest_of_line(record_, Info::kTransformationPrefix, line(), w.first(3));
    DatumValues v{};
    // A scale factor of 0 would put every point onto the translation and leave the query's
    // inverse step undefined.
    if (!read_list(v) || v[6] == 0.0) {
      first_error(kTransformationParameterFault);
      return;
    }
    UNDT3I(v);
    found_ = true;
    report_echo(record_, Echo::kTransformation, v);
  }

  void nodata_record(const Words& w) {
    nodata_ = kDefaultNoData;
    double value = 0;
    if (!read_value(w, value)) {
      first_error(kPseudoValueFault);
      return;
    }
    nodata_ = value;
    report_pseudo_value(record_, Text{zeil_ + (w.first(2) - 1), w.length(2)});
  }

  // ---- blocks ----

  // The block checks at a "UNDU" or "GITT" record; each that fires adds its message, the code
  // of the last one stays. True when none fired.
  bool block_checks() {
    const int32_t kd = record_;
    bool ok = true;
    if (projection_ == kUndefined) {
      fatal_error(kNoProjection, kd);
      ok = false;
    }
    if (ellipsoid_ == kUndefined) {
      fatal_error(kNoEllipsoid, kd);
      ok = false;
    }
    if (UNDAKT.transformation == 1 && !found_) {
      fatal_error(kNoTransformation, kd);
      ok = false;
    }
    return ok;
  }

  // The file's reference system in NSYSD, from the header records read so far. The values are
  // always accepted, so the code is not looked at.
  void define_file_system() const {
    const int32_t iell = ellipsoid_ == -1 ? registry::kEllUser : ellipsoid_ + 1;
    int32_t iabb = registry::kUserZoned;
    switch (projection_) {
      case kFileGaussKrueger:
        iabb = registry::kGaussKrueger3;
        break;
      case kFileUtm:
        iabb = registry::kUtm;
        break;
      case kFileGeographic:
        iabb = registry::kUserCommonValues;
        break;
      default:
        break;
    }
    const FileProjection& p = user_projection_;
    const registry::UserProjection u{p.zb,  p.l0,  0.0,        p.kz,        p.fe,         p.fn,
                                     p.m0,  p.m0,  kEastingLow, kEastingHigh, kNorthingLow, kNorthingHigh};
    registry::DEFSYSENH(UNDAKT.NSYSD, iell, iabb, axes_[0], axes_[1], u);
  }

  // A support-point block; false when the reading ends with it.
  bool support_block() {
    if (!block_checks()) return false;
    define_file_system();
    return UNDBLO(points_, zeil_, record_, ierr_) == kBlockContinues;
  }

  void grid_block() {
    const int32_t kd = record_;
    bool ok = true;
    if (UNDAKT.kind != kNoModel) {
      fatal_error(kSecondPointBlock, kd);
      ok = false;
    }
    if (!block_checks() || !ok) return;
    define_file_system();
    const GridBlock g = UNDGITTER(model_, UNDAKT.unit, record_, nodata_, nwork_, HRA_, points_.n);
    UNDAKT.kind = kGrid;
    if (g.code == 0) return;
    UNDAKT.kind = kNoModel;
    switch (g.code) {
      case grids::kArrayTooSmall:
        ierr_ = kTooManyNodes;
        report_count(g.error_record, kTooManyNodes, nwork_);
        return;
      case grids::kNotAGrid:
        fatal_error(kNoGrid, g.error_record);
        return;
      default:
        fatal_error(kGridLineFault, g.error_record);
        return;
    }
  }

  int32_t model_;
  SupportPoints points_;
  int32_t nwork_;
  std::span<float> HRA_;
  int32_t& record_;
  int32_t& ierr_;

  char zeil_[core::kLineColumns] = {};
  bool exhausted_ = false;
  int32_t projection_ = kUndefined;
  int32_t ellipsoid_ = kUndefined;
  FileProjection user_projection_;
  std::array<double, kEllipsoidValues> axes_{};
  bool found_ = false;
  double nodata_ = kDefaultNoData;
};

}  // namespace

void UNDEIN(int32_t model, SupportPoints points, int32_t nwork, std::span<float> HRA, int32_t& record, int32_t& ierr) {
  RecordReader(model, points, nwork, HRA, record, ierr).run();
}

}  // namespace palvek::geoid
