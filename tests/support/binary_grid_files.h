#pragma once
// Test support: combined datum grid files and binary raster grid files written by the tests
// themselves, byte for byte from their layouts, and a temporary working directory for the scans
// (the combined scan writes its listing into the current directory). Header-only and free of
// GoogleTest, so that the conformance program and the fuzz targets' seed writer can use it too.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ntv2_files.h"  // put_bytes, write_file

namespace palvek_test {

template <class T>
void put_le(std::string& f, std::size_t at, T v) {  // the test machines are little-endian
  put_bytes(f, at, &v, sizeof v);
}

// Text of exactly n characters: s cut or padded with blanks.
inline std::string fixed_text(const std::string& s, std::size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

// ---- combined datum grid file ---------------------------------------------------------------

struct CombinedHeader {
  int16_t word = 7;
  std::string text14 = "GRID HEADER", text32 = "SHIFTS";
  double xmin, xmax, ymin, ymax, dx, dy;  // file order
  int32_t nx, ny;
  double nodata = -9999.0;
};

struct CombinedGrid {
  int16_t word1 = 1, word2 = 2;
  std::string title = "TNL COMBINED GRID FILE v";  // 24 characters
  std::string name = "Test model, two grids 2 by 3 ###";  // 32 characters
  CombinedHeader g1, g2;
  std::vector<float> v1, v2;  // file order
};

inline constexpr std::size_t kCombinedFileHeader = 217;
inline constexpr std::size_t kCombinedGridHeader = 146;
// Offsets of grid header fields.
inline constexpr std::size_t kCdXmin = 48, kCdNx = 96, kCdNy = 100, kCdNoData = 120;

inline std::size_t combined_grid2_at(std::size_t n) { return 379 + 4 * n; }

inline void combined_put_header(std::string& f, std::size_t at, const CombinedHeader& h) {
  put_le(f, at, h.word);
  put_bytes(f, at + 2, fixed_text(h.text14, 14).data(), 14);
  put_bytes(f, at + 16, fixed_text(h.text32, 32).data(), 32);
  const double v[6] = {h.xmin, h.xmax, h.ymin, h.ymax, h.dx, h.dy};
  for (int i = 0; i < 6; ++i) put_le(f, at + 48 + 8 * static_cast<std::size_t>(i), v[i]);
  put_le(f, at + kCdNx, h.nx);
  put_le(f, at + kCdNy, h.ny);
  put_bytes(f, at + 104, "not interpreted!", 16);
  put_le(f, at + kCdNoData, h.nodata);
  put_bytes(f, at + 128, "not interpreted 18", 18);
}

inline std::string combined_file(const CombinedGrid& g) {
  std::string f;
  put_le(f, 0, g.word1);
  put_le(f, 2, g.word2);
  put_bytes(f, 4, g.title.data(), 24);
  put_bytes(f, 28, g.name.data(), 32);
  for (std::size_t i = 60; i < kCombinedFileHeader; ++i) f.push_back(static_cast<char>(i));  // not interpreted
  combined_put_header(f, f.size(), g.g1);
  for (float v : g.v1) put_le(f, f.size(), v);
  put_bytes(f, f.size(), "grid 1 trailer..", 16);
  combined_put_header(f, f.size(), g.g2);
  for (float v : g.v2) put_le(f, f.size(), v);
  put_bytes(f, f.size(), "grid 2 trailer..", 16);
  return f;
}

// NX = 2 by NY = 3 nodes, X from 10 to 11 by 1, Y from 50 to 51 by 0.5; grid 1 holds 1 .. 6 and
// grid 2 holds 11 .. 16 in file order.
inline CombinedGrid small_combined_grid() {
  CombinedGrid g;
  g.g1 = CombinedHeader{7, "GRID HEADER", "SHIFTS", 10.0, 11.0, 50.0, 51.0, 1.0, 0.5, 2, 3, -9999.0};
  g.g2 = g.g1;
  g.g2.text32 = "SECOND GRID";
  g.g2.nodata = -8888.0;
  g.v1 = {1, 2, 3, 4, 5, 6};
  g.v2 = {11, 12, 13, 14, 15, 16};
  return g;
}

// ---- binary raster grid file ----------------------------------------------------------------

struct RasterGrid {
  int8_t name_length = 5;
  std::string name = "ABCDE";  // name_length bytes are written when it is positive
  std::string model = "Raster model of thirty-one ch.#";  // 31 characters
  int8_t type14 = 2, value_type = 2, type28 = 2, type32 = 4, type36 = 4;
  double xmin, ymin, xmax, ymax, dx, dy;  // radians
  int32_t nx, ny;
  std::vector<std::pair<float, float>> records;  // (value 1, value 2) in file order
};

inline int raster_m(const RasterGrid& g) { return g.name_length < 0 ? 0 : g.name_length; }
// Offset of header item `item` (from 1) for a name of m bytes.
inline std::size_t raster_offset(int item, int m) {
  static const int sizes[36] = {2, 2, 2, 2, 1, 0, 2, 4, 1, 1, 31, 8, 4, 1, 4, 1, 2, 63,
                                32, 8, 8, 8, 8, 8, 8, 4, 4, 1, 8, 8, 8, 1, 8, 8, 8, 1};
  std::size_t at = 0;
  for (int i = 1; i < item; ++i) at += static_cast<std::size_t>(i == 6 ? m : sizes[i - 1]);
  return at;
}

inline std::string raster_file(const RasterGrid& g) {
  const int m = raster_m(g);
  std::string f(270 + static_cast<std::size_t>(m), 'x');  // fields not interpreted hold bytes
  auto at = [&](int item) { return raster_offset(item, m); };
  f[at(5)] = static_cast<char>(g.name_length);
  std::string name = g.name;
  name.resize(static_cast<std::size_t>(m), 'n');
  if (m > 0) put_bytes(f, at(6), name.data(), name.size());
  put_bytes(f, at(11), fixed_text(g.model, 31).data(), 31);
  f[at(14)] = static_cast<char>(g.type14);
  f[at(16)] = static_cast<char>(g.value_type);
  f[at(28)] = static_cast<char>(g.type28);
  f[at(32)] = static_cast<char>(g.type32);
  f[at(36)] = static_cast<char>(g.type36);
  const double v[6] = {g.xmin, g.ymin, g.xmax, g.ymax, g.dx, g.dy};
  for (int i = 0; i < 6; ++i) put_le(f, at(20 + i), v[i]);
  put_le(f, at(26), g.nx);
  put_le(f, at(27), g.ny);
  for (const auto& [a, b] : g.records) {
    put_le(f, f.size(), a);
    put_le(f, f.size(), b);
  }
  put_le(f, f.size(), int32_t{-1});
  return f;
}

// NX = 2 by NY = 3 nodes from (0.1, 0.2) radians, spacings 0.01 and 0.005; records
// (a_k, b_k) = (k, 10 k) for k = 1 .. 6.
inline RasterGrid small_raster_grid() {
  RasterGrid g;
  g.xmin = 0.1;
  g.xmax = 0.11;
  g.ymin = 0.2;
  g.ymax = 0.21;
  g.dx = 0.01;
  g.dy = 0.005;
  g.nx = 2;
  g.ny = 3;
  for (int k = 1; k <= 6; ++k) g.records.emplace_back(static_cast<float>(k), static_cast<float>(10 * k));
  return g;
}

// ---- working directory ----------------------------------------------------------------------

// A fresh temporary directory made the current one for the object's life; the previous one is
// restored and the directory removed at the end.
class TempWorkDir {
 public:
  TempWorkDir() {
    previous_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "palvek_wd_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  ~TempWorkDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_, dir_;
};

}  // namespace palvek_test
