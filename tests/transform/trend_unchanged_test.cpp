// Fits that the centred solve already accepted keep their bits now that fits it refused are
// expanded in double-double and judged by their values: over the reference table of fits
// (tests/support/trend_fits.h), the code, coefficients, deviations and S0 of every fit accepted
// by the library before that expansion existed, as a digest of their bits, recorded from that
// library (commit 925a784) with PALVEK_PRINT_TREND_DIGESTS=1 set. A fit it refused may now be
// accepted or refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/trend_fits.h"

namespace {

using namespace palvek_test::trend_fits;

struct Recorded {
  int32_t ierr;
  uint64_t digest;  // FNV-1a over the bits of UGS/TC, SGS/SD and S0 (0 when refused)
};

// FNV-1a, 64 bits, over the bytes of each value's bit pattern, least significant first.
uint64_t digest(const Case& c, const Result& r) {
  if (r.ierr != 0) return 0;
  uint64_t h = 14695981039346656037ull;
  const auto add = [&](double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 8; ++b) {
      h ^= (bits >> (8 * b)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (int32_t k = 0; k < c.m; ++k) add(r.tc[k]);
  for (int32_t k = 0; k < c.m; ++k) add(r.sd[k]);
  add(r.s0);
  return h;
}

// clang-format off
const Recorded kRecorded[] = {
#include "transform/trend_unchanged_digests.inc"
};
// clang-format on

TEST(TrendUnchanged, FitsAcceptedBeforeKeepTheirBits) {
  const std::vector<Case> table = cases();
  if (std::getenv("PALVEK_PRINT_TREND_DIGESTS") != nullptr) {
    for (const Case& c : table) {
      const Result r = run(c);
      std::printf("    {%d, 0x%016llxull},\n", static_cast<int>(r.ierr), static_cast<unsigned long long>(digest(c, r)));
    }
  }
  ASSERT_EQ(table.size(), std::size(kRecorded));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Case& c = table[i];
    SCOPED_TRACE(c.name);
    if (kRecorded[i].ierr != 0) continue;
    const Result r = run(c);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(digest(c, r), kRecorded[i].digest);
    ++kept;
  }
  // The table holds accepted fits of every kind, not only refusals.
  EXPECT_GT(kept, table.size() / 2);
}

}  // namespace
