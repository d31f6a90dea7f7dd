// Writes the C code of the given Markdown files out for compiling, one file per block:
//   NNN.c      the block; a block without a main function is a fragment and is wrapped into a
//              function of its own, its #include lines put in front
//   NNN.kind   "program" or "fragment"
//   NNN.where  the page and line of the block
//   NNN.out    for a program, the block marked as its output, or an empty file where the page
//              says that the program prints nothing
// A page that breaks the rules of its markers and fences (a block fenced "C", an output block
// after no program, a program with no word on its output) stops the extraction: no block of it
// may be skipped without a failure.
// Usage: palvek_docs_snippets <output folder> <page.md>...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "support/doc_pages.h"

namespace d = palvek_test::docs;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: palvek_docs_snippets <output folder> <page.md>...\n";
    return 2;
  }
  const std::string out = argv[1];
  int count = 0;
  for (int a = 2; a < argc; ++a) {
    const d::Page page(argv[a]);
    const std::vector<std::string> problems = page.problems(false);
    for (const std::string& p : problems) std::cerr << p << "\n";
    if (!problems.empty()) return 1;
    const std::vector<d::Page::Block> blocks = page.blocks();
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (blocks[b].info != "c") continue;
      char stem[16];
      std::snprintf(stem, sizeof stem, "%03d", ++count);
      const std::string base = out + "/" + stem;
      bool program = false;
      for (const std::string& l : blocks[b].lines) program = program || l.find("int main(") != std::string::npos;
      std::ofstream c(base + ".c");
      if (program) {
        for (const std::string& l : blocks[b].lines) c << l << "\n";
      } else {
        c << "#include \"palvek.h\"\n";
        for (const std::string& l : blocks[b].lines) {
          if (l.rfind("#include", 0) == 0) c << l << "\n";
        }
        c << "void snippet_" << stem << "(void);\nvoid snippet_" << stem << "(void) {\n";
        for (const std::string& l : blocks[b].lines) {
          if (l.rfind("#include", 0) != 0) c << l << "\n";
        }
        c << "}\n";
      }
      std::ofstream(base + ".kind") << (program ? "program" : "fragment") << "\n";
      std::ofstream(base + ".where") << page.path() << ":" << blocks[b].line << "\n";
      if (program && b + 1 < blocks.size() && blocks[b + 1].output) {
        std::ofstream o(base + ".out");
        for (const std::string& l : blocks[b + 1].lines) o << l << "\n";
      } else if (program && blocks[b].prints_nothing) {
        std::ofstream(base + ".out").flush();
      }
    }
  }
  std::cout << count << " blocks of C\n";
  return 0;
}
