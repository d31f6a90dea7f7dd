// The reference pages and the header cover the whole interface: every exported routine has
// exactly one section under docs/ that names each of its arguments, and a comment in
// palvek.h; every page is reachable from the README.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/doc_pages.h"

namespace {

namespace d = palvek_test::docs;
namespace fs = std::filesystem;

const std::string kSource = PALVEK_SOURCE_DIR;

std::vector<std::string> exported_names() {
  std::vector<std::string> names;
  for (const std::string& line : d::split_lines(d::read_file(kSource + "/src/exports/exports.list"))) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

std::vector<std::string> pages() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(kSource + "/docs")) {
    if (e.path().extension() == ".md") out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The routines a heading names: the words in backticks, of upper-case letters, digits and '_',
// before its first ": ".
std::vector<std::string> heading_routines(const std::string& heading) {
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

// A declaration of the header: the routine, its argument names in upper case (text lengths
// left out), and whether a comment ends on the line above its group of declarations.
struct Declaration {
  std::string name;
  std::vector<std::string> arguments;
  bool commented;
};

std::vector<Declaration> declarations() {
  const std::vector<std::string> lines = d::split_lines(d::read_file(kSource + "/include/palvek.h"));
  std::vector<Declaration> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // "PALVEK_API <type> <NAME>(" at the start of a line.
    if (lines[i].rfind("PALVEK_API ", 0) != 0) continue;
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
    while (text.find(");") == std::string::npos && j + 1 < lines.size()) text += " " + lines[++j];
    Declaration decl{lines[i].substr(b, paren - b), {}, above_is_comment};
    // Each argument is the last name before its ',' or the closing ')'.
    const std::string args = text.substr(text.find('(') + 1, text.find(");") - text.find('(') - 1);
    size_t start = 0;
    while (start <= args.size()) {
      size_t end = args.find(',', start);
      if (end == std::string::npos) end = args.size();
      std::string part = d::trim(args.substr(start, end - start));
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

// True when one of the lines holds WORD as a whole word.
bool names_word(const std::vector<std::string>& lines, const std::string& word) {
  for (const std::string& l : lines) {
    for (size_t p = l.find(word); p != std::string::npos; p = l.find(word, p + 1)) {
      const bool before = p == 0 || !is_name_char(l[p - 1]);
      const bool after = p + word.size() == l.size() || !is_name_char(l[p + word.size()]);
      if (before && after) return true;
    }
  }
  return false;
}

TEST(DocsSections, EveryRoutineHasOneSection) {
  std::map<std::string, std::vector<std::string>> where;  // routine -> pages naming it in a heading
  for (const std::string& p : pages()) {
    for (const std::string& h : d::Page::named(p).section_headings()) {
      for (const std::string& r : heading_routines(h)) where[r].push_back(p);
    }
  }
  const std::vector<std::string> names = exported_names();
  const std::set<std::string> known(names.begin(), names.end());
  for (const std::string& name : names) {
    EXPECT_EQ(where[name].size(), 1u) << name << " has " << where[name].size() << " sections";
  }
  for (const auto& [r, p] : where) {
    EXPECT_TRUE(known.count(r)) << "a section heading names " << r << ", which is not exported (" << p[0] << ")";
  }
}

TEST(DocsSections, EverySectionNamesEachArgument) {
  std::map<std::string, std::string> page_of;
  for (const std::string& p : pages()) {
    for (const std::string& h : d::Page::named(p).section_headings()) {
      for (const std::string& r : heading_routines(h)) page_of[r] = p;
    }
  }
  for (const Declaration& decl : declarations()) {
    if (!page_of.count(decl.name)) continue;  // reported by the test above
    const std::vector<std::string> section = d::Page::named(page_of[decl.name]).section(decl.name);
    for (const std::string& a : decl.arguments) {
      EXPECT_TRUE(names_word(section, a)) << decl.name << ": its section does not name argument " << a;
    }
  }
}

TEST(DocsSections, EveryDeclarationHasAComment) {
  const std::vector<Declaration> decls = declarations();
  EXPECT_EQ(decls.size(), exported_names().size());
  for (const Declaration& decl : decls) {
    EXPECT_TRUE(decl.commented) << decl.name << " has no comment above it in palvek.h";
  }
}

TEST(DocsSections, EveryPageIsLinked) {
  const std::string index = d::read_file(kSource + "/docs/README.md");
  for (const std::string& p : pages()) {
    if (p == "README.md") continue;
    EXPECT_NE(index.find("](" + p + ")"), std::string::npos) << "docs/README.md does not link " << p;
  }
  EXPECT_NE(d::read_file(kSource + "/README.md").find("](docs/README.md)"), std::string::npos)
      << "the README does not link docs/README.md";
}

// The anchor a Markdown renderer gives a heading: lower case, punctuation dropped (letters
// beyond ASCII kept), blanks turned into hyphens; a repeated anchor gets -1, -2, ...
std::set<std::string> anchors(const d::Page& page) {
  std::set<std::string> out;
  std::map<std::string, int> seen;
  bool in_fence = false;
  for (const std::string& line : page.lines()) {
    if (d::is_fence(line)) in_fence = !in_fence;
    if (in_fence || line.empty() || line[0] != '#') continue;
    const size_t text = line.find_first_not_of('#');
    if (text == std::string::npos || line[text] != ' ') continue;
    std::string slug;
    for (char c : d::trim(line.substr(text))) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u >= 0x80 || std::isalnum(u) || c == '-' || c == '_') {
        slug += static_cast<char>(u < 0x80 ? std::tolower(u) : u);
      } else if (c == ' ') {
        slug += '-';
      }
    }
    const int n = seen[slug]++;
    out.insert(n == 0 ? slug : slug + "-" + std::to_string(n));
  }
  return out;
}

// Every relative link of the pages and the README leads to a file of the tree, and where it
// names an anchor in a page, to a heading of that page.
TEST(DocsSections, LinksLeadSomewhere) {
  std::vector<std::string> files = {kSource + "/README.md"};
  for (const std::string& p : pages()) files.push_back(kSource + "/docs/" + p);
  for (const std::string& file : files) {
    const d::Page page(file);
    const fs::path dir = fs::path(file).parent_path();
    bool in_fence = false;
    for (const std::string& line : page.lines()) {
      if (d::is_fence(line)) in_fence = !in_fence;
      if (in_fence) continue;
      // Links: "](target)" with no blank in the target.
      for (size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
        const size_t close = line.find(')', at + 2);
        if (close == std::string::npos) break;
        const std::string target = line.substr(at + 2, close - at - 2);
        if (target.empty() || target.find(' ') != std::string::npos) continue;
        if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
        const size_t hash = target.find('#');
        const std::string path = target.substr(0, hash);
        const fs::path resolved = path.empty() ? fs::path(file) : dir / path;
        if (!fs::exists(resolved)) {
          ADD_FAILURE() << file << ": link to " << target << ", which does not exist";
          continue;
        }
        if (hash == std::string::npos || resolved.extension() != ".md") continue;
        const std::string anchor = target.substr(hash + 1);
        EXPECT_TRUE(anchors(d::Page(resolved.string())).count(anchor))
            << file << ": link to " << target << ", whose page has no such heading";
      }
    }
  }
}

}  // namespace
