// Geoid undulation models: what a host reaches before any load.
#include <cstring>

#include "conformance.h"
#include "palvek.h"

CONFORMANCE_CASE(geoid_before_any_load) {
  int32_t kd = 5, kf = 6;
  char text[100];
  std::memset(text, '-', sizeof text);
  UNDINF(&kd, &kf, text, sizeof text);
  out.integer("UNDINF kd", kd);
  out.integer("UNDINF kf", kf);
  out.text("UNDINF text", text, sizeof text);
}

CONFORMANCE_CASE(geoid_query_without_a_model) {
  for (int32_t model : {0, 9, 11}) {
    const double y = 3500000.0, x = 5600000.0;
    double u = -1.5;
    int32_t ierr = -1;
    UNDPUN(&model, &y, &x, &u, &ierr);
    out.integer("UNDPUN ierr", ierr);
    out.real("UNDPUN u", u);
  }
}
