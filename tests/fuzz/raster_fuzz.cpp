// libFuzzer target: the binary raster grid reader (BILSKANA, BILSKLES).
#include "binary_grid_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return binary_grid_fuzz::run_raster(data, size);
}
