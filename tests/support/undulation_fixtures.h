#pragma once
// Test support: the undulation files the loader tests, the conformance program and the fuzz
// seeds share, written line by line from the record descriptions of the format, and the load
// called as a host calls it, with every host array at its exact size.
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "palvek.h"
#include "degrees.h"  // beside this file: also included by the conformance program

namespace palvek_test {

// Systems of the undulation tests: the host's Gauss-Krueger system on Bessel's ellipsoid, the
// number reserved for the file's system, and a host on GRS 80 for loads through a datum step.
inline constexpr int32_t kUndHost = 1;
inline constexpr int32_t kUndFile = 2;
inline constexpr int32_t kUndHostGrs80 = 3;
inline constexpr int32_t kUndZone = 3;  // the host's zone, central meridian 9 E

inline void define_undulation_hosts() {
  int32_t ierr = -1;
  const int32_t bessel = 1, grs80 = 4, gauss_krueger = 1;
  DEFSYSTEM(&kUndHost, &bessel, &gauss_krueger, &ierr);
  DEFSYSTEM(&kUndHostGrs80, &grs80, &gauss_krueger, &ierr);
}

// Fixture 1: five support points on Bessel's ellipsoid in Gauss-Krueger zone 3, the four
// corners of a 20 km square and one inner point written with implied decimals, behind a
// "TRAN" record that a load without a datum step passes over with its list. Lines 1..14.
inline std::vector<std::string> support_point_fixture() {
  return {
      "KOMM Testmodell Harz",                                 // 1
      "ABBI 0",                                               // 2
      "ELLI 0",                                               // 3
      "TRAN 1 DHDN nach ETRS89",                              // 4
      "598.1 73.7 418.2 0.202 0.045 -2.455 6.7",              // 5
      "PSEU -99",                                             // 6
      "UNDU",                                                 // 7
      "P1 3500000.000 5500000.000 47.100",                    // 8
      "P2 3520000.000 5500000.000 47.300",                    // 9
      "P3 3520000.000 5520000.000 47.800",                    // 10
      "P4 3500000.000 5520000.000 47.500",                    // 11
      "P5 3510000000 5508000000 47410",                       // 12: 3510000.000 5508000.000 47.410
      "ENDE",                                                 // 13
      "KOMM Ende der Datei",                                  // 14
  };
}

// The points of fixture 1 as the file states them: easting, northing, undulation.
struct FilePoint {
  double y, x, u;
};
inline std::vector<FilePoint> support_point_fixture_points() {
  return {{3500000.0, 5500000.0, 47.1},
          {3520000.0, 5500000.0, 47.3},
          {3520000.0, 5520000.0, 47.8},
          {3500000.0, 5520000.0, 47.5},
          {3510000.0, 5508000.0, 47.41}};
}

// Fixture 5: a geographic grid of 3 by 3 nodes (latitudes 47.0, 47.5, 48.0, longitudes 9.0,
// 9.5, 10.0) on Bessel's ellipsoid, its lines shuffled, the node (48.0, 10.0) missing. The
// grid lines are lines 5..12.
inline std::vector<std::string> geographic_grid_fixture() {
  return {
      "KOMM Gitter",  // 1
      "ABBI 9",       // 2
      "ELLI 0",       // 3
      "GITT",         // 4
      "47.5 9.5 47.6", "48.0 9.0 47.3", "47.0 9.0 47.0", "47.0 10.0 47.8",
      "47.5 9.0 47.2", "48.0 9.5 47.7", "47.0 9.5 47.4", "47.5 10.0 48.0",
  };
}

// Lines joined with the given line end, the last one included.
inline std::string undulation_text(const std::vector<std::string>& lines, const std::string& eol = "\n") {
  std::string s;
  for (const std::string& l : lines) s += l + eol;
  return s;
}

inline void write_undulation_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One call of UNDLES and what it left. The arrays are allocated at exactly the sizes the host
// declares (NPMAX, NPMAX + 3, NWORK) and hold the model: keep the object alive, unmoved in
// memory of its arrays, while the slot is queried.
struct UndulationLoad {
  int32_t model = 1;
  std::string file;
  int32_t lun = 43;
  int32_t nsysd = kUndFile, nsysu = kUndHost, kstr = kUndZone;
  std::string ctran = "0";
  int32_t npmax = 20, nwork = 400;

  std::vector<double> ysu, xsu, usu, rsu, py, px;
  std::vector<float> hra;
  int32_t n = -7, nhull = -7, ierr = -7;

  void run() {
    const std::size_t np = npmax > 0 ? static_cast<std::size_t>(npmax) : 0;
    ysu.assign(np, -1.0);
    xsu.assign(np, -1.0);
    usu.assign(np, -1.0);
    rsu.assign(npmax + 3 > 0 ? static_cast<std::size_t>(npmax + 3) : 0, -1.0);
    py.assign(np, -1.0);
    px.assign(np, -1.0);
    hra.assign(nwork > 0 ? static_cast<std::size_t>(nwork) : 0, -1.0F);
    UNDLES(&model, file.data(), static_cast<palvek_len>(file.size()), &lun, &nsysd, &nsysu, &kstr, ctran.data(),
           static_cast<palvek_len>(ctran.size()), &npmax, ysu.data(), xsu.data(), usu.data(), rsu.data(), py.data(),
           px.data(), &nwork, hra.data(), &n, &nhull, &ierr);
  }
};

// The seven-parameter similarity of an undulation file written out for the tests: TX, TY, TZ
// (m), RX, RY, RZ (seconds of arc), m, with R = Rz Ry Rx, counter-clockwise positive.
inline std::array<double, 3> seven_parameter_step(const std::array<double, 7>& p, double X, double Y, double Z) {
  const double s = 1.0 / 3600.0 / kRho;
  const double ax = p[3] * s, ay = p[4] * s, az = p[5] * s;
  const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  return {p[0] + p[6] * ((cy * cz * X + (-cx * sz + sx * sy * cz) * Y) + (sx * sz + cx * sy * cz) * Z),
          p[1] + p[6] * ((cy * sz * X + (cx * cz + sx * sy * sz) * Y) + (-sx * cz + cx * sy * sz) * Z),
          p[2] + p[6] * ((-sy * X + sx * cy * Y) + cx * cy * Z)};
}

}  // namespace palvek_test
