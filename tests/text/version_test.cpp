#include "text/version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palvek.h"

namespace {

TEST(Versko, WritesTheFirstSixteenCharactersOnly) {
  struct Case {
    palvek_len length;
    std::string after;  // the text plus two guard characters
  };
  const std::vector<Case> cases = {
      {20, "06.11.2014 10:00abcd##"},
      {16, "06.11.2014 10:00##"},
      {10, "06.11.2014##"},  // shorter than the version text: cut at its length
      {0, "##"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string buf = std::string("abcdefghijklmnopqrstuvwxyz").substr(0, static_cast<std::size_t>(c.length)) + "##";
    if (c.length == 20) buf = "xxxxxxxxxxxxxxxxabcd##";
    VERSKO(buf.data(), c.length);
    EXPECT_EQ(buf, c.after);
  }
}

}  // namespace
