#pragma once
// Soldner coordinate texts: the exchange notation of Soldner coordinates, in which a negative
// coordinate is written as its complement to a power of ten 10^n (n >= 5) and marked by a
// leading X, so that X98765.433 is -1234.567. On reading, the positions between the X and the
// decimal point give n back; a decimal comma is accepted.
#include "text/text.h"

namespace palvek::cassini {

inline constexpr int kNotANumber = 1;   // reading: a text holds no number
inline constexpr int kWriteFailed = 2;  // writing: the text is too short or the field cannot be formed

// Longest text read; characters beyond it are not looked at.
inline constexpr int kSoldnerTextLength = 80;

// Writes v with `decimals` (0..9) decimals from the first character of `text` on, the rest of
// the text blank. Returns 0 or kWriteFailed, which leaves the text as it was.
int write_soldner(double v, int decimals, MutableText text);

// Reads a coordinate from its text (a blank text is 0). Returns 0 or kNotANumber.
int read_soldner(Text text, double& v);

struct SoldnerTexts {
  int code = 0;
  bool y_read = false, x_read = false;  // reading: which coordinates were read
  double y = 0, x = 0;
};

// mode <= 0 writes y and x into their texts, mode >= 1 reads them; y first, x only when y
// succeeded.
SoldnerTexts PRKDEK(int mode, MutableText cyde, MutableText cxde, double y, double x, int decimals);

}  // namespace palvek::cassini
