#pragma once
// Thiessen (Voronoi) diagram of scattered support points as a flat list of edges in the host's
// arrays, built by incremental insertion.
//
// Every edge is the piece of the perpendicular bisector of two support points P_I = point KTI
// and P_J = point KTJ that lies nearer to these two than to any other point; the point pairs
// are the edges of the dual Delaunay triangulation. A point on the bisector is named by its
// parameter t: M + t r, with M the midpoint of P_I P_J and r the unit vector from P_I toward
// P_J turned a quarter turn clockwise (first coordinate to the right, second upward). The edge
// covers BTH <= t <= ATH; a bounded end is the centre of the circle through P_I, P_J and a
// third point (at the ATH end the third point lies to the right of P_I -> P_J, at the BTH end
// to its left); an unbounded end holds +BIG or -BIG. KTI is the later-inserted point of the
// two.
//
// In the formulas x is the first coordinate of a point (YST, the easting) and y the second
// (XST, the northing).
//
// The bisector kernel NATNSCHN is the only geometric primitive: insertion applies it to every
// edge with the point being inserted, natural-neighbour evaluation with the query point. There
// is no spatial index, so building N points costs of the order of N^2 kernel calls.
//
// The insertion is written once as a template over a structure generation: its tolerances are
// compile-time constants of the generation (not state), and the third-point arrays that a
// generation may keep beside the edges are a policy that a generation without them leaves
// empty.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "scatter/predicates.h"

namespace palvek::scatter {

// Error codes of the insertion.
inline constexpr int32_t kEdgeListFull = 1;
inline constexpr int32_t kCoincidentPoint = 2;

// Kernel case codes (KCASE).
enum : int32_t {
  kAtPointJ = -2,      // P coincides with P_J
  kAtPointI = -1,      // P coincides with P_I
  kUnchanged = 0,      // P's region does not reach the edge
  kCutUpper = 1,       // P on the right: the part above TP goes to P
  kCutLower = 2,       // P on the left: the part below TP goes to P
  kSwallowRight = 3,   // P on the right, TP below BTH: the whole edge goes to P
  kSwallowLeft = 4,    // P on the left, TP above ATH: the whole edge goes to P
  kOnSegment = 5,      // P on the segment P_I P_J: the whole edge goes to P
  kBeyondI = 6,        // P on the line beyond P_I: unchanged
  kBeyondJ = 7,        // P on the line beyond P_J: unchanged
};

// Results of one kernel call. A call sets only the fields of its case:
//   -1, -2: HP, UP;  0, 3, 4: HP, UP, TP;  1, 2: all;
//   5: HP, DPI = UP, DPJ = S - UP;  6: HP, UP, DPI = -UP;  7: HP, UP, DPJ = UP - S.
struct NATNCOM {
  double HP;    // signed distance of P from the line P_I P_J, positive to the right
  double UP;    // coordinate of P along P_I -> P_J, from P_I
  double TP;    // parameter on the edge of the centre of the circle P_I, P_J, P
  double DPI;   // |P - P_I| (cases 1, 2), distance along the line (5, 6)
  double TPI;   // the same centre's parameter on the bisector edge P -> P_I
  double DPJ;   // |P_J - P| (cases 1, 2), distance along the line (5, 7)
  double TPJ;   // the same centre lies at -TPJ on the bisector edge P -> P_J
  int32_t KCASE;
};

// Position of P in the frame of the edge P_I -> P_J of length s, given the orientation
// determinant o = (P_I - P) x (P_J - P) (twice the signed area, positive when P lies to the
// left): HP = -o/s across (positive to the right), UP along, from P_I.
struct EdgeFrame {
  double hp, up;
};
inline EdgeFrame edge_frame(Point pi, Point pj, Point p, double s, double o) {
  const double w = 1 / s;
  return {-o * w, ((p.x - pi.x) * (pj.x - pi.x) + (p.y - pi.y) * (pj.y - pi.y)) * w};
}
inline EdgeFrame edge_frame(Point pi, Point pj, Point p, double s) {
  return edge_frame(pi, pj, p, s, orient2d_estimate(pi, pj, p).value);
}

// P equal to P_I or P_J in both coordinates, compared as given: kAtPointI or kAtPointJ at any
// scale (the frame's UP for P = P_J is S up to a rounding of S's order, which outgrows EPS1
// beyond spacings of about 1e9); else kUnchanged.
inline int32_t same_point(Point pi, Point pj, Point p) {
  if (p == pi) return kAtPointI;
  if (p == pj) return kAtPointJ;
  return kUnchanged;
}

// The coincidence boxes: kAtPointI or kAtPointJ when P lies in the band of half-width EPS1
// around the line and within EPS1 of P_I or P_J along it (P_I tested first); else kUnchanged.
// A tolerance by intent, for points that are not equal.
template <class Gen>
int32_t coincidence_box(EdgeFrame f, double s) {
  if (f.hp > Gen::EPS1 || f.hp < -Gen::EPS1) return kUnchanged;
  if (std::fabs(f.up) < Gen::EPS1) return kAtPointI;
  if (std::fabs(s - f.up) < Gen::EPS1) return kAtPointJ;
  return kUnchanged;
}

// The kernel's coincidence: P equal to one of the edge's points, else in one of its boxes.
template <class Gen>
int32_t coincidence(Point pi, Point pj, Point p, EdgeFrame f, double s) {
  const int32_t same = same_point(pi, pj, p);
  return same != kUnchanged ? same : coincidence_box<Gen>(f, s);
}

// A computed parameter brought into [-BIG, BIG], and 0 when its magnitude is below EPS2.
template <class Gen>
double clamp_and_zero(double t) {
  // Tests on the magnitude: the sign of a parameter is a coin toss that a branch would guess.
  if (std::fabs(t) < Gen::EPS2) return 0;
  if (std::fabs(t) > Gen::BIG) return std::copysign(Gen::BIG, t);
  return t;
}

// ---- the bisector kernel --------------------------------------------------------------------
//
// Decisions. Each is the one exact predicates on the input coordinates give:
// - whether P is P_I or P_J: equality of the coordinates (before the coincidence boxes, which
//   are a tolerance for points that are not equal);
// - the side of the line P_I P_J: the sign of the orientation of P_I, P_J, P (0: on the line);
// - whether P's region reaches an end of the edge, and whether it swallows the edge beyond
//   its far end: whether P lies inside the circle through P_I, P_J and the third point of
//   that end (the exact in-circle test).
// Ties: a point on the circle of the nearer end reaches the edge (a cut of length 0 there,
// TP taking that end's stored value), a point on the circle of the farther end does not
// swallow it (a cut of length 0 at that end); a point on the line is on the line.
//
// Filter. The in-circle test needs the end's third point, which generation 1 looks up among
// the edges (or takes the circle from a Thiessen vertex met, ThiessenVertices). So TP is
// compared with the stored end first, and the comparison decides wherever |TP - t| exceeds
// twice the sum of the two error bounds below (the factor covers the few roundings of the
// comparison itself and the second-order terms of the bounds).
//
// Parameters: the centre of the circle through P_I, P_J and a point Q lies on the bisector at
//   t = S ((Q - P_I).(Q - P_J)) / (-2 o),   o = (P_I - Q) x (P_J - Q)
// (with Q = P_I + u e + h r: the dot product is h^2 - u (S - u) and o = -S h). Every parameter
// the kernel computes or stores comes from this form: TP with Q = P, and TPI, TPJ the same
// centre on P's edges to P_I and P_J. It has no cancellation that depends on the order of
// insertion, so one bound covers every end, whichever insertion stored it.
//
// Its error: let eps = 2^-53, D the dot product of the rounded differences (P_I - Q, P_J - Q),
// Pi = |a_x b_x| + |a_y b_y| the sum of its terms' magnitudes, o~ the orientation used and e a
// bound on |o~ - o|. D is within 4.01 eps Pi of the exact dot product (two rounded differences,
// a product and the sum per term); S, a rounded distance, within 3 eps of it relatively; the
// product and the division add at most 3 eps. So, with r = e/|o~| + 7 eps <= 1/3
// (1.5 > 1/(1 - r)),
//   |t~ - t| <= 1.5 (|t~| (e/|o~| + 8 eps) + 2 eps S Pi / |o~|).            (centre_error)
// A stored end is computed with o~ within 2^-40 of o relatively (the floating value where
// its bound allows that, else orient2d_value), and
// S Pi / (2 |o|) <= S |a| |b| / (2 |o|), the circle's radius, <= |t| + S/2; so its error is
// below 1.5 (2^-40 + 11 eps) |t| + 3 eps S < 2^-39 (|t| + S). An end may also be the end that
// a cut was held to (its own bound then applies), or a parameter below EPS2 set to 0: every
// stored end t of an edge of length S lies within 2^-39 (|t| + S) + EPS2 of the exact one
// (end_error). Ends at +-BIG are unbounded, or bounded beyond BIG and clamped.

// The parameter of the circle centre through P_I, P_J and P on the edge of length s, from the
// differences a = P_I - P, b = P_J - P and an orientation o of P_I, P_J, P within e of the
// exact one (e <= |o|/4), with the bound on its error.
struct Centre {
  double t, err;
};
inline Centre centre_on_edge(double ax, double ay, double bx, double by, double s, double o, double e) {
  constexpr double eps = 0x1p-53;
  const double t = s * (ax * bx + ay * by) / (-2 * o);
  const double aw = 1 / std::fabs(2 * o);
  return {t, 1.5 * (std::fabs(t) * (2 * e * aw + 8 * eps) + 4 * eps * s * (std::fabs(ax * bx) + std::fabs(ay * by)) * aw)};
}

// Bound on the error of a stored end t of an edge of length s (derived above).
template <class Gen>
double end_error(double t, double s) {
  return 0x1p-39 * (std::fabs(t) + s) + Gen::EPS2;
}

// The orientation of P_I, P_J, P to 2^-40 relatively (exact sign).
inline OrientEstimate accurate_orientation(Point a, Point b, Point c) {
  const double o = orient2d_value(a, b, c);
  return {o, 0x1p-40 * std::fabs(o)};
}

// What the kernel asks of its `ends(upper)` where the parameters cannot decide: the position
// of P against the circle through P_I, P_J and the third point of the upper (ATH) or lower
// (BTH) end, +1 inside, 0 on it, -1 outside, decided exactly; or kNoCircle where the end has
// no third point (it is unbounded).
inline constexpr int kNoCircle = 2;

// The position of p against the circle through pi, pj and the third point r of the upper end
// (r to the right of pi -> pj) or of the lower end (r to the left): the exact in-circle test,
// the three points taken counter-clockwise.
inline int end_circle_position(Point pi, Point pj, Point r, Point p, bool upper) {
  return upper ? incircle(pj, pi, r, p) : incircle(pi, pj, r, p);
}

// A kernel call without third points: where the filter cannot decide, the parameters decide
// as the edge's ends stand, a centre within EPS2 of an end taken as on it (tests of the
// parameter formulas, structures from elsewhere).
struct NoEnds {
  int operator()(bool) const { return kNoCircle; }
};

// The kernel's general path: every case, from the floating orientation o (with its bound) and
// the frame computed from it.
template <class Gen, class Ends>
[[gnu::noinline]] void kernel_general(Point pi, Point pj, Point p, double s, double ath, double bth, NATNCOM& c,
                                      Ends& ends, OrientEstimate o) {
  bool accurate = o.bound <= 0x1p-40 * std::fabs(o.value);
  if (!(o.bound <= 0.25 * std::fabs(o.value))) {
    o = accurate_orientation(pi, pj, p);
    accurate = true;
  }
  const EdgeFrame f = edge_frame(pi, pj, p, s, o.value);
  c.HP = f.hp;
  if (!(std::fabs(f.hp) > Gen::EPS1)) {
    const int32_t hit = coincidence<Gen>(pi, pj, p, f, s);
    if (hit != kUnchanged) {
      c.UP = f.up;
      c.KCASE = hit;
      return;
    }
  }
  if (o.value == 0) {
    // On the line: the bisectors of P with P_I and P_J run parallel to the edge.
    if (f.up <= -Gen::EPS1) {
      c.UP = f.up;
      c.DPI = -f.up;
      c.KCASE = kBeyondI;
    } else if (f.up <= s - Gen::EPS1) {
      c.DPI = f.up;
      c.DPJ = s - f.up;
      c.KCASE = kOnSegment;
    } else {
      c.UP = f.up;
      c.DPJ = f.up - s;
      c.KCASE = kBeyondJ;
    }
    return;
  }
  c.UP = f.up;
  const double ax = pi.x - p.x, ay = pi.y - p.y, bx = pj.x - p.x, by = pj.y - p.y;
  const bool right = o.value < 0;  // HP > 0
  Centre m = centre_on_edge(ax, ay, bx, by, s, o.value, o.bound);
  // P against the circle of the end at t (the upper end, ATH, or the lower, BTH), seen from
  // P's side: +1 outside (P's own centre lies beyond t on P's side), 0 on it, -1 inside.
  const auto position = [&](double t, bool upper) -> int {
    const int toward = right ? 1 : -1;
    int in;  // exact: P inside (+1), on (0) or outside (-1) the circle through P_I, P_J, third point
    if (std::fabs(t) >= Gen::BIG) {
      // Unbounded, or bounded beyond BIG and clamped (its value then lies at or beyond t): a TP
      // well within BIG lies before it. Otherwise the third point decides; without one the
      // end is unbounded, its circle the half-plane on its side.
      if (std::fabs(m.t) + m.err < Gen::BIG / 2) return m.t > t ? toward : -toward;
      in = ends(upper);
      if (in == kNoCircle) return upper == right ? -1 : 1;
    } else {
      for (;;) {  // filter
        const double d = m.t - t;
        if (std::fabs(d) > 2 * (m.err + end_error<Gen>(t, s))) return d > 0 ? toward : -toward;
        if (accurate) break;
        o = accurate_orientation(pi, pj, p);
        m = centre_on_edge(ax, ay, bx, by, s, o.value, o.bound);
        accurate = true;
      }
      in = ends(upper);
      if (in == kNoCircle) {
        if (std::fabs(m.t - t) < Gen::EPS2) m.t = t;
        return m.t == t ? 0 : m.t > t ? toward : -toward;
      }
    }
    if (in == 0) m = {t, end_error<Gen>(t, s)};  // on the circle: TP is that end
    return -in;
  };
  if (right) {
    c.KCASE = position(ath, true) > 0 ? kUnchanged : position(bth, false) < 0 ? kSwallowRight : kCutUpper;
  } else {
    c.KCASE = position(bth, false) > 0 ? kUnchanged : position(ath, true) < 0 ? kSwallowLeft : kCutLower;
  }
  if (c.KCASE != kCutUpper && c.KCASE != kCutLower) {
    c.TP = clamp_and_zero<Gen>(m.t);
    return;
  }
  // A cut: TP held within the edge's ends, and the same centre on P's own edges to P_I (of
  // length DPI, P its first point) and to P_J, from the orientation to 2^-40.
  if (!accurate) {
    o = accurate_orientation(pi, pj, p);
    m = centre_on_edge(ax, ay, bx, by, s, o.value, o.bound);
  }
  c.TP = std::min(std::max(clamp_and_zero<Gen>(m.t), bth), ath);
  const double ex = pj.x - pi.x, ey = pj.y - pi.y;
  c.DPI = std::sqrt(ax * ax + ay * ay);
  c.TPI = clamp_and_zero<Gen>(c.DPI * (bx * ex + by * ey) / (-2 * o.value));
  c.DPJ = std::sqrt(bx * bx + by * by);
  c.TPJ = clamp_and_zero<Gen>(c.DPJ * (ax * ex + ay * ey) / (2 * o.value));
}

// a when `first`, else b, by masking their bits (no branch to mispredict).
inline double select(bool first, double a, double b) {
  const uint64_t mask = -static_cast<uint64_t>(first);
  return std::bit_cast<double>((std::bit_cast<uint64_t>(a) & mask) | (std::bit_cast<uint64_t>(b) & ~mask));
}

// The kernel: P against the edge P_I P_J of length s with ends ath, bth; `ends(upper)` gives P's
// position against the circle of the upper (ATH) or lower (BTH) end (see kNoCircle).
// Most calls find P's region far from the edge (case 0): that is decided here first, as the
// general path would decide it, and everything else goes to the general path. (The side is
// a coin toss on scattered points: the near end and the gap are selected without a branch.)
template <class Gen, class Ends>
[[gnu::always_inline]] inline void NATNSCHN(Point pi, Point pj, Point p, double s, double ath, double bth, NATNCOM& c,
                                            Ends&& ends) {
  const OrientEstimate o = orient2d_estimate(pi, pj, p);
  const double ax = pi.x - p.x, ay = pi.y - p.y, bx = pj.x - p.x, by = pj.y - p.y;
  const double t = s * (ax * bx + ay * by) / (-2 * o.value);
  const bool right = o.value < 0;
  const double near = select(right, ath, bth);
  const double gap = select(right, t - ath, bth - t);  // > 0: P's centre beyond the near end
  const EdgeFrame f = edge_frame(pi, pj, p, s, o.value);
  // The filter with the orientation to 2^-40: then TP's error (centre_on_edge's bound, with
  // e/|o| <= 2^-40 and S Pi/(2|o|) at most the radius, <= |t| + S/2) and the end's
  // (end_error) together, doubled, stay below 2^-37 (|t| + |t_end| + S) + 2 EPS2.
  if (o.bound <= 0x1p-40 * std::fabs(o.value) && std::fabs(f.hp) > Gen::EPS1 && std::fabs(near) < Gen::BIG &&
      gap > 0x1p-37 * (std::fabs(t) + std::fabs(near) + s) + 2 * Gen::EPS2) [[likely]] {
    c.HP = f.hp;
    c.UP = f.up;
    c.TP = clamp_and_zero<Gen>(t);
    c.KCASE = kUnchanged;
    return;
  }
  kernel_general<Gen>(pi, pj, p, s, ath, bth, c, ends, o);
}

template <class Gen>
inline void NATNSCHN(Point pi, Point pj, Point p, double s, double ath, double bth, NATNCOM& c) {
  NATNSCHN<Gen>(pi, pj, p, s, ath, bth, c, NoEnds{});
}

// The edge arrays of a generation: KTI, KTJ, STH, ATH, BTH of `capacity` (NTHMAX) elements,
// NTH of them in use, and the generation's third-point arrays. Edges are numbered from 1.
template <class Gen, class Third = typename Gen::ThirdPoints>
struct EdgeList {
  int32_t capacity;
  int32_t& nth;
  std::span<int32_t> kti, ktj;
  std::span<double> sth, ath, bth;
  [[no_unique_address]] Third third;

  void move(int32_t from, int32_t to) {
    kti[to - 1] = kti[from - 1];
    ktj[to - 1] = ktj[from - 1];
    sth[to - 1] = sth[from - 1];
    ath[to - 1] = ath[from - 1];
    bth[to - 1] = bth[from - 1];
    third.move(from, to);
  }
  // Sets the upper (ATH) end of edge k to t, given by the circle with third point m.
  void set_upper(int32_t k, double t, int32_t m) {
    ath[k - 1] = t;
    third.set_upper(k, m);
  }
  void set_lower(int32_t k, double t, int32_t m) {
    bth[k - 1] = t;
    third.set_lower(k, m);
  }
};

// Third-point policy of a generation that keeps none: where a decision needs the third point
// of an end, it is found among the neighbours of the edge's two points (kUnknownThirdPoint).
inline constexpr int32_t kUnknownThirdPoint = -1;
struct NoThirdPoints {
  void clear(int32_t) {}
  void move(int32_t, int32_t) {}
  void set_upper(int32_t, int32_t) {}
  void set_lower(int32_t, int32_t) {}
  int32_t at(int32_t, bool) const { return kUnknownThirdPoint; }
};

// Generation 1: built by NATNPEIN and NATNAEIN, read by NATNINT1 and NATNINT2.
struct Generation1 {
  static constexpr double EPS1 = 1.0E-6;  // on-line band and coincidence boxes
  static constexpr double EPS2 = 1.0E-12;  // snapping and zeroing of parameters
  static constexpr double BIG = 1.0E21;   // unbounded end; clamp of computed parameters
  using ThirdPoints = NoThirdPoints;
};

// Third-point policy of a generation that keeps them: KTL, the third point of the circle at the
// BTH end (to the left of KTI -> KTJ), and KTR, the one at the ATH end (to the right); 0 where
// the end is unbounded. They move with their edge, and a new edge starts with both 0.
struct ThirdPointArrays {
  std::span<int32_t> ktl, ktr;

  void clear(int32_t k) {
    ktl[k - 1] = 0;
    ktr[k - 1] = 0;
  }
  void move(int32_t from, int32_t to) {
    ktl[to - 1] = ktl[from - 1];
    ktr[to - 1] = ktr[from - 1];
  }
  void set_upper(int32_t k, int32_t m) { ktr[k - 1] = m; }
  void set_lower(int32_t k, int32_t m) { ktl[k - 1] = m; }
  // The third point of the upper (ATH) or the lower (BTH) end of edge k; 0 when unbounded.
  int32_t at(int32_t k, bool upper) const { return upper ? ktr[k - 1] : ktl[k - 1]; }
};

// Generation 2: built by NNEIPEIN, with the third points from which trimming and the walks
// read the Delaunay triangles.
struct Generation2 {
  static constexpr double EPS1 = 1.0E-6;   // on-line band, coincidence boxes, zero-length edges
  static constexpr double EPS2 = 1.0E-12;  // snapping and zeroing of parameters
  static constexpr double BIG = 1.0E200;   // unbounded end; clamp of computed parameters
  using ThirdPoints = ThirdPointArrays;
};

// The new-edge list of one insertion: the host's KST with its count.
struct NewEdges {
  std::span<int32_t> kst;
  int32_t count = 0;
};

// Add-edge: the edge of the new point ip to point jp, found among this insertion's new edges
// (the last with second point jp) or appended with length s and both ends unbounded. Returns
// its number, or 0 when the list is full.
template <class Gen, class Third>
int32_t NATNNEUS(int32_t ip, int32_t jp, double s, NewEdges& fresh, EdgeList<Gen, Third>& e) {
  for (int32_t k = fresh.count; k >= 1; --k) {
    const int32_t m = fresh.kst[k - 1];
    if (e.ktj[m - 1] == jp) return m;
  }
  if (e.nth >= e.capacity) return 0;
  const int32_t m = ++e.nth;
  e.kti[m - 1] = ip;
  e.ktj[m - 1] = jp;
  e.sth[m - 1] = s;
  e.ath[m - 1] = Gen::BIG;
  e.bth[m - 1] = -Gen::BIG;
  e.third.clear(m);
  fresh.kst[fresh.count++] = m;
  return m;
}

// Delete-edge: removes edge k of the running scan; the last edge moves into its slot. When
// that last edge was still to be examined (it was the scan end), k is decreased so that the
// scan examines the slot again, and the scan end shrinks.
template <class Gen, class Third>
void NATNLOES(int32_t& k, int32_t& scan_end, EdgeList<Gen, Third>& e, NewEdges& fresh) {
  const int32_t last = e.nth;
  for (int32_t n = 0; n < fresh.count; ++n) {
    if (fresh.kst[n] == last) fresh.kst[n] = k;
  }
  if (k < last) {
    e.move(last, k);
    if (last == scan_end) --k;
  }
  if (last == scan_end) --scan_end;
  --e.nth;
}

// Generation 2's add-edge and delete-edge: those of generation 1 with KTL and KTR kept in step.
inline int32_t NNEINEUS(int32_t ip, int32_t jp, double s, NewEdges& fresh, EdgeList<Generation2>& e) {
  return NATNNEUS<Generation2>(ip, jp, s, fresh, e);
}
inline void NNEILOES(int32_t& k, int32_t& scan_end, EdgeList<Generation2>& e, NewEdges& fresh) {
  NATNLOES<Generation2>(k, scan_end, e, fresh);
}

// Coordinates of support point k (numbered from 1).
inline Point support_point(std::span<const double> yst, std::span<const double> xst, int32_t k) {
  return {yst[k - 1], xst[k - 1]};
}

// Result of an insertion: IERR, and IDUP with IERR 2.
struct Insertion {
  int32_t ierr = 0;
  int32_t idup = 0;
};

// The coincidence of P with a point of an existing edge, before anything changes: IERR 2 with
// the point's number, or IERR 0. A point equal to P is that point; otherwise the first box
// in slot order that holds P names it.
template <class Gen, class Third>
Insertion find_coincidence(Point p, std::span<const double> yst, std::span<const double> xst,
                           const EdgeList<Gen, Third>& e) {
  Insertion in_box;
  for (int32_t k = 1; k <= e.nth; ++k) {
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    const Point pi = support_point(yst, xst, i), pj = support_point(yst, xst, j);
    const int32_t same = same_point(pi, pj, p);
    if (same != kUnchanged) return {kCoincidentPoint, same == kAtPointI ? i : j};
    if (in_box.ierr != 0) continue;
    const double s = e.sth[k - 1];
    const int32_t hit = coincidence_box<Gen>(edge_frame(pi, pj, p, s), s);
    if (hit != kUnchanged) in_box = {kCoincidentPoint, hit == kAtPointI ? i : j};
  }
  return in_box;
}

// Two point numbers: an edge by its points.
struct PointPair {
  int32_t i, j;
};

// The edges an insertion has deleted so far, for the search of third points (without third
// points kept, an edge that the scan has deleted may be the one that joins a third point). A
// fixed list: once an insertion has deleted more edges than it holds, the search looks among
// all points instead.
struct SwallowedEdges {
  static constexpr int kMost = 512;
  PointPair e[kMost];
  int n = 0;
  bool complete = true;
  void add(int32_t i, int32_t j) {
    if (n == kMost) {
      complete = false;
    } else {
      e[n++] = {i, j};
    }
  }
  std::span<const PointPair> list() const { return {e, static_cast<std::size_t>(n)}; }
};

// The third point of the upper (ATH) or the lower (BTH) end of the edge between points i and
// j, in a structure that does not keep third points: among the points joined by an edge both
// to i and to j (the edges in kti/ktj and in `swallowed`, none that names `exclude`) and lying
// on the side of that end (to the right of i -> j for the upper end), the one whose circle
// with i and j reaches least far to that side, decided exactly. When `swallowed` does not hold
// every edge deleted so far, or a point has too many neighbours to hold, the same point is
// found among all points named by the edges. 0 when there is none.
int32_t find_third_point(std::span<const int32_t> kti, std::span<const int32_t> ktj,
                         std::span<const PointPair> swallowed, bool swallowed_complete, int32_t i, int32_t j,
                         bool upper, int32_t exclude, std::span<const double> yst, std::span<const double> xst);

// The Thiessen vertices met by the exact decisions of one insertion or one evaluation in a
// structure that keeps no third points, with the position of that call's point P (the point
// inserted, or the query) against each. Without them every end that the parameters cannot
// decide costs a look-up over the whole edge list. Where many points share one circle, most
// ends are such ends: before the centre of N points on one circle is inserted, every end of
// every edge is that centre and each new point lies on its circle, so the look-ups alone would
// make the build grow as N^4. The answers are those of the look-up, exactly:
// - A vertex enters as the circle of an end that a look-up found: the circle through the
//   edge's two points and its third point. It is a Thiessen vertex of the structure that P is
//   judged against (for an insertion, the structure before it), so no point of that structure
//   lies inside it.
// - A point joins a vertex where the exact in-circle test puts it on the circle.
// - The end of edge i-j on one side is a vertex when i and j are on its circle and one of its
//   points lies on that side of i -> j: among the circles through i and j, that end's is the
//   one that reaches least far to that side over the points lying there (find_third_point),
//   and an empty circle through i, j and a point of that side reaches exactly that far. The
//   points of a vertex are kept in counter-clockwise order round the circle; those on the arc
//   from i counter-clockwise to j lie to the right of i -> j, so one lies there unless j
//   follows i (exact orientation tests place a point in that order).
// - P against a vertex's circle is one exact in-circle test, kept for the call.
// A circle is the same whichever three of its points name it, so each answer is the in-circle
// test with the end's third point that the look-up gives. That holds where the predicates are
// exact: a point outside their range (predicates.h) is never taken into a vertex, and an end
// with such a point, or any end when P is one, is looked up as before. All of this holds where
// the structure is a Thiessen diagram (every vertex's circle empty); where it is not (ends
// beyond BIG stored as unbounded), a remembered circle and the look-up may differ. The memo
// holds kMostVertices vertices (the oldest gives way) of kMostPoints points each; an end beyond
// that is looked up. It lives on the stack of each insertion and evaluation, about 2 KB.
class ThiessenVertices {
 public:
  ThiessenVertices(std::span<const double> yst, std::span<const double> xst, Point p, int32_t exclude)
      : yst_(yst), xst_(xst), p_(p), exclude_(exclude), usable_(in_exact_range(p)) {}

  // P against the circle of the upper (ATH) or lower (BTH) end of the edge i-j, as the kernel's
  // ends(upper) (kNoCircle where the end has no third point), the look-up (find_third_point)
  // reading the edges kti/ktj and the deleted edges `swallowed`.
  int position(std::span<const int32_t> kti, std::span<const int32_t> ktj, std::span<const PointPair> swallowed,
               bool swallowed_complete, int32_t i, int32_t j, bool upper);

 private:
  static constexpr int kMostVertices = 2;
  static constexpr int kMostPoints = 192;
  static_assert(kMostPoints <= 256, "the order round the circle holds indices in 8 bits");
  static constexpr int kUnknown = 3;  // P's position not yet tested
  struct Vertex {
    int32_t point[kMostPoints];  // on the circle
    uint8_t next[kMostPoints];   // the next of them counter-clockwise round the circle
    int n;
    int inside;  // P against the circle: +1, 0, -1, or kUnknown
  };
  Point at(int32_t k) const { return support_point(yst_, xst_, k); }
  // The index of point k in vertex v, k joining it where the exact in-circle test puts it on the
  // circle; -1 where it is not on the circle (or the vertex holds no more points).
  int place(Vertex& v, int32_t k);
  int inside(Vertex& v);

  std::span<const double> yst_, xst_;
  Point p_;
  int32_t exclude_;
  bool usable_;  // P within the predicates' range
  Vertex vertex_[kMostVertices];
  int count_ = 0, oldest_ = 0;
};

// One kernel call of an insertion: the edge's points and ends, the new point and the result. A
// generation with a static observe(KernelCall) member sees every call (tests judge each
// decision by exact arithmetic through it); the library's generations have none, so the hook
// compiles to nothing there.
struct KernelCall {
  int32_t i = 0, j = 0, p = 0;
  double s = 0, ath = 0, bth = 0;
  NATNCOM c{};
};

// Where the structure keeps third points: a new edge whose two ends are one Thiessen vertex
// (its two points and both third points on one circle, decided exactly) takes at the end just
// set (the upper one, or the lower) the value of the other end, so that its length is 0 and
// not a rounding (the two values come from different triples of points). Ends further apart
// than their error bounds are different vertices without a test.
template <class Gen, class Third>
void one_vertex(EdgeList<Gen, Third>& e, int32_t m, bool upper, std::span<const double> yst,
                std::span<const double> xst) {
  const int32_t q = e.third.at(m, upper), o = e.third.at(m, !upper);
  if (q <= 0 || o <= 0 || q == o) return;
  double& set = upper ? e.ath[m - 1] : e.bth[m - 1];
  const double other = upper ? e.bth[m - 1] : e.ath[m - 1], s = e.sth[m - 1];
  if (!(std::fabs(set - other) <= 2 * (end_error<Gen>(set, s) + end_error<Gen>(other, s)))) return;
  if (incircle(support_point(yst, xst, e.kti[m - 1]), support_point(yst, xst, e.ktj[m - 1]),
               support_point(yst, xst, q), support_point(yst, xst, o)) == 0) {
    set = other;
  }
}

// Inserts support point ip into the diagram. ip < 2 starts a new structure (NTH = 0). The
// scan examines only the edges that exist at the start of the call, each once; the new
// point's edges are appended behind them and their ends set by the cuts. When nothing is cut
// and P lies on the line of all earlier points beyond its ends, P is joined to the nearest
// of them. With check_coincidence, a point within EPS1 of an existing point is refused before
// anything changes.
template <class Gen, class Third>
Insertion insert_point(int32_t ip, std::span<const double> yst, std::span<const double> xst,
                       std::span<int32_t> kst, EdgeList<Gen, Third>& e, bool check_coincidence) {
  if (ip < 2) {
    e.nth = 0;
    return {};
  }
  if (e.nth < 0) return {};
  const Point p = support_point(yst, xst, ip);
  NewEdges fresh{kst};
  if (e.nth == 0) {
    // The first edge: P and point 1, unbounded at both ends; a second point on the first is
    // refused, since an edge of length 0 has no bisector.
    const Point p1 = support_point(yst, xst, 1);
    const double dx = p1.x - p.x, dy = p1.y - p.y;
    if (std::fabs(dx) < Gen::EPS1 && std::fabs(dy) < Gen::EPS1) return {kCoincidentPoint, 1};
    const double s = std::sqrt(dx * dx + dy * dy);
    return {NATNNEUS<Gen>(ip, 1, s, fresh, e) == 0 ? kEdgeListFull : 0, 0};
  }
  if (check_coincidence) {
    const Insertion c = find_coincidence<Gen>(p, yst, xst, e);
    if (c.ierr != 0) return c;
  }
  int32_t scan_end = e.nth;
  bool changed = false;
  int32_t candidate = 0;
  double candidate_distance = Gen::BIG;
  NATNCOM c;
  // Edges of the structure before this insertion that the scan has already deleted: the search
  // for a third point looks at them besides the edges still present (not those of P).
  SwallowedEdges swallowed;
  int32_t current = 0;  // the edge under the kernel
  // P against the circle of an end of the current edge, for the exact decisions of the kernel:
  // by the stored third point, or by the vertices of the structure before this insertion.
  ThiessenVertices vertices(yst, xst, p, ip);
  const auto ends = [&, p](bool upper) {  // P by value: in the scan it stays in registers
    const int32_t k = current, i = e.kti[k - 1], j = e.ktj[k - 1];
    const int32_t m = e.third.at(k, upper);
    if (m == kUnknownThirdPoint) {
      const auto n = static_cast<std::size_t>(e.nth);
      return vertices.position({e.kti.data(), n}, {e.ktj.data(), n}, swallowed.list(), swallowed.complete, i, j,
                               upper);
    }
    if (m <= 0) return kNoCircle;
    return end_circle_position(support_point(yst, xst, i), support_point(yst, xst, j), support_point(yst, xst, m), p,
                               upper);
  };
  for (int32_t k = 1; k <= scan_end; ++k) {
    current = k;
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    const double s = e.sth[k - 1];
    NATNSCHN<Gen>(support_point(yst, xst, i), support_point(yst, xst, j), p, s, e.ath[k - 1], e.bth[k - 1], c,
                  ends);
    if constexpr (requires { Gen::observe(KernelCall{}); }) {
      Gen::observe(KernelCall{i, j, ip, s, e.ath[k - 1], e.bth[k - 1], c});
    }
    if (c.KCASE == kUnchanged) continue;  // the common case, first
    switch (c.KCASE) {
      case kCutUpper:
      case kCutLower: {
        const int32_t m1 = NATNNEUS<Gen>(ip, i, c.DPI, fresh, e);
        const int32_t m2 = NATNNEUS<Gen>(ip, j, c.DPJ, fresh, e);
        if (m1 == 0 || m2 == 0) return {kEdgeListFull, 0};
        const bool upper = c.KCASE == kCutUpper;
        if (upper) {
          e.set_upper(k, c.TP, ip);
          e.set_upper(m1, c.TPI, j);
          e.set_lower(m2, -c.TPJ, i);
        } else {
          e.set_lower(k, c.TP, ip);
          e.set_lower(m1, c.TPI, j);
          e.set_upper(m2, -c.TPJ, i);
        }
        one_vertex(e, m1, upper, yst, xst);
        one_vertex(e, m2, !upper, yst, xst);
        changed = true;
        break;
      }
      case kSwallowRight:
      case kSwallowLeft:
        if (e.third.at(k, true) == kUnknownThirdPoint) swallowed.add(i, j);
        NATNLOES<Gen>(k, scan_end, e, fresh);
        changed = true;
        break;
      case kOnSegment: {
        if (e.third.at(k, true) == kUnknownThirdPoint) swallowed.add(i, j);
        NATNLOES<Gen>(k, scan_end, e, fresh);
        const int32_t m1 = NATNNEUS<Gen>(ip, i, c.DPI, fresh, e);
        const int32_t m2 = NATNNEUS<Gen>(ip, j, c.DPJ, fresh, e);
        if (m1 == 0 || m2 == 0) return {kEdgeListFull, 0};
        changed = true;
        break;
      }
      case kBeyondI:
        if (!changed && c.DPI < candidate_distance) {
          candidate = i;
          candidate_distance = c.DPI;
        }
        break;
      case kBeyondJ:
        if (!changed && c.DPJ < candidate_distance) {
          candidate = j;
          candidate_distance = c.DPJ;
        }
        break;
      case kAtPointI:
        return {kCoincidentPoint, i};
      case kAtPointJ:
        return {kCoincidentPoint, j};
      default:
        break;
    }
  }
  if (!changed && candidate != 0) {
    // All points so far lie on one line and P extends it.
    if (NATNNEUS<Gen>(ip, candidate, candidate_distance, fresh, e) == 0) return {kEdgeListFull, 0};
  }
  return {};
}

// NATNPEIN: inserts point ip into the generation-1 structure, refusing a coincident point
// before anything changes.
Insertion NATNPEIN(int32_t ip, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
                   EdgeList<Generation1>& e);

// Result of NATNAEIN: IERR and the number of near-duplicates skipped.
struct Build {
  int32_t ierr = 0;
  int32_t ndup = 0;
};

// Near-duplicate filter of the build: a point within 0.001 in both coordinates of an earlier
// point, skipped or not.
inline bool near_duplicate(int32_t ip, std::span<const double> yst, std::span<const double> xst) {
  constexpr double kDuplicateDistance = 0.001;
  const Point p = support_point(yst, xst, ip);
  for (int32_t k = 1; k < ip; ++k) {
    const Point q = support_point(yst, xst, k);
    if (std::fabs(p.x - q.x) < kDuplicateDistance && std::fabs(p.y - q.y) < kDuplicateDistance) return true;
  }
  return false;
}

// Builds the structure from points 1..n in increasing order. A point within 0.001 in both
// coordinates of any earlier point (skipped ones included, so skips can chain) is skipped.
// Stops at the first full list. n <= 0 leaves the list as it was.
template <class Gen>
Build build_structure(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
                      EdgeList<Gen>& e) {
  Build b;
  for (int32_t ip = 1; ip <= n; ++ip) {
    if (near_duplicate(ip, yst, xst)) {
      ++b.ndup;
      continue;
    }
    // The filter keeps every inserted point more than EPS1 from the others, so the insertion
    // needs no coincidence pass of its own.
    if (insert_point<Gen>(ip, yst, xst, kst, e, false).ierr == kEdgeListFull) {
      b.ierr = kEdgeListFull;
      break;
    }
  }
  return b;
}

// NATNAEIN: the generation-1 structure from points 1..n (build_structure).
Build NATNAEIN(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
               EdgeList<Generation1>& e);

}  // namespace palvek::scatter
