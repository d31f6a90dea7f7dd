#pragma once
// Test support for the undulation models: the load messages read back as a host reads them,
// a query as a host makes it, and the least-squares plane of support points.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/undulation_fixtures.h"

namespace palvek_test {

struct LoadMessage {
  int32_t kd;
  int32_t kf;
  std::string text;  // the 100 characters UNDINF wrote
};

// Every message left, in order, through UNDINF with a host text of 100 characters.
inline std::vector<LoadMessage> read_messages() {
  std::vector<LoadMessage> out;
  for (int guard = 0; guard < 100; ++guard) {
    int32_t kd = -7, kf = -7;
    char text[100];
    UNDINF(&kd, &kf, text, 100);
    if (kd == -1) break;
    out.push_back({kd, kf, std::string(text, 100)});
  }
  return out;
}

// A message text as the list hands it out: blank-padded to 100 characters.
inline std::string padded(const std::string& s) { return s + std::string(100 - s.size(), ' '); }

// The outputs of UNDPUN, preset to values it never writes.
struct UndQuery {
  double u = -777.0;
  int32_t ierr = -7;
};

inline UndQuery undpun(int32_t model, double y, double x) {
  UndQuery q;
  UNDPUN(&model, &y, &x, &q.u, &q.ierr);
  return q;
}

// The least-squares plane u = um + a1 (y - ym) + a2 (x - xm) of points (y, x, u) about their
// centroid (ym, xm, um): with the centroid removed, the slopes solve the 2 by 2 normal equations.
struct CentroidPlane {
  double ym, xm, um, a1, a2;
  double at(double y, double x) const { return um + a1 * (y - ym) + a2 * (x - xm); }
};

inline CentroidPlane centroid_plane(const std::vector<FilePoint>& pts) {
  const auto n = static_cast<double>(pts.size());
  double ym = 0, xm = 0, um = 0;
  for (const FilePoint& p : pts) {
    ym += p.y / n;
    xm += p.x / n;
    um += p.u / n;
  }
  double syy = 0, sxx = 0, syx = 0, syu = 0, sxu = 0;
  for (const FilePoint& p : pts) {
    const double dy = p.y - ym, dx = p.x - xm, du = p.u - um;
    syy += dy * dy;
    sxx += dx * dx;
    syx += dy * dx;
    syu += dy * du;
    sxu += dx * du;
  }
  const double det = syy * sxx - syx * syx;
  return {ym, xm, um, (syu * sxx - sxu * syx) / det, (sxu * syy - syu * syx) / det};
}

}  // namespace palvek_test
