// Inverse-distance weighting.
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

CONFORMANCE_CASE(inverse_distance) {
  std::vector<double> y, x, v, w;
  for (int i = 0; i < 19; ++i) {
    // Multipliers 7 mod 11 and 5 mod 9 scatter the 19 points. Small extra offsets keep them off a
    // lattice.
    y.push_back(3512000.0 + 431.25 * ((i * 7) % 11) + 13.5 * (i % 4));
    x.push_back(5801000.0 + 377.5 * ((i * 5) % 9) - 21.25 * (i % 3));
    v.push_back(0.125 * i - 0.0371 * (i % 5));
    w.push_back(-0.0625 * i + 0.0173 * (i % 7));
  }
  // Far points, one point exactly on point 6, and points 0.0007 and 0.001 from points 9 and 2.
  const double queries[][2] = {
      {3513000.5, 5801500.25}, {3516000.0, 5803000.0}, {3490000.0, 5790000.0}, {y[6], x[6]}, {y[9] + 0.0007, x[9]},
      {y[2] + 0.001, x[2]}};
  // n of 0, 1 and 5 uses prefixes of the same arrays. The exponents include zero and a negative
  // value.
  for (int32_t n : {0, 1, 5, 19}) {
    for (double pexp : {2.0, 1.0, 0.0, 1.5, -1.0, 3.25}) {
      for (const auto& q : queries) {
        double u = 0, vv = 0, ww = 0;
        INTSN1(&n, y.data(), x.data(), v.data(), &pexp, &q[0], &q[1], &u);
        INTSN2(&n, y.data(), x.data(), v.data(), w.data(), &pexp, &q[0], &q[1], &vv, &ww);
        out.real("u", u);
        out.real("v", vv);
        out.real("w", ww);
      }
    }
  }
}
