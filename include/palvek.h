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

/* Full coordinates of system NR: the easting RW carries the zone number times the zone factor in
 * front of the false easting, the northing HW the false northing. IERR: 0 success; 1 NR outside
 * 1..10 or not defined; 4 MODE not accepted; 5 the given easting at or beyond its zone's false
 * easting (results complete); 6 the same for the result, for GKOMER also a result outside the
 * window (results complete); 8 a given point outside the window, a zone number that cannot be
 * formed or a footpoint beyond a pole (nothing written), for GEGGKO a result outside the window
 * (written). */

/* RW, HW to latitude and longitude, the zone taken from RW. */
PALVEK_API void GKOGEG(const int32_t* nr, const double* rw, const double* hw, double* phi, double* lam, int32_t* ierr);
/* Latitude and longitude to RW, HW: MODE 2 in the zone of the longitude (returned in IZONE),
 * MODE 3 in the zone IZONE. */
PALVEK_API void GEGGKO(const int32_t* nr, const double* phi, const double* lam, int32_t* izone, double* rw, double* hw,
                       const int32_t* mode, int32_t* ierr);
/* RW, HW to latitude and longitude: MODE -1 zone from RW (returned in IZONE), MODE 0 about the
 * central meridian of zone IZONE. */
PALVEK_API void GKGGEG(const int32_t* nr, const double* rw, const double* hw, int32_t* izone, double* phi, double* lam,
                       const int32_t* mode, int32_t* ierr);
/* Zone change of RW, HW into RW2, HW2: MODE -1 western, 1 eastern neighbour, 0 only the source
 * zone (IZONE), 2 the zone that contains the point (IZONE), 3 the zone IZONE. */
PALVEK_API void GKOMER(const int32_t* nr, const double* rw, const double* hw, int32_t* izone, double* rw2, double* hw2,
                       const int32_t* mode, int32_t* ierr);
/* Meridian convergence GAMMA (degrees) and point scale SCALE at RW, HW. */
PALVEK_API void GKOMEM(const int32_t* nr, const double* rw, const double* hw, double* gamma, double* scale, int32_t* ierr);
/* Convergence reduction RED (radians) at RW, HW. */
PALVEK_API void GKMRED(const int32_t* nr, const double* rw, const double* hw, double* red, int32_t* ierr);
/* Direction (arc-to-chord) reduction RED (radians) of the line from point 1 to point 2. */
PALVEK_API void GKRRED(const int32_t* nr, const double* rw1, const double* hw1, const double* rw2, const double* hw2,
                       double* red, int32_t* ierr);
/* Distance reduction DS (m) of the line from point 1 to point 2 of ellipsoidal length S: S + DS
 * is its length in the plane. */
PALVEK_API void GKSRED(const int32_t* nr, const double* rw1, const double* hw1, const double* rw2, const double* hw2,
                       const double* s, double* ds, int32_t* ierr);

/* ---- Geocentric coordinates and geodetic problems -------------------------------------------- */

/* ---- Lambert conformal conic ----------------------------------------------------------------- */

/* ---- Oblique stereographic ------------------------------------------------------------------- */

/* ---- Cassini-Soldner and Soldner coordinate texts -------------------------------------------- */

/* ---- Military grid references and map sheets ------------------------------------------------- */

/* ---- Dates, version text and number formatting ----------------------------------------------- */

/* ---- 2D transformation ----------------------------------------------------------------------- */

/* ---- Trend fits and fixed datum formulas ----------------------------------------------------- */

/* ---- 3D similarity transformation ------------------------------------------------------------ */

/* ---- Regular grids --------------------------------------------------------------------------- */

/* ---- Scattered-point interpolation and residual distribution --------------------------------- */

/* ---- Geoid undulation models ----------------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* PALVEK_H */
