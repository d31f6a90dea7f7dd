#include "geoid/datum_step.h"

namespace palvek::geoid {

namespace detail {
DatumStep UNDTRA;
}

using detail::UNDTRA;

void UNDT3I(const DatumValues& values) {
  // Seconds of arc to radians: first by 3600, then by the degrees per radian.
  auto radians = [](double seconds) { return seconds / 3600.0 / 57.29577951308232; };
  const double rx = radians(values[3]), ry = radians(values[4]), rz = radians(values[5]);
  UNDTRA.R = transform::rotation_matrix(transform::sines_and_cosines(rx, ry, rz));
  UNDTRA.m = values[6];
  UNDTRA.tx = values[0];
  UNDTRA.ty = values[1];
  UNDTRA.tz = values[2];
}

Vec3 UNDT3P(const Vec3& p) {
  const DatumStep& d = UNDTRA;
  // Each row summed from the left, then scaled, then translated.
  const Vec3 r = transform::rotate(d.R, p.x, p.y, p.z);
  return {d.tx + d.m * r.x, d.ty + d.m * r.y, d.tz + d.m * r.z};
}

Vec3 inverse_datum_step(const Vec3& q) {
  const DatumStep& d = UNDTRA;
  const transform::Rotation& R = d.R;
  const double dx = q.x - d.tx, dy = q.y - d.ty, dz = q.z - d.tz;
  return {((R[0] * dx + R[3] * dy) + R[6] * dz) / d.m, ((R[1] * dx + R[4] * dy) + R[7] * dz) / d.m,
          ((R[2] * dx + R[5] * dy) + R[8] * dz) / d.m};
}

}  // namespace palvek::geoid
