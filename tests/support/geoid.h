#pragma once
// Test support for the undulation models: the load messages read back as a host reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"

namespace palvek_test {

struct LoadMessage {
  int32_t kd;
  int32_t kf;
  std::string text;  // the 100 characters UNDINF wrote
};

// Every message left, in order, through UNDINF with a host text of 100 characters.
inline std::vector<LoadMessage> read_messages() {
  std::vector<LoadMessage> out;
  for (int guard = 0; guard < 100; ++guard) {
    int32_t kd = -7, kf = -7;
    char text[100];
    UNDINF(&kd, &kf, text, 100);
    if (kd == -1) break;
    out.push_back({kd, kf, std::string(text, 100)});
  }
  return out;
}

// A message text as the list hands it out: blank-padded to 100 characters.
inline std::string padded(const std::string& s) { return s + std::string(100 - s.size(), ' '); }

}  // namespace palvek_test
