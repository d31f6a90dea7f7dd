#pragma once
// The two-step load of grid files: a scan validates the whole file and leaves it open, the
// read that follows re-reads it from the start into the host's node arrays and records the
// grid in a slot. Between the two, the library keeps one GridScanRecord.
//
// Every file form uses the same scan prologue (begin_scan, end_scan) and the same read driver
// (read_scanned); a form supplies only its validation and its node reader.
#include <cstdint>
#include <span>

#include "core/file_units.h"
#include "grids/grid_codes.h"
#include "text/text.h"

namespace palvek::grids {

// The file forms; a read accepts only a record that a scan of its own form filled.
enum class FileForm : int32_t {
  kNone = 0,
  kTextGrid1,   // text grid, one value per node
  kTextGrid2,   // text grid, two values per node
  kNtv2Text,
  kNtv2Binary,
  kCombinedDatum,
  kRaster,
};

// Code of a failed read of a grid file: 13 where the file ends too early, bad_read_code (7
// among the values, 11 in a header) for any other failure.
inline int read_failure_code(core::ReadStatus s, int bad_read_code = kBadRecord) {
  return s == core::ReadStatus::kEnd ? kEndsEarly : bad_read_code;
}

// States of the record besides 50 + code.
inline constexpr int32_t kScanNothing = 0;  // nothing scanned since the library was loaded
inline constexpr int32_t kScanWaiting = 1;  // scanned; the file is open on the recorded unit
inline constexpr int32_t kScanLoaded = 2;   // read done; the file is closed

struct GridScanRecord {
  double xmin, ymin;   // first coordinate of the nodes I = 1, second of the nodes J = 1
  double xmax, ymax;   // the same of the nodes I = NX, J = NY
  double dx, dy;       // node spacings
  double nodata1, nodata2;
  int32_t slot;        // MODEL of the last scan that passed its slot check
  int32_t unit;        // its LUN
  int32_t nx, ny;      // node counts along the first and second coordinate
  int32_t state;       // kScan* or 50 + code
  FileForm form;       // the form whose scan filled the record
  core::FileId file;   // the opening made by that scan; 0 once it is closed
};

// The record as it stands (for the forms' node readers and the tests).
const GridScanRecord& scan_record();

// What a successful validation hands on to the read.
struct ScannedGrid {
  double xmin, ymin, xmax, ymax, dx, dy, nodata1, nodata2;
  int32_t nx, ny;
};

// Steps of every scan up to the validation: the slot check (1, nothing changes), then the
// file of a pending scan is closed, whatever is open on lun is closed, and the file is opened
// on lun (2, state 52, when it cannot be). 0: the file is open on lun at its first byte.
int begin_scan(int32_t model, Text file, int32_t lun, FileForm form);

// Ends a scan that begin_scan opened: code 0 stores the grid with state 1 and leaves the file
// open; any other code stores state 50 + code and closes the file.
void end_scan(int code, const ScannedGrid& grid);

// Reads the node values of the waiting scan (file rewound to its first byte) into the arrays,
// which hold at least NX*NY elements each; returns 0 or the form's code.
using NodeReader = int (*)(const GridScanRecord& scan, std::span<float> first, std::span<float> second);

// Options of the slot copy.
struct ReadForm {
  FileForm form;
  bool two_components;  // the slot gets no-data 2 as well
  NodeReader nodes;
};

// The read step of every form: slot check (1, nothing changes; also for a record filled by a
// scan of another form), then the record's state decides: a failed scan's code, 4 for arrays
// shorter than NX*NY, the node read, or 5 for a read after a completed load. The file is
// closed and the slot's number word and state written in every case but 1. second is empty
// for a one-component form.
int read_scanned(int32_t model, int32_t nmax, const ReadForm& form, float* first, float* second);

}  // namespace palvek::grids
