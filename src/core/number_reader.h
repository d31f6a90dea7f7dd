#pragma once
// Reading a real number from a word of text, independent of the process locale.
#include <cstddef>

namespace palvek::core {

// Reads the first blank-delimited word of s[0..n) as a real number: an optional sign, digits
// with at most one decimal point (at least one digit), and an optional exponent introduced by
// E, e, D or d with an optional sign and at least one digit. Leading blanks are skipped and
// what follows the word is ignored. The value is the correctly rounded double. False for an
// empty text, a word of another form or a value beyond the range of a double.
bool read_real_word(const char* s, std::ptrdiff_t n, double& value) noexcept;

// The double nearest to 10^k.
double power_of_ten(int k) noexcept;

}  // namespace palvek::core
