// Trend fits: straight line, plane and polynomial, and their evaluation.
#include <algorithm>
#include <cstddef>
#include <span>

#include "palvek.h"
#include "transform/trend.h"

namespace tr = palvek::trend;

namespace {

// A host array of n values; none for n <= 0.
std::span<const double> samples(const double* a, int32_t n) {
  // For n <= 0 the span is empty, so the host pointer is never read.
  return {a, n > 0 ? static_cast<std::size_t>(n) : 0};
}

// Writes a fit's first k coefficients, deviations and s0 on success; the error code always.
template <int K>
void write_fit(const tr::TrendFit<K>& f, int32_t k, double* tc, double* sd, double* s0, int32_t* ierr) {
  // On failure tc, sd and s0 are left untouched. On success the first k entries of the fit's fixed
  // arrays are copied.
  if (f.ierr == 0) {
    std::copy_n(f.tc.begin(), k, tc);
    std::copy_n(f.sd.begin(), k, sd);
    *s0 = f.s0;
  }
  *ierr = f.ierr;
}

}  // namespace

extern "C" {

PALVEK_API void TRGLOE(const int32_t* n, const double* yst, const double* ust, double* tc, double* sd, double* s0,
                       int32_t* ierr) {
  // The straight line writes two coefficients with their deviations.
  write_fit(tr::TRGLOE(samples(yst, *n), samples(ust, *n)), 2, tc, sd, s0, ierr);
}

PALVEK_API void TRSLOE(const int32_t* n, const double* xst, const double* yst, const double* ust, double* tc,
                       double* sd, double* s0, int32_t* ierr) {
  // The plane writes three coefficients with their deviations.
  write_fit(tr::TRSLOE(samples(xst, *n), samples(yst, *n), samples(ust, *n)), 3, tc, sd, s0, ierr);
}

PALVEK_API void TRPLOE(const int32_t* n, const double* yst, const double* ust, const int32_t* m, double* ugs,
                       double* sgs, double* s0, int32_t* ierr) {
  const tr::PolynomialFit f = tr::TRPLOE(samples(yst, *n), samples(ust, *n), *m);
  // A negative degree count is clamped to 0, so copy_n writes no coefficients.
  write_fit(f, std::max(*m, 0), ugs, sgs, s0, ierr);
}

PALVEK_API void TRGPUN(const double* y, double* value, const double* tc) {
  *value = tr::TRGPUN(*y, std::span<const double>(tc, 2));
}

PALVEK_API void TRSPUN(const double* x, const double* y, double* value, const double* tc) {
  *value = tr::TRSPUN(*x, *y, std::span<const double>(tc, 3));
}

// Evaluates with the first m coefficients, or with none when m <= 0.
PALVEK_API void TRPPUN(const double* y, double* value, const int32_t* m, const double* ugs) {
  *value = tr::TRPPUN(*y, *m, std::span<const double>(ugs, *m > 0 ? static_cast<std::size_t>(*m) : 0));
}

}  // extern "C"
