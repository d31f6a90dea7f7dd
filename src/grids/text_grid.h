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

// Validation of the whole file open on unit, from its current position: every line is read
// once; the first line that fails ends the scan with 7 and its number, and a file whose points
// define no grid gives 3 with the number of lines. On 0, lattice holds the grid.
struct ScanOutcome {
  int code = 0;
  int32_t line = 0;
  Lattice lattice;
};
ScanOutcome scan_file(int32_t unit, int values);

// Fills the host's node arrays from the file open on unit, from its current position: first
// every node with its component's no-data value, rounded to 32 bits, then each data line at its
// nearest node, the last line for a node winning. nval counts the data lines whose values all
// differ from the no-data values, compared before the rounding. A line that cannot be read, no
// longer passes the line rules or falls outside the lattice stops the read with 7 and its
// number; the nodes stored before it keep their values. Both spans hold at least
// lattice.nodes elements (w is not used with one value).
struct ReadOutcome {
  int code = 0;
  int32_t line = 0;
  int32_t nval = 0;
};
ReadOutcome read_file(int32_t unit, int values, const Lattice& lattice, double nodata1, double nodata2,
                      std::span<float> v, std::span<float> w);

// BISPANA1 (values 1, nodata2 = nodata1) and BISPANA2 (values 2): scan of the file named by
// `file` on unit `lun` for slot `model`, by the two-step load of the grid files. nanz is valid
// with code 0, nzeil with every code but 1.
struct ScanResult {
  int code = 0;
  int32_t nanz = 0;
  int32_t nzeil = 0;
};
ScanResult BISPANA(int model, Text file, int32_t lun, int values, double nodata1, double nodata2);

// BISPLES1 (values 1) and BISPLES2 (values 2): read of the scanned file into the host's node
// arrays v and w of nmax elements each (w unused with one value) and into slot `model`. nval is always
// valid (0 unless the file was read); nzeil only where line_written says: 0 after a successful
// read, the failing line's number with 7 from the file.
struct ReadResult {
  int code = 0;
  int32_t nval = 0;
  int32_t nzeil = 0;
  bool line_written = false;
};
ReadResult BISPLES(int model, int32_t nmax, int values, float* v, float* w);

}  // namespace palvek::grids::text_grid
