#pragma once
// Free-format text grids: one node per line, two coordinates and one or two values, in any
// order, with comment lines. The file has no header; the lattice (extents, spacing, node
// counts) follows from the coordinates: the spacing along an axis is the distance from the
// smallest coordinate to the next larger one, and the node count the extent over that spacing,
// rounded. Nothing ties the points to the lattice: a point between nodes goes to the nearest
// node, and a single stray point close to the minimum makes the lattice finer.
//
// The scan and the read feed the same lines through these helpers, so the line rules are
// applied identically in both.
#include <array>
#include <cstdint>
#include <span>

#include "text/text.h"

namespace palvek::grids::text_grid {

// Columns of a line that count; a shorter line counts as blank-padded.
inline constexpr int kLineColumns = 100;
// Longest number word that is read.
inline constexpr int kMaxWordLength = 20;

// A comment line starts with "*", "#" or "'" in column 1, or with "KOMM" in columns 1 to 4 in
// either case. Every other line, a blank one included, is a data line.
bool is_comment_line(Text line);

// The numbers of a data line: first coordinate, second coordinate, then `values` (1 or 2)
// values. False when the line does not hold exactly 2 + values number words of at most 20
// characters each, or a word has no value as a 64-bit real.
struct DataLine {
  double x = 0, y = 0;
  std::array<double, 2> v{};
};
bool read_data_line(Text line, int values, DataLine& out);

// Running minimum, second-smallest and maximum of one coordinate over the data lines. The
// start values mark an axis that saw no point or a single distinct value.
class AxisRange {
 public:
  static constexpr double kStart = 9.9e21;

  void add(double c);
  // True once at least two distinct coordinates were seen (no running value holds its start).
  bool spans_two_values() const { return min_ != kStart && second_ != kStart && max_ != -kStart; }
  double min() const { return min_; }
  double second() const { return second_; }
  double max() const { return max_; }

 private:
  double min_ = kStart, second_ = kStart, max_ = -kStart;
};

// Lattice along one axis.
struct AxisLattice {
  double min = 0, max = 0, spacing = 0;
  int32_t n = 0;
};
// The grid's lattice; nodes = nx * ny.
struct Lattice {
  AxisLattice x, y;
  int32_t nodes = 0;
};

// Lattice of the two ranges; false when the points define no grid the host can hold: an axis
// with fewer than two distinct values, a ratio of extent to spacing that is not finite, or a
// node count (along an axis or in all) above 2^31 - 1.
bool derive_lattice(const AxisRange& x, const AxisRange& y, Lattice& out);

// Element (from 0) of the node nearest to (x, y): index = nint((c - min) / spacing) + 1 per
// axis, halves away from zero, formed and bounded in floating point before any conversion.
// False when the node lies outside the lattice.
bool nearest_node(const Lattice& lattice, double x, double y, int64_t& element);

// A 64-bit real rounded to the nearest 32-bit real; beyond the 32-bit range it becomes
// +-infinity as IEEE rounding gives it.
float to_float(double v);

}  // namespace palvek::grids::text_grid
