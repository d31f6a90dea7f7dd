#pragma once
// Reading the reference pages under docs/ back, so that tests can hold what they state to what
// the library does. The pages mark what a test reads with HTML comments, which Markdown does
// not show:
//
//   <!-- table: NAME -->       the next table (header row, separator row, body rows)
//   <!-- file: NAME -->        the next fenced block, as a text file: its lines, each ended by
//                              a line feed
//   <!-- hexfile: NAME -->     the next fenced block, as a binary file: on every line, the
//                              two-digit hexadecimal bytes after the first ':', up to a '|'
//                              that starts a comment column
//   <!-- output -->            the next fenced block is what the C program before it prints
//
// A routine's section is a heading of level three that names it in backticks:
//   ### `GKOGEG`: grid coordinates to latitude and longitude
//   ### `BILIINT1`, `BILIINT2`: bilinear interpolation in a block of 2 by 2 nodes
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace palvek_test::docs {

#ifdef PALVEK_DOCS_DIR
inline std::string docs_dir() { return PALVEK_DOCS_DIR; }
#endif

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

inline std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

inline bool is_fence(const std::string& line) { return trim(line).rfind("```", 0) == 0; }

// The words of a line: its runs of characters other than white space.
inline std::vector<std::string> words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One page of docs/, by its file name ("grids.md"), or any Markdown file by its path.
class Page {
 public:
  explicit Page(const std::string& path) : path_(path), lines_(split_lines(read_file(path))) {}
#ifdef PALVEK_DOCS_DIR
  static Page named(const std::string& name) { return Page(docs_dir() + "/" + name); }
#endif

  const std::string& path() const { return path_; }
  const std::vector<std::string>& lines() const { return lines_; }

  // The table after <!-- table: NAME -->: rows of cells, the header row first; cells trimmed,
  // the separator row left out.
  std::vector<std::vector<std::string>> table(const std::string& name) const {
    size_t i = after_marker("table: " + name);
    while (i < lines_.size() && trim(lines_[i]).empty()) ++i;
    std::vector<std::vector<std::string>> rows;
    for (; i < lines_.size() && trim(lines_[i]).rfind('|', 0) == 0; ++i) {
      std::vector<std::string> cells = split_row(lines_[i]);
      if (rows.size() == 1 && is_separator(cells)) continue;
      rows.push_back(cells);
    }
    if (rows.size() < 2) throw std::runtime_error(path_ + ": table " + name + " has no rows");
    return rows;
  }

  // The table's body rows as records: the cell of a column is found by its header text.
  struct Row {
    std::vector<std::string> header, cells;
    const std::string& operator[](std::string_view column) const {
      for (size_t k = 0; k < header.size(); ++k) {
        if (header[k] == column) return cells.at(k);
      }
      throw std::runtime_error("no column " + std::string(column));
    }
  };
  std::vector<Row> rows(const std::string& name) const {
    const auto t = table(name);
    std::vector<Row> out;
    for (size_t r = 1; r < t.size(); ++r) out.push_back({t[0], t[r]});
    return out;
  }

  // The text file after <!-- file: NAME -->.
  std::string text_file(const std::string& name) const {
    std::string out;
    for (const std::string& line : fenced_after("file: " + name)) out += line + "\n";
    return out;
  }

  // The binary file after <!-- hexfile: NAME -->.
  std::vector<uint8_t> hex_file(const std::string& name) const {
    std::vector<uint8_t> out;
    for (const std::string& line : fenced_after("hexfile: " + name)) {
      size_t colon = line.find(':');
      if (colon == std::string::npos) throw std::runtime_error(path_ + ": hex line without offset: " + line);
      std::string bytes = line.substr(colon + 1, line.find('|') == std::string::npos
                                                     ? std::string::npos
                                                     : line.find('|') - colon - 1);
      std::istringstream words(bytes);
      std::string w;
      while (words >> w) {
        if (w.size() != 2) throw std::runtime_error(path_ + ": not a byte: " + w);
        out.push_back(static_cast<uint8_t>(std::stoul(w, nullptr, 16)));
      }
    }
    return out;
  }

  // Headings of level three, as written.
  std::vector<std::string> section_headings() const {
    std::vector<std::string> out;
    bool in_fence = false;
    for (const std::string& line : lines_) {
      if (is_fence(line)) in_fence = !in_fence;
      if (!in_fence && line.rfind("### ", 0) == 0) out.push_back(line);
    }
    return out;
  }

  // The lines of the section whose heading names ROUTINE in backticks, up to the next heading
  // of level one to three.
  std::vector<std::string> section(const std::string& routine) const {
    const std::string tag = "`" + routine + "`";
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].rfind("### ", 0) != 0 || lines_[i].find(tag) == std::string::npos) continue;
      std::vector<std::string> out;
      for (size_t j = i + 1; j < lines_.size(); ++j) {
        const std::string& l = lines_[j];
        if (l.rfind("# ", 0) == 0 || l.rfind("## ", 0) == 0 || l.rfind("### ", 0) == 0) break;
        out.push_back(l);
      }
      return out;
    }
    throw std::runtime_error(path_ + ": no section for " + routine);
  }

  // The fenced blocks of the page with their info string ("c", "text", ...) and the line of
  // the opening fence (counted from 1).
  struct Block {
    std::string info;
    size_t line;
    std::vector<std::string> lines;
    bool output = false;  // marked <!-- output -->
  };
  std::vector<Block> blocks() const {
    std::vector<Block> out;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (!is_fence(lines_[i])) continue;
      Block b{trim(trim(lines_[i]).substr(3)), i + 1, {}};
      size_t k = i;
      while (k > 0 && trim(lines_[k - 1]).empty()) --k;
      b.output = k > 0 && trim(lines_[k - 1]) == "<!-- output -->";
      for (++i; i < lines_.size() && !is_fence(lines_[i]); ++i) b.lines.push_back(lines_[i]);
      out.push_back(b);
    }
    return out;
  }

 private:
  static std::vector<std::string> split_row(const std::string& line) {
    std::string s = trim(line);
    if (!s.empty() && s.front() == '|') s.erase(0, 1);
    if (!s.empty() && s.back() == '|') s.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '|') {
        cell += '|';
        ++i;
      } else if (s[i] == '|') {
        cells.push_back(trim(cell));
        cell.clear();
      } else {
        cell += s[i];
      }
    }
    cells.push_back(trim(cell));
    return cells;
  }
  static bool is_separator(const std::vector<std::string>& cells) {
    for (const std::string& c : cells) {
      if (c.find_first_not_of(":-") != std::string::npos || c.empty()) return false;
    }
    return true;
  }
  size_t after_marker(const std::string& what) const {
    const std::string marker = "<!-- " + what + " -->";
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (trim(lines_[i]) == marker) return i + 1;
    }
    throw std::runtime_error(path_ + ": no " + marker);
  }
  std::vector<std::string> fenced_after(const std::string& what) const {
    size_t i = after_marker(what);
    while (i < lines_.size() && trim(lines_[i]).empty()) ++i;
    if (i >= lines_.size() || !is_fence(lines_[i])) throw std::runtime_error(path_ + ": no block after " + what);
    std::vector<std::string> out;
    for (++i; i < lines_.size() && !is_fence(lines_[i]); ++i) out.push_back(lines_[i]);
    return out;
  }

  std::string path_;
  std::vector<std::string> lines_;
};

// A number as a page states it, and how far from it the library's value may lie: half a unit
// in its last written digit, since pages write the library's values rounded. Backticks, a
// leading '+', thin and ordinary blanks used to group digits, and a Unicode minus are allowed.
struct Stated {
  double value;
  double half_unit;
};

inline Stated stated(std::string_view cell) {
  std::string s;
  for (size_t i = 0; i < cell.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    if (c == '`' || c == ' ' || c == '+') continue;
    if (c == 0xE2 && i + 2 < cell.size() && static_cast<unsigned char>(cell[i + 1]) == 0x80 &&
        static_cast<unsigned char>(cell[i + 2]) == 0x89) {  // thin space
      i += 2;
      continue;
    }
    if (c == 0xE2 && i + 2 < cell.size() && static_cast<unsigned char>(cell[i + 1]) == 0x88 &&
        static_cast<unsigned char>(cell[i + 2]) == 0x92) {  // minus sign
      s += '-';
      i += 2;
      continue;
    }
    s += static_cast<char>(c);
  }
  if (s.empty()) throw std::runtime_error("empty number");
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) throw std::runtime_error("not a number: " + std::string(cell));
  int decimals = 0;
  const size_t exp = s.find_first_of("eE");
  const std::string mantissa = s.substr(0, exp);
  const size_t point = mantissa.find('.');
  if (point != std::string::npos) decimals = static_cast<int>(mantissa.size() - point - 1);
  int exponent = 0;
  if (exp != std::string::npos) exponent = std::atoi(s.c_str() + exp + 1);
  return {v, 0.5 * std::pow(10.0, exponent - decimals)};
}

inline double number(std::string_view cell) { return stated(cell).value; }

// A cell that states a text: the characters between its backticks (the whole cell without
// them), each middle dot standing for a blank, so that a table can show leading and trailing
// blanks.
inline std::string text_cell(std::string_view cell) {
  const bool quoted = cell.size() >= 2 && cell.front() == '`' && cell.back() == '`';
  std::string s(quoted ? cell.substr(1, cell.size() - 2) : cell);
  for (size_t i; (i = s.find("\xC2\xB7")) != std::string::npos;) s.replace(i, 2, " ");
  return s;
}

// What the pages' code tables are compared with: the integer constants of a header of the
// library's sources, the lines "inline constexpr int kName = value;" (an end-of-line comment
// allowed), each with the last comment line above it ("// Only returned.").
struct NamedConstant {
  std::string name;
  int value;
  std::string group;
};

// The constants of PATH (relative to the source tree): all of them when FROM is empty, else
// those from the first line that contains FROM up to the next blank line.
#ifdef PALVEK_SOURCE_DIR
inline std::vector<NamedConstant> named_constants(const std::string& path, const std::string& from = "") {
  const std::string lead = "inline constexpr int ";
  std::vector<NamedConstant> out;
  bool inside = from.empty();
  std::string group;
  for (const std::string& line : split_lines(read_file(std::string(PALVEK_SOURCE_DIR) + "/" + path))) {
    if (!inside) {
      inside = line.find(from) != std::string::npos;
      if (!inside) continue;
    } else if (!from.empty() && trim(line).empty()) {
      break;
    }
    if (line.rfind("//", 0) == 0) group = line;
    if (line.rfind(lead, 0) != 0) continue;
    const size_t equals = line.find(" = "), end = line.find(';');
    if (equals == std::string::npos || end == std::string::npos) continue;
    out.push_back({line.substr(lead.size(), equals - lead.size()),
                   std::stoi(line.substr(equals + 3, end - equals - 3)), group});
  }
  if (out.empty()) throw std::runtime_error(path + ": no constants after " + from);
  return out;
}
#endif

// True when VALUE rounds to what CELL states.
inline bool agrees(double value, std::string_view cell) {
  const Stated s = stated(cell);
  return std::fabs(value - s.value) <= s.half_unit * (1 + 1e-9) + 1e-12 * std::fabs(s.value);
}

}  // namespace palvek_test::docs
