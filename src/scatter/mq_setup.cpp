// Multiquadric set-up: the trend of each component, the residuals at the support points, the
// matrix of distances between the support points, and the solve for the distance coefficients.
//
// The trend is fitted first and then held fixed: the distance coefficients interpolate only what
// the trend leaves, and no side condition ties them to it (their sum is not forced to zero).
// Every component is fitted, also after an earlier fit failed; each fit restarts the
// least-squares kernel, so a set-up between the start of a host's 2D or 3D adjustment and its
// last analysis leaves that adjustment unable to go on (its solved parameters stay usable).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "scatter/multiquadric.h"
#include "transform/trend.h"

namespace palvek::scatter {

namespace {

// One component: observed values in, coefficient array (N distance coefficients, then the
// trend) out.
struct Component {
  std::span<const double> values;
  std::span<double> coefficients;
};

std::size_t count(int32_t n) { return static_cast<std::size_t>(n); }

// Support points in the plane (first coordinate p1 = Y, second p2 = X) or in space.
struct PlanePoints {
  std::span<const double> p1, p2;
  static constexpr int32_t kLeastN = 3;
  static constexpr std::size_t kTrendSize = 3;

  // Fits the plane and writes it behind the distance coefficients; true on success.
  bool fit(int32_t n, const Component& c) const {
    const trend::PlaneFit f = trend::TRSLOE(p1.first(count(n)), p2.first(count(n)), c.values.first(count(n)));
    if (f.ierr != 0) return false;
    for (std::size_t k = 0; k < kTrendSize; ++k) c.coefficients[count(n) + k] = f.tc[k];
    return true;
  }
  double trend(int32_t n, const Component& c, std::size_t i) const {
    return trend::TRSPUN(p1[i], p2[i], c.coefficients.subspan(count(n), kTrendSize));
  }
  void matrix(int32_t n, std::span<float> hmx) const { MQ2MAT(n, p1, p2, hmx); }
};

struct SpacePoints {
  std::span<const double> p1, p2, p3;
  static constexpr int32_t kLeastN = 4;
  static constexpr std::size_t kTrendSize = 4;

  bool fit(int32_t n, const Component& c) const {
    const trend::LinearFit f = trend::TRKLOE(p1.first(count(n)), p2.first(count(n)), p3.first(count(n)),
                                             c.values.first(count(n)));
    if (f.ierr != 0) return false;
    for (std::size_t k = 0; k < kTrendSize; ++k) c.coefficients[count(n) + k] = f.tc[k];
    return true;
  }
  double trend(int32_t n, const Component& c, std::size_t i) const {
    return trend::TRKPUN(p1[i], p2[i], p3[i], c.coefficients.subspan(count(n), kTrendSize));
  }
  void matrix(int32_t n, std::span<float> hmx) const { MQ3MAT(n, p1, p2, p3, hmx); }
};

template <class Points, std::size_t C>
int32_t set_up(int32_t n, const Points& points, const std::array<Component, C>& components,
               std::span<float> hmx) {
  mq_write_phase(kPhaseEntered);
  if (n < Points::kLeastN) return kTooFewPoints;

  mq_write_phase(kPhaseTrend);
  bool fitted = true;
  for (const Component& c : components) fitted = points.fit(n, c) && fitted;  // every component
  if (!fitted) return kTrendFailed;

  mq_write_phase(kPhaseResiduals);
  mq_write_counter(1);
  for (std::size_t i = 0; i < count(n); ++i) {
    for (const Component& c : components) c.coefficients[i] = c.values[i] - points.trend(n, c, i);
    mq_write_counter(static_cast<int32_t>(i + 2));
  }

  mq_write_phase(kPhaseMatrix);
  points.matrix(n, hmx);

  int32_t ierr;
  if constexpr (C == 1) {
    ierr = MQ2KO1(n, hmx, components[0].coefficients);
  } else if constexpr (C == 2) {
    ierr = MQ2KO2(n, hmx, components[0].coefficients, components[1].coefficients);
  } else if constexpr (std::is_same_v<Points, SpacePoints>) {
    ierr = MQ3KO3(n, hmx, components[0].coefficients, components[1].coefficients, components[2].coefficients);
  } else {
    ierr = MQ2KO3(n, hmx, components[0].coefficients, components[1].coefficients, components[2].coefficients);
  }
  return ierr == 0 ? 0 : kSingularMatrix;
}

// Distances between the support points into the lower and upper triangle, row by row as the
// progress counter names them: computed in double precision, rounded once to float.
template <class Distance>
void build_matrix(int32_t n, std::span<float> hmx, Distance distance) {
  const std::size_t N = count(n);
  hmx[0] = 0.0f;
  mq_write_counter(2);
  for (std::size_t i = 1; i < N; ++i) {
    hmx[i + i * N] = 0.0f;
    for (std::size_t j = 0; j < i; ++j) {
      const float d = static_cast<float>(distance(i, j));
      hmx[i + j * N] = d;
      hmx[j + i * N] = d;
    }
    mq_write_counter(static_cast<int32_t>(i + 2));
  }
}

}  // namespace

void MQ2MAT(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<float> hmx) {
  build_matrix(n, hmx, [&](std::size_t i, std::size_t j) {
    const double d1 = yst[i] - yst[j], d2 = xst[i] - xst[j];
    return std::sqrt(d1 * d1 + d2 * d2);
  });
}

void MQ3MAT(int32_t n, std::span<const double> xst, std::span<const double> yst, std::span<const double> zst,
            std::span<float> hmx) {
  build_matrix(n, hmx, [&](std::size_t i, std::size_t j) {
    const double d1 = xst[i] - xst[j], d2 = yst[i] - yst[j], d3 = zst[i] - zst[j];
    return std::sqrt((d1 * d1 + d2 * d2) + d3 * d3);
  });
}

int32_t MQ2IN1(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> ust,
               std::span<double> usk, std::span<float> hmx) {
  return set_up(n, PlanePoints{yst, xst}, std::array{Component{ust, usk}}, hmx);
}

int32_t MQ2IN2(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> vst,
               std::span<const double> wst, std::span<double> vsk, std::span<double> wsk, std::span<float> hmx) {
  return set_up(n, PlanePoints{yst, xst}, std::array{Component{vst, vsk}, Component{wst, wsk}}, hmx);
}

int32_t MQ2IN3(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> ust,
               std::span<const double> vst, std::span<const double> wst, std::span<double> usk,
               std::span<double> vsk, std::span<double> wsk, std::span<float> hmx) {
  return set_up(n, PlanePoints{yst, xst},
                std::array{Component{ust, usk}, Component{vst, vsk}, Component{wst, wsk}}, hmx);
}

int32_t MQ3IN3(int32_t n, std::span<const double> xst, std::span<const double> yst, std::span<const double> zst,
               std::span<const double> ust, std::span<const double> vst, std::span<const double> wst,
               std::span<double> usk, std::span<double> vsk, std::span<double> wsk, std::span<float> hmx) {
  return set_up(n, SpacePoints{xst, yst, zst},
                std::array{Component{ust, usk}, Component{vst, vsk}, Component{wst, wsk}}, hmx);
}

}  // namespace palvek::scatter
