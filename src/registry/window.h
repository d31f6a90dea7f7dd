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

// A grid point against the easting and the northing window of its system.
inline bool inside(const Window& easting, const Window& northing, double e, double n) {
  return easting.contains(e) && northing.contains(n);
}

}  // namespace palvek::registry
