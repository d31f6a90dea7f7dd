#pragma once
// Validity window of a projected system: one axis is tested only when its highest value
// exceeds its lowest by more than 1000 m (a window of zeros switches the test off); values on
// a bound lie inside.

namespace palvek::registry {

struct Window {
  double min;
  double max;

  bool contains(double v) const { return !(max - min > 1000.0) || (v >= min && v <= max); }
};

}  // namespace palvek::registry
