// Military grid references and map sheets of the 1:25 000 series.
#include <cstring>

#include "conformance.h"
#include "palvek.h"

CONFORMANCE_CASE(grid_references) {
  // Valid references of several lengths, plus malformed ones: too many digits, an odd digit count,
  // lower case, a leading blank, zones 0 and 61, unusual letter pairs, and a reference with only
  // two digits.
  const char* refs[] = {"31NAA6602100000", "32UNU0000033000", "33UUP0500000500", "32UNU12345678", "34HBH1234",
                        "18SUJ2337106519", "32UNU12345678901234567890", "32UNU1234567", "32unu1234", " 32UNU1234",
                        "0UNU1234", "61UNU1234", "32UAU1234", "31NAV1234", "60XVB1234", "1CAA00"};
  for (const char* r : refs) {
    double e = -1, n = -1;
    int32_t ierr = -1;
    // The length comes from strlen and is passed explicitly, so the routine need not rely on a
    // terminator.
    MELUTM(r, static_cast<palvek_len>(std::strlen(r)), &e, &n, &ierr);
    out.integer(r, ierr);
    out.real("easting", e);
    out.real("northing", n);
  }
}

// Every band and row letter in an odd and an even zone: the row's cycle comes from the band's
// northings.
CONFORMANCE_CASE(grid_reference_rows) {
  const char bands[] = "CDEFGHJKLMNPQRSTUVWX", rows[] = "ABCDEFGHJKLMNPQRSTUV";
  for (const char* zone : {"31E", "32N"}) {
    for (const char* b = bands; *b; ++b) {
      for (const char* r = rows; *r; ++r) {
        // Nine characters with no terminator. sizeof ref gives 9: zone digits, band, column
        // letter, row letter, four digits.
        const char ref[] = {zone[0], zone[1], *b, zone[2], *r, '1', '2', '3', '4'};
        double e = -1, n = -1;
        int32_t ierr = -1;
        MELUTM(ref, static_cast<palvek_len>(sizeof ref), &e, &n, &ierr);
        out.integer("ierr", ierr);
        out.real("easting", e);
        out.real("northing", n);
      }
    }
  }
}

CONFORMANCE_CASE(map_sheets) {
  for (double phi = 2755.5; phi < 3365; phi += 37.25) {
    for (double lam = 235.5; lam < 1250; lam += 61.75) {
      char tk[4];
      // tk holds four characters with no terminator. It is printed with an explicit length and
      // passed back to TK252BL for the round trip.
      BL2TK25(&phi, &lam, tk, 4);
      out.text("BL2TK25", tk, 4);
      double p = 0, l = 0;
      TK252BL(tk, 4, &p, &l);
      out.real("phi", p);
      out.real("lam", l);
    }
  }
}
