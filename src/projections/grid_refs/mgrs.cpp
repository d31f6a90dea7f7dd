#include "projections/grid_refs/mgrs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "projections/tm/series.h"
#include "registry/ellipsoid.h"
#include "text/tokens.h"

namespace palvek::grid_refs {

namespace {

// Latitude bands: positions 1..10 the northern bands N..X, 11..20 the southern bands M..C, both
// counted from the equator outwards.
constexpr std::string_view CBAN = "NPQRSTUVWXMLKJHGFEDC";
// Column letters of the 100 km squares in three sets of eight, one set per zone modulo 3.
constexpr std::string_view CKME = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// Row letters: one cycle of 20 rows is 2 000 000 m.
constexpr std::string_view CKMN = "ABCDEFGHJKLMNPQRSTUV";

constexpr int kMaxGroup = 10;  // digits per coordinate
constexpr int kCycles = 5;
constexpr int64_t kCycle = 2000000;
constexpr int64_t kSquare = 100000;
constexpr int64_t kEvenZoneOffset = 500000;
constexpr int kBands = 10;  // per hemisphere

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// UTM northings (distances from the equator, m) that latitude band b (1..10, counted from the
// equator) covers in a zone: from its lower latitude limit on the central meridian, where a
// parallel lies lowest, to its upper limit at the zone's edge 3 degrees from it, where the
// parallel has curved farthest towards the pole. The bands are 8 degrees tall, except X
// (72 to 84 N); the southern bands end at 80 S. On WGS 84 (as GRS 80, within a millimetre of
// it here), with UTM's scale 0.9996 on the central meridian.
// A square is decided by where these limits fall against its edges, multiples of 100 km (the
// equator, exactly 0, is one of them: a square below it belongs to no northern band). The
// nearest other limit lies 467 m from one: 64 N at the zone's edge, 7 100 467 m, so that the
// square from 7 100 km belongs to V as well as to W (and the one below it to W as well as to
// V). The series and the rounding (below 1e-6 m) move no decision; another ellipsoid would
// (Bessel's puts that limit 283 m below 7 100 km).
struct Northings {
  double low, high;
};
Northings band_northings(int band, bool north) {
  constexpr double kUtmScale = 0.9996;
  constexpr double kHalfZone = 3;  // degrees
  registry::Ellipsoid wgs84{};
  registry::ellipsoid_of_code(registry::kEllGrs80, 0, 0, wgs84);
  const double phi_low = 8.0 * (band - 1);
  const double phi_high = north && band == kBands ? 84.0 : 8.0 * band;
  return {kUtmScale * tm::GEOGKA(wgs84, phi_low, 0).x, kUtmScale * tm::GEOGKA(wgs84, phi_high, kHalfZone).x};
}

// Position (from 1) of c in the letters, 0 when absent.
int position(std::string_view letters, char c) {
  const auto p = letters.find(c);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// A digit group: ITSZAL must take it as an integer, and it must read as one (blanks around
// it, an optional leading sign, at least one digit).
bool read_group(const char* s, int n, int64_t& g) {
  if (text::ITSZAL(Text{s, n}, n) != text::kInteger) return false;
  int i = 0;
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int digits = 0;
  int64_t v = 0;
  for (; i < n && is_digit(s[i]); ++i, ++digits) v = v * 10 + (s[i] - '0');
  while (i < n && s[i] == ' ') ++i;
  if (digits == 0 || i < n) return false;
  g = negative ? -v : v;
  return true;
}

// g 10^(5 - h): whole metres for h <= 5, otherwise the correctly rounded quotient by a power of
// ten (the powers of ten up to 10^5 are exact).
double scaled(int64_t g, int h) {
  double p = 1;
  for (int i = 0; i < (h <= 5 ? 5 - h : h - 5); ++i) p *= 10;
  return h <= 5 ? static_cast<double>(g) * p : static_cast<double>(g) / p;
}

UtmReference failure(int code) { return {0, 0, code}; }

}  // namespace

UtmReference MELUTM(Text cmel) {
  std::ptrdiff_t L = 0;  // last non-blank position, from 1
  for (std::ptrdiff_t i = cmel.length; i > 0; --i) {
    if (cmel.at(i - 1) != ' ') {
      L = i;
      break;
    }
  }
  auto at = [&](std::ptrdiff_t pos) { return cmel.at(pos - 1); };  // positions from 1

  // Band letter: the first character of 1..L that is not a digit (0 when there is none); the
  // digits before it are the zone. The scan stops there, however long the text.
  std::ptrdiff_t P = 1;
  while (P <= L && is_digit(at(P))) ++P;
  if (P > L) P = 0;
  if (P < 2) return failure(kNoZone);
  // Characters 1..P - 1 are all digits, so a leading part of them is an integer as well: the
  // integer check, which counts its characters in an int, looks at most at INT_MAX of them.
  const int zone_field = static_cast<int>(std::min<std::ptrdiff_t>(P - 1, std::numeric_limits<int>::max()));
  if (text::ITSZAL(cmel, zone_field) != text::kInteger) return failure(kBadZone);
  int64_t zone = 0;
  for (std::ptrdiff_t i = 1; i < P; ++i) {
    zone = zone * 10 + (at(i) - '0');
    if (zone > 60) return failure(kBadZone);  // also whatever would not fit 32 bits
  }
  if (zone < 1) return failure(kBadZone);

  const int band_pos = position(CBAN, at(P));
  if (band_pos == 0) return failure(kBadBand);
  const int band = band_pos <= 10 ? band_pos : band_pos - 10;
  const int sign = band_pos <= 10 ? 1 : -1;

  const int set = static_cast<int>((zone + 2) % 3);
  const int column_pos = position(CKME.substr(static_cast<std::size_t>(8 * set), 8), at(P + 1));
  if (column_pos == 0) return failure(kBadColumn);
  const int column = column_pos;

  const int row = position(CKMN, at(P + 2));
  if (row == 0) return failure(kBadRow);
  const int64_t zone_offset = zone % 2 == 0 ? kEvenZoneOffset : 0;
  // The row letters repeat every 2 000 km: the repetition meant is the one whose square reaches
  // into the band's northings (a band spans at most 1 340 km, so at most one does). A southern
  // reference is read as the mirror image of a northern one.
  const Northings range = band_northings(band, sign > 0);
  int cycle = 0;
  for (int k = 1; k <= kCycles; ++k) {
    const int64_t y1 = (k - 1) * kCycle + (row - 1) * kSquare - zone_offset;
    const int64_t y2 = y1 + kSquare;
    if (static_cast<double>(y1) < range.high && static_cast<double>(y2) > range.low) cycle = k;
  }
  if (cycle == 0) return failure(kBadRow);

  const std::ptrdiff_t D = L - P - 2;
  if (D % 2 != 0) return failure(kBadDigits);
  if (D / 2 > kMaxGroup) return failure(kBadDigits);
  const int h = static_cast<int>(D / 2);  // 0..10
  char CYUT[kMaxGroup], CXUT[kMaxGroup];
  for (int i = 0; i < h; ++i) {
    CYUT[i] = at(P + 3 + i);
    CXUT[i] = at(P + 3 + h + i);
  }
  int64_t gE = 0, gN = 0;
  if (!read_group(CYUT, h, gE) || !read_group(CXUT, h, gN)) return failure(kBadDigits);

  UtmReference r;
  r.easting = static_cast<double>(zone * 1000000 + column * kSquare) + scaled(gE, h);
  double northing = static_cast<double>((cycle - 1) * kCycle + (row - 1) * kSquare) + scaled(gN, h);
  if (zone_offset != 0) northing -= static_cast<double>(zone_offset);
  r.northing = northing * sign;
  return r;
}

}  // namespace palvek::grid_refs
