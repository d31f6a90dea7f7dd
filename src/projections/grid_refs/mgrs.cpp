#include "projections/grid_refs/mgrs.h"

#include <cstdint>
#include <string_view>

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
constexpr int64_t kBandHeight = 888000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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
  int L = 0;  // last non-blank position, from 1
  for (std::ptrdiff_t i = cmel.length; i > 0; --i) {
    if (cmel.at(i - 1) != ' ') {
      L = static_cast<int>(i);
      break;
    }
  }
  auto at = [&](int pos) { return cmel.at(pos - 1); };  // positions from 1

  // Band letter: the first character that is not a digit; the digits before it are the zone.
  int P = 0;
  for (int i = L; i >= 1; --i)
    if (!is_digit(at(i))) P = i;
  if (P < 2) return failure(kNoZone);
  if (text::ITSZAL(cmel, P - 1) != text::kInteger) return failure(kBadZone);
  int64_t zone = 0;
  for (int i = 1; i < P; ++i) {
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
  int cycle = 0;
  for (int k = 1; k <= kCycles; ++k) {
    const int64_t y1 = (k - 1) * kCycle + (row - 1) * kSquare - zone_offset;
    const int64_t y2 = (k - 1) * kCycle + row * kSquare - zone_offset;
    if (y1 / kBandHeight + 1 == band || y2 / kBandHeight + 1 == band) cycle = k;
  }
  if (cycle == 0) return failure(kBadRow);

  const int D = L - P - 2;
  if (D % 2 != 0) return failure(kBadDigits);
  const int h = D / 2;
  if (h > kMaxGroup) return failure(kBadDigits);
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
