/* A host linked against the installed library: includes palvek.h and calls the routines
 * directly. Build, with the library installed under a prefix that pkg-config searches:
 *   cc linked_host.c -o linked_host $(pkg-config --cflags --libs palvek64)
 * (palvek32 and -m32 for the 32-bit library). */
#include <stdint.h>
#include <stdio.h>

#include "palvek.h"

int main(void) {
  /* System 1: Bessel ellipsoid, Gauss-Krueger 3-degree zones. */
  const int32_t nr = 1, bessel = 1, gauss_krueger = 1;
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &bessel, &gauss_krueger, &ierr);
  if (ierr != 0) return 1;

  /* Latitude and longitude to Gauss-Krueger coordinates in the zone of the longitude, and back. */
  const double phi = 52.5163, lam = 13.3777;
  const int32_t zone_of_the_longitude = 2;
  int32_t zone = 0;
  double rw = 0, hw = 0, phi_back = 0, lam_back = 0;
  GEGGKO(&nr, &phi, &lam, &zone, &rw, &hw, &zone_of_the_longitude, &ierr);
  if (ierr != 0) return 1;
  GKOGEG(&nr, &rw, &hw, &phi_back, &lam_back, &ierr);
  if (ierr != 0) return 1;

  char version[16];
  VERSKO(version, sizeof version);
  printf("Palvek %.16s: zone %d, RW = %.3f m, HW = %.3f m, back to %.9f N, %.9f E\n", version, (int)zone, rw, hw,
         phi_back, lam_back);
  return 0;
}
