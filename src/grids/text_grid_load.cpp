// BISPANA1/2 and BISPLES1/2: the text grid form in the two-step load of the grid files.
#include <cstdint>
#include <span>

#include "grids/grid_codes.h"
#include "grids/scan_record.h"
#include "grids/slots.h"
#include "grids/text_grid.h"

namespace palvek::grids::text_grid {

namespace {

FileForm form_of(int values) { return values == 1 ? FileForm::kTextGrid1 : FileForm::kTextGrid2; }

// The outcome of the node read that read_scanned ran last, for the line and count outputs
// (read_scanned returns only the code); `ran` tells whether the file was read at all.
struct LastRead {
  bool ran = false;
  ReadOutcome outcome;
};
LastRead last_read;

// The lattice as the read just stored it in the slot.
Lattice slot_lattice(int32_t model) {
  const GridGeometry g = grid_geometry(model);
  Lattice l;
  l.x = {g.xmin, g.xmax, g.dx, g.nx};
  l.y = {g.ymin, g.ymax, g.dy, g.ny};
  l.nodes = static_cast<int32_t>(int64_t{g.nx} * int64_t{g.ny});
  return l;
}

template <int kValues>
int read_nodes(const GridScanRecord& scan, std::span<float> first, std::span<float> second) {
  last_read.ran = true;
  last_read.outcome =
      read_file(scan.unit, kValues, slot_lattice(scan.slot), scan.nodata1, scan.nodata2, first, second);
  return last_read.outcome.code;
}

}  // namespace

ScanResult BISPANA(int model, Text file, int32_t lun, int values, double nodata1, double nodata2) {
  ScanResult r;
  r.code = begin_scan(model, file, lun, form_of(values));
  if (r.code != 0) return r;
  const ScanOutcome s = scan_file(lun, values);
  const Lattice& l = s.lattice;
  end_scan(s.code, ScannedGrid{l.x.min, l.y.min, l.x.max, l.y.max, l.x.spacing, l.y.spacing, nodata1, nodata2,
                               l.x.n, l.y.n});
  r.code = s.code;
  r.nzeil = s.code == 0 ? 0 : s.line;
  r.nanz = l.nodes;
  return r;
}

ReadResult BISPLES(int model, int32_t nmax, int values, float* v, float* w) {
  last_read = {};
  const ReadForm form{form_of(values), values == 2, values == 1 ? read_nodes<1> : read_nodes<2>};
  const bool waiting = scan_record().state == kScanWaiting;
  ReadResult r;
  r.code = read_scanned(model, nmax, form, v, values == 2 ? w : nullptr);
  if (last_read.ran) {
    r.line_written = true;
    r.nzeil = last_read.outcome.line;
    r.nval = last_read.outcome.nval;
  } else if (waiting && r.code == kBadRecord) {
    r.line_written = true;  // the scanned file was lost before its first line: no line
  }
  return r;
}

}  // namespace palvek::grids::text_grid
