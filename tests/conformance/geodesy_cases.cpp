// Geocentric coordinates and the direct and inverse geodetic problems.
#include "conformance.h"
#include "palvek.h"

namespace {

// Defines system nr on ellipsoid iell with iabb 1. ierr is thrown away, so a failed definition
// shows only in the outputs of later calls.
void define(int32_t nr, int32_t iell) {
  const int32_t iabb = 1;
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
}

void geographic(const conformance::Out& out, int32_t nr, double x, double y, double z) {
  // Outputs start at distinct sentinels, so an output the routine leaves unwritten shows as -1, -2
  // or -3 in the text.
  double p = -1, l = -2, h = -3;
  int32_t ierr = -1;
  GEZGEG(&nr, &x, &y, &z, &p, &l, &h, &ierr);
  out.integer("GEZGEG ierr", ierr);
  out.real("PHI", p);
  out.real("LAM", l);
  out.real("H", h);
}

void inverse(const conformance::Out& out, int32_t nr, double phi1, double lam1, double phi2, double lam2) {
  double az12 = -1, az21 = -2, s = -3;
  int32_t ierr = -1;
  GEOHA2(&nr, &phi1, &lam1, &phi2, &lam2, &az12, &az21, &s, &ierr);
  out.integer("GEOHA2 ierr", ierr);
  out.real("AZ12", az12);
  out.real("AZ21", az21);
  out.real("S", s);
}

}  // namespace

CONFORMANCE_CASE(geocentric) {
  // All six ellipsoids are tried in turn, and each one redefines system 1 before its sweep.
  for (int32_t iell = 1; iell <= 6; ++iell) {
    define(1, iell);
    const int32_t nr = 1;
    // 11.25 is exact in binary, so phi reaches 90 exactly: 17 latitudes from pole to pole.
    for (double phi = -90; phi <= 90; phi += 11.25) {
      for (double lam : {-179.75, -33.3, 0.0, 12.5, 90.0, 180.0}) {
        for (double h : {-1e4, -50.0, 0.0, 312.75, 1e5, 1e6}) {
          double x = 0, y = 0, z = 0;
          int32_t ierr = -1;
          GEGGEZ(&nr, &phi, &lam, &h, &x, &y, &z, &ierr);
          out.integer("GEGGEZ ierr", ierr);
          out.real("X", x);
          out.real("Y", y);
          out.real("Z", z);
          // The geocentric result goes back through GEZGEG, so each line pair is a forward and
          // inverse round trip.
          geographic(out, nr, x, y, z);
        }
      }
    }
  }
}

CONFORMANCE_CASE(geocentric_special_points) {
  define(1, 1);
  // Points on the axes, a signed zero, the origin itself, points within a millimetre-scale offset
  // of the centre, a y of 1e-150, and two points well off the surface.
  const double points[][3] = {{6377497.155, 0, 0}, {0, 0, 6356178.96}, {-0.0, 0, -6356000}, {0, 0, 1000},
                              {0.0005, 0, 0.0005}, {0, 0.0005, 0},      {0, 1e-150, 6356100}, {0, 0, 0},
                              {-3e6, -4e6, 2e6},   {1e7, 2e7, -3e7}};
  for (const auto& pt : points) geographic(out, 1, pt[0], pt[1], pt[2]);
}

CONFORMANCE_CASE(geocentric_far_below_the_surface) {
  define(1, 1);
  // Directions of unit length, in both hemispheres.
  const double directions[][3] = {{0.6, 0.8, 0.0}, {0.48, 0.64, 0.6}, {0.36, 0.48, 0.8}, {0.0, 0.28, 0.96},
                                  {0.8, 0.0, -0.6}, {0.28, 0.0, -0.96}, {1.0, 0.0, -0.0}};
  // Each radius scales every unit direction, giving points at many depths on the same rays.
  for (double r : {0.002, 0.5, 30.0, 2500.0, 20000.0, 43000.0, 70000.0, 1.5e6, 5e6, 6.25e6}) {
    for (const auto& d : directions) geographic(out, 1, r * d[0], r * d[1], r * d[2]);
  }
}

CONFORMANCE_CASE(geodetic_problems) {
  for (int32_t iell : {1, 4}) {
    define(2, iell);
    const int32_t nr = 2;
    // 14.9 is not exact in binary, so phi1 accumulates rounding and ends near 89.3. IEEE doubles
    // keep that sum identical across builds.
    for (double phi1 = -89.5; phi1 <= 89.5; phi1 += 14.9) {
      // Azimuths run past 180 to 270 in exact 37.5 steps, so out-of-range directions are exercised
      // too.
      for (double az = -180; az <= 270; az += 37.5) {
        for (double s : {0.0, 1.0, 1234.567, 1e5, 2.5e6, 1.5e7}) {
          const double lam1 = 7.25;
          double phi2 = 0, lam2 = 0, az21 = 0;
          int32_t ierr = -1;
          GEOHA1(&nr, &phi1, &lam1, &az, &s, &phi2, &lam2, &az21, &ierr);
          out.integer("GEOHA1 ierr", ierr);
          out.real("PHI2", phi2);
          out.real("LAM2", lam2);
          out.real("AZ21", az21);
          // The inverse problem is solved between the start and the computed end point, which
          // checks the direct result.
          inverse(out, nr, phi1, lam1, phi2, lam2);
        }
      }
    }
  }
}

CONFORMANCE_CASE(geodetic_problems_special_lines) {
  define(2, 1);
  // Lines near antipodal on the equator, lines across the antimeridian, a longitude of -181,
  // coincident points, a line to the pole, a line from near one pole to near the other, and an
  // antipodal pair.
  const double lines[][4] = {{0, 0, 0, 179.5}, {0, 0, 0, 179}, {10, 179, 20, -179}, {10, -181, 20, -179},
                             {50, 10, 50, 10}, {0, 10, 90, 10}, {-89.99, 0, 89.99, 120}, {45, 0, -45, 180}};
  for (const auto& ln : lines) inverse(out, 2, ln[0], ln[1], ln[2], ln[3]);
}
