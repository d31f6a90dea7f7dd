// Boundary polygon and point location.
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// Support points in Gauss-Krueger coordinates: a scatter with a collinear run, a duplicate
// and a point within 1.0E-4 of another.
struct Cloud {
  std::vector<double> y, x;
  Cloud() {
    for (int i = 0; i < 23; ++i) {
      y.push_back(3512000.0 + 431.25 * ((i * 7) % 11) + 13.5 * (i % 4));
      x.push_back(5801000.0 + 377.5 * ((i * 5) % 9) - 21.25 * (i % 3));
    }
    for (int i = 0; i < 4; ++i) {  // collinear run beyond the scatter
      y.push_back(3509000.0 + 1000.0 * i);
      x.push_back(5800000.0);
    }
    y.push_back(y[3]);
    x.push_back(x[3]);
    y.push_back(y[5] + 0.00004);
    x.push_back(x[5] - 0.00003);
  }
};

}  // namespace

CONFORMANCE_CASE(boundary_polygon) {
  const Cloud c;
  for (int32_t n : {0, 1, 2, 3, 8, 27, static_cast<int32_t>(c.y.size())}) {
    std::vector<double> ypol(static_cast<std::size_t>(n) + 1, 0.0), xpol(ypol.size(), 0.0);
    int32_t npol = -1;
    UMRPOL(&n, c.y.data(), c.x.data(), &npol, ypol.data(), xpol.data());
    out.integer("npol", npol);
    for (int32_t k = 0; k < npol; ++k) {
      out.real("ypol", ypol[k]);
      out.real("xpol", xpol[k]);
    }
    for (int i = 0; i < 12; ++i) {
      const double y = 3510500.0 + 397.75 * i, x = 5799900.0 + 311.5 * ((i * 3) % 7);
      int32_t ilage = -1, ierr = -1;
      UMRPIP(&y, &x, ypol.data(), xpol.data(), &npol, &ilage, &ierr);
      out.integer("ilage", ilage);
      out.integer("ierr", ierr);
    }
    if (npol > 0) {  // on the first vertex and on the middle of the first side
      const int32_t second = npol > 1 ? 1 : 0;
      const double on[2][2] = {{ypol[0], xpol[0]}, {(ypol[0] + ypol[second]) / 2, (xpol[0] + xpol[second]) / 2}};
      for (const auto& p : on) {
        int32_t ilage = -1, ierr = -1;
        UMRPIP(&p[0], &p[1], ypol.data(), xpol.data(), &npol, &ilage, &ierr);
        out.integer("ilage", ilage);
        out.integer("ierr", ierr);
      }
    }
  }
}
