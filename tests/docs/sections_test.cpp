// The reference pages and the header cover the whole interface: every exported routine has
// exactly one section under docs/ that names each of its arguments, and a comment in
// palvek.h; every page is reachable from the README.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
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

// The routines a heading names: the words in backticks before its first ": ".
std::vector<std::string> heading_routines(const std::string& heading) {
  const std::string head = heading.substr(0, heading.find(": "));
  std::vector<std::string> out;
  static const std::regex word("`([A-Z0-9_]+)`");
  for (std::sregex_iterator it(head.begin(), head.end(), word), end; it != end; ++it) out.push_back((*it)[1]);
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
  static const std::regex head(R"(^PALVEK_API +\w+ +([A-Z0-9_]+)\()");
  static const std::regex argument(R"((\w+) *(?:,|\)))");
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_search(lines[i], m, head)) {
      continue;
    }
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
    Declaration decl{m[1], {}, above_is_comment};
    const std::string args = text.substr(text.find('(') + 1);
    for (std::sregex_iterator it(args.begin(), args.end(), argument), end; it != end; ++it) {
      std::string a = (*it)[1];
      if (a.size() > 4 && a.compare(a.size() - 4, 4, "_len") == 0) continue;
      std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::toupper(c); });
      decl.arguments.push_back(a);
    }
    out.push_back(decl);
    i = j;
  }
  return out;
}

bool names_word(const std::vector<std::string>& lines, const std::string& word) {
  const std::regex w("(^|[^A-Za-z0-9_])" + word + "([^A-Za-z0-9_]|$)");
  for (const std::string& l : lines) {
    if (std::regex_search(l, w)) return true;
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
  static const std::regex link(R"(\]\(([^)\s]+)\))");
  for (const std::string& file : files) {
    const d::Page page(file);
    const fs::path dir = fs::path(file).parent_path();
    bool in_fence = false;
    for (const std::string& line : page.lines()) {
      if (d::is_fence(line)) in_fence = !in_fence;
      if (in_fence) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), link), end; it != end; ++it) {
        const std::string target = (*it)[1];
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
