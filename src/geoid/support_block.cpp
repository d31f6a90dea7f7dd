#include "geoid/support_block.h"

#include <cstddef>

#include "core/number_reader.h"
#include "geodesy/geocentric.h"
#include "geoid/datum_step.h"
#include "geoid/line_words.h"
#include "geoid/messages.h"
#include "geoid/model.h"
#include "geoid/scramble.h"
#include "projections/tm/conversions.h"
#include "text/degrees.h"
#include "text/tokens.h"

namespace palvek::geoid {

namespace {

using detail::UNDAKT;

constexpr int kWords = 8;             // word entries of a point line
constexpr int kNumberWidth = 20;      // longest number word, and the field it is read from
constexpr int kImpliedDecimals = 3;   // coordinates, seconds and undulations
constexpr int kProjectedWords = 4;    // name, Y, X, U
constexpr int kGeographicWords = 8;   // name, latitude d m s, longitude d m s, U

using Words = LineWords<kWords>;

Words split(const char (&zeil)[core::kLineColumns]) { return split_words<kWords>(zeil); }

bool is_number(int kind) { return kind == text::kTokenInteger || kind == text::kTokenReal; }

// A number word of at most 20 characters (read as it would be right-aligned in a 20-character
// field: the blanks around a word change nothing).
bool read_real(const char (&zeil)[core::kLineColumns], const Words& w, int i, double& value) {
  if (!is_number(w.kind(i)) || w.length(i) > kNumberWidth) return false;
  return core::read_number_field(zeil + (w.first(i) - 1), w.length(i), kImpliedDecimals, value);
}

bool read_integer(const char (&zeil)[core::kLineColumns], const Words& w, int i, int32_t& value) {
  if (w.kind(i) != text::kTokenInteger || w.length(i) > kNumberWidth) return false;
  return core::read_integer_field(zeil + (w.first(i) - 1), w.length(i), value);
}

// The sign flag of an angle given by words i..i+2: negative when one of them begins with a
// minus. A number word can hold a minus elsewhere only as the sign of its exponent, which does
// not make the angle negative.
int32_t sign_flag(const char (&zeil)[core::kLineColumns], const Words& w, int i) {
  for (int k = i; k < i + 3; ++k)
    if (zeil[w.first(k) - 1] == '-') return -1;
  return 1;
}

struct Point {
  double phi, lam, u;
  // A projected line's position as the file gives it, and its zone.
  double y = 0, x = 0;
  int32_t zone = 0;
};

// The point of a projected line as latitude, longitude and undulation; false when the line is
// malformed or its position cannot be converted.
bool projected_point(const char (&zeil)[core::kLineColumns], const Words& w, Point& p) {
  if (w.count < kProjectedWords) return false;
  double y, x, u;
  if (!read_real(zeil, w, 2, y) || !read_real(zeil, w, 3, x) || !read_real(zeil, w, 4, u)) return false;
  const tm::GeographicPoint g = tm::GKOGEG(UNDAKT.NSYSD, y, x);
  if (!g.written) return false;
  p = {g.phi, g.lam, u, y, x, g.zone};
  return true;
}

bool geographic_point(const char (&zeil)[core::kLineColumns], const Words& w, Point& p) {
  if (w.count < kGeographicWords) return false;
  int32_t bd, bm, ld, lm;
  double bs, ls, u;
  if (!read_integer(zeil, w, 2, bd) || !read_integer(zeil, w, 3, bm) || !read_real(zeil, w, 4, bs) ||
      !read_integer(zeil, w, 5, ld) || !read_integer(zeil, w, 6, lm) || !read_real(zeil, w, 7, ls) ||
      !read_real(zeil, w, 8, u))
    return false;
  // As GEODIM in mode 0: the magnitudes with the sign flags, brought into -180..180.
  p.phi = text::normalised_latitude(text::dms_value(bd, bm, bs, sign_flag(zeil, w, 2)));
  p.lam = text::normalised_longitude(text::dms_value(ld, lm, ls, sign_flag(zeil, w, 5)), text::DegreeMode::kToDecimal);
  p.u = u;
  return true;
}

// The undulation follows the datum change as a height over the ellipsoid: the point goes
// through the file's datum step onto the host's ellipsoid.
bool through_datum_step(Point& p) {
  const geodesy::GeocentricResult c = geodesy::GEGGEZ(UNDAKT.NSYSD, {p.phi, p.lam, p.u});
  if (!c.writes_outputs()) return false;
  const Vec3 t = UNDT3P({c.x.X, c.x.Y, c.x.Z});
  const geodesy::GeographicResult g = geodesy::GEZGEG(UNDAKT.NSYSU, {t.x, t.y, t.z});
  if (!g.writes_position()) return false;
  p.phi = g.g.phi;
  p.lam = g.g.lam;
  p.u = g.g.h;
  return true;
}

void first_error(int32_t& ierr, int32_t code, int32_t record) {
  if (ierr == 0) ierr = code;
  report(record, code);
}

bool next_line(char (&zeil)[core::kLineColumns], int32_t& record) {
  if (core::read_line(UNDAKT.unit, zeil) != core::ReadStatus::kOk) return false;
  ++record;
  return true;
}

}  // namespace

int32_t UNDBLO(SupportPoints points, char (&zeil)[core::kLineColumns], int32_t& record, int32_t& ierr) {
  bool unscrambling = false;
  while (next_line(zeil, record)) {
    const Text line{zeil, core::kLineColumns};
    if (split(zeil).count == 0) {
      first_error(ierr, kPointLineFault, record);
      continue;
    }
    const LineKey key = line_key(line);
    if (key == "ENDE") {
      return next_line(zeil, record) ? kBlockContinues : kReadingEnds;
    }
    if (key == "KOMM") continue;
    if (key == "CODE") {
      if (valid_code_record(line)) {
        unscrambling = true;
      } else {
        first_error(ierr, kCodingRecordFault, record);
      }
      continue;
    }

    // A point line.
    if (KRYPTO(MutableText{zeil, core::kLineColumns}, core::kLineColumns, unscrambling ? kUnscramble : 0) != 0) {
      first_error(ierr, kPointLineFault, record);
      continue;
    }
    const Words w = split(zeil);
    Point p{};
    bool ok = UNDAKT.geographic == 1 ? geographic_point(zeil, w, p) : projected_point(zeil, w, p);
    if (ok && UNDAKT.transformation == 1) ok = through_datum_step(p);
    tm::GridPoint g{};
    if (ok && same_coordinates_as_host(UNDAKT, p.zone)) {
      g.rw = p.y;
      g.hw = p.x;
    } else if (ok) {
      g = tm::GEGGKO(UNDAKT.NSYSU, p.phi, p.lam, UNDAKT.KSTR, tm::kZoneGiven);
      ok = g.written;
    }
    if (!ok) {
      first_error(ierr, kPointLineFault, record);
      continue;
    }

    if (points.n >= points.npmax) {
      ierr = kTooManyPoints;
      report_count(record, kTooManyPoints, points.npmax);
      UNDAKT.kind = kNoModel;
      return kReadingEnds;
    }
    UNDAKT.kind = kSupportPoints;
    const auto k = static_cast<std::size_t>(points.n);
    points.YSU[k] = g.rw;
    points.XSU[k] = g.hw;
    points.USU[k] = p.u;
    ++points.n;
  }
  return kReadingEnds;
}

}  // namespace palvek::geoid
