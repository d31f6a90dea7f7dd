#pragma once
// Error codes of the geocentric conversions and the geodetic problems.

namespace palvek::geodesy {

inline constexpr int kUndefinedSystem = 1;  // system number outside 1..10, or its ellipsoid not defined
inline constexpr int kNoConvergence = 2;    // GEOHA2: the longitude iteration did not settle
inline constexpr int kNearCentre = 7;       // GEZGEG: point within 1 mm of the earth's centre

}  // namespace palvek::geodesy
