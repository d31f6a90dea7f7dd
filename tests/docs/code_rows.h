#pragma once
// A routine's table of IERR codes held to calls that provoke each condition. A test provokes a
// condition, finds the one row whose condition names it (by a phrase of the "when" column, not
// by the code it got) and compares the code the call returned with the codes the row lists;
// what the row says is written is then compared by the test with what the call wrote. At the
// end every row must have been matched, and every code a row lists reached through it: a page
// that swaps two conditions, drops a code from a row or adds one fails.
//
// The IERR cell of a row lists codes as "1", "2, 3, 4", "2..5, 7, 10..14", "10 to 13" or
// "stored code" (the code an earlier failure left stored, which the routine returns again).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/doc_pages.h"

namespace palvek_test::docs {

// Stands for "stored code" in the codes of a row.
inline constexpr int32_t kStoredCode = -1000;

// The codes an IERR cell lists; throws on a cell that lists none in these forms.
inline std::set<int32_t> codes_in_cell(std::string_view cell) {
  std::set<int32_t> out;
  std::string s(cell);
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    const std::string part = trim(s.substr(start, comma - start));
    const size_t dots = part.find(".."), to = part.find(" to ");
    if (part == "stored code" || part == "the stored code") {
      out.insert(kStoredCode);
    } else if (dots != std::string::npos || to != std::string::npos) {
      const size_t split = dots != std::string::npos ? dots : to;
      const int32_t from = integer(part.substr(0, split));
      const int32_t upto = integer(part.substr(split + (dots != std::string::npos ? 2 : 4)));
      if (upto < from) throw std::runtime_error("an empty range of codes: " + part);
      for (int32_t c = from; c <= upto; ++c) out.insert(c);
    } else {
      out.insert(integer(part));
    }
    start = comma + 1;
  }
  return out;
}

class CodeRows {
 public:
  // The code table NAME of PAGE; its conditions in column WHEN, its codes in column IERR.
  CodeRows(const Page& page, std::string name, std::string when = "when")
      : name_(std::move(name)), when_(std::move(when)), rows_(page.rows(name_)) {
    for (const Page::Row& r : rows_) {
      try {
        listed_.push_back(codes_in_cell(r["IERR"]));
      } catch (const std::exception& e) {
        ADD_FAILURE() << name_ << ": " << e.what();
        listed_.emplace_back();
      }
    }
    reached_.resize(rows_.size());
  }
  CodeRows(const CodeRows&) = delete;
  CodeRows& operator=(const CodeRows&) = delete;

  // A call provoked the condition CAUSE and returned CODE (kStoredCode: the code an earlier
  // failure stored). The one row whose condition holds CAUSE must list CODE; the row is
  // returned for the comparison of what was written (an empty row when none or several match).
  Page::Row provoked(const std::string& cause, int32_t code) {
    std::vector<size_t> found;
    for (size_t k = 0; k < rows_.size(); ++k) {
      if (rows_[k][when_].find(cause) != std::string::npos) found.push_back(k);
    }
    if (found.size() != 1) {
      ADD_FAILURE() << name_ << ": " << found.size() << " rows whose " << when_ << " holds \"" << cause << "\"";
      return {};
    }
    const size_t k = found[0];
    EXPECT_TRUE(listed_[k].count(code)) << name_ << ": the row of \"" << cause << "\" lists " << rows_[k]["IERR"]
                                        << ", the call gave " << (code == kStoredCode ? "the stored code" : std::to_string(code));
    reached_[k].insert(code);
    return rows_[k];
  }

  // The row provoked(CAUSE, CODE) found says, in COLUMN, PHRASE: what the test saw written.
  void says(const Page::Row& row, const std::string& column, const std::string& phrase) const {
    if (row.cells.empty()) return;
    EXPECT_NE(row[column].find(phrase), std::string::npos)
        << name_ << ", row " << row["IERR"] << " (" << row[when_] << "): its " << column << " does not say \""
        << phrase << "\" but " << row[column];
  }

  // A code of the row whose condition holds CAUSE that no call of the test can bring about (a
  // read error of the system after a file's header, for instance): counted as reached, with
  // REASON in the test's output, so that the choice is made visibly.
  void excused(const std::string& cause, int32_t code, const std::string& reason) {
    for (size_t k = 0; k < rows_.size(); ++k) {
      if (rows_[k][when_].find(cause) == std::string::npos) continue;
      EXPECT_TRUE(listed_[k].count(code)) << name_ << ": the row of \"" << cause << "\" does not list " << code;
      reached_[k].insert(code);
      std::printf("note: %s, %d (%s) not provoked: %s\n", name_.c_str(), code, cause.c_str(), reason.c_str());
      return;
    }
    ADD_FAILURE() << name_ << ": no row whose " << when_ << " holds \"" << cause << "\"";
  }

  // Every row matched by some call, and every code it lists reached through it.
  void expect_complete() const {
    for (size_t k = 0; k < rows_.size(); ++k) {
      for (const int32_t c : listed_[k]) {
        EXPECT_TRUE(reached_[k].count(c)) << name_ << ": no call reached " << (c == kStoredCode ? "the stored code" : std::to_string(c))
                                          << " of the row " << rows_[k]["IERR"] << " (" << rows_[k][when_] << ")";
      }
    }
  }

 private:
  std::string name_, when_;
  std::vector<Page::Row> rows_;
  std::vector<std::set<int32_t>> listed_, reached_;
};

}  // namespace palvek_test::docs
