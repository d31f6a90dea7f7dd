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
//   <!-- no output -->         the C program before it prints nothing
//   <!-- unchecked table: NAME -->  the next table, which no test reads: the choice is made
//                              visibly, on the page
//
// Problems() holds the pages to these rules, so that nothing a test means to read can slip past
// it: no other HTML comment, each name once on a page, a marker where its block or table is,
// code fenced as `c`, `text` or `sh` only, a complete C program followed by its output or by
// <!-- no output -->, and on the reference pages every table marked, apart from argument tables.
//
// A routine's section is a heading of level three that names it in backticks before its first
// ": ", and it starts with the routine's declaration as palvek.h has it, in a block of C:
//   ### `GKOGEG`: grid coordinates to latitude and longitude
//   ### `BILIINT1`, `BILIINT2`: bilinear interpolation in a block of 2 by 2 nodes
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

inline bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The routines a heading of level three names: the words in backticks, of upper-case letters,
// digits and '_', before its first ": ". Nothing for any other line.
inline std::vector<std::string> heading_routines(const std::string& heading) {
  if (heading.rfind("### ", 0) != 0) return {};
  const std::string head = heading.substr(0, heading.find(": "));
  std::vector<std::string> out;
  for (size_t open = head.find('`'); open != std::string::npos; open = head.find('`', open + 1)) {
    const size_t close = head.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string w = head.substr(open + 1, close - open - 1);
    if (!w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return is_name_char(c) && !std::islower(c); })) {
      out.push_back(w);
    }
    open = close;
  }
  return out;
}

// The anchor a Markdown renderer gives a heading's text: lower case, punctuation dropped
// (letters beyond ASCII kept), blanks turned into hyphens. A page numbers repeated anchors.
inline std::string heading_slug(std::string_view text) {
  std::string slug;
  for (char c : trim(text)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalnum(u) || c == '-' || c == '_') {
      slug += static_cast<char>(u < 0x80 ? std::tolower(u) : u);
    } else if (c == ' ') {
      slug += '-';
    }
  }
  return slug;
}

// A whole number as a cell states it: an optional sign ('+', '-' or a Unicode minus), digits
// and nothing else (backticks around it allowed), within the range of int32.
inline int32_t integer(std::string_view cell) {
  std::string s(trim(cell));
  if (s.size() >= 2 && s.front() == '`' && s.back() == '`') s = s.substr(1, s.size() - 2);
  bool negative = false;
  if (s.rfind("\xE2\x88\x92", 0) == 0) {
    negative = true;
    s.erase(0, 3);
  } else if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) {
    throw std::runtime_error("not a whole number: " + std::string(cell));
  }
  const int64_t v = (negative ? -1 : 1) * std::stoll(s);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw std::runtime_error("beyond int32: " + std::string(cell));
  }
  return static_cast<int32_t>(v);
}

// One page of docs/, by its file name ("grids.md"), or any Markdown file by its path.
class Page {
 public:
  explicit Page(const std::string& path) : path_(path), lines_(split_lines(read_file(path))) {}
  // A page made of TEXT, as if it were the file PATH: for tests of the page rules on a mutated
  // copy of a page or a small page of their own.
  static Page of_text(const std::string& path, std::string_view text) { return Page(path, split_lines(text)); }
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

  // The cells of a table row, trimmed ("\\|" stands for '|' inside a cell).
  static std::vector<std::string> cells(const std::string& line) { return split_row(line); }

  // The one body row of table NAME whose COLUMN holds PHRASE: how a test finds the row of a
  // code by the condition it provoked, rather than by the code it got.
  Row row_with(const std::string& name, std::string_view column, const std::string& phrase) const {
    std::vector<Row> found;
    for (const Row& r : rows(name)) {
      if (r[column].find(phrase) != std::string::npos) found.push_back(r);
    }
    if (found.size() != 1) {
      throw std::runtime_error(path_ + ": table " + name + " has " + std::to_string(found.size()) + " rows whose " +
                               std::string(column) + " holds \"" + phrase + "\"");
    }
    return found[0];
  }

  // The words of the page's prose (outside fenced blocks, lines joined) that follow the first
  // occurrence of LEAD: how a test reads a number the prose states, "a file of 589 bytes",
  // instead of copying it.
  std::vector<std::string> words_after(const std::string& lead) const {
    std::string prose;
    bool in_fence = false;
    for (const std::string& line : lines_) {
      if (is_fence(line)) in_fence = !in_fence;
      if (!in_fence) prose += trim(line) + " ";
    }
    const size_t at = prose.find(lead);
    if (at == std::string::npos) throw std::runtime_error(path_ + ": the prose does not say \"" + lead + "\"");
    return words(prose.substr(at + lead.size()));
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
    bool in_fence = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (is_fence(lines_[i])) in_fence = !in_fence;
      const std::vector<std::string> named = in_fence ? std::vector<std::string>{} : heading_routines(lines_[i]);
      if (std::find(named.begin(), named.end(), routine) == named.end()) continue;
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
    bool output = false;          // marked <!-- output -->
    bool prints_nothing = false;  // followed by <!-- no output -->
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
      size_t n = i + 1;
      while (n < lines_.size() && trim(lines_[n]).empty()) ++n;
      b.prints_nothing = n < lines_.size() && trim(lines_[n]) == "<!-- no output -->";
      out.push_back(b);
    }
    return out;
  }

  // The headings of the page outside fenced blocks, each with its line (counted from 0) and
  // the anchor that links name it by: a repeated anchor gets -1, -2, ...
  struct Heading {
    size_t line;
    std::string anchor;
  };
  std::vector<Heading> headings() const {
    std::vector<Heading> out;
    std::map<std::string, int> seen;
    bool in_fence = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      if (is_fence(line)) in_fence = !in_fence;
      if (in_fence || line.empty() || line[0] != '#') continue;
      const size_t text = line.find_first_not_of('#');
      if (text == std::string::npos || line[text] != ' ') continue;
      const std::string slug = heading_slug(line.substr(text));
      const int n = seen[slug]++;
      out.push_back({i, n == 0 ? slug : slug + "-" + std::to_string(n)});
    }
    return out;
  }

  std::set<std::string> anchors() const {
    std::set<std::string> out;
    for (const Heading& h : headings()) out.insert(h.anchor);
    return out;
  }

  // The page's routine sections in order: the routines each heading names and the anchor of
  // its heading.
  struct Section {
    std::vector<std::string> routines;
    std::string anchor;
  };
  std::vector<Section> sections() const {
    std::vector<Section> out;
    for (const Heading& h : headings()) {
      const std::vector<std::string> routines = heading_routines(lines_[h.line]);
      if (!routines.empty()) out.push_back({routines, h.anchor});
    }
    return out;
  }

  // The markers of the page (HTML comments outside fenced blocks), with the line they are on
  // (counted from 0). KIND is "table", "unchecked table", "file", "hexfile", "output",
  // "no output", or "" for a comment that is none of these.
  struct Marker {
    size_t line;
    std::string kind, name;
  };
  std::vector<Marker> markers() const {
    std::vector<Marker> out;
    bool in_fence = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (is_fence(lines_[i])) in_fence = !in_fence;
      if (in_fence || lines_[i].find("<!--") == std::string::npos) continue;
      const std::string t = trim(lines_[i]);
      Marker m{i, "", ""};
      if (t.rfind("<!-- ", 0) == 0 && t.size() > 9 && t.compare(t.size() - 4, 4, " -->") == 0) {
        const std::string inner = t.substr(5, t.size() - 9);
        const size_t colon = inner.find(": ");
        const std::string kind = inner.substr(0, colon);
        if (inner == "output" || inner == "no output") {
          m.kind = inner;
        } else if (colon != std::string::npos &&
                   (kind == "table" || kind == "unchecked table" || kind == "file" || kind == "hexfile")) {
          const std::string name = inner.substr(colon + 2);
          if (!name.empty() && words(name).size() == 1) m = {i, kind, name};
        }
      }
      out.push_back(m);
    }
    return out;
  }

  // What breaks the rules of the markers and fences (see the top of this file), one text for
  // each; empty when nothing does. With TABLES_MARKED, every table that is no argument table
  // must also have a marker.
  std::vector<std::string> problems(bool tables_marked) const {
    std::vector<std::string> out;
    auto at = [&](size_t line) { return path_ + ":" + std::to_string(line + 1) + ": "; };
    auto next_content = [&](size_t i) {  // the first line after I that is not blank
      ++i;
      while (i < lines_.size() && trim(lines_[i]).empty()) ++i;
      return i;
    };
    // Fenced blocks: their info strings, and which are complete C programs.
    std::map<size_t, size_t> block_of_close;  // closing fence line -> opening fence line
    std::set<size_t> programs;                 // opening fence lines of complete C programs
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (!is_fence(lines_[i])) continue;
      const std::string info = trim(trim(lines_[i]).substr(3));
      if (info != "c" && info != "text" && info != "sh" && info != "cmake") {
        out.push_back(at(i) + "a fenced block must be marked c, text, sh or cmake, not \"" + info + "\"");
      }
      size_t k = i + 1;
      bool program = false;
      for (; k < lines_.size() && !is_fence(lines_[k]); ++k) {
        program = program || lines_[k].find("int main(") != std::string::npos;
      }
      if (k == lines_.size()) {
        out.push_back(at(i) + "a fenced block is not closed");
        break;
      }
      if (trim(lines_[k]) != "```") out.push_back(at(k) + "a closing fence carries text");
      if (info == "c" && program) programs.insert(i);
      block_of_close[k] = i;
      i = k;
    }
    // The block whose closing fence is the last line with content before line I, if any.
    auto block_before = [&](size_t i) -> const size_t* {
      while (i > 0 && trim(lines_[i - 1]).empty()) --i;
      if (i == 0) return nullptr;
      const auto b = block_of_close.find(i - 1);
      return b == block_of_close.end() ? nullptr : &b->second;
    };
    std::set<std::string> names;
    std::set<size_t> accounted;  // complete programs followed by their output or "no output"
    std::set<size_t> marked_tables;
    for (const Marker& m : markers()) {
      if (m.kind.empty()) {
        out.push_back(at(m.line) + "not a marker: " + trim(lines_[m.line]));
        continue;
      }
      if (!m.name.empty() && !names.insert(m.name).second) out.push_back(at(m.line) + "a second marker " + m.name);
      const size_t next = next_content(m.line);
      const bool fence_next = next < lines_.size() && is_fence(lines_[next]);
      if (m.kind == "table" || m.kind == "unchecked table") {
        if (next < lines_.size() && trim(lines_[next]).rfind('|', 0) == 0) {
          marked_tables.insert(next);
        } else {
          out.push_back(at(m.line) + "no table after the marker");
        }
      } else if (m.kind == "file" || m.kind == "hexfile") {
        if (!fence_next) out.push_back(at(m.line) + "no fenced block after the marker");
      } else {
        const size_t* program = block_before(m.line);
        if (program == nullptr || !programs.count(*program)) {
          out.push_back(at(m.line) + "<!-- " + m.kind + " --> does not follow a complete C program");
        } else if (!accounted.insert(*program).second) {
          out.push_back(at(m.line) + "a program with a second output marker");
        }
        if (m.kind == "output" && !fence_next) out.push_back(at(m.line) + "no fenced block after <!-- output -->");
        if (m.kind == "no output" && fence_next && lines_[next].find("text") != std::string::npos) {
          out.push_back(at(m.line) + "an output block after <!-- no output -->");
        }
      }
    }
    for (size_t p : programs) {
      if (!accounted.count(p)) {
        out.push_back(at(p) + "a complete C program with neither its output nor <!-- no output --> after it");
      }
    }
    if (tables_marked) {
      bool in_fence = false;
      for (size_t i = 0; i < lines_.size(); ++i) {
        if (is_fence(lines_[i])) in_fence = !in_fence;
        // A table starts with '|' after at most three blanks (more make a block of code).
        auto starts_table = [&](size_t k) { return lines_[k].find_first_not_of(' ') < 4 && trim(lines_[k]).rfind('|', 0) == 0; };
        if (in_fence || !starts_table(i)) continue;
        if (i > 0 && starts_table(i - 1)) continue;  // not the header row
        const std::vector<std::string> header = split_row(lines_[i]);
        const bool arguments = std::find(header.begin(), header.end(), "argument") != header.end();
        if (!arguments && !marked_tables.count(i)) {
          out.push_back(at(i) + "a table with neither <!-- table: NAME --> nor <!-- unchecked table: NAME -->");
        }
      }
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
    size_t found = 0, count = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (trim(lines_[i]) == marker && count++ == 0) found = i + 1;
    }
    if (count == 0) throw std::runtime_error(path_ + ": no " + marker);
    if (count > 1) throw std::runtime_error(path_ + ": " + marker + " more than once");
    return found;
  }
  std::vector<std::string> fenced_after(const std::string& what) const {
    size_t i = after_marker(what);
    while (i < lines_.size() && trim(lines_[i]).empty()) ++i;
    if (i >= lines_.size() || !is_fence(lines_[i])) throw std::runtime_error(path_ + ": no block after " + what);
    std::vector<std::string> out;
    for (++i; i < lines_.size() && !is_fence(lines_[i]); ++i) out.push_back(lines_[i]);
    return out;
  }

  Page(const std::string& path, std::vector<std::string> lines) : path_(path), lines_(std::move(lines)) {}

  std::string path_;
  std::vector<std::string> lines_;
};

#ifdef PALVEK_DOCS_DIR
// The page of docs/ named NAME, read once for the whole test program: every page test reads its
// page through this one accessor.
inline const Page& shared_page(const std::string& name) {
  static std::map<std::string, Page> pages;
  auto at = pages.find(name);
  if (at == pages.end()) at = pages.emplace(name, Page::named(name)).first;
  return at->second;
}
#endif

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

// A declaration of palvek.h: the routine, its text (without the PALVEK_API in front, blanks
// between words made single and dropped next to punctuation), its argument names in upper
// case (text lengths left out) and whether a comment ends on the line above its group of
// declarations.
struct Declaration {
  std::string name, text;
  std::vector<std::string> arguments;
  bool commented = false;
};

inline std::string normalized_c(std::string_view code) {
  std::string out;
  bool blank = false;
  for (char c : code) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = true;
      continue;
    }
    if (blank && !out.empty() && is_name_char(out.back()) && is_name_char(c)) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The declarations in LINES (of the header, or of a block of C on a page): each starts at a
// line that begins with "PALVEK_API " (with ALL_LINES, at any line that holds a name followed
// by '(') and runs to its ");".
inline std::vector<Declaration> declarations_in(const std::vector<std::string>& lines, bool all_lines) {
  std::vector<Declaration> out;
  const std::string api = "PALVEK_API ";
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool exported = lines[i].rfind(api, 0) == 0;
    if (!exported && !(all_lines && lines[i].find('(') != std::string::npos)) continue;
    const size_t paren = lines[i].find('(');
    if (paren == std::string::npos) continue;
    size_t b = paren;
    while (b > 0 && is_name_char(lines[i][b - 1])) --b;
    // A group: declarations separated by nothing but their own continuation lines.
    size_t k = i;
    while (k > 0 && !lines[k - 1].empty() && lines[k - 1].find("*/") == std::string::npos &&
           lines[k - 1].rfind("/*", 0) != 0) {
      --k;
    }
    // A banner ("/* ---- Regular grids ---- */") heads a part of the header, not a routine.
    const bool above_is_comment = k > 0 && lines[k - 1].find("*/") != std::string::npos &&
                                  lines[k - 1].find("/* ----") == std::string::npos;
    std::string text = lines[i];
    size_t j = i;
    while (text.find(");") == std::string::npos && j + 1 < lines.size()) text += "\n" + lines[++j];
    Declaration decl{lines[i].substr(b, paren - b), normalized_c(exported ? text.substr(api.size()) : text), {},
                     above_is_comment};
    // Each argument is the last name before its ',' or the closing ')'.
    const size_t open = text.find('('), close = text.find(");");
    const std::string args = close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
    size_t start = 0;
    while (start <= args.size()) {
      size_t end = args.find(',', start);
      if (end == std::string::npos) end = args.size();
      std::string part = trim(args.substr(start, end - start));
      size_t e = part.size();
      while (e > 0 && !is_name_char(part[e - 1])) --e;
      size_t s0 = e;
      while (s0 > 0 && is_name_char(part[s0 - 1])) --s0;
      std::string a = part.substr(s0, e - s0);
      if (!a.empty() && !(a.size() > 4 && a.compare(a.size() - 4, 4, "_len") == 0) && a != "void") {
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::toupper(c); });
        decl.arguments.push_back(a);
      }
      start = end + 1;
    }
    out.push_back(decl);
    i = j;
  }
  return out;
}

#ifdef PALVEK_SOURCE_DIR
inline std::vector<Declaration> header_declarations() {
  return declarations_in(split_lines(read_file(std::string(PALVEK_SOURCE_DIR) + "/include/palvek.h")), false);
}
#endif

// True when VALUE rounds to what CELL states.
inline bool agrees(double value, std::string_view cell) {
  const Stated s = stated(cell);
  return std::fabs(value - s.value) <= s.half_unit * (1 + 1e-9) + 1e-12 * std::fabs(s.value);
}

}  // namespace palvek_test::docs
