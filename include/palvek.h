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
 *
 * The comment of each routine names its reference page, docs/<page>.md: the docs folder of the
 * source tree, installed as share/doc/palvek. The pages give every argument, code, built-in
 * table and file format.
 */
#ifndef PALVEK_H
#define PALVEK_H

#include <stddef.h>
#include <stdint.h>

#if defined(PALVEK_BUILDING) && defined(__i386__)
/* An i386 host owes the library a stack aligned to 4 bytes only: every routine that needs more
 * realigns it on entry to the 16 bytes that the library's SSE2 code relies on (the compiler
 * leaves out the realignment in the few routines that keep nothing on the stack). */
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

/* Semi-axes A, B (m) of the ellipsoid of transverse Mercator system NR (1..10), from its record
 * NR - 1. IERR 1: NR outside 1..10, nothing written; an undefined system gives A = B = 0 with
 * IERR 0. The built-in ellipsoids are tabled in docs/ellipsoids-and-systems.md. */
PALVEK_API void GIBELLPAR(const int32_t* nr, double* a, double* b, int32_t* ierr);
/* Gaussian mean radius of curvature R = sqrt(M N) (m) of system NR at latitude PHI (degrees).
 * IERR 1: NR outside 1..10, R not written; an undefined system gives R = 0 with IERR 0. */
PALVEK_API void GEGRAD(const int32_t* nr, const double* phi, double* r, int32_t* ierr);
/* Radii of curvature of ellipsoid record NELL (0..39) at latitude PHI (radians): ETA2 = e'^2 cos^2 PHI,
 * meridian radius M, prime-vertical radius N, Gaussian mean radius R (m). Transverse Mercator
 * system NR has record NR - 1, Lambert NR + 9, Cassini-Soldner NR + 19, stereographic NR + 29.
 * No error code: NELL outside 0..39 writes zeros. See docs/ellipsoids-and-systems.md. */
PALVEK_API void ELLRAD(const int32_t* nell, const double* phi, double* eta2, double* m, double* n,
                       double* r);
/* Meridian arc G (m) from the equator to latitude PHI (radians) on record NELL (0..9, transverse
 * Mercator system NELL + 1). No error code: NELL outside 0..9 writes G = 0. */
PALVEK_API void MERBOG(const int32_t* nell, const double* phi, double* g);

/* ---- Transverse Mercator system definition ------------------------------------------------- */

/* Defines transverse Mercator system NR (1..10) from built-in values: ellipsoid IELL 1..6
 * (1 Bessel, 2 Hayford, 3 WGS 72, 4 GRS 80, 5 Krassowsky, 6 Clarke 1880 IGN) and projection
 * IABB 1..4 (1 Gauss-Krueger 3-degree zones, 2 UTM, 3 6-degree zones from 3 E with UTM scale,
 * 4 UTM south). IERR 1 NR, 2 IELL, 3 IABB not accepted; a refused call changes nothing. Tables
 * in docs/ellipsoids-and-systems.md. */
PALVEK_API void DEFSYSTEM(const int32_t* nr, const int32_t* iell, const int32_t* iabb, int32_t* ierr);
/* Defines transverse Mercator system NR (1..10) with built-in or the caller's values. IELL 1..6,
 * or -1 for the semi-axes A, B (m; read only then). IABB 1..4 built in (the twelve values are not
 * read), or the caller's values: -1 zoned, -2 one central meridian L0 (zone 0, ZB and KZ unused),
 * -99 replace L0, PHI0, FE, FN, MX, MY and the windows, keeping zone width, zone factor and kind.
 * L0 central meridian of zone 1 (degrees), PHI0 origin latitude (degrees; its unscaled meridian
 * arc is taken off the northings), ZB zone width (degrees), KZ zone factor (m per zone number in
 * front of the easting), FE, FN false easting and northing (m), MX scale of the northing, MY of
 * the easting, RMIN..RMAX easting and HMIN..HMAX northing window (m; an axis is tested only when
 * it spans more than 1000 m). IERR 1 NR, 2 IELL, 3 IABB not accepted; a refused call changes
 * nothing. See docs/ellipsoids-and-systems.md. */
PALVEK_API void DEFSYSENH(const int32_t* nr, const int32_t* iell, const int32_t* iabb, const double* a,
                          const double* b, const double* l0, const double* phi0, const double* zb,
                          const double* kz, const double* fe, const double* fn, const double* mx,
                          const double* my, const double* rmin, const double* rmax, const double* hmin,
                          const double* hmax, int32_t* ierr);
/* Sets only the ellipsoid of system NR (1..3): IELL 1..5, or -1 for A, B (m; read only then); the
 * projection stays. IERR 1 NR, 2 IELL not accepted (code 6 included); nothing changes then. */
PALVEK_API void DEFELL(const int32_t* nr, const int32_t* iell, const double* a, const double* b,
                       int32_t* ierr);
/* Sets only the projection of system NR (1..3): IABB 1 Gauss-Krueger, 2 UTM, or -1 zones of
 * width ZB (degrees) from central meridian L0 (degrees), zone factor KZ, false easting FE and
 * northing FN (m), scale M0 on both axes, origin latitude 0 (the values read only for -1). The
 * ellipsoid stays; the system counts as defined once DEFELL has given it one. IERR 1 NR, 3 IABB
 * not accepted; nothing changes then. See docs/ellipsoids-and-systems.md. */
PALVEK_API void DEFABB(const int32_t* nr, const int32_t* iabb, const double* zb, const double* l0,
                       const double* kz, const double* fe, const double* fn, const double* m0,
                       int32_t* ierr);
/* 0 when transverse Mercator system NR is 1..10 and has both a projection and an ellipsoid, 1
 * otherwise. See docs/ellipsoids-and-systems.md. */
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

/* Defines Lambert system NR (1..10): IPROJ 1..8 a built-in grid (1 ETRS89-LCC, 2 Belgian Lambert
 * 72, 3..7 NTF Lambert I, II, II extended, III, IV, 8 Lambert-93; arguments 3 to 16 not read,
 * each still pointing to a value), -1 the caller's cone on ellipsoid IELL (1..6, or -1 with A
 * and B, read only then). NPAR = 2 gives two standard parallels PAR(1), PAR(2) (read only then);
 * when they differ by more than 1e-10 degree the cone is true to scale on both and K0 is not
 * read. Otherwise one standard parallel, PHI0, with scale K0 (<= 1e-10 meaning 1); PHI0 = 90 or
 * -90 gives the polar stereographic plane with scale K0 at the pole. Note the order:
 * L0, the central meridian, comes before PHI0, the latitude of origin. FE, FN false origin;
 * windows EMIN..EMAX, NMIN..NMAX in metres (an axis is tested when wider than 1000 m).
 * IERR 1 NR outside, 3 projection code, 2 ellipsoid code, 3 a cone without finite constants;
 * a refused call changes nothing. See docs/lambert.md. */
PALVEK_API void DEFSYSLAC(const int32_t* nr, const int32_t* iproj, const int32_t* iell, const double* a,
                          const double* b, const int32_t* npar, const double* par, const double* l0,
                          const double* phi0, const double* fe, const double* fn, const double* k0,
                          const double* emin, const double* emax, const double* nmin, const double* nmax,
                          int32_t* ierr);
/* 0 when Lambert system NR is defined, 1 otherwise (also NR outside 1..10). See docs/lambert.md. */
PALVEK_API int32_t ISTSYSLAC(const int32_t* nr);
/* Latitude PHI, longitude LAM (degrees) to easting E, northing N (m) on Lambert system NR.
 * IERR 1 not defined; 8 outside the window (E and N written all the same), or the pole opposite
 * the apex (nothing written). See docs/lambert.md. */
PALVEK_API void GEGLAC(const int32_t* nr, const double* phi, const double* lam, double* e, double* n,
                       int32_t* ierr);
/* Easting E, northing N (m) to latitude PHI, longitude LAM (degrees) on Lambert system NR.
 * IERR 1 not defined, 8 outside the window (nothing written). See docs/lambert.md. */
PALVEK_API void LACGEG(const int32_t* nr, const double* e, const double* n, double* phi, double* lam,
                       int32_t* ierr);
/* Meridian convergence GAMMA (degrees) and point scale factor K at the grid point E, N (m) of
 * Lambert system NR. GAMMA = n (lam - lam0), the angle at the apex: from true north clockwise
 * to grid north, positive east of the central meridian on a northern cone (grid bearing =
 * azimuth - GAMMA). IERR 1 not defined, 8 outside the window (nothing written).
 * See docs/lambert.md. */
PALVEK_API void LACMEM(const int32_t* nr, const double* e, const double* n, double* gamma, double* k,
                       int32_t* ierr);

/* ---- Oblique stereographic ------------------------------------------------------------------- */

/* Defines oblique stereographic system NR (1..10): IPROJ 1 the national grid of the
 * Netherlands (RD, Bessel; arguments 3 to 14 not read), -1 the caller's origin
 * with scale K0 on ellipsoid IELL (1..6, or -1 with A and B, read only then). Note the order:
 * PHI0, the origin latitude, comes before L0. FE, FN false origin; windows EMIN..EMAX,
 * NMIN..NMAX in metres. IERR 1 NR outside, 3 projection code, 2 ellipsoid code, 3 K0 <= 0;
 * a refused call changes nothing. See docs/stereographic.md. */
PALVEK_API void DEFSYSNLS(const int32_t* nr, const int32_t* iproj, const int32_t* iell, const double* a,
                          const double* b, const double* phi0, const double* l0, const double* fe,
                          const double* fn, const double* k0, const double* emin, const double* emax,
                          const double* nmin, const double* nmax, int32_t* ierr);
/* 0 when stereographic system NR is defined, 1 otherwise (also NR outside 1..10).
 * See docs/stereographic.md. */
PALVEK_API int32_t ISTSYSNLS(const int32_t* nr);
/* Latitude PHI, longitude LAM (degrees) to easting E, northing N (m) on stereographic system
 * NR. IERR 1 not defined, 8 outside the window (E and N written all the same).
 * See docs/stereographic.md. */
PALVEK_API void GEGNLS(const int32_t* nr, const double* phi, const double* lam, double* e, double* n,
                       int32_t* ierr);
/* Easting E, northing N (m) to latitude PHI, longitude LAM (degrees) on stereographic system
 * NR. IERR 1 not defined, 8 outside the window (nothing written). See docs/stereographic.md. */
PALVEK_API void NLSGEG(const int32_t* nr, const double* e, const double* n, double* phi, double* lam,
                       int32_t* ierr);

/* ---- Cassini-Soldner and Soldner coordinate texts -------------------------------------------- */

/* Defines Cassini-Soldner system NR (1..10): IPRK 15..40 a built-in Soldner origin on Bessel
 * with a window of +-100 km, 88 Soldner Berlin (origin 18, false offsets 40000/10000 m, no
 * window); arguments 3 to 13 not read then. IPRK -1: the caller's ellipsoid IELL
 * (1..6, or -1 with A and B, read only then), origin PHI0 before LAM0 (degrees east of
 * Greenwich), FE added to y, FN added to x, windows YMIN..YMAX, XMIN..XMAX in metres.
 * IERR 1 NR, 3 IPRK, 2 IELL; nothing is written on an error. An origin of exactly (0, 0) or
 * A <= 1 mm is accepted but leaves the system undefined. See docs/cassini-soldner.md. */
PALVEK_API void DEFSYSPRK(const int32_t* nr, const int32_t* iprk, const int32_t* iell, const double* a,
                          const double* b, const double* phi0, const double* lam0, const double* fe,
                          const double* fn, const double* ymin, const double* ymax, const double* xmin,
                          const double* xmax, int32_t* ierr);
/* 0 when Cassini-Soldner system NR is defined, 1 otherwise (also NR outside 1..10).
 * See docs/cassini-soldner.md. */
PALVEK_API int32_t ISTSYSPRK(const int32_t* nr);
/* Latitude PHI, longitude LAM (degrees) to Soldner Y (easting) and X (northing) (m), false
 * offsets included, on Cassini-Soldner system NR. IERR 1 system undefined; 8 outside the
 * window (Y and X are still written). See docs/cassini-soldner.md. */
PALVEK_API void GEGPRK(const int32_t* nr, const double* phi, const double* lam, double* y, double* x,
                       int32_t* ierr);
/* Soldner Y, X (m) to latitude PHI, longitude LAM (degrees) on Cassini-Soldner system NR.
 * IERR 1 system undefined; 8 outside the window or no footpoint latitude (PHI and LAM
 * untouched). See docs/cassini-soldner.md. */
PALVEK_API void PRKGEG(const int32_t* nr, const double* y, const double* x, double* phi, double* lam,
                       int32_t* ierr);
/* Soldner coordinate texts CYDE (y) and CXDE (x). MODE <= 0 writes Y and X with NDEC (0..9)
 * decimals, a negative value as X and its complement to 10^n (n >= 5): -1234.567 is
 * X98765.433; IERR 2 when a text is too short for its field or NDEC is outside 0..9.
 * MODE >= 1 reads Y and X back (decimal comma accepted, NDEC not read), IERR 1 when a text
 * holds no number. y first; x only when y succeeded. See docs/cassini-soldner.md. */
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
 *   X = tx + m1 cos(eps1) x + m2 sin(eps2) y,  Y = ty - m1 sin(eps1) x + m2 cos(eps2) y,
 * so a positive rotation moves the point (1, 0) towards -Y. Calling order: TR2INI, TR2AVA per
 * point, TR2LOE, TR2EDU; TR2INI(-1) and the points again until the shifts are small; then TR2ANA
 * and TR2UMP any number of times.
 * Error codes of the 2D and 3D families: 1 model type, 2 parameter number, 3 parameter status,
 * 4 parameter given twice or tied, 5 restart unsolved, 6 point out of order, 7 solve out of
 * order, 8 too few observations, 9 singular, 10, 11, 13 shifts, analysis or transformation
 * before a solution, 14 mode, 15 not invertible, 16 weight below 1e-20, 19 no convergence,
 * 17 a solved 3D scale of 0 or less (no similarity: start values from TR3NAE), 20 points cannot
 * give start values; 12 and 18 are not used. Codes 1 to 15 and 17 are stored in the
 * family's state: every later routine of the family that checks the state returns the code until
 * a start with a model type. Two are returned without being stored: 14 from TRFUMP, TRRUMP and
 * TRRUMPAPR, which keep no state (TR2UMP and TR3UMP do store it), and 11 from an analysis refused
 * because another user of the least-squares engine has started since the solve. Such a user (a
 * trend fit, a multiquadric set-up, an undulation load of support points, a start or restart of
 * the other family) interrupts an open adjustment: a later point returns 6, a solve 9 (both
 * stored), while solved parameters stay usable for transforming points, for the shifts of the
 * last corrections and for a restart. 16, 19 and 20 are never stored.
 * See docs/transformations.md for the tables of states, codes and settings. */

/* Starts an adjustment of type ITYP (4 similarity, 5 five-parameter, 6 affine) with NP
 * settings (parameter KPI, status KPS 0 estimate, 1 estimate from WPK, 2 fix at WPK, 3 and 4
 * ignored), or restarts the solved one (ITYP -1; NP, KPI, KPS and WPK are then not read).
 * IERR 1..5 or a stored code. */
PALVEK_API void TR2INI(const int32_t* ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                       const double* wpk, int32_t* ierr);
/* Adds identical point (X1, Y1) -> (X2, Y2) with the weights PX, PY of its target coordinates.
 * IERR 6 out of order or interrupted, 16 a weight below 1e-20 (the point is not added). */
PALVEK_API void TR2AVA(const double* x1, const double* y1, const double* x2, const double* y2, const double* px,
                       const double* py, int32_t* ierr);
/* Solves: statuses KPS (1 estimated, 2 fixed, 3, 4 tied), corrections DPK, parameters WPK (m1
 * made positive, rotations in [-pi, pi)), standard deviations FPK, inverse parameters WPZ (row
 * form, as TR2UMP modes 3 and 4 use them; the form of TRFUMP's PAR only for a similarity), v'Pv
 * VTPV, standard deviation of unit weight S0, redundancy FG; ISING only with IERR 9.
 * IERR 7, 8 (FG written), 9, 15 (all but WPZ written; the solution is not kept). */
PALVEK_API void TR2LOE(int32_t* kps, double* dpk, double* wpk, double* fpk, double* wpz, double* vtpv, double* s0,
                       int32_t* fg, int32_t* ierr, int32_t* ising);
/* Shift (DX, DY) of the transformed point (X, Y) caused by the corrections of the last solve: the
 * convergence measure. IERR 10 before a solve. */
PALVEK_API void TR2EDU(const double* x, const double* y, double* dx, double* dy, int32_t* ierr);
/* Similarity through two points as start values PAR: source point k (X1(k), Y1(k)), target point
 * k (X2(k), Y2(k)). IERR 20: the points closer than 1e-4 m in either system (PAR not written). */
PALVEK_API void TR2NAE(const double* x1, const double* y1, const double* x2, const double* y2, double* par,
                       int32_t* ierr);
/* Whole iteration (ITYP 5, 6, otherwise 4) over NP points (XSS, YSS) -> (XSZ, YSZ) with one weight
 * P; IKRIT 1 tests the translation corrections, otherwise the point shifts, against TOL (m).
 * KPS, WPK, FPK, VTPV, S0, FG as the last TR2LOE wrote them. IERR 16 P below 1e-20, 19 not
 * converged after 100 solves (the last solve stays usable), or a code of TR2LOE. */
PALVEK_API void TR2PAR(const int32_t* ityp, const int32_t* np, const double* xss, const double* yss,
                       const double* xsz, const double* ysz, const double* p, const int32_t* ikrit,
                       const double* tol, int32_t* kps, double* wpk, double* fpk, double* vtpv, double* s0,
                       int32_t* fg, int32_t* ierr);
/* Residuals VX, VY (transformed source minus target), redundancy numbers RX, RY, normalised
 * residuals NVX, NVY (without the unit-weight factor) and gross-error estimates GX, GY of a point
 * with weights PX, PY. IERR 11 before a solve or after an interruption, 16 a weight below 1e-20
 * (all written, redundancy numbers 1). */
PALVEK_API void TR2ANA(const double* x1, const double* y1, const double* x2, const double* y2, const double* px,
                       const double* py, double* vx, double* vy, double* rx, double* ry, double* nvx, double* nvy,
                       double* gx, double* gy, int32_t* ierr);
/* Transforms a point with the solution: IART 1 forward, 2 forward without translation, 3 inverse,
 * 4 inverse without translation. IERR 13 before a solve, 14 another mode (stored). */
PALVEK_API void TR2UMP(const int32_t* iart, const double* x, const double* y, double* xt, double* yt,
                       int32_t* ierr);
/* Transforms a point with the six parameters PAR: IART 1 forward, 2 without translation; any
 * other mode gives 14 without PAR being read. No state. */
PALVEK_API void TRFUMP(const int32_t* iart, const double* par, const double* x, const double* y, double* xt,
                       double* yt, int32_t* ierr);

/* ---- Trend fits and fixed datum formulas ----------------------------------------------------- */

/* Least-squares straight line u = TC(1) + TC(2) y through N points (YST, UST), unit weights;
 * standard deviations SD and of unit weight S0. IERR 1: fewer than 2 points or singular
 * (nothing else written); N <= 0 writes zeros. Every fit restarts the least-squares engine and
 * so interrupts an open 2D or 3D adjustment. See docs/trends-and-datums.md. */
PALVEK_API void TRGLOE(const int32_t* n, const double* yst, const double* ust, double* tc, double* sd, double* s0,
                       int32_t* ierr);
/* Least-squares plane u = TC(1) + TC(2) x + TC(3) y. IERR 1: fewer than 3 points, or points on
 * one line. Reduce coordinates to a local origin: S0 and SD lose digits in large ones. */
PALVEK_API void TRSLOE(const int32_t* n, const double* xst, const double* yst, const double* ust, double* tc,
                       double* sd, double* s0, int32_t* ierr);
/* Least-squares polynomial u = sum UGS(k) y^(k-1), k = 1..M, standard deviations SGS. IERR 1:
 * singular (abscissae far from 0 for their spread: centre them); 2: M > 10 or M > N (nothing
 * else written, the least-squares engine untouched). */
PALVEK_API void TRPLOE(const int32_t* n, const double* yst, const double* ust, const int32_t* m, double* ugs,
                       double* sgs, double* s0, int32_t* ierr);
/* VALUE at Y (and X) of the line TC(1..2), the plane TC(1..3) and the polynomial UGS(1..M). */
PALVEK_API void TRGPUN(const double* y, double* value, const double* tc);
PALVEK_API void TRSPUN(const double* x, const double* y, double* value, const double* tc);
PALVEK_API void TRPPUN(const double* y, double* value, const int32_t* m, const double* ugs);

/* Fixed datum formulas on latitude PHI and longitude LAM in degrees: (PHI1, LAM1) in the first
 * datum of the name, (PHI2, LAM2) out in the second; the pairs may be the same variables. ETRS89
 * and DHDN: scaled affine formulas about 50 degrees north, there and back within 0.0011" over
 * Germany; ED50 and DHDN: a constant shift of +1.9" in latitude and -1.2" in longitude. No error
 * argument. See docs/trends-and-datums.md. */
PALVEK_API void ETRS2DHDN_N(const double* phi1, const double* lam1, double* phi2, double* lam2);
PALVEK_API void DHDN2ETRS_N(const double* phi1, const double* lam1, double* phi2, double* lam2);
PALVEK_API void ED502DHDN_N(const double* phi1, const double* lam1, double* phi2, double* lam2);
PALVEK_API void DHDN2ED50_N(const double* phi1, const double* lam1, double* phi2, double* lam2);

/* ---- 3D similarity transformation ------------------------------------------------------------ */

/* Parameters, always in this order: tx, ty, tz (m), a1, a2, a3 (rad), m:
 *   X2 = T + m Rz(a3) Ry(a2) Rx(a1) X1,
 * the point turned about the first axis first and about the third last, each angle positive
 * anticlockwise seen from the positive end of its axis: a3 = +1e-5 moves (R, 0, 0) to
 * (R, +R 1e-5, 0). This is the position-vector convention (EPSG methods 1033, 9606); negate the
 * rotations of coordinate-frame parameters (1032, 9607). Calling order and error codes as for the
 * 2D transformation, with ITYP 1. See docs/transformations.md. */

/* Starts an adjustment (ITYP 1) with NP settings (parameter KPI, status KPS 0 estimate,
 * 1 estimate from WPK, 2 fix at WPK), or restarts the solved one (ITYP -1; NP, KPI, KPS and
 * WPK are then not read). IERR 1..5 or a stored code. */
PALVEK_API void TR3INI(const int32_t* ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                       const double* wpk, int32_t* ierr);
/* Adds identical point (X1, Y1, Z1) -> (X2, Y2, Z2) with the weights PX, PY, PZ of its target
 * coordinates. IERR 6 out of order or interrupted, 16 a weight below 1e-20 (not added). */
PALVEK_API void TR3AVA(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, const double* px, const double* py, const double* pz, int32_t* ierr);
/* Solves: statuses KPS (1 estimated, 2 fixed), corrections DPK, parameters WPK (rotations in
 * [-pi, pi)), standard deviations FPK (7 each; radians and factor), v'Pv VTPV, standard deviation
 * of unit weight S0, redundancy FG; ISING only with IERR 9. IERR 7, 8 (FG written), 9, 17 (scale
 * of 0 or less: no similarity; start again with start values from TR3NAE). */
PALVEK_API void TR3LOE(int32_t* kps, double* dpk, double* wpk, double* fpk, double* vtpv, double* s0, int32_t* fg,
                       int32_t* ierr, int32_t* ising);
/* Linearised observation rows of a point at the current parameters: misclosures W(3), number of
 * unknowns NU, KKF(1..NU), FKI(3, 1..NU); rotation and scale unknowns in units of 1e-6. */
PALVEK_API void TR3FGK(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, double* w, int32_t* nu, int32_t* kkf, double* fki);
/* Similarity through three points as start values PAR: source point k (X1(k), Y1(k), Z1(k)),
 * target point k (X2(k), Y2(k), Z2(k)). IERR 20: the points coincide (nothing written) or lie on
 * one line (only PAR(7) written). */
PALVEK_API void TR3NAE(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, double* par, int32_t* ierr);
/* Residuals VX, VY, VZ (transformed source minus target), redundancy numbers RX, RY, RZ,
 * normalised residuals NVX, NVY, NVZ and gross-error estimates GX, GY, GZ of a point with weights
 * PX, PY, PZ. IERR 11 before a solve or after an interruption, 16 a weight below 1e-20. */
PALVEK_API void TR3ANA(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, const double* px, const double* py, const double* pz, double* vx,
                       double* vy, double* vz, double* rx, double* ry, double* rz, double* nvx, double* nvy,
                       double* nvz, double* gx, double* gy, double* gz, int32_t* ierr);
/* Shift (DX, DY, DZ) of the transformed point (X, Y, Z) caused by the corrections of the last
 * solve. IERR 10 before a solve. */
PALVEK_API void TR3EDU(const double* x, const double* y, const double* z, double* dx, double* dy, double* dz,
                       int32_t* ierr);
/* Transforms a point with the solution, rotations in the position-vector convention above: IART 1
 * with, 2 without translation; no inverse mode. IERR 13 before a solve, 14 another mode (stored). */
PALVEK_API void TR3UMP(const int32_t* iart, const double* x, const double* y, const double* z, double* xt,
                       double* yt, double* zt, int32_t* ierr);
/* Transforms a point with the seven parameters PAR (IART 1 with, 2 without translation) in the
 * position-vector convention above: TRRUMP with the rigorous rotation Rz(a3) Ry(a2) Rx(a1),
 * TRRUMPAPR with its small-angle form ((1, -a3, a2), (a3, 1, -a1), (-a2, a1, 1)). Any other mode
 * gives 14 without PAR being read. */
PALVEK_API void TRRUMP(const int32_t* iart, const double* par, const double* x, const double* y, const double* z,
                       double* xt, double* yt, double* zt, int32_t* ierr);
PALVEK_API void TRRUMPAPR(const int32_t* iart, const double* par, const double* x, const double* y, const double* z,
                          double* xt, double* yt, double* zt, int32_t* ierr);
/* East, north and up components DE, DN, DU of the vector (DX, DY, DZ) at the point (X, Y, Z), in
 * the frame of the point's longitude and its spherical (geocentric) latitude atan2(Z, sqrt(X^2 +
 * Y^2)), not the ellipsoid normal: north and up differ from the ellipsoid's frame by up to 3.4 mm
 * per metre (11.5' at 45 degrees); east is the same. */
PALVEK_API void TR3HOR(const double* x, const double* y, const double* z, const double* dx, const double* dy,
                       const double* dz, double* de, double* dn, double* du);

/* ---- Regular grids --------------------------------------------------------------------------- */

/* Defines grid slot MODEL (1..10), shared with the undulation models: X of the first and last
 * column XMIN, XMAX, Y of the first and last row YMIN, YMAX, node spacings DX, DY, node counts
 * NX, NY, no-data values NODATA1, NODATA2 of components 1 and 2 (a node equal to its value,
 * compared in single precision, is missing). Replaces what the slot held; nothing but MODEL is
 * checked. The host fills its node array, node (I, J) at element I + (J - 1)NX. IERR 1: MODEL
 * outside 1..10, nothing written. See docs/grids.md. */
PALVEK_API void BISPINI(const int32_t* model, const double* xmin, const double* ymin, const double* xmax,
                        const double* ymax, const double* dx, const double* dy, const int32_t* nx,
                        const int32_t* ny, const double* nodata1, const double* nodata2, int32_t* ierr);
/* Geometry of grid slot MODEL: XMIN, YMIN, XMAX, YMAX, DX, DY, NX, NY as stored. IERR 1 MODEL
 * outside 1..10 or no grid in the slot, or the code of the slot's failed read (2..5, 7, 10..14);
 * outputs written only with IERR 0. See docs/grids.md. */
PALVEK_API void BISPPAR(const int32_t* model, double* xmin, double* ymin, double* xmax, double* ymax, double* dx,
                        double* dy, int32_t* nx, int32_t* ny, int32_t* ierr);

/* Bilinear, biquadratic and bicubic (Lagrange) interpolation at (X, Y) in a block of 2x2, 3x3 or
 * 4x4 nodes from (X0, Y0) with spacings DX, DY and values F (X fastest) into VAL; the 2 forms
 * interpolate F and G into VAL1, VAL2 with the same weights. IERR 1: the point lies outside the
 * block by more than 1.0E-14 (the value is extrapolated all the same), else 0. See docs/grids.md. */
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
/* Crossings of contour level Z with the edges of a cell with corner values F(4) (order of
 * BILIINT1): edge K4S(c) (1..4) at fraction S4S(c) for each crossing c, only those elements
 * written; N segments (crossings / 2, rounded down). No IERR. See docs/grids.md. */
PALVEK_API void BILIISO1(const double* f, const double* z, int32_t* n, int32_t* k4s, double* s4s);
/* Coefficients YRB (slope), YRC (half the second derivative), YRD (a sixth of the third) of the
 * natural cubic spline through the N values YRA spaced H. No IERR. See docs/grids.md. */
PALVEK_API void SPLKOE(const int32_t* n, const double* h, const double* yra, double* yrb, double* yrc, double* yrd);
/* The spline of SPLKOE (N, H, YRA, YRB, YRC, YRD) at X, node 1 at X0, into VAL. IERR 1: X outside
 * X0 <= X < X0 + (N - 1)H (the end segment's cubic extrapolated). See docs/grids.md. */
PALVEK_API void SPLPUN(const int32_t* n, const double* h, const double* yra, const double* yrb, const double* yrc,
                       const double* yrd, const double* x0, const double* x, double* val, int32_t* ierr);
/* Spline interpolation VAL at (X, Y) in a block of NX by NY nodes URA from (X0, Y0), spacings DX,
 * DY: splines along the columns, then along the row; work arrays UHY(NX), UHX(NY) and YRB, YRC,
 * YRD(max(NX, NY)). IERR 1: the point lies outside the block by more than 1.0E-14. See
 * docs/grids.md. */
PALVEK_API void BISPINT1(const double* x0, const double* y0, const double* dx, const double* dy, const int32_t* nx,
                         const int32_t* ny, const double* ura, double* uhy, double* uhx, double* yrb, double* yrc,
                         double* yrd, const double* x, const double* y, double* val, int32_t* ierr);
/* Bilinear value VAL of grid slot MODEL at (X, Y) from the node array HRA (one component), or
 * VAL1, VAL2 from HRV, HRW (two). IERR 1 MODEL outside 1..10 or no grid, 6 not ready, 8 a corner
 * missing (the values get the no-data values rounded to 32 bits), 9 outside XMIN..XMAX,
 * YMIN..YMAX, or the code of the slot's failed read; the values are written only with 0 and 8.
 * See docs/grids.md. */
PALVEK_API void BILIPUN1(const int32_t* model, const float* hra, const double* x, const double* y, double* val,
                         int32_t* ierr);
PALVEK_API void BILIPUN2(const int32_t* model, const float* hrv, const float* hrw, const double* x, const double* y,
                         double* val1, double* val2, int32_t* ierr);
/* Bicubic spline value of grid slot MODEL at (X, Y) from the 6 by 6 nodes around it: VAL from HRA,
 * or VAL1, VAL2 from HRV, HRW; codes as BILIPUN1, with 9 also within two cells of the border and
 * 8 for any missing node of the block. See docs/grids.md. */
PALVEK_API void BISPPUN1(const int32_t* model, const float* hra, const double* x, const double* y, double* val,
                         int32_t* ierr);
PALVEK_API void BISPPUN2(const int32_t* model, const float* hrv, const float* hrw, const double* x, const double* y,
                         double* val1, double* val2, int32_t* ierr);
/* Point (XOUT, YOUT) = P with P + FAK*S(P) = (X, Y) for the bilinear shifts S of grid slot MODEL
 * (HRV added to X, HRW to Y), iterated until each coordinate changes by less than EPS. IERR as
 * BILIPUN2 but 8 or 9 with the failing iterate in XOUT, YOUT, and 15 no convergence in 100 steps
 * (the last iterate). See docs/grids.md. */
PALVEK_API void BILIINV2(const int32_t* model, const float* hrv, const float* hrw, const double* fak,
                         const double* eps, const double* x, const double* y, double* xout, double* yout,
                         int32_t* ierr);

/* NTv2 grid shift file with one sub-grid, binary form, first step of its load (docs/grid-files.md):
 * opens FILE on unit LUN for slot MODEL (1..10), checks all of it and leaves it open for BINTBLES.
 * With IERR 0: SLAT, NLAT, WLON, ELON the extents and DLAT, DLON the spacings in degrees (longitudes
 * positive east), NANZ = GS_COUNT nodes, MAJF, MINF, MAJT, MINT the ellipsoid axes (metres), ZEBS,
 * ZEBZ the 8-character system names. IERR 0 or a grid code (1 MODEL, 2 cannot open, 7 and 10 to 13
 * the file's content); IREC 0 or the record that failed. */
PALVEK_API void BINTBANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* slat, double* wlon, double* nlat, double* elon, double* dlat, double* dlon,
                         int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
                         palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec);
/* Second step: reads the file of the last BINTBANA into slot MODEL and closes it; HRV gets the
 * latitude shifts, HRW the longitude shifts (east positive), in seconds of arc, NMAX >= NANZ elements
 * each. The slot's X is the latitude and Y the longitude, in degrees: pass FAK = 1/3600 to BILIINV2.
 * IERR 0; 1 not the scanned slot or form; 4 NMAX too small; 5 read already; the scan's code; 7 or
 * 13 the file changed since the scan. */
PALVEK_API void BINTBLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);
/* The same two steps for the fixed-column text form of an NTv2 file: BINTAANA has the arguments of
 * BINTBANA (IREC counts lines), BINTALES those of BINTBLES. See docs/grid-files.md. */
PALVEK_API void BINTAANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* slat, double* wlon, double* nlat, double* elon, double* dlat, double* dlon,
                         int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
                         palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec);
PALVEK_API void BINTALES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);
/* Combined datum grid file (two grids over one lattice), first step of its load (docs/grid-files.md):
 * opens FILE on unit LUN for slot MODEL (1..10), checks every byte, leaves it open for BITCDLES and
 * rewrites the listing "tcdg.lis" in the current directory. XMIN, YMIN, XMAX, YMAX, DX, DY (grid 1's,
 * in the file's units) and NANZ = NX*NY are written once grid 1's header is read; ZMOD, the model
 * name (32 characters, then blanks to 64), with IERR 0 only. IERR 0 or a grid code (1 MODEL,
 * 2 cannot open, 7 and 10 to 14 the file's content); IREC the item that failed (the title check
 * reports 2, grid 1's count checks 14 and 15), left as it was with IERR 0. */
PALVEK_API void BITCDANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* xmin, double* ymin, double* xmax, double* ymax, double* dx, double* dy,
                         int32_t* nanz, char* zmod, palvek_len zmod_len, int32_t* ierr, int32_t* irec);
/* Second step: reads the file of the last BITCDANA into slot MODEL and closes it; grid 1 into HRV,
 * grid 2 into HRW, NMAX >= NANZ elements each. IERR 0; 1 not the scanned slot or form; 4 NMAX too
 * small; 5 read already; the scan's code; 7 or 13 the file changed since the scan. */
PALVEK_API void BITCDLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);
/* Binary raster grid file, first step of its load (docs/grid-files.md): opens FILE on unit LUN for
 * slot MODEL (1..10), checks all of it and leaves it open for BILSKLES; no listing. XMIN, YMIN, XMAX,
 * YMAX, DX, DY (radians in the file, returned in degrees) and NANZ = NX*NY are written once the header
 * has passed its type checks; with IERR 0 only ZMOD, the model name (31 characters, then blanks to
 * 64), and IVTYP (1 for value type 2, 0 for 4). IERR 0 or a grid code (1 MODEL, 2 cannot open,
 * 7 and 11 to 14 the file's content); IDET the item that failed, left as it was with IERR 0. */
PALVEK_API void BILSKANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* xmin, double* ymin, double* xmax, double* ymax, double* dx, double* dy,
                         int32_t* nanz, char* zmod, palvek_len zmod_len, int32_t* ivtyp, int32_t* ierr,
                         int32_t* idet);
/* Second step: reads the file of the last BILSKANA into slot MODEL and closes it; the second value
 * of every node record into HRV, the first into HRW, NMAX >= NANZ elements each. IERR 0; 1 not the
 * scanned slot or form; 4 NMAX too small; 5 read already; the scan's code; 7 or 13 the file changed. */
PALVEK_API void BILSKLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr);

/* ---- Text grid files ------------------------------------------------------------------------- */

/* Text grid file (lines of X, Y and one value; BISPANA2: two values), first step of its load
 * (docs/grid-files.md): opens FILE on unit LUN for slot MODEL (1..10), checks every line, derives
 * the lattice from the coordinates and leaves the file open for BISPLES1 (BISPLES2). NODATA
 * (NODATA1, NODATA2) marks a missing value. NANZ = NX*NY, written with IERR 0 only. IERR 1 MODEL
 * outside (NZEIL not written); 2 cannot open (NZEIL 0); 3 no grid (NZEIL the number of lines);
 * 7 a bad line (NZEIL its number). */
PALVEK_API void BISPANA1(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         const double* nodata, int32_t* nanz, int32_t* ierr, int32_t* nzeil);
PALVEK_API void BISPANA2(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         const double* nodata1, const double* nodata2, int32_t* nanz, int32_t* ierr,
                         int32_t* nzeil);
/* Second step: reads the scanned text grid into HRA (BISPLES2: HRV, HRW), NMAX >= NANZ elements
 * each, and into slot MODEL, and closes the file; nodes no line names hold the no-data value. NVAL
 * counts the lines whose values differ from the no-data values. IERR 0 (NZEIL 0); 1 not the scanned
 * slot or form; 4 NMAX too small; 5 read already; the scan's code; 7 the file changed (NZEIL the line). */
PALVEK_API void BISPLES1(const int32_t* model, const int32_t* nmax, float* hra, int32_t* nval, int32_t* ierr,
                         int32_t* nzeil);
PALVEK_API void BISPLES2(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* nval,
                         int32_t* ierr, int32_t* nzeil);

/* ---- Scattered-point interpolation and residual distribution --------------------------------- */

/* Pages: docs/scattered-interpolation.md. In the plane every routine below takes the first
 * coordinate (the easting) before the second and calls them Y and X: support points (YST, XST),
 * query point (Y, X). Only MQ3IN3 and MQ3PU3 take space points as (XST, YST, ZST), (X, Y, Z). */

/* Boundary polygon of the N points (YMEN(i), XMEN(i)): the convex hull as an open clockwise ring
 * of NPOL vertices in YPOL, XPOL (N elements each); points within 1.0E-4 of a vertex are skipped,
 * points on one line give the two outermost. The ring depends on the order of the points. */
PALVEK_API void UMRPOL(const int32_t* n, const double* ymen, const double* xmen, int32_t* npol, double* ypol,
                       double* xpol);
/* Location of (Y, X) against the ring YPOL, XPOL of NPOL vertices (either orientation): ILAGE 0
 * outside, 1 inside, 2 on a side or vertex, compared exactly. IERR 1: no vertex off the horizontal
 * line through the point, or NPOL <= 0 (ILAGE 0). */
PALVEK_API void UMRPIP(const double* y, const double* x, const double* ypol, const double* xpol, const int32_t* npol,
                       int32_t* ilage, int32_t* ierr);
/* Inverse-distance weighted mean U at (Y, X) of the values UST at the N support points (YST, XST),
 * weights 1/d^PEXP over every point (PEXP used as given); a support point closer than 0.001 gives
 * its value (the last such point). N = 0 gives 0/0. No state. */
PALVEK_API void INTSN1(const int32_t* n, const double* yst, const double* xst, const double* ust, const double* pexp,
                       const double* y, const double* x, double* u);
/* INTSN1 for two values per support point, VST and WST, into V and W (the same weights). */
PALVEK_API void INTSN2(const int32_t* n, const double* yst, const double* xst, const double* vst, const double* wst,
                       const double* pexp, const double* y, const double* x, double* v, double* w);
/* Multiquadric surfaces: trend (least-squares plane over points (YST, XST); linear function over
 * points (XST, YST, ZST)) plus a sum of coefficient times distance to each of the N support points.
 * The values UST, VST, WST go into the coefficient arrays USK, VSK, WSK: N distance coefficients,
 * then the trend a0, a1, a2 (a3) of the first, second (third) coordinate; N + 3 elements, N + 4 in
 * space. HMX: N*N single-precision work matrix, needed only during the set-up. The set-up keeps
 * no reference: pass N, the points and the coefficients again to MQ2PU1..MQ3PU3.
 * IERR: 1 N below 3 (4 in space), nothing else written; 2 a trend fit failed (points on one line,
 * in space on one plane); 3 singular distance matrix (two support points coincide). Every trend
 * fit restarts the least-squares kernel: an open 2D or 3D adjustment of the host cannot go on
 * (solve and analyse it first). */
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
/* Values U, V, W of a surface set up with IERR 0 at the point (Y, X), or (X, Y, Z) in space, with
 * the N, support points and coefficients of that set-up; nothing is checked, no error output. */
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
/* Phase IPHASE (0..6; 6 solved) and counter ICOUNT of the most recent multiquadric set-up, also
 * those of the dispatch, the residual distribution and an undulation load; the one routine that
 * may be called from another thread while a set-up runs. */
PALVEK_API void MQFORS(int32_t* iphase, int32_t* icount);
/* Natural neighbours. The Thiessen edge list KTI, KTJ (the edge's two points, KTI the later
 * inserted), STH (their distance), ATH, BTH (end parameters on the bisector, +-1.0E21 when
 * unbounded) is the host's, with capacity NTHMAX and count NTH. It needs 3N edges for points in
 * general position, about 4N for a regular grid (points exactly on one circle get zero-length
 * edges), up to N(N-1)/2 for N points exactly on one circle, and an insertion may need a few more
 * while it runs: NTHMAX = 4N + 10 covers scattered and gridded data. Sides of lines and circles
 * are decided exactly for the coordinates as given. KST and KSS are work lists of N elements. */
/* Inserts point IP (IP <= 1 starts a new structure). IERR 1 edge list full (rebuild larger),
 * 2 the point lies within 1.0E-6 of point IDUP (nothing changed). */
PALVEK_API void NATNPEIN(const int32_t* ip, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth, double* ath,
                         double* bth, int32_t* ierr, int32_t* idup);
/* Builds the structure from points 1..N, skipping the NDUP points within 0.001 of an earlier one in
 * both coordinates.
 * IERR 1 edge list full (rebuild larger). */
PALVEK_API void NATNAEIN(const int32_t* n, const double* yst, const double* xst, int32_t* kst,
                         const int32_t* nthmax, int32_t* nth, int32_t* kti, int32_t* ktj, double* sth, double* ath,
                         double* bth, int32_t* ierr, int32_t* ndup);
/* Sibson interpolation of UST (of VST and WST) at (Y, X); the edge list is not changed. IERR 3
 * fewer than 3 edges (nothing written), 4 outside the support points' convex hull (an angle-weighted
 * value from the hull points in sight, or the nearest point's value beyond the end of a line of
 * points). On a hull side the value is linear along it, IERR 0. */
PALVEK_API void NATNINT1(const int32_t* n, const double* yst, const double* xst, const double* ust, int32_t* kst,
                         int32_t* kss, const int32_t* nth, const int32_t* kti, const int32_t* ktj,
                         const double* sth, const double* ath, const double* bth, const double* y,
                         const double* x, double* u, int32_t* ierr);
PALVEK_API void NATNINT2(const int32_t* n, const double* yst, const double* xst, const double* vst,
                         const double* wst, int32_t* kst, int32_t* kss, const int32_t* nth, const int32_t* kti,
                         const int32_t* ktj, const double* sth, const double* ath, const double* bth,
                         const double* y, const double* x, double* v, double* w, int32_t* ierr);
/* Interpolation set-up of the N support points (YST, XST) with values UST (INTPIN2: VST, WST) by
 * IMETH 1 natural neighbours (edge list KTI..BTH of NTHMAX with count NTH, work lists KST, KSS,
 * skipped near-duplicates NDUP), 2 multiquadric (coefficients USK; VSK, WSK of N + 3, work matrix
 * HMX of N*N), 3 inverse distance with exponent PEXP, other none (zeros). Methods other than 1
 * build the boundary polygon NPOL, YPOL, XPOL (N elements). The set-up keeps the host's arrays by
 * address: keep them (KST, KSS as storage) until the last point call. IFLAG != 0 reuses the edge
 * list or coefficients passed. IERR 1 fewer than three (distinct) points or fewer than three
 * edges, 2 trend failed, 3 singular matrix, 4 NTHMAX too small: then method 0 with the polygon.
 * NDUP is written only when the edge list is built. Method 2 restarts the least-squares kernel. */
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
 * support area or on its boundary, 1 outside (values still written); before any set-up zeros with
 * 1. INTPPU2R takes a multiquadric set-up as none (zeros). */
PALVEK_API void INTPPU1(const double* y, const double* x, double* u, int32_t* ierr);
PALVEK_API void INTPPU2(const double* y, const double* x, double* v, double* w, int32_t* ierr);
PALVEK_API void INTPPU2R(const double* y, const double* x, double* v, double* w, int32_t* ierr);
/* Residual distribution, set-up: stores the input system ISYS1 (re-projected into zone IZON1 of
 * the working system ISYS3 when IGK is 1), the output system ISYS2 (zone IZON2 when IMER is 1, else
 * the zone containing the point), resets the counters and sets up the interpolation of the
 * corrections VST, WST (target minus TR2UMP of the source) at the identical points (YST, XST) of
 * the working frame as INTPIN2 does: N .. NDUP, IERR and NDUP as there. Solve the 2D transformation
 * first; keep it, the three systems and the arrays until the last RKLPUN. RKLINIR: without the
 * multiquadric method (an IMETH of 2 becomes 0 in the host's variable). */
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
/* One point (Y, X) (a full easting of ISYS1 with IGK 1, else working frame) through the solved 2D
 * transformation with the correction interpolated at (Y, X) into YOUT, XOUT of ISYS2. IERR: 0, or
 * 1 (outside the support area, counted in NOUT), plus 2 when a conversion failed or no 2D
 * transformation is solved (counted in NERR; YOUT, XOUT then unchanged). RKLPUNR: without the
 * multiquadric method. */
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
 * completed (a trimmed structure, or edges that do not lead back to the start; the cells of
 * points on one circle close like any other). */
PALVEK_API void NNEINEXS(const int32_t* ip, const double* yst, const double* xst, const int32_t* nth,
                         const int32_t* kti, const int32_t* ktj, const int32_t* ktl, const int32_t* ktr,
                         const double* sth, const double* ath, const double* bth, int32_t* iedge, double* y1,
                         double* x1, double* y2, double* x2, int32_t* iplast, int32_t* inb, int32_t* inext,
                         int32_t* ifirst, int32_t* iend, int32_t* imark);

/* ---- Geoid undulation models ----------------------------------------------------------------- */

/* Loads the undulation file FILE, opened on unit LUN, into model slot MODEL (1..10). Support points
 * go into zone KSTR of the host's system NSYSU: YSU, XSU (full easting, northing), USU (undulations,
 * m), RSU (NPMAX + 3: the N surface coefficients, then the plane), PY, PX (the NHULL corners of the
 * boundary polygon), N points. NPMAX is the capacity of these arrays; it is reduced to the whole part
 * of sqrt(NWORK), so that the N by N work matrix fits into HRA (NWORK floats). A grid goes into HRA,
 * N counting its values. CTRAN: the number of the "TRAN" record to apply, "0" or blank for none.
 * FILE and CTRAN are each followed by their length. IERR 0 or a load code; a model may be loaded
 * also with a record code (5, 11..18), and the messages come from UNDINF. WARNING: the file's
 * reference system is defined in system NSYSD, anew at every load, so NSYSD = NSYSU replaces the
 * host's own system: reserve a number for it. Keep the arrays unchanged for UNDPUN. See
 * docs/geoid.md. */
PALVEK_API void UNDLES(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                       const int32_t* nsysd, const int32_t* nsysu, const int32_t* kstr, const char* ctran,
                       palvek_len ctran_len, int32_t* npmax, double* ysu, double* xsu, double* usu, double* rsu,
                       double* py, double* px, const int32_t* nwork, float* hra, int32_t* n, int32_t* nhull,
                       int32_t* ierr);
/* Next message of the last UNDLES: record number KD (0 for the call as a whole; -1 when none is
 * left, and then KF and CMEL are not written), code KF (0 information, else the load code) and the
 * German text CMEL, 100 characters in ISO 8859-1, blank-padded (no more than CMEL holds; a longer
 * CMEL keeps its characters after the 100th). At most 20 messages, each handed out once; every
 * UNDLES starts a new list. See docs/geoid.md. */
PALVEK_API void UNDINF(int32_t* kd, int32_t* kf, char* cmel, palvek_len cmel_len);
/* Undulation U (m) of the model in slot MODEL at the full easting Y and northing X of the host's
 * system NSYSU of the load. IERR 0; 1 outside the support points' boundary (U written); 2 a missing
 * grid node (U is the no-data value rounded to 32 bits); 3 outside the grid or the point cannot be
 * converted; 20 no model in the slot; 22, 32, 33 the slot's grid is unusable. See docs/geoid.md. */
PALVEK_API void UNDPUN(const int32_t* model, const double* y, const double* x, double* u, int32_t* ierr);

#ifdef __cplusplus
}
#endif

#endif /* PALVEK_H */
