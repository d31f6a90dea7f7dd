#pragma once
// Datum step of an undulation file: a seven-parameter spatial similarity transformation of
// geocentric cartesian coordinates from the file's datum into the host's datum,
//   X' = T + m R X,   R = Rz(rz) Ry(ry) Rx(rx),
// with the rotations counter-clockwise positive and rigorous for any angle (no small-angle
// form). The loader carries every support point and grid node forward; the point query takes
// its point back through the inverse, the transposed rotation applied to X' - T, divided by m.
#include <array>

#include "transform/transform3d.h"

namespace palvek::geoid {

using Vec3 = transform::Vec3;

// The datum step of the current load or query: thirteen reals in this order (the order in
// which a slot keeps them).
struct DatumStep {
  transform::Rotation R;  // row by row: R11, R12, R13, R21, ...
  double m;               // scale factor, 1 for no scale change
  double tx, ty, tz;      // translations (m)
};

namespace detail {
extern DatumStep UNDTRA;  // zero at load; meaningful only while a model's transformation flag is 1
}

// The seven values of a datum transformation as an undulation file gives them: TX, TY, TZ (m),
// RX, RY, RZ (seconds of arc), m.
using DatumValues = std::array<double, 7>;

// UNDT3I: sets the datum step from the file's values, replacing it entirely.
void UNDT3I(const DatumValues& values);

// UNDT3P: a point of the file's datum in the host's datum.
Vec3 UNDT3P(const Vec3& p);

// The inverse step: a point of the host's datum in the file's datum. m is not 0 (the record
// reader refuses a scale factor of 0).
Vec3 inverse_datum_step(const Vec3& q);

}  // namespace palvek::geoid
