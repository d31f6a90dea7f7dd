#pragma once
// Reading a real number from a word of text, independent of the process locale.
#include <cstddef>
#include <cstdint>

namespace palvek::core {

// The longest word, in characters, that the readers below take; a longer one is refused.
inline constexpr std::ptrdiff_t kLongestNumberWord = 100;

// Reads the first blank-delimited word of s[0..n) as a real number: an optional sign, digits
// with at most one decimal point (at least one digit), and an optional exponent introduced by
// E, e, D or d with an optional sign and at least one digit. Leading blanks are skipped and
// what follows the word is ignored. The value is the correctly rounded double. False for an
// empty text, a word of another form or of more than 100 characters, or a value beyond the
// range of a double.
bool read_real_word(const char* s, std::ptrdiff_t n, double& value) noexcept;

// Numbers of the library's text files. A word is a run of characters other than the blank:
// an optional sign, digits with at most one decimal point (at least one digit), and an
// optional exponent introduced by E, e, D or d, or by its sign alone (1.5+3), with an optional
// sign and at least one digit. Without a decimal point, the last `decimals` digits of the
// mantissa are its decimals, also when an exponent follows (15E2 with 3 implied decimals reads
// 1.5). The value is rounded once, directly to the target type. Each reader fails, leaving
// value as it was, for a word of another form, a word of more than 100 characters and a value
// beyond the range of the type.
//
// The word readers read the first word of s[0..n) and ignore what follows it; the field
// readers require s[0..n) to hold exactly one word, with blanks around it allowed.
bool read_number_word(const char* s, std::ptrdiff_t n, int decimals, double& value) noexcept;
bool read_number_word(const char* s, std::ptrdiff_t n, int decimals, float& value) noexcept;
bool read_number_field(const char* s, std::ptrdiff_t n, int decimals, double& value) noexcept;
bool read_number_field(const char* s, std::ptrdiff_t n, int decimals, float& value) noexcept;

// The same for integers: an optional sign and at least one digit, within 32 bits.
bool read_integer_word(const char* s, std::ptrdiff_t n, int32_t& value) noexcept;
bool read_integer_field(const char* s, std::ptrdiff_t n, int32_t& value) noexcept;

// The double nearest to 10^k.
double power_of_ten(int k) noexcept;

}  // namespace palvek::core
