#pragma once
// Splitting text lines into words and classifying words as numbers: the helpers that every
// text-file reader of the library uses.
#include <cstdint>
#include <span>

#include "text/text.h"

namespace palvek::text {

// Kinds returned by ITSZAL.
inline constexpr int kNotANumber = 0;
inline constexpr int kReal = 1;
inline constexpr int kInteger = 2;

// Kinds stored in a token list (ITSZAL's kind plus one; 0 for an entry no word filled).
inline constexpr int kTokenText = 1;
inline constexpr int kTokenReal = 2;
inline constexpr int kTokenInteger = 3;

// Kind of the field formed by characters 1..n of s. An empty or all-blank field counts as an
// integer; anything that cannot be read as a number is kNotANumber.
int ITSZAL(Text s, int n);

// Splits columns 1..lz of line into blank-separated words. Entry i of nza/nze/kzt gets the
// first column, last column (both from 1) and token kind of word i for as many words as the
// arrays hold (the shortest of the three); entries no word filled get lz + 1, lz and 0.
// Returns the number of words, counting also those that did not fit.
int ANASTR(Text line, int lz, std::span<int32_t> nza, std::span<int32_t> nze, std::span<int32_t> kzt);

// out[i] = upper case of in[i] (ASCII a..z only) for i = 0..n-1; out may be in.
void UPPCAS(const char* in, char* out, int n);

}  // namespace palvek::text
