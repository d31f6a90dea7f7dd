#pragma once
// Numbers the pages state in words and formulas, read back for the tests that rely on them:
// the arithmetic of a layout cell ("270 + m + 8(k − 1)", "4 × 2") or of a position
// ("I + (J − 1)·NX"), the whole number that follows a phrase of the prose, and the interface's
// conventions that docs/README.md states once for every page.
#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/doc_pages.h"

namespace palvek_test::docs {

// The value of EXPRESSION as a page writes it: whole numbers, names (their values in NAMES),
// '+', '−' or '-', '·', '×' or a number written before a name or '(' for multiplication, and
// parentheses; backticks and blanks are ignored. Throws on anything else.
class PageArithmetic {
 public:
  PageArithmetic(std::string_view expression, const std::map<std::string, int64_t>& names) : names_(names) {
    for (size_t i = 0; i < expression.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(expression[i]);
      if (c == '`' || c == ' ') continue;
      if (expression.substr(i, 3) == "\xE2\x88\x92") {  // minus sign
        s_ += '-';
        i += 2;
      } else if (expression.substr(i, 2) == "\xC2\xB7" || expression.substr(i, 2) == "\xC3\x97") {  // · ×
        s_ += '*';
        i += 1;
      } else {
        s_ += static_cast<char>(c);
      }
    }
  }
  int64_t value() {
    const int64_t v = sum();
    if (at_ != s_.size()) throw std::runtime_error("not page arithmetic: " + s_);
    return v;
  }

 private:
  int64_t sum() {
    int64_t v = product();
    while (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) {
      const char op = s_[at_++];
      const int64_t w = product();
      v = op == '+' ? v + w : v - w;
    }
    return v;
  }
  // Factors written one after another ("8N", "8(k - 1)") or joined by '*'.
  int64_t product() {
    int64_t v = factor();
    while (at_ < s_.size() && (s_[at_] == '*' || s_[at_] == '(' || is_name_char(s_[at_]))) {
      if (s_[at_] == '*') ++at_;
      v *= factor();
    }
    return v;
  }
  int64_t factor() {
    if (at_ >= s_.size()) throw std::runtime_error("page arithmetic ends early: " + s_);
    if (s_[at_] == '(') {
      ++at_;
      const int64_t v = sum();
      if (at_ >= s_.size() || s_[at_] != ')') throw std::runtime_error("no ')' in " + s_);
      ++at_;
      return v;
    }
    const size_t start = at_;
    if (std::isdigit(static_cast<unsigned char>(s_[at_]))) {
      while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
      return std::stoll(s_.substr(start, at_ - start));
    }
    while (at_ < s_.size() && is_name_char(s_[at_])) ++at_;
    const std::string name = s_.substr(start, at_ - start);
    const auto it = names_.find(name);
    if (name.empty() || it == names_.end()) throw std::runtime_error("no value for \"" + name + "\" in " + s_);
    return it->second;
  }

  std::string s_;
  size_t at_ = 0;
  const std::map<std::string, int64_t>& names_;
};

inline int64_t page_value(std::string_view expression, const std::map<std::string, int64_t>& names = {}) {
  return PageArithmetic(expression, names).value();
}

// The whole number that the prose of PAGE states right after the first occurrence of LEAD,
// without the punctuation around it ("6," and "(6)" are 6).
inline int32_t integer_after(const Page& page, const std::string& lead) {
  const std::vector<std::string> w = page.words_after(lead);
  if (w.empty()) throw std::runtime_error(page.path() + ": nothing after \"" + lead + "\"");
  std::string word = w[0];
  while (!word.empty() && (word.back() == ',' || word.back() == '.' || word.back() == ')' || word.back() == ';' ||
                           word.back() == ':')) {
    word.pop_back();
  }
  if (!word.empty() && word.front() == '(') word.erase(0, 1);
  return integer(word);
}

#ifdef PALVEK_DOCS_DIR
// The interface's conventions as docs/README.md states them.
struct Conventions {
  std::string position;  // of element (I, J) of an array of NX rows: "I + (J − 1)·NX"
  int32_t success;       // the IERR of success
  // Where element (I, J) of an array of NX rows lies, counted from the first element as the
  // pages count: the README's formula.
  int64_t element(int64_t i, int64_t j, int64_t nx) const {
    return page_value(position, {{"I", i}, {"J", j}, {"NX", nx}});
  }
};

inline Conventions conventions() {
  const Page& readme = shared_page("README.md");
  const std::vector<std::string> w = readme.words_after("is at position ");
  std::string position;
  for (const std::string& word : w) {
    position += word;
    if (position.size() >= 2 && position.compare(position.size() - 2, 2, ").") == 0) {
      position.resize(position.size() - 2);
      break;
    }
    position += ' ';
  }
  return {position, integer_after(readme, "as a rule its last argument.")};
}
#endif

}  // namespace palvek_test::docs
