/*
 * Palvek: geodetic computations for surveying and mapping software.
 *
 * Binary interface of libpalvek64.so (x86-64) and libpalvek32.so (i386, cdecl):
 *  - every argument is passed by reference; arrays as the address of their first element,
 *    counted from 1 with the first index varying fastest;
 *  - integers are 32-bit signed, reals 64-bit IEEE 754;
 *  - a text argument is followed immediately by its length in characters, passed by value
 *    as a pointer-width signed integer; texts are blank-padded, never NUL-terminated;
 *  - angles are decimal degrees and lengths metres unless a routine says otherwise;
 *  - IERR = 0 is success; outputs a failing call does not produce keep their values.
 */
#ifndef PALVEK_H
#define PALVEK_H

#include <stddef.h>
#include <stdint.h>

#if defined(PALVEK_BUILDING)
#define PALVEK_API __attribute__((visibility("default")))
#else
#define PALVEK_API
#endif

/* Length of a text argument. */
typedef intptr_t palvek_len;

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Ellipsoids and ellipsoid quantities --------------------------------------------------- */

/* Semi-axes of the ellipsoid of transverse Mercator system NR (1..10). IERR 1: NR outside. */
PALVEK_API void GIBELLPAR(const int32_t* nr, double* a, double* b, int32_t* ierr);
/* Gaussian mean radius of curvature of system NR at latitude PHI (degrees). */
PALVEK_API void GEGRAD(const int32_t* nr, const double* phi, double* r, int32_t* ierr);
/* Radii of curvature of ellipsoid record NELL (0..39) at latitude PHI (radians). */
PALVEK_API void ELLRAD(const int32_t* nell, const double* phi, double* eta2, double* m, double* n,
                       double* r);
/* Meridian arc from the equator to latitude PHI (radians) on record NELL (0..9). */
PALVEK_API void MERBOG(const int32_t* nell, const double* phi, double* g);

/* ---- Transverse Mercator system definition ------------------------------------------------- */

PALVEK_API void DEFSYSTEM(const int32_t* nr, const int32_t* iell, const int32_t* iabb, int32_t* ierr);
PALVEK_API void DEFSYSENH(const int32_t* nr, const int32_t* iell, const int32_t* iabb, const double* a,
                          const double* b, const double* l0, const double* phi0, const double* zb,
                          const double* kz, const double* fe, const double* fn, const double* mx,
                          const double* my, const double* rmin, const double* rmax, const double* hmin,
                          const double* hmax, int32_t* ierr);
PALVEK_API void DEFELL(const int32_t* nr, const int32_t* iell, const double* a, const double* b,
                       int32_t* ierr);
PALVEK_API void DEFABB(const int32_t* nr, const int32_t* iabb, const double* zb, const double* l0,
                       const double* kz, const double* fe, const double* fn, const double* m0,
                       int32_t* ierr);
/* 0 when system NR is defined, 1 otherwise. */
PALVEK_API int32_t ISTSYSTEM(const int32_t* nr);

/* ---- Text helpers -------------------------------------------------------------------------- */

/* Kind of characters 1..N of ZEIL: 2 integer (also empty), 1 real, 0 not a number. */
PALVEK_API int32_t ITSZAL(const char* zeil, palvek_len zeil_len, const int32_t* n);
/* ZE2(i) = upper case of ZE1(i) for i = 1..N (arrays of single characters; may be the same). */
PALVEK_API void UPPCAS(const char* ze1, palvek_len ze1_len, char* ze2, palvek_len ze2_len,
                       const int32_t* n);

/* ---- Degrees, minutes and seconds ---------------------------------------------------------- */

PALVEK_API void GEODIM(double* phi, double* lam, int32_t* igb, int32_t* imb, double* sb, int32_t* igl,
                       int32_t* iml, double* sl, const int32_t* mode, int32_t* ivb, int32_t* ivl);
PALVEK_API void GEODIG(double* phi, double* lam, int32_t* igb, double* rmb, int32_t* igl, double* rml,
                       const int32_t* mode, int32_t* ivb, int32_t* ivl);

/* ---- Transverse Mercator conversions and reductions ------------------------------------------ */

/* ---- Geocentric coordinates and geodetic problems -------------------------------------------- */

/* ---- Lambert conformal conic ----------------------------------------------------------------- */

/* ---- Oblique stereographic ------------------------------------------------------------------- */

/* ---- Cassini-Soldner and Soldner coordinate texts -------------------------------------------- */

/* ---- Military grid references and map sheets ------------------------------------------------- */

/* ---- Dates, version text and number formatting ----------------------------------------------- */

/* ---- 2D transformation ----------------------------------------------------------------------- */

/* ---- Trend fits and fixed datum formulas ----------------------------------------------------- */

/* Least-squares straight line u = TC(1) + TC(2) y through N points (YST, UST), unit weights;
 * standard deviations SD and of unit weight S0. IERR 1: fewer than 2 points or singular
 * (nothing else written). */
PALVEK_API void TRGLOE(const int32_t* n, const double* yst, const double* ust, double* tc, double* sd, double* s0,
                       int32_t* ierr);
/* Least-squares plane u = TC(1) + TC(2) x + TC(3) y. IERR 1: fewer than 3 points or singular. */
PALVEK_API void TRSLOE(const int32_t* n, const double* xst, const double* yst, const double* ust, double* tc,
                       double* sd, double* s0, int32_t* ierr);
/* Least-squares polynomial u = sum UGS(k) y^(k-1), k = 1..M. IERR 1: singular; 2: M > 10 or
 * M > N (nothing else written). */
PALVEK_API void TRPLOE(const int32_t* n, const double* yst, const double* ust, const int32_t* m, double* ugs,
                       double* sgs, double* s0, int32_t* ierr);
/* Values of the line, the plane and the polynomial at a point. */
PALVEK_API void TRGPUN(const double* y, double* value, const double* tc);
PALVEK_API void TRSPUN(const double* x, const double* y, double* value, const double* tc);
PALVEK_API void TRPPUN(const double* y, double* value, const int32_t* m, const double* ugs);

/* Fixed datum formulas on latitude PHI and longitude LAM in degrees: (PHI1, LAM1) in the first
 * datum of the name, (PHI2, LAM2) out in the second; the pairs may be the same variables. */
PALVEK_API void ETRS2DHDN_N(const double* phi1, const double* lam1, double* phi2, double* lam2);
PALVEK_API void DHDN2ETRS_N(const double* phi1, const double* lam1, double* phi2, double* lam2);
PALVEK_API void ED502DHDN_N(const double* phi1, const double* lam1, double* phi2, double* lam2);
PALVEK_API void DHDN2ED50_N(const double* phi1, const double* lam1, double* phi2, double* lam2);

/* ---- 3D similarity transformation ------------------------------------------------------------ */

/* ---- Regular grids --------------------------------------------------------------------------- */

/* ---- Scattered-point interpolation and residual distribution --------------------------------- */

/* ---- Geoid undulation models ----------------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* PALVEK_H */
