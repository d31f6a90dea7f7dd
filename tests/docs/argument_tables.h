#pragma once
// The argument tables of the reference pages read as a host reads them, to size its arrays and
// to keep its inputs in range: the table of a routine's section (columns "argument", "type",
// "in/out", "meaning"), the extent an array's type states ("double[N + 3]", "float[NX·NY]",
// "double[3, 7]", "double[max(NX, NY)]") evaluated for the sizes of a call, and the range a
// meaning states ("1..6", "−1..9", "100 to 200"). Arrays of exactly a stated extent, with guard
// elements on either side, hold a routine to it: guards catch writes beyond the extent, and
// under AddressSanitizer (the test command's build/asan) every array is a heap block of its own
// exact size, so reads beyond it are caught as well.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/doc_pages.h"

namespace palvek_test::docs {

// One row of an argument table: the names of its first column (a row may list several, some in
// parentheses: "UST (VST, WST)"), and its other cells.
struct ArgumentRow {
  std::vector<std::string> names;
  std::string type, inout, meaning;
  bool names_argument(const std::string& a) const {
    for (const std::string& n : names) {
      if (n == a) return true;
    }
    return false;
  }
};

// The argument table of ROUTINE's section on PAGE: the first table in it whose header has a
// column "argument".
inline std::vector<ArgumentRow> argument_table(const Page& page, const std::string& routine) {
  const std::vector<std::string> lines = page.section(routine);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (trim(lines[i]).rfind('|', 0) != 0) continue;
    const std::vector<std::string> header = Page::cells(lines[i]);
    auto column = [&](const std::string& name) -> size_t {
      for (size_t k = 0; k < header.size(); ++k) {
        if (header[k] == name) return k;
      }
      throw std::runtime_error(page.path() + ": " + routine + ": the argument table has no column " + name);
    };
    if (std::find(header.begin(), header.end(), "argument") == header.end()) continue;
    const size_t a = column("argument"), t = column("type"), io = column("in/out"), m = column("meaning");
    std::vector<ArgumentRow> out;
    for (size_t r = i + 2; r < lines.size() && trim(lines[r]).rfind('|', 0) == 0; ++r) {
      const std::vector<std::string> cells = Page::cells(lines[r]);
      ArgumentRow row;
      std::string names = cells.at(a);
      for (char& c : names) {
        if (c == ',' || c == '(' || c == ')') c = ' ';
      }
      row.names = words(names);
      row.type = cells.at(t);
      row.inout = cells.at(io);
      row.meaning = cells.at(m);
      out.push_back(row);
    }
    return out;
  }
  throw std::runtime_error(page.path() + ": " + routine + " has no argument table");
}

// The row of ARGUMENT in ROUTINE's argument table. A section of several routines may give an
// argument one row per routine, each meaning opening with the routine's name in backticks
// ("`TRPPUN`: the coefficients as ..."): the row of ROUTINE, else the first that opens with no
// other routine's name. A row without a type that refers to another routine's ("as for
// `INTPIN2`") stands for that routine's row.
inline ArgumentRow argument_row(const Page& page, const std::string& routine, const std::string& argument);

// A row that leaves its type empty and says "as for `OTHER`" is OTHER's row of the argument.
inline ArgumentRow followed(const Page& page, const ArgumentRow& row, const std::string& argument) {
  const size_t at = row.meaning.find("as for `");
  if (!row.type.empty() || at == std::string::npos) return row;
  const size_t from = at + 8, to = row.meaning.find('`', from);
  return argument_row(page, row.meaning.substr(from, to - from), argument);
}

inline ArgumentRow argument_row(const Page& page, const std::string& routine, const std::string& argument) {
  const std::vector<ArgumentRow> table = argument_table(page, routine);
  const std::string own = "`" + routine + "`";
  for (const ArgumentRow& r : table) {
    if (r.names_argument(argument) && r.meaning.rfind(own, 0) == 0) return followed(page, r, argument);
  }
  for (const ArgumentRow& r : table) {
    if (!r.names_argument(argument)) continue;
    const bool other = r.meaning.rfind('`', 0) == 0 && r.meaning.find("`:") != std::string::npos &&
                       r.meaning.find("`:") < r.meaning.find(' ');
    if (!other) return followed(page, r, argument);
  }
  throw std::runtime_error(page.path() + ": " + routine + ": no row for " + argument);
}

// What a type cell states for one of its row's names: the element type ("int32", "double",
// "float"; empty where a cell of mixed types does not say which name has which) and the
// extents it offers, in the order written. A cell with one part per name ("int32[6], double[6],
// double[6]") gives each name its own; other cells give every name all of theirs: "double[4],
// double[9] or double[16]" three, "double[N + 3], `MQ3IN3` double[N + 4]" and "double[N + 3]
// (N + 4)" two, for the routines of the section in the order the page explains.
struct StatedType {
  std::string element;
  std::vector<std::string> extents;
};

inline StatedType stated_type(const ArgumentRow& row, const std::string& name) {
  // The parts of the cell at top-level commas (not those inside brackets).
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  for (char c : row.type) {
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(trim(part));
  auto extents_of = [](const std::string& text) {
    std::vector<std::string> out;
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
      const size_t close = text.find(']', open);
      if (close == std::string::npos) throw std::runtime_error("an extent without its ']': " + text);
      out.push_back(trim(text.substr(open + 1, close - open - 1)));
      // "double[N + 3] (N + 4)": an extent in parentheses right after one in brackets.
      const size_t after = text.find_first_not_of(' ', close + 1);
      if (after != std::string::npos && text[after] == '(') {
        const size_t end = text.find(')', after);
        out.push_back(trim(text.substr(after + 1, end - after - 1)));
      }
    }
    return out;
  };
  auto element_of = [](const std::string& text) {
    for (const char* t : {"int32", "double", "float", "text"}) {
      if (text.find(t) != std::string::npos) return std::string(t);
    }
    return std::string();
  };
  size_t index = 0;
  while (index < row.names.size() && row.names[index] != name) ++index;
  if (index == row.names.size()) throw std::runtime_error("the row does not name " + name);
  if (parts.size() == row.names.size() && parts.size() > 1) {
    return {element_of(parts[index]), extents_of(parts[index])};
  }
  std::string elements;
  size_t kinds = 0;
  for (const std::string& p : parts) {
    if (!element_of(p).empty() && element_of(p) != elements) {
      elements = element_of(p);
      ++kinds;
    }
  }
  return {kinds == 1 ? elements : std::string(), extents_of(row.type)};
}

// The value of an extent ("N + 3", "NX·NY", "3, 7", "max(NX, NY)") for the sizes SIZES: sums and
// differences of products ('·' or '*') of whole numbers, names and max(a, b); a top-level comma
// separates the dimensions of an array of more than one, whose extent is their product.
class ExtentValue {
 public:
  ExtentValue(std::string_view text, const std::map<std::string, long>& sizes) : s_(text), sizes_(sizes) {}
  long value() {
    long v = sum();
    while (skip(",")) v *= sum();
    blanks();
    if (at_ != s_.size()) throw std::runtime_error("cannot read the extent " + std::string(s_));
    return v;
  }

 private:
  void blanks() {
    while (at_ < s_.size() && s_[at_] == ' ') ++at_;
  }
  bool skip(std::string_view what) {
    blanks();
    if (s_.substr(at_, what.size()) != what) return false;
    at_ += what.size();
    return true;
  }
  long sum() {
    long v = product();
    for (;;) {
      if (skip("+")) {
        v += product();
      } else if (skip("-") || skip("\xE2\x88\x92")) {
        v -= product();
      } else {
        return v;
      }
    }
  }
  long product() {
    long v = atom();
    while (skip("\xC2\xB7") || skip("*")) v *= atom();
    return v;
  }
  long atom() {
    blanks();
    if (skip("max(")) {
      const long a = sum();
      if (!skip(",")) throw std::runtime_error("max without its second argument: " + std::string(s_));
      const long b = sum();
      if (!skip(")")) throw std::runtime_error("max without its ')': " + std::string(s_));
      return a > b ? a : b;
    }
    if (skip("(")) {
      const long v = sum();
      if (!skip(")")) throw std::runtime_error("no ')': " + std::string(s_));
      return v;
    }
    const size_t start = at_;
    while (at_ < s_.size() && is_name_char(s_[at_])) ++at_;
    const std::string w(s_.substr(start, at_ - start));
    if (w.empty()) throw std::runtime_error("cannot read the extent " + std::string(s_));
    if (std::isdigit(static_cast<unsigned char>(w[0]))) return std::stol(w);
    const auto v = sizes_.find(w);
    if (v == sizes_.end()) throw std::runtime_error("the extent " + std::string(s_) + " names " + w + ", not given");
    return v->second;
  }

  std::string_view s_;
  const std::map<std::string, long>& sizes_;
  size_t at_ = 0;
};

inline long extent_value(std::string_view text, const std::map<std::string, long>& sizes) {
  return ExtentValue(text, sizes).value();
}

// The first range a meaning states, "A..B" or "A to B", its ends whole numbers (a Unicode
// minus allowed); FOUND false when it states none.
struct StatedRange {
  bool found = false;
  int32_t low = 0, high = 0;
};

inline StatedRange stated_range(std::string_view meaning) {
  const std::string m(meaning);
  auto number_before = [&](size_t end, int32_t& v) {
    size_t b = end;
    while (b > 0 && std::isdigit(static_cast<unsigned char>(m[b - 1]))) --b;
    if (b == end) return false;
    size_t from = b;
    if (b >= 3 && m.compare(b - 3, 3, "\xE2\x88\x92") == 0) from = b - 3;
    if (b >= 1 && m[b - 1] == '-') from = b - 1;
    v = integer(m.substr(from, end - from));
    return true;
  };
  auto number_after = [&](size_t begin, int32_t& v) {
    size_t e = begin;
    if (m.compare(e, 3, "\xE2\x88\x92") == 0) e += 3;
    else if (e < m.size() && m[e] == '-') ++e;
    const size_t digits = e;
    while (e < m.size() && std::isdigit(static_cast<unsigned char>(m[e]))) ++e;
    if (e == digits) return false;
    v = integer(m.substr(begin, e - begin));
    return true;
  };
  size_t best = std::string::npos;
  StatedRange r;
  for (const std::string sep : {"..", " to "}) {
    for (size_t at = m.find(sep); at != std::string::npos; at = m.find(sep, at + 1)) {
      int32_t lo = 0, hi = 0;
      if (number_before(at, lo) && number_after(at + sep.size(), hi)) {
        if (at < best) {
          best = at;
          r = {true, lo, hi};
        }
        break;
      }
    }
  }
  return r;
}

// Whole numbers a meaning states as a list of values, "0, 1 or 7", "0, or 1, 4, 6, 8", "0 or
// 20", "0, 1 or 8", with ranges in it taken whole ("0, or 11..16"): the words that are whole
// numbers (a trailing punctuation mark dropped), up to the first word that is neither a number nor
// "or", "and", "0,".
inline std::vector<int32_t> stated_values(std::string_view meaning) {
  std::vector<int32_t> out;
  for (std::string w : words(meaning)) {
    while (!w.empty() && (w.back() == ',' || w.back() == ';' || w.back() == ':' || w.back() == ')')) w.pop_back();
    if (w == "or" || w == "and") continue;
    const StatedRange r = stated_range(w);
    if (r.found && w.find("..") != std::string::npos) {
      for (int32_t v = r.low; v <= r.high; ++v) out.push_back(v);
      continue;
    }
    if (w.empty() || w.find_first_not_of("0123456789") != std::string::npos) break;
    out.push_back(integer(w));
  }
  return out;
}

// An array of exactly N elements of T for a host call, with guards: G elements on either side
// holding a pattern that a write beyond the array changes. Under AddressSanitizer the array is
// a heap block of exactly N elements, and the sanitizer stops any access beyond it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kExactBlocks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kExactBlocks = true;
#else
inline constexpr bool kExactBlocks = false;
#endif
#else
inline constexpr bool kExactBlocks = false;
#endif

template <class T>
class Guarded {
 public:
  static constexpr size_t kGuard = kExactBlocks ? 0 : 16;
  static constexpr unsigned char kPattern = 0xA5;
  explicit Guarded(long n) : n_(static_cast<size_t>(n < 0 ? 0 : n)), bytes_((n_ + 2 * kGuard) * sizeof(T)) {
    block_ = std::make_unique<unsigned char[]>(bytes_ == 0 ? 1 : bytes_);
    std::memset(block_.get(), kPattern, bytes_);
  }
  T* data() { return n_ == 0 && kExactBlocks ? nullptr : reinterpret_cast<T*>(block_.get()) + kGuard; }
  T& operator[](size_t i) { return data()[i]; }
  size_t size() const { return n_; }
  void fill(T v) {
    for (size_t i = 0; i < n_; ++i) data()[i] = v;
  }
  std::vector<T> values() { return std::vector<T>(data(), data() + n_); }
  // True while nothing was written into the guards.
  bool guards_intact() const {
    const size_t body = n_ * sizeof(T);
    for (size_t b = 0; b < kGuard * sizeof(T); ++b) {
      if (block_[b] != kPattern || block_[kGuard * sizeof(T) + body + b] != kPattern) return false;
    }
    return true;
  }

 private:
  size_t n_, bytes_;
  std::unique_ptr<unsigned char[]> block_;
};

}  // namespace palvek_test::docs
