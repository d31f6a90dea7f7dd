/*
 * Keeps the one scan record that ties a scan to the read that follows it. begin_scan opens the
 * file and records slot, unit and form, and end_scan stores the validated grid or a failed state.
 * read_scanned checks the record against its caller, copies the geometry and no-data values into
 * the slot, rewinds the file and lets the form's reader fill the arrays. It then always closes the
 * file and marks the slot.
 */
#include "grids/scan_record.h"

#include "grids/grid_codes.h"
#include "grids/slots.h"

namespace palvek::grids {

namespace {

GridScanRecord g_scan;

// The file of the record is still open on its unit (no other call closed or reused it).
bool file_still_open() { return g_scan.file != 0 && core::unit_file(g_scan.unit) == g_scan.file; }

// Closes only an opening this record made, so a unit that another call has reused is left alone;
// file = 0 then marks the record closed.
void close_scanned_file() {
  if (file_still_open()) core::close_unit(g_scan.unit);
  g_scan.file = 0;
}

void copy_record_to_slot(int n, bool two_components) {
  GridGeometry g;
  g.nx = g_scan.nx;
  g.ny = g_scan.ny;
  g.xmin = g_scan.xmin;
  g.ymin = g_scan.ymin;
  g.xmax = g_scan.xmax;
  g.ymax = g_scan.ymax;
  g.dx = g_scan.dx;
  g.dy = g_scan.dy;
  kmo(n, kmo_entry::kUnit) = g_scan.unit;
  store_grid_geometry(n, g);
  qmo(n, qmo_entry::kNoData1) = g_scan.nodata1;
  // Only two-component forms store no-data 2.
  if (two_components) qmo(n, qmo_entry::kNoData2) = g_scan.nodata2;
}

}  // namespace

const GridScanRecord& scan_record() { return g_scan; }

int begin_scan(int32_t model, Text file, int32_t lun, FileForm form) {
  if (!valid_slot(model)) return kBadSlot;
  // At most one grid file is open: a pending scan on another unit loses its file.
  close_scanned_file();
  core::close_unit(lun);
  g_scan.slot = model;
  g_scan.unit = lun;
  g_scan.form = form;
  g_scan.file = core::open_unit(lun, file);
  // The failed state lets a following read report kCannotOpen.
  if (g_scan.file == 0) {
    g_scan.state = kStateFailedBase + kCannotOpen;
    return kCannotOpen;
  }
  return 0;
}

void end_scan(int code, const ScannedGrid& grid) {
  if (code != 0) {
    g_scan.state = kStateFailedBase + code;
    close_scanned_file();
    return;
  }
  g_scan.xmin = grid.xmin;
  g_scan.ymin = grid.ymin;
  g_scan.xmax = grid.xmax;
  g_scan.ymax = grid.ymax;
  g_scan.dx = grid.dx;
  g_scan.dy = grid.dy;
  g_scan.nodata1 = grid.nodata1;
  g_scan.nodata2 = grid.nodata2;
  g_scan.nx = grid.nx;
  g_scan.ny = grid.ny;
  g_scan.state = kScanWaiting;
}

int read_scanned(int32_t model, int32_t nmax, const ReadForm& form, float* first, float* second) {
  if (!valid_slot(model) || model != g_scan.slot || form.form != g_scan.form) return kBadSlot;

  int code = 0;
  if (g_scan.state > kStateFailedBase) {
    code = g_scan.state - kStateFailedBase;
  } else if (g_scan.state == kScanWaiting) {
    const int64_t nodes = int64_t{g_scan.nx} * g_scan.ny;
    if (nmax < nodes) {
      code = kArrayTooSmall;
    } else if (!file_still_open()) {
      code = kBadRecord;  // another call closed or reused the unit since the scan
    } else {
      copy_record_to_slot(model, form.two_components);
      const auto count = static_cast<std::size_t>(nodes);
      // The scan has moved the file on, and the node reader expects it at its first byte.
      if (!core::rewind_unit(g_scan.unit)) {
        code = kBadRecord;
      } else {
        code = form.nodes(g_scan, std::span<float>(first, count),
                          second != nullptr ? std::span<float>(second, count) : std::span<float>());
      }
    }
    g_scan.state = code == 0 ? kScanLoaded : kStateFailedBase + code;
  } else {
    code = kNothingWaiting;
    g_scan.state = kStateFailedBase + kNothingWaiting;
  }
  close_scanned_file();

  if (code == 0) {
    mark_grid_ready(model);
  } else {
    mark_grid_failed(model, code);
  }
  return code;
}

}  // namespace palvek::grids
