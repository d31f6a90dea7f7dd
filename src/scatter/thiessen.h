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

// Position of P in the frame of the edge P_I -> P_J of length s: HP across (positive to the
// right), UP along, from P_I.
struct EdgeFrame {
  double hp, up;
};
inline EdgeFrame edge_frame(Point pi, Point pj, Point p, double s) {
  const double ex = (pj.x - pi.x) / s, ey = (pj.y - pi.y) / s;
  const double dx = p.x - pi.x, dy = p.y - pi.y;
  return {ey * dx - ex * dy, ex * dx + ey * dy};
}

// The coincidence boxes: kAtPointI or kAtPointJ when P lies in the band of half-width EPS1
// around the line and within EPS1 of P_I or P_J along it (P_I tested first); else kUnchanged.
template <class Gen>
int32_t coincidence(EdgeFrame f, double s) {
  if (f.hp > Gen::EPS1 || f.hp < -Gen::EPS1) return kUnchanged;
  if (std::fabs(f.up) < Gen::EPS1) return kAtPointI;
  if (std::fabs(s - f.up) < Gen::EPS1) return kAtPointJ;
  return kUnchanged;
}

// A computed parameter brought into [-BIG, BIG], and 0 when its magnitude is below EPS2.
template <class Gen>
double clamp_and_zero(double t) {
  if (t > Gen::BIG) t = Gen::BIG;
  if (t < -Gen::BIG) t = -Gen::BIG;
  if (t < Gen::EPS2 && t > -Gen::EPS2) t = 0;
  return t;
}

// The decisions of the kernel are exact for the coordinates as given. The side of the line
// P_I P_J is the sign of HP where that sign is certain, else the exact orientation of the
// three points. Whether P's region reaches an end of the edge, or swallows the edge beyond it,
// is whether P lies inside or on the circle through P_I, P_J and the third point of that end;
// comparing TP with the end's parameter decides it wherever their difference exceeds a bound
// on the rounding of both, and the exact incircle test with the end's third point decides
// the rest. Ties keep one meaning everywhere: a point on the circle of the nearer end reaches
// the edge (the cut there has length 0), a point on the circle of the farther end does not
// swallow it; a point on the line is on the line.
//
// Where a tie is decided exactly, TP takes the end's parameter; the cut of cases 1 and 2 is
// kept within the edge's ends.

// A kernel call without third points: the parameters decide every circle (tests of the
// parameter formulas, structures from elsewhere).
struct NoEnds {
  bool operator()(bool, Point&) const { return false; }
};

// The parameter TP as rounding and the edge's ends leave it: snapped to an end within EPS2,
// clamped to [-BIG, BIG] and zeroed below EPS2.
template <class Gen>
double snapped(double tp, double ath, double bth) {
  if (std::fabs(tp - ath) < Gen::EPS2) tp = ath;
  if (std::fabs(tp - bth) < Gen::EPS2) tp = bth;
  return clamp_and_zero<Gen>(tp);
}

// The position of P against the circle of the end at parameter t (the upper end, ATH, or the
// lower, BTH) when the quick test of the kernel cannot tell: -1 inside, 0 on, +1 outside.
// TP (tp, from the raw value tp0) is snapped to the ends; then the comparison with t is taken
// where it is certain despite the rounding of both. A parameter computed in the frame of an
// edge of length s with P at distance HP from the line and frame scale u (= |HP| + |UP| + s)
// is rounded by a few units of the roundoff times u^2/|HP| + |TP| h/|HP| + t^2/s + u + |TP|,
// where h bounds the rounding of HP in units of the roundoff: u for HP from the frame, a
// small multiple of |HP| for HP from the exact orientation (then the second term is of the
// order of |TP| itself, which matters for P far out along the line of a short edge). The
// margin lies some five orders of magnitude above that, plus the snapping and zeroing of
// parameters (below EPS2 each). Within the margin the exact incircle test with the end's
// third point decides, and a tie puts TP on the end for good (tied).
// The answer with TP as it then stands, and whether it was put on the end by a tie.
struct EndPosition {
  int position;
  double tp;
  bool tied;
};

// What the kernel knows of P in the frame of the edge, for the uncertain decisions.
struct FrameRounding {
  double hp;  // HP
  double u;   // |HP| + |UP| + s
  double h;   // HP's rounding in units of the roundoff (a bound, with a small factor)
};

template <class Gen, class Ends>
[[gnu::noinline]] EndPosition uncertain_position(double tp, bool tied, double tp0, double ath, double bth,
                                                 bool upper, int side, FrameRounding f, double s, Point pi,
                                                 Point pj, Point p, Ends& ends) {
  const double t = upper ? ath : bth;
  if (upper ? t >= Gen::BIG : t <= -Gen::BIG) {
    // An unbounded end's circle is the half-plane on its side. An end clamped to BIG is
    // bounded beyond it, and the half-plane answers for it as well unless TP lies that far
    // too; then its third point decides, where there is one.
    Point r;
    if (!(std::fabs(tp) < Gen::BIG / 2) && ends(upper, r)) {
      const int in = upper ? incircle(pj, pi, r, p) : incircle(pi, pj, r, p);
      return in == 0 ? EndPosition{0, t, true} : EndPosition{-in, tp, tied};
    }
    return {upper == (side > 0) ? -1 : 1, tp, tied};
  }
  if (!tied) tp = snapped<Gen>(tp0, ath, bth);
  const double d = tp - t;
  const double a = std::fabs(f.hp), as = a * s, atp = std::fabs(tp), u = f.u;
  const double margin =
      1.0E-10 * (s * (u * u + f.h * atp) + t * t * a + (u + atp + std::fabs(t)) * as) + 4 * Gen::EPS2 * as;
  if (!(std::fabs(d) * as > margin)) {
    Point r;
    if (ends(upper, r)) {
      // The circle through P_I, P_J and the third point, the three taken counter-clockwise.
      const int in = upper ? incircle(pj, pi, r, p) : incircle(pi, pj, r, p);
      return in == 0 ? EndPosition{0, t, true} : EndPosition{-in, tp, tied};
    }
  }
  return {d == 0 ? 0 : (d > 0) == (side > 0) ? 1 : -1, tp, tied};
}

// The cut of cases 1 and 2 kept within the edge's ends, and the same circle centre on P's own
// bisector edges with P_I and P_J.
template <class Gen>
void finish_cut(Point pi, Point pj, Point p, double s, double up, double hp, double ath, double bth, NATNCOM& c) {
  c.TP = std::min(std::max(c.TP, bth), ath);
  const double dx = p.x - pi.x, dy = p.y - pi.y;
  const double jx = pj.x - p.x, jy = pj.y - p.y;
  const double dpi = std::sqrt(dx * dx + dy * dy);
  const double dpj = std::sqrt(jx * jx + jy * jy);
  c.DPI = dpi;
  c.TPI = clamp_and_zero<Gen>(dpi * (s - up) / hp * 0.5);
  c.DPJ = dpj;
  c.TPJ = clamp_and_zero<Gen>(dpj * up / hp * 0.5);
}

// a when `first`, else b, by masking their bits (no branch to mispredict).
inline double select(bool first, double a, double b) {
  const uint64_t mask = -static_cast<uint64_t>(first);
  return std::bit_cast<double>((std::bit_cast<uint64_t>(a) & mask) | (std::bit_cast<uint64_t>(b) & ~mask));
}

// The quick decision for P clear of the line (|HP| >= u/1000 with u = |HP| + |UP| + s, the
// frame's scale: HP is rounded by less than 8 units of the roundoff times u, so its sign is
// certain). The parameters decide at once when TP lies within 1000 s of the midpoint and
// the difference d between TP and each end that decides lies between 2.0E-6 |TP| + 1.0E-6 s +
// 8 EPS2 and 1.0E9 s: the margin of uncertain_position is then smaller (|t| <= |TP| + |d| and
// u <= 5.4 |TP| + 3.5 s bound its terms), and no snapping applies. Unbounded ends are left to
// the general path. Sets KCASE and TP and returns true when it decides.
//
// Seen from P's side, P's region leaves the edge when TP lies beyond the near end (ATH on the
// right, BTH on the left), swallows it when the far end lies beyond TP, and cuts it between.
template <class Gen>
[[gnu::always_inline]] inline bool quick_position(double hp, double tp0, double s, double ath, double bth, NATNCOM& c) {
  const double atp = std::fabs(tp0);
  if (!(atp <= std::min(1.0E3 * s, Gen::BIG))) return false;
  const double sure = 2.0E-6 * atp + (1.0E-6 * s + 8 * Gen::EPS2), far = 1.0E9 * s;
  const bool right = hp > 0;
  // > 0: P's circle centre beyond the near end; for the far end, the end beyond the centre.
  // The side is a coin toss on scattered points: the near gap is selected without a branch.
  const double near_gap = select(right, tp0 - ath, bth - tp0);
  if (near_gap > sure && near_gap <= far) [[likely]] {
    c.KCASE = kUnchanged;
  } else if (-near_gap > sure && -near_gap <= far) {
    const double far_gap = right ? bth - tp0 : tp0 - ath;
    if (far_gap > sure && far_gap <= far) {
      c.KCASE = right ? kSwallowRight : kSwallowLeft;
    } else if (-far_gap > sure && -far_gap <= far) {
      c.KCASE = right ? kCutUpper : kCutLower;
    } else {
      return false;
    }
  } else {
    return false;
  }
  // |TP| is within BIG: only the zeroing of clamp_and_zero can apply.
  c.TP = atp < Gen::EPS2 ? 0.0 : tp0;
  return true;
}

template <class Gen, class Ends>
[[gnu::always_inline]] inline void NATNSCHN(Point pi, Point pj, Point p, double s, double ath, double bth, NATNCOM& c,
                                            Ends&& ends) {
  const EdgeFrame f = edge_frame(pi, pj, p, s);
  double hp = f.hp;
  const double up = f.up;
  c.HP = hp;
  const bool near_line = !(std::fabs(hp) > Gen::EPS1);
  const double w = std::fabs(up) + s;
  const bool clear = std::fabs(hp) * 999 >= w;
  if (!near_line && clear) [[likely]] {
    if (quick_position<Gen>(hp, (hp - up * (s - up) / hp) * 0.5, s, ath, bth, c)) [[likely]] {
      c.UP = up;
      if (c.KCASE == kCutUpper || c.KCASE == kCutLower) finish_cut<Gen>(pi, pj, p, s, up, hp, ath, bth, c);
      return;
    }
  }
  if (near_line) {
    const int32_t hit = coincidence<Gen>(f, s);
    if (hit != kUnchanged) {
      c.UP = up;
      c.KCASE = hit;
      return;
    }
  }
  // HP from the frame is rounded by less than 8 units of the roundoff times u. Where that is
  // not clearly below |HP|, HP is taken from the exact orientation of the three points
  // (divided by s), so that its sign is right and the parameters computed from it keep their
  // accuracy.
  FrameRounding rounding{hp, w + std::fabs(hp), w + std::fabs(hp)};
  if (!clear && !(std::fabs(hp) > 0x1p-30 * (w + std::fabs(hp)))) [[unlikely]] {
    hp = -orient2d_value(pi, pj, p) / s;
    c.HP = hp;
    rounding = {hp, w + std::fabs(hp), 0x1p14 * std::fabs(hp)};
    if (hp == 0) {
      // On the line: the bisectors of P with P_I and P_J run parallel to the edge.
      if (up <= -Gen::EPS1) {
        c.UP = up;
        c.DPI = -up;
        c.KCASE = kBeyondI;
      } else if (up <= s - Gen::EPS1) {
        c.DPI = up;
        c.DPJ = s - up;
        c.KCASE = kOnSegment;
      } else {
        c.UP = up;
        c.DPJ = up - s;
        c.KCASE = kBeyondJ;
      }
      return;
    }
  }
  const int side = hp > 0 ? 1 : -1;  // +1 right, -1 left
  c.UP = up;
  const double tp0 = near_line ? 1 / (2 * hp / (hp * hp - up * (s - up))) : (hp - up * (s - up) / hp) * 0.5;
  double tp = clamp_and_zero<Gen>(tp0);
  bool tied = false;
  // The position of P against the circle of an end at parameter t (-1 inside, 0 on, +1
  // outside): P lies inside when its own circle's centre TP lies beyond t on P's side. The
  // window of quick_position still decides where it applies (P clear of the line); it is
  // closed once uncertain_position has moved TP.
  const double atp = std::fabs(tp);
  const double sure = clear && atp <= 1.0E3 * s ? 2.0E-6 * atp + 1.0E-6 * s + 8 * Gen::EPS2 : HUGE_VAL;
  const double far = 1.0E9 * s;
  double below = tp - sure, above = tp + sure;
  const auto position = [&](double t, bool upper) {
    if (t < below && t >= tp - far) return side;  // d > 0: outside on P's side
    if (t > above && t <= tp + far) return -side;
    const EndPosition e = uncertain_position<Gen>(tp, tied, tp0, ath, bth, upper, side, rounding, s, pi, pj, p, ends);
    tp = e.tp;
    tied = e.tied;
    below = -HUGE_VAL;
    above = HUGE_VAL;
    return e.position;
  };
  if (side > 0) {
    if (position(ath, true) > 0) {
      c.KCASE = kUnchanged;
    } else if (position(bth, false) < 0) {
      c.KCASE = kSwallowRight;
    } else {
      c.KCASE = kCutUpper;
    }
  } else {
    if (position(bth, false) > 0) {
      c.KCASE = kUnchanged;
    } else if (position(ath, true) < 0) {
      c.KCASE = kSwallowLeft;
    } else {
      c.KCASE = kCutLower;
    }
  }
  c.TP = tp;
  if (c.KCASE == kCutUpper || c.KCASE == kCutLower) finish_cut<Gen>(pi, pj, p, s, up, hp, ath, bth, c);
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

// The coincidence of P with a point of an existing edge, in slot order, before anything
// changes: IERR 2 with the point's number, or IERR 0.
template <class Gen, class Third>
Insertion find_coincidence(Point p, std::span<const double> yst, std::span<const double> xst,
                           const EdgeList<Gen, Third>& e) {
  for (int32_t k = 1; k <= e.nth; ++k) {
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    const double s = e.sth[k - 1];
    const int32_t hit = coincidence<Gen>(
        edge_frame(support_point(yst, xst, i), support_point(yst, xst, j), p, s), s);
    if (hit == kAtPointI) return {kCoincidentPoint, i};
    if (hit == kAtPointJ) return {kCoincidentPoint, j};
  }
  return {};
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
  // The third point of an end of the current edge, for the exact decisions of the kernel.
  const auto ends = [&](bool upper, Point& r) {
    const int32_t k = current;
    int32_t m = e.third.at(k, upper);
    if (m == kUnknownThirdPoint) {
      m = find_third_point({e.kti.data(), static_cast<std::size_t>(e.nth)},
                           {e.ktj.data(), static_cast<std::size_t>(e.nth)}, swallowed.list(), swallowed.complete,
                           e.kti[k - 1], e.ktj[k - 1], upper, ip, yst, xst);
    }
    if (m <= 0) return false;
    r = support_point(yst, xst, m);
    return true;
  };
  for (int32_t k = 1; k <= scan_end; ++k) {
    current = k;
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    const double s = e.sth[k - 1];
    NATNSCHN<Gen>(support_point(yst, xst, i), support_point(yst, xst, j), p, s, e.ath[k - 1], e.bth[k - 1], c,
                  ends);
    if (c.KCASE == kUnchanged) continue;  // the common case, first
    switch (c.KCASE) {
      case kCutUpper:
      case kCutLower: {
        const int32_t m1 = NATNNEUS<Gen>(ip, i, c.DPI, fresh, e);
        const int32_t m2 = NATNNEUS<Gen>(ip, j, c.DPJ, fresh, e);
        if (m1 == 0 || m2 == 0) return {kEdgeListFull, 0};
        if (c.KCASE == kCutUpper) {
          e.set_upper(k, c.TP, ip);
          e.set_upper(m1, c.TPI, j);
          e.set_lower(m2, -c.TPJ, i);
        } else {
          e.set_lower(k, c.TP, ip);
          e.set_lower(m1, c.TPI, j);
          e.set_upper(m2, -c.TPJ, i);
        }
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

// NATNAEIN: builds the generation-1 structure from points 1..n in increasing order. A point
// within 0.001 in both coordinates of any earlier point (skipped ones included, so skips can
// chain) is skipped. Stops at the first full list. n <= 0 leaves the list as it was.
Build NATNAEIN(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
               EdgeList<Generation1>& e);

}  // namespace palvek::scatter
