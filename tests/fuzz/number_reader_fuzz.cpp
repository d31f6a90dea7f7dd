// libFuzzer target: the number reader alone, against a reference of its own. The first input
// byte chooses the reader, the target type and the implied decimals (target_of_byte); the rest
// is the text. The reference decides the form of the word by its own scan of the grammar,
// writes an accepted word plainly as digits, a point and an exponent, and reads that with the
// C library's strtod or strtof, which round correctly. The reader must accept exactly the
// words of the form whose value is finite in the type, with the reference's bits, and leave
// the value as it was otherwise.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/number_readers.h"

namespace {

using palvek_test::NumberReader;
using palvek_test::NumberTarget;

[[noreturn]] void fail(const std::string& text, int decimals, const char* what) {
  std::fprintf(stderr, "number reader fuzz: '%s' with %d implied decimals: %s\n", text.c_str(), decimals, what);
  std::abort();
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The run of digits that starts at w[i]; i moves past it.
std::string_view digits_at(std::string_view w, std::size_t& i) {
  const std::size_t start = i;
  while (i < w.size() && digit(w[i])) ++i;
  return w.substr(start, i - start);
}

// The word in the plain form the C library reads ("-12.345e+7"), or nothing when it is not a
// number word: an optional sign; digits with at most one point, at least one digit; then
// optionally an exponent, a letter E, e, D or d with an optional sign, or (sign_exponent) a
// sign alone, followed by at least one digit. Without a point the last `decimals` digits are
// the decimals.
std::optional<std::string> plain_form(std::string_view w, int decimals, bool sign_exponent) {
  if (w.empty() || w.size() > palvek_test::kLongestNumberWord) return std::nullopt;
  std::size_t i = 0;
  std::string sign;
  if (w[0] == '+' || w[0] == '-') sign = w[i++];
  std::string whole(digits_at(w, i)), fraction;
  const bool point = i < w.size() && w[i] == '.';
  if (point) {
    ++i;
    fraction = digits_at(w, i);
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::string exponent = "0";
  char exponent_sign = '+';
  if (i < w.size()) {
    const char c = w[i];
    const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    const bool sign_alone = sign_exponent && (c == '+' || c == '-');
    if (!letter && !sign_alone) return std::nullopt;
    if (letter) ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) exponent_sign = w[i++];
    exponent = digits_at(w, i);
    if (exponent.empty() || i != w.size()) return std::nullopt;
  }
  if (!point) {
    const std::size_t k = static_cast<std::size_t>(decimals);
    if (whole.size() < k) whole.insert(0, k - whole.size(), '0');
    fraction = whole.substr(whole.size() - k);
    whole.resize(whole.size() - k);
  }
  return sign + (whole.empty() ? "0" : whole) + "." + fraction + "e" + exponent_sign + exponent;
}

// The word a reader looks at: the first word of the text (words end at blanks), or for a
// field the only word, with nothing but blanks around it (nothing when there is more).
std::optional<std::string_view> word_of(std::string_view text, NumberReader reader) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  std::size_t end = first;
  while (end < text.size() && text[end] != ' ') ++end;
  if (reader == NumberReader::kField && text.find_first_not_of(' ', end) != std::string_view::npos) return std::nullopt;
  return text.substr(first, end - first);
}

template <typename T>
bool same_bits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
void check(const NumberTarget& c, const char* s, std::size_t n) {
  const std::string_view text = n == 0 ? std::string_view() : std::string_view(s, n);
  const std::string shown(text);
  // The reference.
  bool accept = false;
  T expected = 0;
  const std::optional<std::string_view> word = word_of(text, c.reader);
  if (word) {
    const std::optional<std::string> plain = plain_form(*word, c.decimals, c.reader != NumberReader::kRealWord);
    if (plain) {
      char* end = nullptr;
      if constexpr (std::is_same_v<T, float>) {
        expected = std::strtof(plain->c_str(), &end);
      } else {
        expected = std::strtod(plain->c_str(), &end);
      }
      if (end != plain->c_str() + plain->size()) fail(shown, c.decimals, "the C library stopped early on the plain form");
      accept = !std::isinf(expected);
    }
  }
  // The reader.
  const T untouched = static_cast<T>(-4711.125);
  T value = untouched;
  const bool ok = palvek_test::read_number(c, s, static_cast<std::ptrdiff_t>(n), value);
  if (ok != accept) fail(shown, c.decimals, accept ? "refused a finite number word" : "accepted a word the reference refuses");
  if (!same_bits(value, accept ? expected : untouched))
    fail(shown, c.decimals, accept ? "not the correctly rounded value" : "value changed by a refusal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const NumberTarget c = palvek_test::target_of_byte(data[0]);
  // The text in a buffer of exactly its length, so that a read beyond it trips the sanitizer.
  const std::vector<char> text(data + 1, data + size);
  const char* s = text.empty() ? nullptr : text.data();
  if (c.single) {
    check<float>(c, s, text.size());
  } else {
    check<double>(c, s, text.size());
  }
  return 0;
}
