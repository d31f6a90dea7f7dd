// libFuzzer target: the NTv2 text reader (BINTAANA, BINTALES).
#include "ntv2_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ntv2_fuzz::run(BINTAANA, BINTALES, data, size);
}
