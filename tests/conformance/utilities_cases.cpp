// Dates, version text and number formatting.
#include <cstring>

#include "conformance.h"
#include "palvek.h"

CONFORMANCE_CASE(dates) {
  // n steps by 97531 from -800000, giving 42 day numbers up to 3198771.
  for (int32_t n = -800000; n <= 3200000; n += 97531) {
    int32_t idat = 0, y = 0, m = 0, d = 0, ntag = n, ierr = -1;
    const int32_t from_day = 2, to_day = 3, day_of_year = 4;
    BERDAT(&idat, &y, &m, &d, &ntag, &from_day, &ierr);
    out.integer("idat", idat);
    out.integer("year", y);
    out.integer("month", m);
    out.integer("day", d);
    // idat, y, m and d keep what the first call wrote. This call and the next two start from those
    // values, and each overwrites ntag.
    BERDAT(&idat, &y, &m, &d, &ntag, &to_day, &ierr);
    out.integer("ntag", ntag);
    BERDAT(&idat, &y, &m, &d, &ntag, &day_of_year, &ierr);
    out.integer("day of year", ntag);
    const int32_t packed = 1;
    BERDAT(&idat, &y, &m, &d, &ntag, &packed, &ierr);
    out.integer("ierr", ierr);
    out.integer("ntag", ntag);
  }
  char v[20];
  // Filling v with '-' first shows which of the 20 bytes VERSKO leaves untouched, since the whole
  // buffer is printed.
  std::memset(v, '-', sizeof v);
  VERSKO(v, sizeof v);
  out.text("VERSKO", v, sizeof v);
}

CONFORMANCE_CASE(writefort) {
  const char* forms[] = {"(F10.3)", "(F8.2,' m')", "(E12.4)", "(1PE14.6E3)", "(ES15.7)", "(EN14.5)", "(G12.4)",
                         "(D20.12)", "(F0.5)", "(SP,2PF12.3)", "(F40.30)", "(I5)", "('<',G6.3,'>')"};
  const double values[] = {0, 1.5, -1.5, 12.3456, 0.125, 1e-7, 123456789.123, -9.87654321e200, 4.9e-324, 1e300};
  for (const char* f : forms) {
    for (double x : values) {
      char s[48];
      // The length of the form is passed from strlen alongside the pointer. 13 forms times 10
      // values give 130 outputs.
      WRITEFORT(f, static_cast<palvek_len>(std::strlen(f)), &x, s, sizeof s);
      out.text(f, s, sizeof s);
    }
  }
}
