#include "grids/text_grid.h"

#include <cmath>
#include <cstdint>

#include "core/file_units.h"
#include "core/number_reader.h"
#include "grids/grid_codes.h"
#include "grids/slots.h"
#include "text/tokens.h"

namespace palvek::grids::text_grid {

namespace {

constexpr double kMaxCount = 2147483647.0;  // 2^31 - 1, the largest count a host can size

// Nearest whole number, halves away from zero (exact for every double).
double nint(double r) { return std::round(r); }

bool axis_lattice(const AxisRange& range, AxisLattice& out) {
  const double ratio = (range.max() - range.min()) / (range.second() - range.min());
  if (!std::isfinite(ratio)) return false;
  const double n = nint(ratio) + 1.0;  // ratio >= 1: the second-smallest value lies within the extent
  if (n > kMaxCount) return false;
  out.min = range.min();
  out.max = range.max();
  out.n = static_cast<int32_t>(n);
  out.spacing = (range.max() - range.min()) / static_cast<double>(out.n - 1);
  return true;
}

// Index (from 1) along one axis, still as a real; NaN stays NaN and fails every bound.
double node_index(const AxisLattice& axis, double c) { return nint((c - axis.min) / axis.spacing) + 1.0; }

}  // namespace

bool is_comment_line(Text line) {
  const char first = line.at(0);
  if (first == '*' || first == '#' || first == '\'') return true;
  char key[4] = {line.at(0), line.at(1), line.at(2), line.at(3)};
  text::UPPCAS(key, key, 4);
  return key[0] == 'K' && key[1] == 'O' && key[2] == 'M' && key[3] == 'M';
}

bool read_data_line(Text line, int values, DataLine& out) {
  constexpr int kEntries = 4;
  std::array<int32_t, kEntries> first{}, last{}, kind{};
  const int words = text::ANASTR(line, kLineColumns, first, last, kind);
  if (words != 2 + values) return false;
  std::array<double, kEntries> number{};
  bool ok = true;
  for (int k = 0; k < words; ++k) {
    if (kind[k] != text::kTokenReal && kind[k] != text::kTokenInteger) return false;
  }
  // Every word is looked at; a word too long to read fails the line like one without a value.
  for (int k = 0; k < words; ++k) {
    const std::ptrdiff_t length = last[k] - first[k] + 1;
    if (length > kMaxWordLength) {
      ok = false;
      continue;
    }
    if (!core::read_number_word(line.data + (first[k] - 1), length, 0, number[k])) ok = false;
  }
  if (!ok) return false;
  out.x = number[0];
  out.y = number[1];
  out.v = {number[2], values == 2 ? number[3] : 0.0};
  return true;
}

void AxisRange::add(double c) {
  if (c < min_) {
    second_ = min_;
    min_ = c;
  }
  if (c > max_) max_ = c;
  if (c < second_ && c != min_) second_ = c;
}

bool derive_lattice(const AxisRange& x, const AxisRange& y, Lattice& out) {
  if (!x.spans_two_values() || !y.spans_two_values()) return false;
  Lattice l;
  if (!axis_lattice(x, l.x) || !axis_lattice(y, l.y)) return false;
  const int64_t nodes = int64_t{l.x.n} * int64_t{l.y.n};
  if (nodes > static_cast<int64_t>(kMaxCount)) return false;
  l.nodes = static_cast<int32_t>(nodes);
  out = l;
  return true;
}

bool nearest_node(const Lattice& lattice, double x, double y, int64_t& element) {
  const double i = node_index(lattice.x, x);
  const double j = node_index(lattice.y, y);
  if (!(i >= 1.0 && i <= static_cast<double>(lattice.x.n))) return false;
  if (!(j >= 1.0 && j <= static_cast<double>(lattice.y.n))) return false;
  element = (static_cast<int64_t>(i) - 1) + (static_cast<int64_t>(j) - 1) * int64_t{lattice.x.n};
  return true;
}

namespace {

enum class Next { kData, kEnd, kBad };

// Reads on to the next data line of unit and converts it into d: kEnd at the end of the file,
// kBad when a line cannot be read or converted. line counts every line read.
Next next_data_line(int32_t unit, int values, int32_t& line, DataLine& d) {
  char buffer[core::kLineColumns];
  const Text text{buffer, core::kLineColumns};
  for (;;) {
    const core::ReadStatus status = core::read_line(unit, buffer);
    if (status == core::ReadStatus::kEnd) return Next::kEnd;
    ++line;
    if (status != core::ReadStatus::kOk) return Next::kBad;
    if (is_comment_line(text)) continue;
    return read_data_line(text, values, d) ? Next::kData : Next::kBad;
  }
}

}  // namespace

ScanOutcome scan_file(int32_t unit, int values) {
  ScanOutcome out;
  AxisRange x, y;
  DataLine d;
  for (;;) {
    const Next next = next_data_line(unit, values, out.line, d);
    if (next == Next::kEnd) break;
    if (next == Next::kBad) {
      out.code = kBadRecord;
      return out;
    }
    x.add(d.x);
    y.add(d.y);
  }
  if (!derive_lattice(x, y, out.lattice)) out.code = kNotAGrid;
  return out;
}

ReadOutcome read_file(int32_t unit, int values, const Lattice& lattice, double nodata1, double nodata2,
                      std::span<float> v, std::span<float> w) {
  const std::size_t nodes = static_cast<std::size_t>(lattice.nodes);
  const float missing1 = round_to_single(nodata1);
  for (std::size_t k = 0; k < nodes; ++k) v[k] = missing1;
  if (values == 2) {
    const float missing2 = round_to_single(nodata2);
    for (std::size_t k = 0; k < nodes; ++k) w[k] = missing2;
  }
  ReadOutcome out;
  DataLine d;
  for (;;) {
    const Next next = next_data_line(unit, values, out.line, d);
    if (next == Next::kEnd) break;
    int64_t k = 0;
    if (next == Next::kBad || !nearest_node(lattice, d.x, d.y, k)) {
      out.code = kBadRecord;
      return out;
    }
    const std::size_t node = static_cast<std::size_t>(k);
    v[node] = round_to_single(d.v[0]);
    if (values == 2) w[node] = round_to_single(d.v[1]);
    if (d.v[0] != nodata1 && (values == 1 || d.v[1] != nodata2)) ++out.nval;
  }
  out.line = 0;
  return out;
}

}  // namespace palvek::grids::text_grid
