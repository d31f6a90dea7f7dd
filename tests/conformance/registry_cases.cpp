// Ellipsoids, system definitions, text helpers and degree conversions.
#include <cstring>

#include "conformance.h"
#include "palvek.h"

CONFORMANCE_CASE(ellipsoids) {
  // Each built-in ellipsoid is defined into slot 1 in turn, replacing the previous one.
  for (int32_t iell = 1; iell <= 6; ++iell) {
    const int32_t nr = 1, iabb = 1;
    int32_t ierr = -1;
    DEFSYSTEM(&nr, &iell, &iabb, &ierr);
    double a = 0, b = 0;
    GIBELLPAR(&nr, &a, &b, &ierr);
    out.real("a", a);
    out.real("b", b);
    // 7.5 and its multiples are exact in binary, so phi takes 25 values and ends exactly on 90.
    for (double phi = -90; phi <= 90; phi += 7.5) {
      double r = 0;
      GEGRAD(&nr, &phi, &r, &ierr);
      out.real("GEGRAD", r);
      const int32_t nell = 0;
      // Dividing by degrees per radian gives radians for ELLRAD and MERBOG, which take nell 0
      // rather than the slot number nr.
      const double rad = phi / 57.29577951308232;
      double eta2, m, n, rr, g;
      ELLRAD(&nell, &rad, &eta2, &m, &n, &rr);
      MERBOG(&nell, &rad, &g);
      out.real("eta2", eta2);
      out.real("M", m);
      out.real("N", n);
      out.real("R", rr);
      out.real("G", g);
    }
  }
}

CONFORMANCE_CASE(user_system) {
  const int32_t nr = 4, iell = -1, iabb = -1;
  // a and b are given directly because iell is -1.
  const double a = 6378000.5, b = 6357000.25, l0 = 9, phi0 = 50.25, zb = 3, kz = 1e6, fe = 5e5, fn = 1234.5;
  const double mx = 0.9999, my = 0.9998, rmin = 0, rmax = 1e8, hmin = -1e7, hmax = 1e7;
  int32_t ierr = -1;
  DEFSYSENH(&nr, &iell, &iabb, &a, &b, &l0, &phi0, &zb, &kz, &fe, &fn, &mx, &my, &rmin, &rmax, &hmin, &hmax, &ierr);
  out.integer("ierr", ierr);
  // MERBOG reads nell 3 here, while the system above went into slot 4.
  const int32_t nell = 3;
  // phi adds 0.1 in floating point, so whether the last value lands just below or just above 1.5
  // decides whether it is printed.
  for (double phi = -1.5; phi <= 1.5; phi += 0.1) {
    double g;
    MERBOG(&nell, &phi, &g);
    out.real("G", g);
  }
}

CONFORMANCE_CASE(degrees) {
  // The angles include turns beyond ±360, exactly 180, and values just short of a whole degree.
  const double angles[] = {0, -0.5, 12.345678901234, -179.99999999, 180, 359.5, -725.25, 47.999999999999};
  for (double v : angles) {
    for (int32_t mode : {2, 4}) {
      // lam takes the negated angle, so each call covers both signs.
      double phi = v, lam = -v;
      int32_t igb = 0, imb = 0, igl = 0, iml = 0, ivb = 0, ivl = 0;
      double sb = 0, sl = 0;
      GEODIM(&phi, &lam, &igb, &imb, &sb, &igl, &iml, &sl, &mode, &ivb, &ivl);
      out.integer("igb", igb);
      out.integer("imb", imb);
      out.real("sb", sb);
      out.integer("igl", igl);
      out.integer("iml", iml);
      out.real("sl", sl);
      double rmb = 0, rml = 0;
      GEODIG(&phi, &lam, &igb, &rmb, &igl, &rml, &mode, &ivb, &ivl);
      out.real("rmb", rmb);
      out.real("rml", rml);
      // mode - 1 gives 1 or 3. The phi and lam printed afterwards record what this call leaves in
      // them from the fields filled above.
      const int32_t back = mode - 1;
      GEODIM(&phi, &lam, &igb, &imb, &sb, &igl, &iml, &sl, &back, &ivb, &ivl);
      out.real("phi", phi);
      out.real("lam", lam);
    }
  }
}

CONFORMANCE_CASE(text_helpers) {
  // The fields include a D exponent, a trailing sign, a comma, an empty string and a bare
  // exponent; each field is also the label of its result.
  const char* fields[] = {"42", " -7 ", "1.5d-3", "E5", "12-", "1,5", "", "1E+"};
  for (const char* f : fields) {
    const int32_t n = static_cast<int32_t>(std::strlen(f));
    // ITSZAL gets both the hidden length and n, which are equal here.
    out.integer(f, ITSZAL(f, static_cast<palvek_len>(std::strlen(f)), &n));
  }
  char s[] = "kopf\xe4Z9";
  const int32_t n = 7;
  // One buffer serves as both input and output. Both hidden lengths are 1 while n is 7, and s
  // holds a byte above 127 before the final letter and digit.
  UPPCAS(s, 1, s, 1, &n);
  out.text("UPPCAS", s, 7);
}

// A system assembled from its two halves: the ellipsoid and then a zoned user projection, with
// the refusals of both routines, and the is-defined test of a number outside 1..10 and of the
// assembled system.
CONFORMANCE_CASE(system_halves) {
  const int32_t nr = 3, zero = 0;
  out.integer("ISTSYSTEM(0)", ISTSYSTEM(&zero));
  int32_t ierr = -1;
  const int32_t user_ellipsoid = -1, refused_ellipsoid = 6;
  const double a = 6378137.0, b = 6356752.314140356;
  DEFELL(&nr, &refused_ellipsoid, &a, &b, &ierr);
  out.integer("DEFELL(6) ierr", ierr);
  DEFELL(&nr, &user_ellipsoid, &a, &b, &ierr);
  out.integer("DEFELL ierr", ierr);
  const int32_t user_projection = -1, refused_projection = 3;
  const double zb = 6, l0 = -177, kz = 1e6, fe = 5e5, fn = 0, m0 = 0.9996;
  DEFABB(&nr, &refused_projection, &zb, &l0, &kz, &fe, &fn, &m0, &ierr);
  out.integer("DEFABB(3) ierr", ierr);
  DEFABB(&nr, &user_projection, &zb, &l0, &kz, &fe, &fn, &m0, &ierr);
  out.integer("DEFABB ierr", ierr);
  // This query runs after both halves, to compare with the result for 0 above.
  out.integer("ISTSYSTEM", ISTSYSTEM(&nr));
  double phi = 48.1, lam = 11.6, rw = 0, hw = 0;
  int32_t izone = 0;
  const int32_t mode = 2;  // in the zone of the longitude
  GEGGKO(&nr, &phi, &lam, &izone, &rw, &hw, &mode, &ierr);
  out.integer("zone", izone);
  out.real("RW", rw);
  out.real("HW", hw);
  out.integer("ierr", ierr);
}
