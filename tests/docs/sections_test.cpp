// The reference pages and the header cover the whole interface: every exported routine has
// exactly one section under docs/, which shows its declaration as palvek.h has it and lists its
// arguments in the declaration's order, and a comment in palvek.h; the README's index names every
// routine and leads to its section; every page opens with a summary and keeps the rules of its
// markers and fences; every link leads somewhere, in the source tree and where the pages are
// installed. Each rule is also shown to fail on a page that breaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// The pages with routine sections: all but the README of docs/.
std::vector<std::string> routine_pages() {
  std::vector<std::string> out = pages();
  out.erase(std::remove(out.begin(), out.end(), "README.md"), out.end());
  return out;
}

std::map<std::string, d::Declaration> header_by_name() {
  std::map<std::string, d::Declaration> out;
  for (const d::Declaration& decl : d::header_declarations()) out[decl.name] = decl;
  return out;
}

// TEXT with the first FROM replaced by TO; FROM must be there, so that a mutation cannot
// silently leave the page as it was.
std::string mutated(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("the page no longer holds: " + from);
  return text.replace(at, from.size(), to);
}

std::string page_text(const std::string& name) { return d::read_file(kSource + "/docs/" + name); }

// ---- sections: declarations and argument tables ----------------------------------------

// The argument names of the first table of LINES that has a column "argument": that column's
// cells split at ',', '(' and ')'. NONE when there is no such table.
std::vector<std::string> argument_column(const std::vector<std::string>& lines, bool& none) {
  none = true;
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (d::trim(lines[i]).rfind('|', 0) != 0) continue;
    const std::vector<std::string> header = d::Page::cells(lines[i]);
    const auto column = std::find(header.begin(), header.end(), "argument");
    if (column == header.end()) continue;
    none = false;
    const size_t k = static_cast<size_t>(column - header.begin());
    for (size_t r = i + 2; r < lines.size() && d::trim(lines[r]).rfind('|', 0) == 0; ++r) {
      const std::vector<std::string> row = d::Page::cells(lines[r]);
      std::string cell = k < row.size() ? row[k] : "";
      for (char& c : cell) {
        if (c == ',' || c == '(' || c == ')') c = ' ';
      }
      for (const std::string& w : d::words(cell)) out.push_back(w);
    }
    break;
  }
  return out;
}

// True when SUB is NAMES with some names left out.
bool in_order_within(const std::vector<std::string>& sub, const std::vector<std::string>& names) {
  size_t k = 0;
  for (const std::string& n : names) {
    if (k < sub.size() && n == sub[k]) ++k;
  }
  return k == sub.size();
}

// What breaks the rules of the routine sections of PAGE: each starts with a block of C holding
// the declarations of its routines, in the order of its heading and as HEADER has them; its
// argument table lists each routine's arguments in the declaration's order (a section of
// several routines lists their arguments once, in an order that keeps each routine's), names
// no other word but "result" for a routine that returns one, and is left out only for routines
// without arguments.
std::vector<std::string> section_problems(const d::Page& page, const std::map<std::string, d::Declaration>& header) {
  std::vector<std::string> out;
  for (const d::Page::Section& s : page.sections()) {
    const std::string where = page.path() + ", section " + s.anchor + ": ";
    const std::vector<std::string> lines = page.section(s.routines.front());
    size_t i = 0;
    while (i < lines.size() && d::trim(lines[i]).empty()) ++i;
    if (i == lines.size() || d::trim(lines[i]) != "```c") {
      out.push_back(where + "does not start with a block of C");
      continue;
    }
    std::vector<std::string> block;
    for (++i; i < lines.size() && !d::is_fence(lines[i]); ++i) block.push_back(lines[i]);
    const std::vector<d::Declaration> shown = d::declarations_in(block, true);
    std::vector<std::string> shown_names;
    for (const d::Declaration& decl : shown) shown_names.push_back(decl.name);
    if (shown_names != s.routines) out.push_back(where + "its block does not declare the routines of its heading");
    for (const d::Declaration& decl : shown) {
      if (!header.count(decl.name)) continue;
      if (decl.text != header.at(decl.name).text) {
        out.push_back(where + "shows " + decl.text + ", the header declares " + header.at(decl.name).text);
      }
    }
    bool none = false;
    std::vector<std::string> column = argument_column(lines, none);
    bool returns = false, has_arguments = false;
    std::set<std::string> known;
    for (const std::string& r : s.routines) {
      if (!header.count(r)) continue;
      const d::Declaration& decl = header.at(r);
      returns = returns || decl.text.rfind("void ", 0) != 0;
      has_arguments = has_arguments || !decl.arguments.empty();
      known.insert(decl.arguments.begin(), decl.arguments.end());
    }
    if (none) {
      if (has_arguments) out.push_back(where + "has no argument table");
      continue;
    }
    if (returns && !column.empty() && column.back() == "result") column.pop_back();
    for (const std::string& name : column) {
      if (!known.count(name)) out.push_back(where + "its argument table lists " + name + ", which is no argument");
    }
    for (const std::string& r : s.routines) {
      if (!header.count(r)) continue;
      const std::vector<std::string>& args = header.at(r).arguments;
      const bool ok = s.routines.size() == 1 ? column == args : in_order_within(args, column);
      if (!ok) out.push_back(where + "its argument table does not list the arguments of " + r + " in their order");
    }
  }
  return out;
}

TEST(DocsSections, EveryRoutineHasOneSection) {
  std::map<std::string, std::vector<std::string>> where;  // routine -> pages naming it in a heading
  for (const std::string& p : pages()) {
    for (const d::Page::Section& s : d::Page::named(p).sections()) {
      for (const std::string& r : s.routines) where[r].push_back(p);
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

TEST(DocsSections, SectionsShowTheDeclarationsAndListTheArgumentsInTheirOrder) {
  const auto header = header_by_name();
  for (const std::string& p : routine_pages()) {
    for (const std::string& problem : section_problems(d::Page::named(p), header)) ADD_FAILURE() << problem;
  }
}

// A page whose declaration or argument table is wrong in one way each fails the rule above.
TEST(DocsSections, SectionRulesCatchWrongDeclarationsAndArgumentTables) {
  const auto header = header_by_name();
  const std::string lambert = page_text("lambert.md");
  struct Case {
    const char* name;
    std::function<std::string()> text;
  };
  const std::string lacmem_table =
      "| argument | type | in/out | meaning |\n|---|---|---|---|\n"
      "| NR | int32 | in | Lambert system, 1..10, defined by `DEFSYSLAC` |\n"
      "| E, N | double | in | easting, northing (m) of the point: grid coordinates, not latitude and longitude |\n"
      "| GAMMA | double | out | meridian convergence γ (degrees) |\n"
      "| K | double | out | point scale factor |\n"
      "| IERR | int32 | out | 0, or a code below |\n";
  const std::vector<Case> cases = {
      {"LACMEM without its argument table", [&] { return mutated(lambert, lacmem_table, ""); }},
      {"DEFSYSLAC with PAR after L0 and PHI0",
       [&] {
         const std::string par = lambert.substr(lambert.find("| PAR | double[2]"));
         const std::string par_row = par.substr(0, par.find('\n') + 1);
         const std::string moved = mutated(lambert, par_row, "");
         return mutated(moved, "| FE, FN | double | in | false easting", par_row + "| FE, FN | double | in | false easting");
       }},
      {"DEFSYSLAC with PHI0 and L0 in one row the other way round",
       [&] { return mutated(lambert, "| L0 | double | in | central", "| PHI0, L0 | double | in | central"); }},
      {"GEGLAC declared with another parameter name",
       [&] { return mutated(lambert, "void GEGLAC(const int32_t* nr, const double* phi", "void GEGLAC(const int32_t* nr, const double* lat"); }},
      {"GEGLAC declared with another parameter type",
       [&] { return mutated(lambert, "void GEGLAC(const int32_t* nr,", "void GEGLAC(int32_t* nr,"); }},
      {"ISTSYSLAC without its declaration",
       [&] { return mutated(lambert, "```c\nint32_t ISTSYSLAC(const int32_t* nr);\n```\n", ""); }},
      {"an argument table with a word that is no argument",
       [&] { return mutated(lambert, "| K | double | out | point scale factor |", "| K, SCALE | double | out | point scale factor |"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(section_problems(d::Page::of_text(kSource + "/docs/lambert.md", c.text()), header).empty());
  }
  EXPECT_TRUE(section_problems(d::Page::of_text(kSource + "/docs/lambert.md", lambert), header).empty());
}

TEST(DocsSections, EverySectionNamesEachArgument) {
  std::map<std::string, std::string> page_of;
  for (const std::string& p : pages()) {
    for (const d::Page::Section& s : d::Page::named(p).sections()) {
      for (const std::string& r : s.routines) page_of[r] = p;
    }
  }
  for (const d::Declaration& decl : d::header_declarations()) {
    if (!page_of.count(decl.name)) continue;  // reported by the test above
    const std::vector<std::string> section = d::Page::named(page_of[decl.name]).section(decl.name);
    bool none = false;
    const std::vector<std::string> column = argument_column(section, none);
    for (const std::string& a : decl.arguments) {
      EXPECT_NE(std::find(column.begin(), column.end(), a), column.end())
          << decl.name << ": its argument table does not list " << a;
    }
  }
}

TEST(DocsSections, EveryDeclarationHasAComment) {
  const std::vector<d::Declaration> decls = d::header_declarations();
  EXPECT_EQ(decls.size(), exported_names().size());
  for (const d::Declaration& decl : decls) {
    EXPECT_TRUE(decl.commented) << decl.name << " has no comment above it in palvek.h";
  }
}

// ---- the index of routines and the summaries ---------------------------------------------

// What breaks the rule of the index in INDEX (the README of docs/): its table routine-index
// lists every exported routine once, in the order of the export list, each as a link to the
// anchor of its section on the page that has it.
std::vector<std::string> index_problems(const d::Page& index) {
  std::map<std::string, std::pair<std::string, std::string>> section_of;  // routine -> page, anchor
  for (const std::string& p : routine_pages()) {
    for (const d::Page::Section& s : d::Page::named(p).sections()) {
      for (const std::string& r : s.routines) section_of[r] = {p, s.anchor};
    }
  }
  std::vector<std::string> out, listed;
  for (const d::Page::Row& row : index.rows("routine-index")) {
    const std::string& cell = row["routine"];
    // [`NAME`](page.md#anchor)
    const size_t close = cell.find("`](");
    if (cell.rfind("[`", 0) != 0 || close == std::string::npos || cell.back() != ')') {
      out.push_back("not a link to a routine: " + cell);
      continue;
    }
    const std::string name = cell.substr(2, close - 2), target = cell.substr(close + 3, cell.size() - close - 4);
    listed.push_back(name);
    if (!section_of.count(name)) {
      out.push_back(name + " has no section");
      continue;
    }
    const auto& [page, anchor] = section_of.at(name);
    if (target != page + "#" + anchor) out.push_back(name + " links to " + target + ", its section is " + page + "#" + anchor);
  }
  if (listed != exported_names()) out.push_back("the index does not list the exported routines in their order");
  return out;
}

TEST(DocsSections, TheIndexListsEveryRoutineWithItsSection) {
  for (const std::string& problem : index_problems(d::Page::named("README.md"))) ADD_FAILURE() << problem;
}

TEST(DocsSections, TheIndexRuleCatchesMissingAndMisplacedRoutines) {
  const std::string index = page_text("README.md");
  const std::string berdat = index.substr(index.find("| [`BERDAT`]"));
  const std::string berdat_row = berdat.substr(0, berdat.find('\n') + 1);
  const std::string second = berdat.substr(berdat_row.size());
  const std::string second_row = second.substr(0, second.find('\n') + 1);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a routine left out", mutated(index, berdat_row, "")},
      {"two routines swapped", mutated(index, berdat_row + second_row, second_row + berdat_row)},
      {"a link to another section", mutated(index, "[`GEGLAC`](lambert.md#geglac", "[`GEGLAC`](lambert.md#lacgeg")},
      {"a link to another page", mutated(index, "[`GEGLAC`](lambert.md#", "[`GEGLAC`](stereographic.md#")},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(index_problems(d::Page::of_text(kSource + "/docs/README.md", text)).empty());
  }
}

// Each page opens, right after its title, with the summary table: the routines of its sections
// in their order, then its units, and its signs and axes.
std::vector<std::string> summary_problems(const d::Page& page) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < page.lines().size() && page.lines()[i].rfind("# ", 0) != 0) ++i;
  ++i;
  while (i < page.lines().size() && d::trim(page.lines()[i]).empty()) ++i;
  if (i >= page.lines().size() || d::trim(page.lines()[i]) != "<!-- table: summary -->") {
    return {page.path() + ": the summary is not the first thing after the title"};
  }
  std::map<std::string, std::string> cell;
  for (const d::Page::Row& row : page.rows("summary")) cell[row.cells.at(0)] = row.cells.at(1);
  for (const char* what : {"routines", "units", "signs and axes"}) {
    if (cell[what].empty()) out.push_back(page.path() + ": the summary has no row " + what);
  }
  std::vector<std::string> named, sections;
  const std::string& routines = cell["routines"];
  for (size_t open = routines.find('`'); open != std::string::npos; open = routines.find('`', open + 1)) {
    const size_t close = routines.find('`', open + 1);
    if (close == std::string::npos) break;
    named.push_back(routines.substr(open + 1, close - open - 1));
    open = close;
  }
  for (const d::Page::Section& s : page.sections()) sections.insert(sections.end(), s.routines.begin(), s.routines.end());
  if (named != sections) out.push_back(page.path() + ": the summary does not name the page's routines in their order");
  return out;
}

TEST(DocsSections, EveryPageOpensWithItsSummary) {
  for (const std::string& p : routine_pages()) {
    for (const std::string& problem : summary_problems(d::Page::named(p))) ADD_FAILURE() << problem;
  }
}

TEST(DocsSections, TheSummaryRuleCatchesAMissingRoutine) {
  const std::string lambert = page_text("lambert.md");
  EXPECT_TRUE(summary_problems(d::Page::of_text("lambert.md", lambert)).empty());
  EXPECT_FALSE(summary_problems(d::Page::of_text("lambert.md", mutated(lambert, "`LACMEM`", "`LACGEG`"))).empty());
}

// ---- markers and fences ------------------------------------------------------------------

TEST(DocsSections, PagesKeepTheRulesOfTheirMarkersAndFences) {
  for (const std::string& p : pages()) {
    const bool tables_marked = p != "README.md";
    for (const std::string& problem : d::Page::named(p).problems(tables_marked)) ADD_FAILURE() << problem;
  }
  for (const std::string& problem : d::Page(kSource + "/README.md").problems(false)) ADD_FAILURE() << problem;
}

// Each way a page could have a block, an output or a table pass unchecked is a problem: small
// pages of the test's own, and mutated copies of a page.
TEST(DocsSections, MarkerAndFenceRulesCatchWhatWouldPassUnchecked) {
  const std::string program = "```c\n#include <stdio.h>\nint main(void) { puts(\"1\"); return 0; }\n```\n";
  const std::string output = "\n<!-- output -->\n```text\n1\n```\n";
  const std::string table = "| a | b |\n|---|---|\n| 1 | 2 |\n";
  const std::vector<std::pair<const char*, std::string>> small = {
      {"a block fenced C", "```C\nint x;\n```\n"},
      {"a block fenced c with more", "```c linenums\nint x;\n```\n"},
      {"a block fenced without a word", "```\nint x;\n```\n"},
      {"an output marker after a fragment", "```c\nint x = 1;\n```\n" + output},
      {"an output marker after prose", "Text.\n" + output},
      {"an output marker with a typo", program + "\n<!-- ouput -->\n```text\n1\n```\n"},
      {"an output marker with no block", program + "\n<!-- output -->\nText.\n"},
      {"a program without its output", program},
      {"a program with two outputs", program + output + output},
      {"a program said to print nothing, with its output", program + "\n<!-- no output -->\n```text\n1\n```\n"},
      {"a table marked twice", "<!-- table: t -->\n" + table + "\n<!-- table: t -->\n" + table},
      {"a table and a file of one name", "<!-- table: t -->\n" + table + "\n<!-- file: t -->\n```text\n1\n```\n"},
      {"a table marker with no table", "<!-- table: t -->\nText.\n"},
      {"an unmarked table", table},
      {"a comment that is no marker", "<!-- table t -->\n" + table},
      {"a fence not closed", "```c\nint x;\n"},
  };
  for (const auto& [name, text] : small) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(d::Page::of_text("small.md", text).problems(true).empty());
  }
  EXPECT_TRUE(d::Page::of_text("small.md", program + output + "\n<!-- table: t -->\n" + table).problems(true).empty());
  EXPECT_TRUE(d::Page::of_text("small.md", program + "\n<!-- no output -->\n").problems(true).empty());

  const std::string lambert = page_text("lambert.md");
  const std::vector<std::pair<const char*, std::string>> copies = {
      {"lambert.md with a program fenced C", mutated(lambert, "```c\n#include <stdio.h>", "```C\n#include <stdio.h>")},
      {"lambert.md with a mistyped output marker", mutated(lambert, "<!-- output -->", "<!-- output-->")},
      {"lambert.md with its grid table marked twice",
       mutated(lambert, "<!-- table: lambert-angles -->", "<!-- table: lambert-grids -->")},
      {"lambert.md with a table unmarked", mutated(lambert, "<!-- table: lambert-angles -->\n", "")},
  };
  for (const auto& [name, text] : copies) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(d::Page::of_text("lambert.md", text).problems(true).empty());
  }
  // A table read by name is the one table of that name.
  EXPECT_THROW(d::Page::of_text("lambert.md", copies[2].second).table("lambert-grids"), std::runtime_error);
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

// ---- links -------------------------------------------------------------------------------

// The targets of the links of PAGE outside fenced blocks and code spans: inline links
// "[text](target)" and "[text](target "title")", and reference links "[text][label]" and
// "[label][]" through their definitions "[label]: target"; a reference without a definition
// is returned as "?label".
std::vector<std::string> link_targets(const d::Page& page) {
  std::vector<std::string> out;
  std::map<std::string, std::string> definitions;
  std::vector<std::string> references;
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  bool in_fence = false;
  for (const std::string& raw : page.lines()) {
    if (d::is_fence(raw)) in_fence = !in_fence;
    if (in_fence) continue;
    // Code spans hold no links.
    std::string line;
    bool in_code = false;
    for (char c : raw) {
      if (c == '`') in_code = !in_code;
      line += in_code && c != '`' ? ' ' : c;
    }
    const std::string t = d::trim(line);
    if (t.rfind('[', 0) == 0 && t.find("]: ") != std::string::npos && t.find("]: ") < t.find(']') + 1) {
      const size_t colon = t.find("]: ");
      const std::vector<std::string> w = d::words(t.substr(colon + 3));
      if (!w.empty()) definitions[lower(t.substr(1, colon - 1))] = w[0];
      continue;
    }
    for (size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      size_t end = at + 2;
      while (end < line.size() && line[end] != ')' && line[end] != ' ') ++end;
      out.push_back(line.substr(at + 2, end - at - 2));
    }
    for (size_t at = line.find("]["); at != std::string::npos; at = line.find("][", at + 2)) {
      const size_t close = line.find(']', at + 2);
      if (close == std::string::npos) break;
      std::string label = line.substr(at + 2, close - at - 2);
      if (label.empty()) {  // "[label][]"
        const size_t open = line.rfind('[', at);
        label = line.substr(open + 1, at - open - 1);
      }
      references.push_back(lower(label));
    }
  }
  for (const std::string& r : references) out.push_back(definitions.count(r) ? definitions.at(r) : "?" + r);
  return out;
}

// Where an installed file of the source tree lies under the installation prefix: the pages
// in share/doc/palvek, the header in include; "" for a file that is not installed.
std::string installed(const fs::path& source_file) {
  const std::string rel = fs::relative(source_file, kSource).lexically_normal().generic_string();
  if (rel.rfind("docs/", 0) == 0) return "share/doc/palvek/" + rel.substr(5);
  if (rel == "include/palvek.h") return "include/palvek.h";
  return "";
}

// What breaks the rule of links on PAGE (a file of the source tree): every relative link leads
// to a file of the tree, and where it names an anchor in a page, to a heading of that page; on
// a page that is installed, it leads to the same file in the installed tree too.
std::vector<std::string> link_problems(const d::Page& page) {
  std::vector<std::string> out;
  const fs::path file(page.path());
  const fs::path dir = file.parent_path();
  const std::string page_installed = installed(file);
  for (const std::string& target : link_targets(page)) {
    if (target.rfind('?', 0) == 0) {
      out.push_back(page.path() + ": a reference link without a definition: " + target.substr(1));
      continue;
    }
    if (target.empty()) {
      out.push_back(page.path() + ": a link without a target");
      continue;
    }
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
    const size_t hash = target.find('#');
    const std::string path = target.substr(0, hash);
    const fs::path resolved = path.empty() ? file : (dir / path).lexically_normal();
    if (!fs::exists(resolved)) {
      out.push_back(page.path() + ": link to " + target + ", which does not exist");
      continue;
    }
    if (!page_installed.empty() && !path.empty()) {
      const std::string there = (fs::path(page_installed).parent_path() / path).lexically_normal().generic_string();
      if (there != installed(resolved)) {
        out.push_back(page.path() + ": link to " + target + ", which the installed page does not find (" + there + ")");
      }
    }
    if (hash == std::string::npos || resolved.extension() != ".md") continue;
    const std::string anchor = target.substr(hash + 1);
    const d::Page linked = resolved == file ? page : d::Page(resolved.string());
    if (!linked.anchors().count(anchor)) out.push_back(page.path() + ": link to " + target + ", whose page has no such heading");
  }
  return out;
}

TEST(DocsSections, LinksLeadSomewhere) {
  std::vector<std::string> files = {kSource + "/README.md"};
  for (const std::string& p : pages()) files.push_back(kSource + "/docs/" + p);
  for (const std::string& file : files) {
    for (const std::string& problem : link_problems(d::Page(file))) ADD_FAILURE() << problem;
  }
}

TEST(DocsSections, TheLinkRuleCatchesLinksThatLeadNowhere) {
  const std::string page = kSource + "/docs/small.md";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a link with a title to a missing page", "[x](missing.md \"A title\")\n"},
      {"a link with a title to a missing heading", "[x](lambert.md#no-such-heading \"A title\")\n"},
      {"a reference link to a missing page", "[x][ref]\n\n[ref]: missing.md\n"},
      {"a reference link to a missing heading", "[x][] and [y][x]\n\n[x]: lambert.md#nowhere \"Title\"\n"},
      {"a reference link without a definition", "[x][nowhere]\n"},
      {"a link out of the pages that the installed tree does not have", "[h](../include/palvek.h)\n"},
      {"a link to a file that is not installed", "[r](../README.md)\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(link_problems(d::Page::of_text(page, text)).empty());
  }
  EXPECT_TRUE(link_problems(d::Page::of_text(page, "[x](lambert.md \"Lambert\") [y][l]\n\n[l]: grids.md\n")).empty());
}

}  // namespace

namespace {

// The one reader of whole numbers in cells takes a number written whole and nothing else: a
// cell that says more, or a number with a fraction, is an error rather than its first digits
// or a rounded value.
TEST(DocsSections, WholeNumbersAreReadStrictly) {
  const std::vector<std::pair<const char*, int32_t>> good = {
      {"12", 12}, {"−3", -3}, {"-3", -3}, {"+4", 4}, {"`7`", 7}, {"2147483647", 2147483647}, {"−2147483648", -2147483647 - 1}};
  for (const auto& [cell, value] : good) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(d::integer(cell), value);
  }
  for (const char* cell : {"2.5", "2.0", "1e3", "3 or less", "6, counter N", "", "−", "2147483648", "0x10", "1 000"}) {
    SCOPED_TRACE(cell);
    EXPECT_THROW(d::integer(cell), std::runtime_error);
  }
}

}  // namespace
