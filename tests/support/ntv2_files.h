#pragma once
// Test support: NTv2 grid shift files written by the tests themselves, in the binary form and
// in the fixed-column text form, from one set of header values and decimal node values.
// Header-only and free of GoogleTest, so that the conformance program and the fuzz targets'
// seed writer can use it too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace palvek_test {

// The published header keys, in order.
inline const char* const kNtv2Keys[22] = {"NUM_OREC", "NUM_SREC", "NUM_FILE", "GS_TYPE ", "VERSION ", "SYSTEM_F",
                                          "SYSTEM_T", "MAJOR_F ", "MINOR_F ", "MAJOR_T ", "MINOR_T ", "SUB_NAME",
                                          "PARENT  ", "CREATED ", "UPDATED ", "S_LAT   ", "N_LAT   ", "E_LONG  ",
                                          "W_LONG  ", "LAT_INC ", "LONG_INC", "GS_COUNT"};

// One node record as decimal texts of at most six decimals: shifts and accuracies in seconds,
// the longitude shift positive west as in the files.
struct Ntv2Node {
  std::string dphi, dlam, acc_phi = "0.010000", acc_lam = "-1";
};

struct Ntv2Grid {
  // Seconds of arc; longitudes positive west, as in the files.
  double s_lat, n_lat, e_long, w_long, lat_inc, long_inc;
  std::vector<Ntv2Node> nodes;  // in file order
  std::string system_f = "ETRS89  ", system_t = "DHDN    ";
  double major_f = 6378137.0, minor_f = 6356752.314, major_t = 6377397.155, minor_t = 6356078.963;
};

// The grid of 3 latitudes by 4 longitudes from 50 N to 51 N and from 10 W to 8.5 W, half a
// degree apart, with node values that differ from record to record.
inline Ntv2Grid small_ntv2_grid() {
  Ntv2Grid g{180000.0, 183600.0, 30600.0, 36000.0, 1800.0, 1800.0, {}};
  for (int k = 1; k <= 12; ++k) {
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%d.%06d", k, (k * 137911) % 1000000);
    std::snprintf(b, sizeof b, "%s2.%06d", k % 2 ? "-" : "", (k * 524287) % 1000000);
    g.nodes.push_back({a, b});
  }
  return g;
}

// Node value of the file rounded once to 32 bits (the C library's strtof rounds correctly).
inline float ntv2_value(const std::string& decimal) { return std::strtof(decimal.c_str(), nullptr); }

// ---- binary form ----------------------------------------------------------------------------

inline void put_bytes(std::string& f, std::size_t at, const void* p, std::size_t n) {
  if (f.size() < at + n) f.resize(at + n, '\0');
  std::memcpy(&f[at], p, n);
}
// Value of header record r (from 1).
inline void ntv2_set_int(std::string& f, int r, int32_t v) { put_bytes(f, 16 * (r - 1) + 8, &v, 4); }
inline void ntv2_set_real(std::string& f, int r, double v) { put_bytes(f, 16 * (r - 1) + 8, &v, 8); }
inline void ntv2_set_text(std::string& f, int r, const char* s8) { put_bytes(f, 16 * (r - 1) + 8, s8, 8); }
inline void ntv2_set_key(std::string& f, int r, const char* s8) { put_bytes(f, 16 * (r - 1), s8, 8); }

inline std::string ntv2_binary(const Ntv2Grid& g) {
  std::string f;
  for (int r = 1; r <= 22; ++r) ntv2_set_key(f, r, kNtv2Keys[r - 1]);
  for (int r : {1, 2, 3, 22}) put_bytes(f, 16 * (r - 1) + 12, "\0\0\0\0", 4);  // pads after integers
  ntv2_set_int(f, 1, 11);
  ntv2_set_int(f, 2, 11);
  ntv2_set_int(f, 3, 1);
  ntv2_set_text(f, 4, "SECONDS ");
  ntv2_set_text(f, 5, "NTv2.0  ");
  ntv2_set_text(f, 6, g.system_f.c_str());
  ntv2_set_text(f, 7, g.system_t.c_str());
  ntv2_set_real(f, 8, g.major_f);
  ntv2_set_real(f, 9, g.minor_f);
  ntv2_set_real(f, 10, g.major_t);
  ntv2_set_real(f, 11, g.minor_t);
  ntv2_set_text(f, 12, "TEST    ");
  ntv2_set_text(f, 13, "NONE    ");
  ntv2_set_text(f, 14, "20260101");
  ntv2_set_text(f, 15, "20260102");
  const double v[6] = {g.s_lat, g.n_lat, g.e_long, g.w_long, g.lat_inc, g.long_inc};
  for (int i = 0; i < 6; ++i) ntv2_set_real(f, 16 + i, v[i]);
  ntv2_set_int(f, 22, static_cast<int32_t>(g.nodes.size()));
  for (const Ntv2Node& n : g.nodes) {
    const float r[4] = {ntv2_value(n.dphi), ntv2_value(n.dlam), ntv2_value(n.acc_phi), ntv2_value(n.acc_lam)};
    put_bytes(f, f.size(), r, 16);
  }
  put_bytes(f, f.size(), "END     \0\0\0\0\0\0\0\0", 16);  // the published end record: key and filler
  return f;
}

// ---- text form ------------------------------------------------------------------------------

inline std::string ntv2_field(const char* fmt, double v) {
  char s[64];
  std::snprintf(s, sizeof s, fmt, v);
  return s;
}
inline std::string right_justified(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// One line per record: 22 header lines, the node lines and the end line.
inline std::vector<std::string> ntv2_text_lines(const Ntv2Grid& g) {
  std::vector<std::string> l;
  auto add = [&](int r, const std::string& value) { l.push_back(std::string(kNtv2Keys[r - 1]) + value); };
  add(1, " 11");
  add(2, " 11");
  add(3, "  1");
  add(4, "SECONDS");
  add(5, "NTv2.0");
  add(6, g.system_f);
  add(7, g.system_t);
  const double axes[4] = {g.major_f, g.minor_f, g.major_t, g.minor_t};
  for (int i = 0; i < 4; ++i) add(8 + i, ntv2_field("%12.3f", axes[i]));
  add(12, "TEST");
  add(13, "NONE");
  add(14, "20260101");
  add(15, "20260102");
  const double v[6] = {g.s_lat, g.n_lat, g.e_long, g.w_long, g.lat_inc, g.long_inc};
  for (int i = 0; i < 6; ++i) add(16 + i, ntv2_field("%15.6f", v[i]));
  add(22, right_justified(std::to_string(g.nodes.size()), 15));
  for (const Ntv2Node& n : g.nodes)
    l.push_back(right_justified(n.dphi, 10) + right_justified(n.dlam, 10) + right_justified(n.acc_phi, 10) +
                right_justified(n.acc_lam, 10));
  l.push_back("END");
  return l;
}

inline std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string s;
  for (const std::string& x : lines) s += x + end;
  return s;
}

inline std::string ntv2_text(const Ntv2Grid& g) { return joined(ntv2_text_lines(g)); }

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace palvek_test
