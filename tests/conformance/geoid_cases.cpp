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
