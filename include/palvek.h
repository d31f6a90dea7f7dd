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

#if defined(PALVEK_BUILDING) && defined(__i386__)
/* An i386 host owes the library a stack aligned to 4 bytes only; every routine realigns it on
 * entry to the 16 bytes that the library's SSE2 code relies on. */
#define PALVEK_API __attribute__((visibility("default"), force_align_arg_pointer))
#elif defined(PALVEK_BUILDING)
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

/* Kind of the number in characters 1..N of ZEIL (characters beyond its length count as blanks):
 * 2 integer (also an empty or blank field), 1 real, 0 not a number. See docs/geodesy-and-utilities.md. */
PALVEK_API int32_t ITSZAL(const char* zeil, palvek_len zeil_len, const int32_t* n);
/* ZE2(i) = ZE1(i) with a..z in upper case, for i = 1..N. ZE1 and ZE2 are arrays of N single
 * characters (they may be the same array): the two lengths are ignored, the host makes sure both
 * hold N characters. See docs/geodesy-and-utilities.md. */
PALVEK_API void UPPCAS(const char* ze1, palvek_len ze1_len, char* ze2, palvek_len ze2_len,
                       const int32_t* n);

/* ---- Degrees, minutes and seconds ---------------------------------------------------------- */

/* Latitude PHI and longitude LAM between decimal degrees and degrees IGB/IGL, minutes IMB/IML and
 * seconds SB/SL with sign flags IVB/IVL (-1 negative, 1 positive). MODE <= 1 parts to decimal,
 * 2 decimal to parts, 3 parts to decimal with LAM in 0..360, 4 decimal to parts with the longitude
 * in 0..360 (IVL not written), >= 5 nothing. No error argument. See docs/geodesy-and-utilities.md. */
PALVEK_API void GEODIM(double* phi, double* lam, int32_t* igb, int32_t* imb, double* sb, int32_t* igl,
                       int32_t* iml, double* sl, const int32_t* mode, int32_t* ivb, int32_t* ivl);
/* As GEODIM, with degrees IGB/IGL and decimal minutes RMB/RML. See docs/geodesy-and-utilities.md. */
PALVEK_API void GEODIG(double* phi, double* lam, int32_t* igb, double* rmb, int32_t* igl, double* rml,
                       const int32_t* mode, int32_t* ivb, int32_t* ivl);

/* ---- Transverse Mercator conversions and reductions ------------------------------------------ */

/* Full coordinates of system NR: the easting RW carries the zone number times the zone factor in
 * front of the false easting, the northing HW the false northing. IERR: 0 success; 1 NR outside
 * 1..10 or not defined; 4 MODE not accepted; 5 the given easting at or beyond its zone's false
 * easting (results complete); 6 the same for the result, for GKOMER also a result outside the
 * window (results complete); 8 a given point outside the window, a zone number that cannot be
 * formed or a footpoint beyond a pole (nothing written), for GEGGKO a result outside the window
 * (written). Modes, codes and examples: docs/transverse-mercator.md. */

/* RW, HW to latitude PHI and longitude LAM, the zone taken from RW's prefix. IERR 0, 1, 5, 8. */
PALVEK_API void GKOGEG(const int32_t* nr, const double* rw, const double* hw, double* phi, double* lam, int32_t* ierr);
/* Latitude PHI and longitude LAM to RW, HW: MODE 2 in the zone of the longitude (returned in
 * IZONE), MODE 3 in the zone IZONE. IERR 0, 1, 4, 6, 8. */
PALVEK_API void GEGGKO(const int32_t* nr, const double* phi, const double* lam, int32_t* izone, double* rw, double* hw,
                       const int32_t* mode, int32_t* ierr);
/* RW, HW to latitude PHI and longitude LAM: MODE -1 zone from RW (returned in IZONE), MODE 0
 * about the central meridian of zone IZONE, whatever RW's prefix. IERR 0, 1, 4, 5, 8. */
PALVEK_API void GKGGEG(const int32_t* nr, const double* rw, const double* hw, int32_t* izone, double* phi, double* lam,
                       const int32_t* mode, int32_t* ierr);
/* Zone change of RW, HW into RW2, HW2: MODE -1 western, 1 eastern neighbour (IZONE returns the
 * source zone), 0 only the source zone in IZONE, 2 the zone that contains the point (returned in
 * IZONE), 3 the zone IZONE. A point that stays in its zone is copied. IERR 0, 1, 4, 6, 8. */
PALVEK_API void GKOMER(const int32_t* nr, const double* rw, const double* hw, int32_t* izone, double* rw2, double* hw2,
                       const int32_t* mode, int32_t* ierr);
/* Meridian convergence GAMMA (degrees, grid north clockwise from true north) and point scale
 * SCALE (the system's scale factor included) at RW, HW. IERR 0, 1, 5, 8. */
PALVEK_API void GKOMEM(const int32_t* nr, const double* rw, const double* hw, double* gamma, double* scale, int32_t* ierr);
/* Convergence reduction RED (radians, -GAMMA) at RW, HW: azimuth + RED = grid bearing. The
 * reductions give IERR 0, 1 or 8 and write their result on 0 only. */
PALVEK_API void GKMRED(const int32_t* nr, const double* rw, const double* hw, double* red, int32_t* ierr);
/* Direction (arc-to-chord) reduction RED (radians) of the line from point 1 (RW1, HW1) to point 2
 * (RW2, HW2): grid bearing of the chord = azimuth at point 1 + GKMRED(point 1) + RED. */
PALVEK_API void GKRRED(const int32_t* nr, const double* rw1, const double* hw1, const double* rw2, const double* hw2,
                       double* red, int32_t* ierr);
/* Distance reduction DS (m) of the line from point 1 (RW1, HW1) to point 2 (RW2, HW2) of
 * ellipsoidal length S: S + DS is the length of the chord on the grid. */
PALVEK_API void GKSRED(const int32_t* nr, const double* rw1, const double* hw1, const double* rw2, const double* hw2,
                       const double* s, double* ds, int32_t* ierr);

/* ---- Geocentric coordinates and geodetic problems -------------------------------------------- */

/* Geographic (PHI, LAM degrees, H metres) to geocentric X, Y, Z (metres) on the ellipsoid of
 * transverse Mercator system NR (1..10). IERR 1: NR outside or its ellipsoid not defined;
 * nothing written. See docs/geodesy-and-utilities.md. */
PALVEK_API void GEGGEZ(const int32_t* nr, const double* phi, const double* lam, const double* h, double* x,
                       double* y, double* z, int32_t* ierr);
/* Geocentric X, Y, Z to geographic PHI, LAM, H. IERR 1 as GEGGEZ; IERR 7: point within 1 mm of
 * the centre, only LAM written. On the polar axis PHI = +-90 (sign of Z), LAM = 0, H = |Z| - b.
 * See docs/geodesy-and-utilities.md. */
PALVEK_API void GEZGEG(const int32_t* nr, const double* x, const double* y, const double* z, double* phi,
                       double* lam, double* h, int32_t* ierr);
/* Direct geodetic problem: from point 1 (PHI1, LAM1), azimuth AZ12 and distance S (metres) to
 * point 2 (PHI2, LAM2) and the azimuth AZ21 at point 2 back towards point 1 (degrees clockwise
 * from north; LAM2 not normalised, AZ21 in [-180, 180]). IERR 1 as GEGGEZ; nothing else
 * written. See docs/geodesy-and-utilities.md. */
PALVEK_API void GEOHA1(const int32_t* nr, const double* phi1, const double* lam1, const double* az12,
                       const double* s, double* phi2, double* lam2, double* az21, int32_t* ierr);
/* Inverse geodetic problem: azimuths AZ12 at point 1 towards point 2 and AZ21 at point 2 back
 * towards point 1 (degrees clockwise from north, in [-180, 180]) and distance S (metres) between
 * (PHI1, LAM1) and (PHI2, LAM2). IERR 1 as GEGGEZ; IERR 2: the iteration did not converge
 * (nearly antipodal points); on both nothing else written. See docs/geodesy-and-utilities.md. */
PALVEK_API void GEOHA2(const int32_t* nr, const double* phi1, const double* lam1, const double* phi2,
                       const double* lam2, double* az12, double* az21, double* s, int32_t* ierr);

/* ---- Lambert conformal conic ----------------------------------------------------------------- */

/* Defines Lambert system NR (1..10): IPROJ 1..8 a built-in grid (arguments 3 to 16 not read),
 * -1 the caller's cone on ellipsoid IELL (1..6, or -1 with A and B, read only then). NPAR = 2
 * gives two standard parallels PAR(1), PAR(2) (read only then); when they differ by more than
 * 1e-10 degree the cone is true to scale on both and K0 is not read. Otherwise one standard
 * parallel, PHI0, with scale K0 (<= 1e-10 meaning 1). L0 is the central meridian, PHI0 the
 * latitude of origin. Windows in metres. IERR 1 NR outside, 2 ellipsoid code, 3 projection
 * code or a cone without finite constants; a refused call changes nothing. */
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

/* Military grid reference CMEL (e.g. 32UNU0000033000) to a UTM EASTING with the zone in front
 * (zone 1 000 000 + easting) and a NORTHING; southern bands are read as the mirror of the
 * northern ones, with a negative northing (not a UTM south northing). IERR 11 no zone digits,
 * 12 zone outside 1..60, 13 band, 14 column letter, 15 row letter or band, 16 digits; both
 * outputs are 0 after an error. See docs/transverse-mercator.md. */
PALVEK_API void MELUTM(const char* cmel, palvek_len cmel_len, double* easting, double* northing, int32_t* ierr);
/* Number RRCC of the 1:25 000 sheet holding latitude PHI, longitude LAM (minutes of arc), or
 * "...." outside the sheet area, into the first four characters of TK. See
 * docs/transverse-mercator.md. */
PALVEK_API void BL2TK25(const double* phi, const double* lam, char* tk, palvek_len tk_len);
/* South-west corner PHI, LAM (minutes of arc) of the sheet numbered by the first four characters
 * of TK; -99 for what the number does not determine. See docs/transverse-mercator.md. */
PALVEK_API void TK252BL(const char* tk, palvek_len tk_len, double* phi, double* lam);

/* ---- Dates, version text and number formatting ----------------------------------------------- */

/* Dates: MODE 1 packed IDAT (DDMMYY or DDMMYYYY) to year IJAHR, month IMON, day ITAG and day
 * number NTAG (1 January 1200 = 1); 2 NTAG to the date and IDAT (DDMMYY); 3 the date to NTAG and
 * IDAT; 4 the date to the day of the year in NTAG; other modes nothing. IERR 1 for an invalid
 * date, with the markers 99, -99, 999999 or 999. See docs/geodesy-and-utilities.md. */
PALVEK_API void BERDAT(int32_t* idat, int32_t* ijahr, int32_t* imon, int32_t* itag, int32_t* ntag,
                       const int32_t* mode, int32_t* ierr);
/* The version text "06.11.2014 10:00" into the first 16 characters of VDAT; the rest is left as
 * it was. See docs/geodesy-and-utilities.md. */
PALVEK_API void VERSKO(char* vdat, palvek_len vdat_len);
/* X written under the format FORM, Fortran edit descriptors F, E, D, ES, EN, G with X, quoted
 * texts, P, SP/SS, BN/BZ, groups (e.g. "(F10.3,' m')"), into WRITESTRING, blank after the
 * output; a format that cannot be read gives a blank text. See docs/geodesy-and-utilities.md. */
PALVEK_API void WRITEFORT(const char* form, palvek_len form_len, const double* x, char* writestring,
                          palvek_len writestring_len);

/* ---- 2D transformation ----------------------------------------------------------------------- */

/* Parameters, always in this order: tx, ty (m), eps1, eps2 (rad), m1, m2:
 *   X = tx + m1 cos(eps1) x + m2 sin(eps2) y,  Y = ty - m1 sin(eps1) x + m2 cos(eps2) y.
 * Error codes of the 2D and 3D families: 1 model type, 2 parameter number, 3 parameter status,
 * 4 parameter given twice or tied, 5 restart unsolved, 6 point out of order, 7 solve out of
 * order, 8 too few observations, 9 singular, 10, 11, 13 shifts, analysis or transformation
 * before a solution, 14 mode, 15 not invertible, 16 weight below 1e-20, 19 no convergence,
 * 20 points cannot give start values. Codes 1 to 15 are stored in the family's state: every
 * later routine of the family that checks the state returns the code until a start with a
 * model type. Two are returned without being stored: 14 from TRFUMP, TRRUMP and TRRUMPAPR,
 * which keep no state (TR2UMP and TR3UMP do store it), and 11 from an analysis refused because
 * another user of the least-squares kernel (a trend fit, or a start or restart of the other
 * family) has started since the solve; the solution then stays usable for transforming points,
 * for the shifts of the last corrections and for a restart. 16, 19 and 20 are never stored. */

/* Starts an adjustment of type ITYP (4 similarity, 5 five-parameter, 6 affine) with NP
 * settings (parameter KPI, status KPS 0 estimate, 1 estimate from WPK, 2 fix at WPK), or
 * restarts the solved one (ITYP -1; NP, KPI, KPS and WPK are then not read). */
PALVEK_API void TR2INI(const int32_t* ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                       const double* wpk, int32_t* ierr);
/* Adds identical point (X1, Y1) -> (X2, Y2) with the weights PX, PY of its target coordinates. */
PALVEK_API void TR2AVA(const double* x1, const double* y1, const double* x2, const double* y2, const double* px,
                       const double* py, int32_t* ierr);
/* Solves: statuses, corrections, parameters, standard deviations, inverse parameters (6 each),
 * v'Pv, standard deviation of unit weight, redundancy; ISING only with IERR 9. */
PALVEK_API void TR2LOE(int32_t* kps, double* dpk, double* wpk, double* fpk, double* wpz, double* vtpv, double* s0,
                       int32_t* fg, int32_t* ierr, int32_t* ising);
/* Shift of the transformed point (X, Y) caused by the corrections of the last solve. */
PALVEK_API void TR2EDU(const double* x, const double* y, double* dx, double* dy, int32_t* ierr);
/* Similarity through two points: source point k (X1(k), Y1(k)), target point k (X2(k), Y2(k)). */
PALVEK_API void TR2NAE(const double* x1, const double* y1, const double* x2, const double* y2, double* par,
                       int32_t* ierr);
/* Whole iteration over NP points with one weight P; IKRIT 1 tests the translation corrections,
 * otherwise the point shifts, against TOL (m). */
PALVEK_API void TR2PAR(const int32_t* ityp, const int32_t* np, const double* xss, const double* yss,
                       const double* xsz, const double* ysz, const double* p, const int32_t* ikrit,
                       const double* tol, int32_t* kps, double* wpk, double* fpk, double* vtpv, double* s0,
                       int32_t* fg, int32_t* ierr);
/* Residuals, redundancy numbers, normalised residuals and gross-error estimates of a point. */
PALVEK_API void TR2ANA(const double* x1, const double* y1, const double* x2, const double* y2, const double* px,
                       const double* py, double* vx, double* vy, double* rx, double* ry, double* nvx, double* nvy,
                       double* gx, double* gy, int32_t* ierr);
/* Transforms a point with the solution: IART 1 forward, 2 forward without translation, 3 inverse,
 * 4 inverse without translation. */
PALVEK_API void TR2UMP(const int32_t* iart, const double* x, const double* y, double* xt, double* yt,
                       int32_t* ierr);
/* Transforms a point with the six parameters PAR: IART 1 forward, 2 without translation; any
 * other mode gives 14 without PAR being read. */
PALVEK_API void TRFUMP(const int32_t* iart, const double* par, const double* x, const double* y, double* xt,
                       double* yt, int32_t* ierr);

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

/* Parameters, always in this order: tx, ty, tz (m), a1, a2, a3 (rad), m:
 *   X2 = T + m Rz(a3) Ry(a2) Rx(a1) X1.  Error codes as for the 2D transformation. */

/* Starts an adjustment (ITYP 1) with NP settings (parameter KPI, status KPS 0 estimate,
 * 1 estimate from WPK, 2 fix at WPK), or restarts the solved one (ITYP -1; NP, KPI, KPS and
 * WPK are then not read). */
PALVEK_API void TR3INI(const int32_t* ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                       const double* wpk, int32_t* ierr);
/* Adds identical point (X1, Y1, Z1) -> (X2, Y2, Z2) with the weights of its target coordinates. */
PALVEK_API void TR3AVA(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, const double* px, const double* py, const double* pz, int32_t* ierr);
/* Solves: statuses, corrections, parameters, standard deviations (7 each), v'Pv, standard
 * deviation of unit weight, redundancy; ISING only with IERR 9. */
PALVEK_API void TR3LOE(int32_t* kps, double* dpk, double* wpk, double* fpk, double* vtpv, double* s0, int32_t* fg,
                       int32_t* ierr, int32_t* ising);
/* Linearised observation rows of a point at the current parameters: misclosures W(3), number of
 * unknowns NU, KKF(1..NU), FKI(3, 1..NU); rotation and scale unknowns in units of 1e-6. */
PALVEK_API void TR3FGK(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, double* w, int32_t* nu, int32_t* kkf, double* fki);
/* Similarity through three points: source point k (X1(k), Y1(k), Z1(k)), target point k
 * (X2(k), Y2(k), Z2(k)). */
PALVEK_API void TR3NAE(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, double* par, int32_t* ierr);
/* Residuals, redundancy numbers, normalised residuals and gross-error estimates of a point. */
PALVEK_API void TR3ANA(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, const double* px, const double* py, const double* pz, double* vx,
                       double* vy, double* vz, double* rx, double* ry, double* rz, double* nvx, double* nvy,
                       double* nvz, double* gx, double* gy, double* gz, int32_t* ierr);
/* Shift of the transformed point (X, Y, Z) caused by the corrections of the last solve. */
PALVEK_API void TR3EDU(const double* x, const double* y, const double* z, double* dx, double* dy, double* dz,
                       int32_t* ierr);
/* Transforms a point with the solution: IART 1 with, 2 without translation. */
PALVEK_API void TR3UMP(const int32_t* iart, const double* x, const double* y, const double* z, double* xt,
                       double* yt, double* zt, int32_t* ierr);
/* Transforms a point with the seven parameters PAR (IART 1 with, 2 without translation): the
 * rigorous rotation, and its small-angle form. Any other mode gives 14 without PAR being read. */
PALVEK_API void TRRUMP(const int32_t* iart, const double* par, const double* x, const double* y, const double* z,
                       double* xt, double* yt, double* zt, int32_t* ierr);
PALVEK_API void TRRUMPAPR(const int32_t* iart, const double* par, const double* x, const double* y, const double* z,
                          double* xt, double* yt, double* zt, int32_t* ierr);
/* East, north and up components of the vector (DX, DY, DZ) at the point (X, Y, Z). */
PALVEK_API void TR3HOR(const double* x, const double* y, const double* z, const double* dx, const double* dy,
                       const double* dz, double* de, double* dn, double* du);

/* ---- Regular grids --------------------------------------------------------------------------- */

/* Defines grid slot MODEL (1..10) from its extents, spacings, node counts and no-data values,
 * replacing what it held; nothing but MODEL is checked. IERR 1: MODEL outside. */
PALVEK_API void BISPINI(const int32_t* model, const double* xmin, const double* ymin, const double* xmax,
                        const double* ymax, const double* dx, const double* dy, const int32_t* nx,
                        const int32_t* ny, const double* nodata1, const double* nodata2, int32_t* ierr);
/* Geometry of grid slot MODEL. IERR 1 no grid in the slot, 5 never defined, or the code of the
 * slot's failed read; outputs written only with IERR 0. */
PALVEK_API void BISPPAR(const int32_t* model, double* xmin, double* ymin, double* xmax, double* ymax, double* dx,
                        double* dy, int32_t* nx, int32_t* ny, int32_t* ierr);

/* Bilinear, biquadratic and bicubic (Lagrange) interpolation at (X, Y) in a block of 2x2, 3x3 or
 * 4x4 nodes from (X0, Y0) with spacings DX, DY, values F (X fastest); the 2 forms interpolate G
 * too. IERR 1: the point lies outside the block by more than 1e-14 (the value is extrapolated). */
PALVEK_API void BILIINT1(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* x, const double* y, double* val, int32_t* ierr);
PALVEK_API void BILIINT2(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* g, const double* x, const double* y, double* val1, double* val2,
                         int32_t* ierr);
PALVEK_API void BIQUINT1(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* x, const double* y, double* val, int32_t* ierr);
PALVEK_API void BIQUINT2(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* g, const double* x, const double* y, double* val1, double* val2,
                         int32_t* ierr);
PALVEK_API void BIKUINT1(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* x, const double* y, double* val, int32_t* ierr);
PALVEK_API void BIKUINT2(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* g, const double* x, const double* y, double* val1, double* val2,
                         int32_t* ierr);
/* Crossings of contour level Z with the edges of a cell with corner values F(4): edge K4S(c) at
 * fraction S4S(c) for each crossing c; N segments (crossings / 2). */
PALVEK_API void BILIISO1(const double* f, const double* z, int32_t* n, int32_t* k4s, double* s4s);
/* Coefficients YRB, YRC, YRD of the natural cubic spline through the N values YRA spaced H. */
PALVEK_API void SPLKOE(const int32_t* n, const double* h, const double* yra, double* yrb, double* yrc, double* yrd);
/* The spline of SPLKOE at X, node 1 at X0. IERR 1: X outside X0 <= X < X0 + (N - 1)H. */
PALVEK_API void SPLPUN(const int32_t* n, const double* h, const double* yra, const double* yrb, const double* yrc,
                       const double* yrd, const double* x0, const double* x, double* val, int32_t* ierr);
/* Spline interpolation at (X, Y) in a block of NX by NY nodes URA with work arrays UHY(NX),
 * UHX(NY) and YRB, YRC, YRD(max(NX, NY)). IERR 1: the point lies outside the block. */
PALVEK_API void BISPINT1(const double* x0, const double* y0, const double* dx, const double* dy, const int32_t* nx,
                         const int32_t* ny, const double* ura, double* uhy, double* uhx, double* yrb, double* yrc,
                         double* yrd, const double* x, const double* y, double* val, int32_t* ierr);
/* Bilinear value of grid slot MODEL at (X, Y) from the node array HRA (one component) or HRV,
 * HRW (two). IERR 1 no grid, 6 not ready, 8 a corner missing (the values get the no-data values
 * rounded to 32 bits), 9 outside, or the code of the slot's failed read. */
PALVEK_API void BILIPUN1(const int32_t* model, const float* hra, const double* x, const double* y, double* val,
                         int32_t* ierr);
PALVEK_API void BILIPUN2(const int32_t* model, const float* hrv, const float* hrw, const double* x, const double* y,
                         double* val1, double* val2, int32_t* ierr);
/* Bicubic spline value of grid slot MODEL at (X, Y) from the 6 by 6 nodes around it; codes as
 * BILIPUN1 (9 also within two cells of the border). */
PALVEK_API void BISPPUN1(const int32_t* model, const float* hra, const double* x, const double* y, double* val,
                         int32_t* ierr);
PALVEK_API void BISPPUN2(const int32_t* model, const float* hrv, const float* hrw, const double* x, const double* y,
                         double* val1, double* val2, int32_t* ierr);
/* Point P with P + FAK*S(P) = (X, Y) for the shifts S of grid slot MODEL, to EPS per coordinate.
 * IERR 8 or 9 with the failing iterate, 15 no convergence in 100 steps (last iterate). */
PALVEK_API void BILIINV2(const int32_t* model, const float* hrv, const float* hrw, const double* fak,
                         const double* eps, const double* x, const double* y, double* xout, double* yout,
                         int32_t* ierr);

/* NTv2 grid shift file with one sub-grid, binary form: validates FILE, opened on unit LUN and
 * left open for BINTBLES; extents and spacings in degrees (longitudes positive east), NANZ
 * nodes, the four ellipsoid axes and the system names. IERR 0 or a grid code; IREC the record. */
PALVEK_API void BINTBANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* slat, double* wlon, double* nlat, double* elon, double* dlat, double* dlon,
                         int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
                         palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec);
/* Reads the file of the last BINTBANA into slot MODEL: latitude shifts HRV, longitude shifts HRW
 * (positive east), seconds of arc, NMAX elements each; closes the file. */
PALVEK_API void BINTBLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);
/* The same for the fixed-column text form of an NTv2 file; IREC counts lines. */
PALVEK_API void BINTAANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* slat, double* wlon, double* nlat, double* elon, double* dlat, double* dlon,
                         int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
                         palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec);
PALVEK_API void BINTALES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);
/* Combined datum grid file (two grids over one lattice): validates FILE, opened on unit LUN and
 * left open for BITCDLES, and rewrites the listing "tcdg.lis" in the current directory; grid 1's
 * extents, spacings and NANZ nodes in the file's units, the model name in ZMOD (64 characters).
 * IERR 0 or a grid code; IREC the item of the file. */
PALVEK_API void BITCDANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* xmin, double* ymin, double* xmax, double* ymax, double* dx, double* dy,
                         int32_t* nanz, char* zmod, palvek_len zmod_len, int32_t* ierr, int32_t* irec);
/* Reads the file of the last BITCDANA into slot MODEL: grid 1 into HRV, grid 2 into HRW, NMAX
 * elements each; closes the file. */
PALVEK_API void BITCDLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);
/* Binary raster grid file: as BITCDANA without a listing; extents and spacings converted from
 * radians to degrees, IVTYP 1 or 0 from the value type; IDET the item of the file. */
PALVEK_API void BILSKANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* xmin, double* ymin, double* xmax, double* ymax, double* dx, double* dy,
                         int32_t* nanz, char* zmod, palvek_len zmod_len, int32_t* ivtyp, int32_t* ierr,
                         int32_t* idet);
/* Reads the file of the last BILSKANA into slot MODEL: the second value of every node record into
 * HRV, the first into HRW, NMAX elements each; closes the file. */
PALVEK_API void BILSKLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);

/* ---- Text grid files ------------------------------------------------------------------------- */

/* Scans the text grid file FILE (lines of X, Y and one value; BISPANA2: two values) on unit LUN
 * for slot MODEL and leaves it open for its read; NANZ = the node count (success only). IERR 1
 * MODEL outside (NZEIL unwritten), 2 cannot open, 3 no grid, 7 bad line; NZEIL its line. */
PALVEK_API void BISPANA1(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         const double* nodata, int32_t* nanz, int32_t* ierr, int32_t* nzeil);
PALVEK_API void BISPANA2(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         const double* nodata1, const double* nodata2, int32_t* nanz, int32_t* ierr,
                         int32_t* nzeil);
/* Reads the scanned text grid into HRA (BISPLES2: HRV, HRW) of NMAX elements and slot MODEL;
 * NVAL counts the lines with valid values. IERR 1, 4, 5, the scan's code, or 7 at line NZEIL. */
PALVEK_API void BISPLES1(const int32_t* model, const int32_t* nmax, float* hra, int32_t* nval, int32_t* ierr,
                         int32_t* nzeil);
PALVEK_API void BISPLES2(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* nval,
                         int32_t* ierr, int32_t* nzeil);

/* ---- Scattered-point interpolation and residual distribution --------------------------------- */

/* Boundary polygon of the N points (YMEN(i), XMEN(i)): the convex hull as an open clockwise ring
 * of NPOL vertices in YPOL, XPOL (N elements each); points within 1.0E-4 of a vertex are skipped. */
PALVEK_API void UMRPOL(const int32_t* n, const double* ymen, const double* xmen, int32_t* npol, double* ypol,
                       double* xpol);
/* Location of (Y, X) against the ring YPOL, XPOL of NPOL vertices: ILAGE 0 outside, 1 inside, 2 on
 * a side or vertex. IERR 1: no vertex off the horizontal line through the point (ILAGE 0). */
PALVEK_API void UMRPIP(const double* y, const double* x, const double* ypol, const double* xpol, const int32_t* npol,
                       int32_t* ilage, int32_t* ierr);
/* Inverse-distance weighted mean U at (Y, X) of the values UST at the N support points (YST, XST),
 * weights 1/d^PEXP; a support point closer than 0.001 gives its value (the last such point). */
PALVEK_API void INTSN1(const int32_t* n, const double* yst, const double* xst, const double* ust, const double* pexp,
                       const double* y, const double* x, double* u);
/* INTSN1 for two values per support point, VST and WST, into V and W. */
PALVEK_API void INTSN2(const int32_t* n, const double* yst, const double* xst, const double* vst, const double* wst,
                       const double* pexp, const double* y, const double* x, double* v, double* w);
/* Multiquadric surfaces: trend (plane over points (YST, XST), first coordinate first; linear
 * function over points (XST, YST, ZST)) plus a sum of coefficient times distance to each of the N
 * support points. Coefficient arrays: N distance coefficients, then the trend (3 values, 4 in
 * space). HMX: N*N single-precision work matrix, needed only during the set-up.
 * Set-up IERR: 1 N below 3 (4 in space), nothing else written; 2 a trend fit failed;
 * 3 singular distance matrix (two support points coincide). Every trend fit restarts the
 * least-squares kernel: an open 2D or 3D adjustment of the host cannot go on. */
PALVEK_API void MQ2IN1(const int32_t* n, const double* yst, const double* xst, const double* ust, double* usk,
                       float* hmx, int32_t* ierr);
PALVEK_API void MQ2IN2(const int32_t* n, const double* yst, const double* xst, const double* vst,
                       const double* wst, double* vsk, double* wsk, float* hmx, int32_t* ierr);
PALVEK_API void MQ2IN3(const int32_t* n, const double* yst, const double* xst, const double* ust,
                       const double* vst, const double* wst, double* usk, double* vsk, double* wsk, float* hmx,
                       int32_t* ierr);
PALVEK_API void MQ3IN3(const int32_t* n, const double* xst, const double* yst, const double* zst,
                       const double* ust, const double* vst, const double* wst, double* usk, double* vsk,
                       double* wsk, float* hmx, int32_t* ierr);
/* Values of a set-up surface at the point (Y, X), or (X, Y, Z) in space. */
PALVEK_API void MQ2PU1(const int32_t* n, const double* yst, const double* xst, const double* usk, const double* y,
                       const double* x, double* u);
PALVEK_API void MQ2PU2(const int32_t* n, const double* yst, const double* xst, const double* vsk,
                       const double* wsk, const double* y, const double* x, double* v, double* w);
PALVEK_API void MQ2PU3(const int32_t* n, const double* yst, const double* xst, const double* usk,
                       const double* vsk, const double* wsk, const double* y, const double* x, double* u, double* v,
                       double* w);
PALVEK_API void MQ3PU3(const int32_t* n, const double* xst, const double* yst, const double* zst,
                       const double* usk, const double* vsk, const double* wsk, const double* x, const double* y,
                       const double* z, double* u, double* v, double* w);
/* Phase (0..6) and counter of the most recent multiquadric set-up; may be called from another
 * thread while a set-up runs. */
PALVEK_API void MQFORS(int32_t* iphase, int32_t* icount);
/* Natural neighbours. The Thiessen edge list KTI, KTJ (the edge's two points, KTI the later
 * inserted), STH (their distance), ATH, BTH (end parameters on the bisector, +-1.0E21 when
 * unbounded) is the host's, with capacity NTHMAX and count NTH. Size NTHMAX at about 3N plus a
 * margin: the count rises above its final value while a point is inserted, and cocircular
 * points (a regular grid) add zero-length edges. KST and KSS are work lists of N elements. */
/* Inserts point IP (IP <= 1 starts a new structure). IERR 1 edge list full (rebuild larger),
 * 2 the point lies within 1.0E-6 of point IDUP (nothing changed). */
PALVEK_API void NATNPEIN(const int32_t* ip, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth, double* ath,
                         double* bth, int32_t* ierr, int32_t* idup);
/* Builds the structure from points 1..N, skipping the NDUP points within 0.001 of an earlier one.
 * IERR 1 edge list full. */
PALVEK_API void NATNAEIN(const int32_t* n, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth, double* ath,
                         double* bth, int32_t* ierr, int32_t* ndup);
/* Sibson interpolation of UST (of VST and WST) at (Y, X). IERR 3 fewer than 3 edges (nothing
 * written), 4 outside the support points' convex hull (an angle-weighted value from the hull
 * points in sight, or the nearest point's value beyond the end of a line of points). */
PALVEK_API void NATNINT1(const int32_t* n, const double* yst, const double* xst, const double* ust, int32_t* kst,
                         int32_t* kss, const int32_t* nth, const int32_t* kti, const int32_t* ktj,
                         const double* sth, const double* ath, const double* bth, const double* y,
                         const double* x, double* u, int32_t* ierr);
PALVEK_API void NATNINT2(const int32_t* n, const double* yst, const double* xst, const double* vst,
                         const double* wst, int32_t* kst, int32_t* kss, const int32_t* nth, const int32_t* kti,
                         const int32_t* ktj, const double* sth, const double* ath, const double* bth,
                         const double* y, const double* x, double* v, double* w, int32_t* ierr);
/* Interpolation set-up of the N support points (YST, XST) with values UST (INTPIN2: VST, WST) by
 * IMETH 1 natural neighbours, 2 multiquadric, 3 inverse distance with exponent PEXP, other none
 * (zeros); methods other than 1 build the boundary polygon NPOL, YPOL, XPOL (N elements). The
 * set-up keeps the host's arrays by address: keep them (KST, KSS as storage) until the last
 * point call. IFLAG != 0 reuses the edge list or coefficients passed. IERR 1 fewer than three
 * (distinct) points or fewer than three Thiessen edges, 2 trend failed, 3 singular matrix,
 * 4 NTHMAX too small: then method 0 with the polygon. NDUP written when the edge list is built. */
PALVEK_API void INTPIN1(const int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* n,
                        const double* yst, const double* xst, const double* ust, int32_t* npol, double* ypol,
                        double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth, int32_t* kti,
                        int32_t* ktj, double* sth, double* ath, double* bth, double* usk, float* hmx, int32_t* ierr,
                        int32_t* ndup);
PALVEK_API void INTPIN2(const int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* n,
                        const double* yst, const double* xst, const double* vst, const double* wst, int32_t* npol,
                        double* ypol, double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth,
                        int32_t* kti, int32_t* ktj, double* sth, double* ath, double* bth, double* vsk, double* wsk,
                        float* hmx, int32_t* ierr, int32_t* ndup);
/* Value U (V, W) of the last INTPIN1 (INTPIN2, RKLINI, RKLINIR) set-up at (Y, X). IERR 0 inside the
 * support area or on its boundary, 1 outside (values still written); INTPPU2R takes a multiquadric
 * set-up as none (zeros). */
PALVEK_API void INTPPU1(const double* y, const double* x, double* u, int32_t* ierr);
PALVEK_API void INTPPU2(const double* y, const double* x, double* v, double* w, int32_t* ierr);
PALVEK_API void INTPPU2R(const double* y, const double* x, double* v, double* w, int32_t* ierr);
/* Residual distribution: stores the input system ISYS1 (re-projected into zone IZON1 of the working
 * system ISYS3 when IGK is 1), the output system ISYS2 (zone IZON2 when IMER is 1, else the zone
 * containing the point), resets the counters and sets up the interpolation of the corrections
 * VST, WST at the identical points (YST, XST) of the working frame as INTPIN2 does. RKLINIR:
 * without the multiquadric method (an IMETH of 2 becomes 0). */
PALVEK_API void RKLINI(const int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* igk,
                       const int32_t* isys1, const int32_t* isys3, const int32_t* izon1, const int32_t* imer,
                       const int32_t* isys2, const int32_t* izon2, const int32_t* n, const double* yst,
                       const double* xst, const double* vst, const double* wst, int32_t* npol, double* ypol,
                       double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth, int32_t* kti,
                       int32_t* ktj, double* sth, double* ath, double* bth, double* vsk, double* wsk, float* hmx,
                       int32_t* ierr, int32_t* ndup);
PALVEK_API void RKLINIR(int32_t* imeth, const double* pexp, const int32_t* iflag, const int32_t* igk,
                        const int32_t* isys1, const int32_t* isys3, const int32_t* izon1, const int32_t* imer,
                        const int32_t* isys2, const int32_t* izon2, const int32_t* n, const double* yst,
                        const double* xst, const double* vst, const double* wst, int32_t* npol, double* ypol,
                        double* xpol, int32_t* kst, int32_t* kss, const int32_t* nthmax, int32_t* nth, int32_t* kti,
                        int32_t* ktj, double* sth, double* ath, double* bth, int32_t* ierr, int32_t* ndup);
/* One point (Y, X) through the solved 2D transformation with the interpolated correction into
 * YOUT, XOUT of ISYS2. IERR: 0 or 1 (outside the support area, counted) plus 2 when a conversion
 * failed or no 2D transformation is solved (counted; YOUT, XOUT then unchanged). RKLPUNR:
 * without the multiquadric method. */
PALVEK_API void RKLPUN(const double* y, const double* x, double* yout, double* xout, int32_t* ierr);
PALVEK_API void RKLPUNR(const double* y, const double* x, double* yout, double* xout, int32_t* ierr);
/* Points outside the support area (NOUT) and failed points (NERR) since the set-up or the last
 * call; both counters then start again from 0. */
PALVEK_API void RKLEXP(int32_t* nout, int32_t* nerr);
/* Thiessen structure with topology: the edge list above with BIG 1.0E200 and two more arrays
 * of NTHMAX elements, KTL and KTR, the third point of the circle at the BTH end (to the left of
 * KTI -> KTJ) and at the ATH end (to the right), 0 where the end is unbounded. Trimming marks
 * are negative signs: KTI of a removed edge, KTL or KTR facing a removed triangle. */
/* Inserts point IP as NATNPEIN does (insert in increasing point order); clears trimming marks
 * first. IERR 1 edge list full, 2 the point lies within 1.0E-6 of point IDUP. */
PALVEK_API void NNEIPEIN(const int32_t* ip, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, int32_t* ktl, int32_t* ktr,
                         double* sth, double* ath, double* bth, int32_t* ierr, int32_t* idup);
/* Clears the marks of an earlier trimming, then removes boundary triangles whose angle opposite
 * the boundary reaches WINK gon (100..200; 200 only clears) and the zero-length edges. IERR 5
 * WINK outside 100..200 (the marks are cleared). */
PALVEK_API void NNEIRAUS(const int32_t* nth, int32_t* kti, const int32_t* ktj, int32_t* ktl, int32_t* ktr,
                         const double* sth, const double* ath, const double* bth, const double* wink,
                         int32_t* ierr);
/* Next side IP1 -> IP2 (edge IEDGE) of the boundary ring, clockwise. Call with ISTAT -1 to
 * start, then again while ISTAT is 0; ISTAT 1: the ring is closed (the first side repeats).
 * IERR 1 with ISTAT 1: the ring does not close (nothing else written). One walk at a time. */
PALVEK_API void NNEIUMRI(const int32_t* nth, const int32_t* kti, const int32_t* ktj, const int32_t* ktl,
                         const int32_t* ktr, int32_t* iedge, int32_t* ip1, int32_t* ip2, int32_t* istat,
                         int32_t* ierr);
/* Next side (Y1, X1) -> (Y2, X2) of the Thiessen cell of point IP, clockwise, along edge IEDGE
 * toward neighbour INB; unbounded sides end 20000 units beyond their bounded end. Start with
 * IPLAST different from IP, call again with the returned IPLAST, INEXT, IFIRST, IMARK until
 * IEND is not 0: 1 closed cell complete, 2 open cell complete or no edge, 3 the walk cannot be
 * completed (a trimmed structure, or four or more points on one circle). */
PALVEK_API void NNEINEXS(const int32_t* ip, const double* yst, const double* xst, const int32_t* nth,
                         const int32_t* kti, const int32_t* ktj, const int32_t* ktl, const int32_t* ktr,
                         const double* sth, const double* ath, const double* bth, int32_t* iedge, double* y1,
                         double* x1, double* y2, double* x2, int32_t* iplast, int32_t* inb, int32_t* inext,
                         int32_t* ifirst, int32_t* iend, int32_t* imark);

/* ---- Geoid undulation models ----------------------------------------------------------------- */

/* Loads the undulation file FILE (opened on unit LUN) into slot MODEL: support points into the
 * host's system NSYSU, zone KSTR (YSU, XSU, USU, surface RSU, boundary PY, PX of NHULL vertices,
 * N points; NPMAX reduced so that an N by N matrix fits into HRA), or a grid into HRA (NWORK
 * elements, N values); the file's system is defined in NSYSD; CTRAN selects a "TRAN" record ("0"
 * or blank none). IERR 0, or a load code; the messages come from UNDINF. */
PALVEK_API void UNDLES(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                       const int32_t* nsysd, const int32_t* nsysu, const int32_t* kstr, const char* ctran,
                       palvek_len ctran_len, int32_t* npmax, double* ysu, double* xsu, double* usu, double* rsu,
                       double* py, double* px, const int32_t* nwork, float* hra, int32_t* n, int32_t* nhull,
                       int32_t* ierr);
/* Next message of the last undulation load: record number KD (-1 when none is left; KF and
 * CMEL are then not written), code KF (0 information) and its 100-character text. */
PALVEK_API void UNDINF(int32_t* kd, int32_t* kf, char* cmel, palvek_len cmel_len);
/* Undulation U (m) of the model in slot MODEL at the full easting Y and northing X of the host's
 * system. IERR 0; 1 outside the support points' boundary (U written); 2 a missing grid node (U
 * is the no-data value rounded to 32 bits); 3 outside the grid or the point cannot be
 * converted; 20 no model in the slot; 22, 32, 33 the slot's grid is unusable. */
PALVEK_API void UNDPUN(const int32_t* model, const double* y, const double* x, double* u, int32_t* ierr);

#ifdef __cplusplus
}
#endif

#endif /* PALVEK_H */
