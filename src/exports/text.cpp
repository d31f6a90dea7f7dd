// Text helpers and the degree conversions.
#include "palvek.h"
#include "text/degrees.h"
#include "text/tokens.h"

namespace tx = palvek::text;

extern "C" {

// Passes the line with its hidden length and N, and returns the result unchanged.
PALVEK_API int32_t ITSZAL(const char* zeil, palvek_len zeil_len, const int32_t* n) {
  return tx::ITSZAL(palvek::Text{zeil, zeil_len}, *n);
}

// The arrays are N single characters each; their element lengths play no part.
PALVEK_API void UPPCAS(const char* ze1, palvek_len, char* ze2, palvek_len, const int32_t* n) {
  // Both arrays are passed as raw pointers, so N alone bounds how many characters are read and
  // written.
  tx::UPPCAS(ze1, ze2, *n);
}

// MODE selects the direction. PHI, LAM and the degree, minute, second and sign parts are each
// input in one direction and output in the other.
PALVEK_API void GEODIM(double* phi, double* lam, int32_t* igb, int32_t* imb, double* sb, int32_t* igl,
                       int32_t* iml, double* sl, const int32_t* mode, int32_t* ivb, int32_t* ivl) {
  // The mode is decoded once and also steers the longitude handling below.
  const tx::DegreeMode m = tx::degree_mode(*mode);
  switch (m) {
    case tx::DegreeMode::kToDecimal:
    case tx::DegreeMode::kToDecimal360: {
      // Degrees, minutes, seconds and sign are combined, then normalised. The longitude
      // normalisation also depends on the mode, so the 360 variants differ only there.
      const double p = tx::normalised_latitude(tx::dms_value(*igb, *imb, *sb, *ivb));
      const double l = tx::normalised_longitude(tx::dms_value(*igl, *iml, *sl, *ivl), m);
      *phi = p;
      *lam = l;
      // PHI and LAM are written only after both values are computed.
      break;
    }
    case tx::DegreeMode::kToParts:
    case tx::DegreeMode::kToParts360: {
      tx::DmsParts pb, pl;
      // Splits latitude with upper bound 180 and longitude with split_top(m). If either split
      // fails, the function returns before any part is written. A failed latitude split skips the
      // longitude split entirely.
      if (!tx::dms_parts(tx::split_latitude(*phi), pb, 180) ||
          !tx::dms_parts(tx::split_longitude(*lam, m), pl, tx::split_top(m)))
        return;
      *igb = pb.deg;
      *imb = pb.min;
      *sb = pb.sec;
      *ivb = pb.sign;
      *igl = pl.deg;
      *iml = pl.min;
      *sl = pl.sec;
      // IVL is written only in kToParts. In kToParts360 the host's IVL keeps its value.
      if (m == tx::DegreeMode::kToParts) *ivl = pl.sign;
      break;
    }
    // An unrecognised mode maps to kNothing, which writes nothing.
    case tx::DegreeMode::kNothing:
      break;
  }
}

// Same scheme as GEODIM, with decimal minutes and no seconds.
PALVEK_API void GEODIG(double* phi, double* lam, int32_t* igb, double* rmb, int32_t* igl, double* rml,
                       const int32_t* mode, int32_t* ivb, int32_t* ivl) {
  const tx::DegreeMode m = tx::degree_mode(*mode);
  switch (m) {
    case tx::DegreeMode::kToDecimal:
    case tx::DegreeMode::kToDecimal360: {
      // Degrees, decimal minutes and sign are combined for each coordinate.
      const double p = tx::normalised_latitude(tx::dm_value(*igb, *rmb, *ivb));
      const double l = tx::normalised_longitude(tx::dm_value(*igl, *rml, *ivl), m);
      *phi = p;
      *lam = l;
      break;
    }
    case tx::DegreeMode::kToParts:
    case tx::DegreeMode::kToParts360: {
      tx::DmParts pb, pl;
      // Uses the same all-or-nothing rule: a failed split leaves every output unchanged.
      if (!tx::dm_parts(tx::split_latitude(*phi), pb, 180) ||
          !tx::dm_parts(tx::split_longitude(*lam, m), pl, tx::split_top(m)))
        return;
      *igb = pb.deg;
      *rmb = pb.min;
      *ivb = pb.sign;
      *igl = pl.deg;
      *rml = pl.min;
      // As in GEODIM, IVL is written only in kToParts.
      if (m == tx::DegreeMode::kToParts) *ivl = pl.sign;
      break;
    }
    case tx::DegreeMode::kNothing:
      break;
  }
}

}  // extern "C"
