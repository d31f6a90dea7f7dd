#pragma once
// Calendar dates in the proleptic Gregorian calendar: packed dates DDMMYY and DDMMYYYY, running
// day numbers counted from 1 January 1200 as day 1, and days of the year. Two-digit years
// above 30 are 19YY, the others 20YY.
#include <cstdint>

namespace palvek::text {

inline constexpr int kInvalidDate = 1;

// BERDAT modes.
inline constexpr int kFromPacked = 1;     // IDAT to year, month, day and day number
inline constexpr int kFromDayNumber = 2;  // day number to year, month, day and IDAT
inline constexpr int kToDayNumber = 3;    // year, month, day to day number and IDAT
inline constexpr int kToDayOfYear = 4;    // year, month, day to the day of the year

// The arguments of BERDAT; a call changes the fields its mode writes and says which.
struct DateFields {
  int32_t idat, year, month, day, ntag;
};
struct DateWrites {
  bool idat = false, year = false, month = false, day = false, ntag = false;
};

// Converts as `mode` asks; returns 0 or kInvalidDate (which writes the markers 99, -99, 999999
// or 999 of its mode).
int BERDAT(DateFields& f, int mode, DateWrites& written);

// Day number of a date: 1 January 1200 is day 1, earlier days count down through 0.
int64_t day_number(int64_t year, int month, int day);

}  // namespace palvek::text
