// Filtered exact predicates: a floating-point determinant with an error bound, and an exact
// determinant in expansion arithmetic when the bound cannot decide.
#include "scatter/predicates.h"

#include <cmath>
#include <initializer_list>

namespace palvek::scatter {

namespace {

// Half an ulp of 1: the relative rounding error of one operation.
constexpr double kEpsilon = 0x1p-53;
// Bounds on the error of the floating-point determinants relative to their permanents (the
// sums of the magnitudes of their terms).
constexpr double kOrientBound = (3 + 16 * kEpsilon) * kEpsilon;
constexpr double kCircleBound = (10 + 96 * kEpsilon) * kEpsilon;
// 2^27 + 1: splits a double into two halves of 26 bits whose products are exact.
constexpr double kSplitter = 134217729.0;

// --- error-free transformations: a result and its exact rounding error ----------------------

struct Pair {
  double hi, lo;  // hi + lo is exact, hi the rounded result
};

Pair two_sum(double a, double b) {
  const double x = a + b;
  const double bv = x - a, av = x - bv;
  return {x, (a - av) + (b - bv)};
}

Pair fast_two_sum(double a, double b) {  // |a| >= |b|
  const double x = a + b;
  return {x, b - (x - a)};
}

Pair two_diff(double a, double b) {
  const double x = a - b;
  const double bv = a - x, av = x + bv;
  return {x, (a - av) + (bv - b)};
}

Pair split(double a) {
  const double c = kSplitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

Pair two_product(double a, double b) {
  const double x = a * b;
  const Pair as = split(a), bs = split(b);
  const double err = x - as.hi * bs.hi - as.lo * bs.hi - as.hi * bs.lo;
  return {x, as.lo * bs.lo - err};
}

// --- expansions: sums of non-overlapping doubles in increasing magnitude, zeros removed -----

template <int N>
struct Expansion {
  double v[N];
  int n = 0;

  // The sign of the sum is the sign of its largest component.
  int sign() const { return v[n - 1] > 0 ? 1 : v[n - 1] < 0 ? -1 : 0; }
  // The sum, rounded: the components added from the smallest up.
  double value() const {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += v[i];
    return sum;
  }
};

// h = e + f (Shewchuk's fast expansion sum with zero elimination); h holds elen + flen.
int sum_into(const double* e, int elen, const double* f, int flen, double* h) {
  int ei = 0, fi = 0, hn = 0;
  const auto take = [&]() {  // the smaller in magnitude of the next components
    if (fi >= flen || (ei < elen && ((f[fi] > e[ei]) == (f[fi] > -e[ei])))) return e[ei++];
    return f[fi++];
  };
  double q = take();
  if (ei < elen && fi < flen) {
    const Pair s = fast_two_sum(take(), q);
    q = s.hi;
    if (s.lo != 0) h[hn++] = s.lo;
  }
  while (ei < elen || fi < flen) {
    const Pair s = two_sum(q, take());
    q = s.hi;
    if (s.lo != 0) h[hn++] = s.lo;
  }
  if (q != 0 || hn == 0) h[hn++] = q;
  return hn;
}

// h = e b (scale expansion with zero elimination); h holds 2 elen.
int scale_into(const double* e, int elen, double b, double* h) {
  int hn = 0;
  Pair p = two_product(e[0], b);
  double q = p.hi;
  if (p.lo != 0) h[hn++] = p.lo;
  for (int i = 1; i < elen; ++i) {
    p = two_product(e[i], b);
    const Pair s = two_sum(q, p.lo);
    if (s.lo != 0) h[hn++] = s.lo;
    const Pair t = fast_two_sum(p.hi, s.hi);
    q = t.hi;
    if (t.lo != 0) h[hn++] = t.lo;
  }
  if (q != 0 || hn == 0) h[hn++] = q;
  return hn;
}

template <int A, int B>
Expansion<A + B> operator+(const Expansion<A>& a, const Expansion<B>& b) {
  Expansion<A + B> h;
  h.n = sum_into(a.v, a.n, b.v, b.n, h.v);
  return h;
}

template <int A>
Expansion<A> operator-(Expansion<A> a) {
  for (int i = 0; i < a.n; ++i) a.v[i] = -a.v[i];
  return a;
}

template <int A, int B>
Expansion<A + B> operator-(const Expansion<A>& a, const Expansion<B>& b) {
  return a + (-b);
}

template <int A, int B>
Expansion<2 * A * B> operator*(const Expansion<A>& a, const Expansion<B>& b) {
  Expansion<2 * A * B> acc, next;
  acc.n = scale_into(a.v, a.n, b.v[0], acc.v);
  double part[2 * A];
  for (int i = 1; i < b.n; ++i) {
    const int pn = scale_into(a.v, a.n, b.v[i], part);
    next.n = sum_into(acc.v, acc.n, part, pn, next.v);
    acc = next;
  }
  return acc;
}

// The difference a - b exactly: one component when it is exact in floating point, else two.
template <int N>
Expansion<N> difference(double a, double b) {
  const Pair d = two_diff(a, b);
  Expansion<N> e;
  if constexpr (N == 1) {
    e.v[0] = d.hi;
    e.n = 1;
  } else if (d.lo != 0) {
    e.v[0] = d.lo;
    e.v[1] = d.hi;
    e.n = 2;
  } else {
    e.v[0] = d.hi;
    e.n = 1;
  }
  return e;
}

template <int N>
double orient_exact(Point a, Point b, Point c) {
  const auto acx = difference<N>(a.x, c.x), bcy = difference<N>(b.y, c.y);
  const auto acy = difference<N>(a.y, c.y), bcx = difference<N>(b.x, c.x);
  const auto det = acx * bcy - acy * bcx;
  // The rounded sum carries the sign of the exact one.
  return det.sign() == 0 ? 0 : det.value();
}

template <int N>
double incircle_exact_value(Point a, Point b, Point c, Point d) {
  const auto adx = difference<N>(a.x, d.x), ady = difference<N>(a.y, d.y);
  const auto bdx = difference<N>(b.x, d.x), bdy = difference<N>(b.y, d.y);
  const auto cdx = difference<N>(c.x, d.x), cdy = difference<N>(c.y, d.y);
  const auto alift = adx * adx + ady * ady;
  const auto blift = bdx * bdx + bdy * bdy;
  const auto clift = cdx * cdx + cdy * cdy;
  const auto det = alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) +
                   clift * (adx * bdy - bdx * ady);
  // The rounded sum carries the sign of the exact one.
  return det.sign() == 0 ? 0 : det.value();
}

// Whether the differences of the coordinates are all exact in floating point.
bool exact_differences(std::initializer_list<Pair> d) {
  for (const Pair& p : d) {
    if (p.lo != 0) return false;
  }
  return true;
}

int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The floating-point orientation and the bound on its rounding.
struct Orientation {
  double det, bound;
  bool quick;  // the terms have opposite signs or a zero: det is right to a few roundoffs
};

Orientation orientation(Point a, Point b, Point c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  const bool quick = (left > 0 && right <= 0) || (left < 0 && right >= 0) || left == 0;
  return {det, kOrientBound * std::fabs(left + right), quick};
}

double orient_exact_value(Point a, Point b, Point c) {
  if (exact_differences({two_diff(a.x, c.x), two_diff(b.y, c.y), two_diff(a.y, c.y), two_diff(b.x, c.x)})) {
    return orient_exact<1>(a, b, c);
  }
  return orient_exact<2>(a, b, c);
}

}  // namespace

double orient2d_value(Point a, Point b, Point c) {
  const Orientation o = orientation(a, b, c);
  // The floating value where its rounding is below 2^-40 of it, else the exact one rounded.
  if (o.quick) return o.det;
  const double bound = 0x1p40 * o.bound;
  if (o.det >= bound || -o.det >= bound) return o.det;
  return orient_exact_value(a, b, c);
}

int orient2d(Point a, Point b, Point c) {
  const Orientation o = orientation(a, b, c);
  if (o.quick || o.det >= o.bound || -o.det >= o.bound) return sign(o.det);
  return sign(orient_exact_value(a, b, c));
}

namespace {

// The floating-point in-circle determinant and the bound on its rounding.
struct Circle {
  double det, bound;
};

Circle circle(Point a, Point b, Point c, Point d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  return {det, kCircleBound * permanent};
}

double incircle_exact_value(Point a, Point b, Point c, Point d) {
  if (exact_differences({two_diff(a.x, d.x), two_diff(a.y, d.y), two_diff(b.x, d.x), two_diff(b.y, d.y),
                         two_diff(c.x, d.x), two_diff(c.y, d.y)})) {
    return incircle_exact_value<1>(a, b, c, d);
  }
  return incircle_exact_value<2>(a, b, c, d);
}

}  // namespace

int incircle(Point a, Point b, Point c, Point d) {
  const Circle o = circle(a, b, c, d);
  if (o.det > o.bound || -o.det > o.bound) return sign(o.det);
  return sign(incircle_exact_value(a, b, c, d));
}

double incircle_value(Point a, Point b, Point c, Point d) {
  const Circle o = circle(a, b, c, d);
  const double bound = 0x1p40 * o.bound;
  if (o.det >= bound || -o.det >= bound) return o.det;
  return incircle_exact_value(a, b, c, d);
}

}  // namespace palvek::scatter
