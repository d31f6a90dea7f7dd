#pragma once
// The record level of an undulation file: header records that name the reference system of the
// file's coordinates (projection "ABBI", ellipsoid "ELLI", numbered datum transformations
// "TRAN", the grid's no-data value "PSEU", comments "KOMM"), then support-point blocks ("UNDU"
// up to its "ENDE") or one grid block ("GITT" to the end of the file), and "ENDE", after which
// nothing is read.
//
// The user projection, the user ellipsoid and a selected datum transformation are followed by
// a free-format list of numbers: values separated by blanks or by one comma (with any blanks
// and line ends around it), the end of a line separating values as well, continued on the next
// line while values are missing; only the first 100 columns of a line count, values are read
// with no implied decimals, and what follows the last value needed on its line is ignored.
// Repeat counts, a slash and null values (two commas with nothing between, or a comma before
// the first value) are not accepted: such a list cannot be read.
//
// At every block start the file's reference system is defined in the system number NSYSD that
// the host reserved for it, from the header records read so far.
#include <cstdint>
#include <span>

#include "geoid/support_block.h"

namespace palvek::geoid {

// UNDEIN: reads the file open on the unit of the working state from its first line. n (in
// points) is set to 0 and counted by the block readers; `record` counts every line consumed,
// the lines of parameter lists and skipped lines included. ierr (0 on entry) follows the load's
// rules: a faulty record sets its code only while ierr is 0 and the reading goes on; a failed
// block start (23, 24, 25, 31) or grid block (6, 32, 33) sets its code whatever ierr held and
// ends the reading. On return the working state holds the model kind and the geographic flag.
// HRA holds nwork elements.
void UNDEIN(int32_t model, SupportPoints points, int32_t nwork, std::span<float> HRA, int32_t& record, int32_t& ierr);

}  // namespace palvek::geoid
