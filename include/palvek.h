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

/* Defines Lambert system NR (1..10): IPROJ 1..8 a built-in grid (arguments 3 to 16 not read),
 * -1 the caller's cone on ellipsoid IELL (1..6, or -1 with A and B). NPAR = 2 selects two
 * standard parallels PAR(1), PAR(2) (read only then); otherwise one, PHI0, with scale K0
 * (<= 1e-10 meaning 1). L0 is the central meridian, PHI0 the latitude of origin. Windows in
 * metres. IERR 1 NR outside, 2 ellipsoid code, 3 projection code or a cone without finite
 * constants; a refused call changes nothing. */
PALVEK_API void DEFSYSLAC(const int32_t* nr, const int32_t* iproj, const int32_t* iell, const double* a,
                          const double* b, const int32_t* npar, const double* par, const double* l0,
                          const double* phi0, const double* fe, const double* fn, const double* k0,
                          const double* emin, const double* emax, const double* nmin, const double* nmax,
                          int32_t* ierr);
/* 0 when Lambert system NR is defined, 1 otherwise. */
PALVEK_API int32_t ISTSYSLAC(const int32_t* nr);
/* Geographic to grid. IERR 1 not defined; 8 outside the window (E and N written all the same),
 * or the pole opposite the apex (nothing written). */
PALVEK_API void GEGLAC(const int32_t* nr, const double* phi, const double* lam, double* e, double* n,
                       int32_t* ierr);
/* Grid to geographic. IERR 1 not defined, 8 outside the window (nothing written). */
PALVEK_API void LACGEG(const int32_t* nr, const double* e, const double* n, double* phi, double* lam,
                       int32_t* ierr);
/* Meridian convergence GAMMA (degrees) and point scale K at a grid point. IERR 1 not defined,
 * 8 outside the window (nothing written). */
PALVEK_API void LACMEM(const int32_t* nr, const double* e, const double* n, double* gamma, double* k,
                       int32_t* ierr);

/* ---- Oblique stereographic ------------------------------------------------------------------- */

/* Defines stereographic system NR (1..10): IPROJ 1 the grid of the Netherlands (arguments 3 to
 * 14 not read), -1 the caller's origin PHI0, L0 with scale K0 on ellipsoid IELL (1..6, or -1
 * with A and B). Windows in metres. IERR 1 NR outside, 2 ellipsoid code, 3 projection code or
 * K0 <= 0; a refused call changes nothing. */
PALVEK_API void DEFSYSNLS(const int32_t* nr, const int32_t* iproj, const int32_t* iell, const double* a,
                          const double* b, const double* phi0, const double* l0, const double* fe,
                          const double* fn, const double* k0, const double* emin, const double* emax,
                          const double* nmin, const double* nmax, int32_t* ierr);
/* 0 when stereographic system NR is defined, 1 otherwise. */
PALVEK_API int32_t ISTSYSNLS(const int32_t* nr);
/* Geographic to grid. IERR 1 not defined, 8 outside the window (E and N written all the same). */
PALVEK_API void GEGNLS(const int32_t* nr, const double* phi, const double* lam, double* e, double* n,
                       int32_t* ierr);
/* Grid to geographic. IERR 1 not defined, 8 outside the window (nothing written). */
PALVEK_API void NLSGEG(const int32_t* nr, const double* e, const double* n, double* phi, double* lam,
                       int32_t* ierr);

/* ---- Cassini-Soldner and Soldner coordinate texts -------------------------------------------- */

/* Defines Cassini-Soldner system NR (1..10): IPRK 15..40 a built-in Soldner origin on Bessel,
 * 88 origin 18 with false offsets 40000/10000 m and no window, -1 the caller's ellipsoid (IELL,
 * A, B) and parameters. IERR 1 NR, 2 IELL, 3 IPRK; nothing is written on an error. */
PALVEK_API void DEFSYSPRK(const int32_t* nr, const int32_t* iprk, const int32_t* iell, const double* a,
                          const double* b, const double* phi0, const double* lam0, const double* fe,
                          const double* fn, const double* ymin, const double* ymax, const double* xmin,
                          const double* xmax, int32_t* ierr);
/* 0 when Cassini-Soldner system NR is defined, 1 otherwise. */
PALVEK_API int32_t ISTSYSPRK(const int32_t* nr);
/* Geographic (degrees) to Soldner y, x (m). IERR 1 system undefined; 8 outside the window
 * (Y and X are still written). */
PALVEK_API void GEGPRK(const int32_t* nr, const double* phi, const double* lam, double* y, double* x,
                       int32_t* ierr);
/* Soldner y, x to geographic. IERR 1 system undefined; 8 outside the window or no footpoint
 * latitude (PHI and LAM untouched). */
PALVEK_API void PRKGEG(const int32_t* nr, const double* y, const double* x, double* phi, double* lam,
                       int32_t* ierr);
/* MODE <= 0 writes Y and X as Soldner texts with NDEC (0..9) decimals (a negative value as X and
 * its complement to 10^n), IERR 2 when a text is too short; MODE >= 1 reads them back (decimal
 * comma accepted), IERR 1 when a text is not a number. */
PALVEK_API void PRKDEK(const int32_t* mode, char* cyde, palvek_len cyde_len, char* cxde, palvek_len cxde_len,
                       double* y, double* x, const int32_t* ndec, int32_t* ierr);

/* ---- Military grid references and map sheets ------------------------------------------------- */

/* Military grid reference (e.g. 32UNU0000033000) to a UTM easting with the zone in front
 * (zone 1 000 000 + easting) and a northing, negative in the southern bands. IERR 11 no zone
 * digits, 12 zone outside 1..60, 13 band, 14 column letter, 15 row letter or band, 16 digits;
 * both outputs are 0 after an error. */
PALVEK_API void MELUTM(const char* cmel, palvek_len cmel_len, double* easting, double* northing, int32_t* ierr);
/* Number RRCC of the 1:25 000 sheet holding latitude PHI, longitude LAM (minutes of arc), or
 * "....", into the first four characters of TK. */
PALVEK_API void BL2TK25(const double* phi, const double* lam, char* tk, palvek_len tk_len);
/* South-west corner (minutes of arc) of the sheet numbered by the first four characters of TK;
 * -99 for what the number does not determine. */
PALVEK_API void TK252BL(const char* tk, palvek_len tk_len, double* phi, double* lam);

/* ---- Dates, version text and number formatting ----------------------------------------------- */

/* Dates: MODE 1 packed IDAT (DDMMYY or DDMMYYYY) to year, month, day and day number NTAG
 * (1 January 1200 = 1); 2 NTAG to the date and IDAT (DDMMYY); 3 the date to NTAG and IDAT;
 * 4 the date to the day of the year. IERR 1 for an invalid date. */
PALVEK_API void BERDAT(int32_t* idat, int32_t* ijahr, int32_t* imon, int32_t* itag, int32_t* ntag,
                       const int32_t* mode, int32_t* ierr);
/* The version text "06.11.2014 10:00" into the first 16 characters of VDAT. */
PALVEK_API void VERSKO(char* vdat, palvek_len vdat_len);
/* X written under the format specification FORM (e.g. "(F10.3)") into WRITESTRING; a format
 * that cannot be read gives a blank text. */
PALVEK_API void WRITEFORT(const char* form, palvek_len form_len, const double* x, char* writestring,
                          palvek_len writestring_len);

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
