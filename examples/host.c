/* A small host: loads the library at run time and calls its routines by name, as a
 * surveying program does. Usage: example_host [path-to-the-library]
 * Build: cc host.c -o host -ldl (add -m32 for the 32-bit library). Without a path it loads
 * libpalvek64.so (libpalvek32.so when built for i386) from the loader's search path. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

#ifndef PALVEK_LIBRARY_FILE
#ifdef __i386__
#define PALVEK_LIBRARY_FILE "libpalvek32.so"
#else
#define PALVEK_LIBRARY_FILE "libpalvek64.so"
#endif
#endif

typedef void defsystem_fn(const int32_t*, const int32_t*, const int32_t*, int32_t*);
typedef void gibellpar_fn(const int32_t*, double*, double*, int32_t*);
typedef int32_t istsystem_fn(const int32_t*);
typedef void geggko_fn(const int32_t*, const double*, const double*, int32_t*, double*, double*, const int32_t*,
                       int32_t*);
typedef void gkogeg_fn(const int32_t*, const double*, const double*, double*, double*, int32_t*);

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : PALVEK_LIBRARY_FILE;
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  defsystem_fn* defsystem = (defsystem_fn*)dlsym(lib, "DEFSYSTEM");
  gibellpar_fn* gibellpar = (gibellpar_fn*)dlsym(lib, "GIBELLPAR");
  istsystem_fn* istsystem = (istsystem_fn*)dlsym(lib, "ISTSYSTEM");
  geggko_fn* geggko = (geggko_fn*)dlsym(lib, "GEGGKO");
  gkogeg_fn* gkogeg = (gkogeg_fn*)dlsym(lib, "GKOGEG");
  if (!defsystem || !gibellpar || !istsystem || !geggko || !gkogeg) {
    fprintf(stderr, "missing routine: %s\n", dlerror());
    return 1;
  }

  /* System 1: Bessel ellipsoid, Gauss-Krueger 3-degree zones. */
  const int32_t nr = 1, iell = 1, iabb = 1;
  int32_t ierr = -1;
  defsystem(&nr, &iell, &iabb, &ierr);
  printf("DEFSYSTEM(1, Bessel, Gauss-Krueger): IERR %d, ISTSYSTEM %d\n", (int)ierr, (int)istsystem(&nr));

  double a = 0, b = 0;
  gibellpar(&nr, &a, &b, &ierr);
  printf("GIBELLPAR(1): a = %.4f m, b = %.6f m, IERR %d\n", a, b, (int)ierr);

  if (ierr != 0) {
    dlclose(lib);
    return 1;
  }

  /* Geographic -> Gauss-Krueger (zone from the longitude) -> geographic. */
  const double phi = 52.5163, lam = 13.3777;
  const int32_t zone_from_longitude = 2;
  int32_t zone = 0;
  double rw = 0, hw = 0;
  geggko(&nr, &phi, &lam, &zone, &rw, &hw, &zone_from_longitude, &ierr);
  printf("GEGGKO(%.4f N, %.4f E): zone %d, RW = %.3f m, HW = %.3f m, IERR %d\n", phi, lam, (int)zone, rw, hw,
         (int)ierr);
  if (ierr != 0) {
    dlclose(lib);
    return 1;
  }
  double phi_back = 0, lam_back = 0;
  gkogeg(&nr, &rw, &hw, &phi_back, &lam_back, &ierr);
  printf("GKOGEG(%.3f, %.3f): %.10f N, %.10f E, IERR %d\n", rw, hw, phi_back, lam_back, (int)ierr);

  dlclose(lib);
  return ierr == 0 ? 0 : 1;
}
