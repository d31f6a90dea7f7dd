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
#include <cmath>
#include <cstdint>
#include <span>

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

// A point in the plane: x the first coordinate, y the second.
struct Point {
  double x, y;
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

// Bisector kernel: how the region of the new point P takes over the edge P_I P_J of length s
// with ends ath, bth. With P = P_I + UP e + HP r, the circle through P_I, P_J and P has its
// centre on the bisector at t = (HP^2 - UP (s - UP)) / (2 HP); the "near the line" zone is a
// band of half-width EPS1, the coincidence tests are boxes of half-width EPS1 in the edge's
// frame.
template <class Gen>
inline void NATNSCHN(Point pi, Point pj, Point p, double s, double ath, double bth, NATNCOM& c) {
  const EdgeFrame f = edge_frame(pi, pj, p, s);
  const double hp = f.hp, up = f.up;
  c.HP = hp;
  double tp;
  bool right;
  if (hp > Gen::EPS1 || hp < -Gen::EPS1) {
    c.UP = up;
    tp = (hp - up * (s - up) / hp) * 0.5;
    right = hp > 0;
  } else {
    const int32_t hit = coincidence<Gen>(f, s);
    if (hit != kUnchanged) {
      c.UP = up;
      c.KCASE = hit;
      return;
    }
    const double q = 2 * hp / (hp * hp - up * (s - up));
    if (std::fabs(q) < 1 / Gen::BIG) {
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
    c.UP = up;
    tp = 1 / q;
    right = !(hp < 0);
  }
  // Snap to the edge's ends, then clamp and zero.
  if (std::fabs(tp - ath) < Gen::EPS2) tp = ath;
  if (std::fabs(tp - bth) < Gen::EPS2) tp = bth;
  tp = clamp_and_zero<Gen>(tp);
  c.TP = tp;
  if (right) {
    c.KCASE = tp > ath ? kUnchanged : tp < bth ? kSwallowRight : kCutUpper;
  } else {
    c.KCASE = tp < bth ? kUnchanged : tp > ath ? kSwallowLeft : kCutLower;
  }
  if (c.KCASE == kCutUpper || c.KCASE == kCutLower) {
    // The same circle centre on P's own bisector edges with P_I and P_J.
    const double dx = p.x - pi.x, dy = p.y - pi.y;
    const double jx = pj.x - p.x, jy = pj.y - p.y;
    const double dpi = std::sqrt(dx * dx + dy * dy);
    const double dpj = std::sqrt(jx * jx + jy * jy);
    c.DPI = dpi;
    c.TPI = clamp_and_zero<Gen>(dpi * (s - up) / hp * 0.5);
    c.DPJ = dpj;
    c.TPJ = clamp_and_zero<Gen>(dpj * up / hp * 0.5);
  }
}

// The edge arrays of a generation: KTI, KTJ, STH, ATH, BTH of `capacity` (NTHMAX) elements,
// NTH of them in use, and the generation's third-point arrays. Edges are numbered from 1.
template <class Gen>
struct EdgeList {
  int32_t capacity;
  int32_t& nth;
  std::span<int32_t> kti, ktj;
  std::span<double> sth, ath, bth;
  [[no_unique_address]] typename Gen::ThirdPoints third;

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

// Third-point policy of a generation that keeps none.
struct NoThirdPoints {
  void clear(int32_t) {}
  void move(int32_t, int32_t) {}
  void set_upper(int32_t, int32_t) {}
  void set_lower(int32_t, int32_t) {}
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
template <class Gen>
int32_t NATNNEUS(int32_t ip, int32_t jp, double s, NewEdges& fresh, EdgeList<Gen>& e) {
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
template <class Gen>
void NATNLOES(int32_t& k, int32_t& scan_end, EdgeList<Gen>& e, NewEdges& fresh) {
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
template <class Gen>
Insertion find_coincidence(Point p, std::span<const double> yst, std::span<const double> xst,
                           const EdgeList<Gen>& e) {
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

// Inserts support point ip into the diagram. ip < 2 starts a new structure (NTH = 0). The
// scan examines only the edges that exist at the start of the call, each once; the new
// point's edges are appended behind them and their ends set by the cuts. When nothing is cut
// and P lies on the line of all earlier points beyond its ends, P is joined to the nearest
// of them. With check_coincidence, a point within EPS1 of an existing point is refused before
// anything changes.
template <class Gen>
Insertion insert_point(int32_t ip, std::span<const double> yst, std::span<const double> xst,
                       std::span<int32_t> kst, EdgeList<Gen>& e, bool check_coincidence) {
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
  for (int32_t k = 1; k <= scan_end; ++k) {
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    const double s = e.sth[k - 1];
    NATNSCHN<Gen>(support_point(yst, xst, i), support_point(yst, xst, j), p, s, e.ath[k - 1], e.bth[k - 1], c);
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
        NATNLOES<Gen>(k, scan_end, e, fresh);
        changed = true;
        break;
      case kOnSegment: {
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
