#pragma once
// Test support: small undulation files written by the tests, opened on a unit of the library's
// file layer and read up to their "UNDU" or "GITT" line, with the working state set up as the
// record reader sets it before it calls a block reader.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/file_units.h"
#include "geoid/messages.h"
#include "geoid/model.h"
#include "palvek.h"
#include "support/undulation_fixtures.h"

namespace palvek_test {

inline std::string undulation_path(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("palvek_und_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

// The file of `bytes` open on `unit`, read up to and including its first line that begins
// with `key` (four characters, as written); `record` counts the lines read.
struct BlockStart {
  bool found = false;
  int32_t record = 0;
  char zeil[palvek::core::kLineColumns];
};

inline BlockStart open_at(int32_t unit, const std::string& name, const std::string& bytes, const std::string& key) {
  namespace core = palvek::core;
  const std::string path = undulation_path(name);
  write_undulation_file(path, bytes);
  core::close_unit(unit);
  BlockStart b;
  if (core::open_unit(unit, palvek::Text{path.data(), static_cast<std::ptrdiff_t>(path.size())}) == 0) return b;
  while (core::read_line(unit, b.zeil) == core::ReadStatus::kOk) {
    ++b.record;
    if (std::string(b.zeil, 4) == key) {
      b.found = true;
      break;
    }
  }
  return b;
}

// The working state as the record reader leaves it when it calls a block reader.
inline void set_up_working_state(int32_t unit, int32_t nsysd, int32_t nsysu, int32_t kstr, int32_t geographic,
                                 int32_t transformation) {
  palvek::geoid::WorkingState& w = palvek::geoid::detail::UNDAKT;
  w = {};
  w.unit = unit;
  w.NSYSD = nsysd;
  w.NSYSU = nsysu;
  w.KSTR = kstr;
  w.geographic = geographic;
  w.transformation = transformation;
  w.kind = palvek::geoid::kNoModel;
  palvek::geoid::clear_messages();
}

// The file's system as the record reader defines it at a block start: built-in ellipsoid and
// projection codes, the eastings 0 to 120 000 km and the northings -10 000 to 10 000 km.
inline void define_file_system(int32_t nr, int32_t iell, int32_t iabb) {
  const double a = 0, b = 0, l0 = 0, phi0 = 0, zb = 0, kz = 0, fe = 0, fn = 0, mx = 0, my = 0;
  const double rmin = 0, rmax = 120000000, hmin = -10000000, hmax = 10000000;
  int32_t ierr = -1;
  DEFSYSENH(&nr, &iell, &iabb, &a, &b, &l0, &phi0, &zb, &kz, &fe, &fn, &mx, &my, &rmin, &rmax, &hmin, &hmax, &ierr);
}

// A message of the load list read through the library's own list (support/geoid.h reads it as a
// host does, through UNDINF's text of 100 characters).
struct StoredMessage {
  int32_t record;
  int32_t code;
  std::string text;  // without trailing blanks
};

inline std::vector<StoredMessage> load_messages() {
  std::vector<StoredMessage> out;
  for (;;) {
    const palvek::geoid::Message m = palvek::geoid::UNDINF();
    if (!m.found) break;
    std::string t(m.text, palvek::geoid::kMessageLength);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    out.push_back({m.kd, m.kf, t});
  }
  return out;
}

}  // namespace palvek_test
