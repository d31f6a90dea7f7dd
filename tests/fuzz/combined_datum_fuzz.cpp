// libFuzzer target: the combined datum grid reader (BITCDANA, BITCDLES).
#include "binary_grid_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return binary_grid_fuzz::run_combined(data, size);
}
