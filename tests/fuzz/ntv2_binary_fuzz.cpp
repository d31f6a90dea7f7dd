// libFuzzer target: the NTv2 binary reader (BINTBANA, BINTBLES).
#include "ntv2_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ntv2_fuzz::run(BINTBANA, BINTBLES, data, size);
}
