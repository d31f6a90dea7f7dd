#include "text/dates.h"

#include <limits>

namespace palvek::text {

namespace {

// Days of the months, KTM(0) unused.
constexpr int KTM[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int64_t kDaysPer400Years = 146097;

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_length(int64_t y, int m) { return KTM[m] + (m == 2 && leap(y) ? 1 : 0); }

bool valid(int64_t y, int64_t m, int64_t d) { return m >= 1 && m <= 12 && d >= 1 && d <= month_length(y, static_cast<int>(m)); }

int64_t expand_two_digit_year(int64_t yy) { return yy > 30 ? 1900 + yy : 2000 + yy; }

// Days of the months before m, and the day itself.
int64_t day_of_year(int64_t y, int m, int d) {
  int64_t n = d;
  for (int k = 1; k < m; ++k) n += month_length(y, k);
  return n;
}

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a % b < 0) != (b < 0)) ? 1 : 0); }

int32_t packed_ddmmyy(int64_t y, int m, int d) {
  const int64_t yy = y - 100 * floor_div(y, 100);  // 0..99 also before year 0
  return static_cast<int32_t>(d * 10000 + m * 100 + yy);
}

bool fits(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

}  // namespace

// Whole 400-year cycles from 1200, then the centuries (the first of a cycle one day longer), the
// leap years of the century and its years. The cycle count is taken by floor division, so that
// the count runs on unchanged before 1200.
int64_t day_number(int64_t year, int month, int day) {
  const int64_t q = floor_div(year - 1200, 400);
  const int64_t r = (year - 1200) - 400 * q;
  const int64_t r1 = r / 100, r2 = r - 100 * r1;
  int64_t n = kDaysPer400Years * q + (r > 0 ? 1 : 0) + 36524 * r1 + (r2 > 0 ? (r2 - 1) / 4 : 0) + 365 * r2;
  return n + day_of_year(year, month, day);
}

int BERDAT(DateFields& f, int mode, DateWrites& w) {
  w = DateWrites{};
  switch (mode) {
    case kFromPacked: {
      int64_t y, m, d;
      const int64_t idat = f.idat;
      if (idat < 1000000) {
        d = (idat / 10000) % 100;
        m = (idat / 100) % 100;
        y = expand_two_digit_year(idat % 100);
      } else {
        d = (idat / 1000000) % 100;
        m = (idat / 10000) % 100;
        y = idat % 10000;
      }
      const int64_t n = valid(y, m, d) ? day_number(y, static_cast<int>(m), static_cast<int>(d)) : 0;
      w.year = w.month = w.day = w.ntag = true;
      if (!valid(y, m, d) || !fits(n)) {
        f.year = f.month = f.day = 99;
        f.ntag = -99;
        return kInvalidDate;
      }
      f.year = static_cast<int32_t>(y);
      f.month = static_cast<int32_t>(m);
      f.day = static_cast<int32_t>(d);
      f.ntag = static_cast<int32_t>(n);
      return 0;
    }
    case kFromDayNumber: {
      // The year from the mean year length, then the exact count decides.
      const int64_t n = f.ntag;
      int64_t y = 1200 + floor_div((n - 1) * 400, kDaysPer400Years);
      while (day_number(y, 1, 1) > n) --y;
      while (day_number(y + 1, 1, 1) <= n) ++y;
      int64_t rest = n - day_number(y, 1, 1) + 1;  // day of the year
      int m = 1;
      while (rest > month_length(y, m)) rest -= month_length(y, m++);
      f.year = static_cast<int32_t>(y);
      f.month = m;
      f.day = static_cast<int32_t>(rest);
      f.idat = packed_ddmmyy(y, m, f.day);
      w.year = w.month = w.day = w.idat = true;
      return 0;
    }
    case kToDayNumber:
    case kToDayOfYear: {
      const int64_t y = f.year < 100 ? expand_two_digit_year(f.year) : f.year;
      const int64_t m = f.month, d = f.day;
      w.ntag = true;
      if (mode == kToDayOfYear) {
        if (!valid(y, m, d)) {
          f.ntag = 999;
          return kInvalidDate;
        }
        f.ntag = static_cast<int32_t>(day_of_year(y, static_cast<int>(m), static_cast<int>(d)));
        return 0;
      }
      w.idat = true;
      const int64_t n = valid(y, m, d) ? day_number(y, static_cast<int>(m), static_cast<int>(d)) : 0;
      if (!valid(y, m, d) || !fits(n)) {
        f.idat = 999999;
        f.ntag = -99;
        return kInvalidDate;
      }
      f.ntag = static_cast<int32_t>(n);
      f.idat = packed_ddmmyy(y, static_cast<int>(m), static_cast<int>(d));
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace palvek::text
