#pragma once
// Inverse of the conformal-latitude function U(phi) = tan(pi/4 + phi/2)
// ((1 - e sin phi)/(1 + e sin phi))^(e/2) (registry::ALMCEQ), shared by the conformal conic
// and the oblique stereographic projections.
//
// Fixed-point iteration phi = 2 atan(U ((1 + e sin phi)/(1 - e sin phi))^(e/2)) - pi/2 from
// the spherical start phi = 2 atan(U) - pi/2. It converges linearly with a factor of about
// e^2 (two digits a pass on the Earth's ellipsoids) and stops when a pass moves phi by less
// than 1e-11 degree, after 99 passes at the latest, taking the last value without complaint.

namespace palvek::projections {

// Latitude (radians) whose conformal-latitude function is U, for first eccentricity e.
double latitude_of_conformal(double U, double e);

}  // namespace palvek::projections
