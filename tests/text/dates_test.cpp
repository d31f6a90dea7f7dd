/*
 * These tests check BERDAT, which converts between a packed date (DDMMYY or DDMMYYYY), a year,
 * month and day, and a day number in which 1 January 1200 is day 1. The mode chooses the
 * direction: 1 reads the packed date, 2 the day number, 3 the parts, and 4 gives the parts' day of
 * the year. Each test fills a Date with marker values, calls BERDAT on a copy and compares all six
 * outputs, so that a field a mode must leave alone is checked too. Day numbers are checked against
 * std::chrono's proleptic Gregorian calendar.
 */
#include "text/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "palvek.h"

namespace {

struct Date {
  // The -5 markers show which outputs a call wrote, and ierr starts at -1 so that a call which
  // never sets it fails the check for 0.
  int32_t idat = -5, year = -5, month = -5, day = -5, ntag = -5, ierr = -1;
};

// The Date is taken by value, so BERDAT writes into a copy and the caller's input stays unchanged
// for reuse; mode is copied because BERDAT takes every argument by address.
Date berdat(Date d, int32_t mode) {
  BERDAT(&d.idat, &d.year, &d.month, &d.day, &d.ntag, &mode, &d.ierr);
  return d;
}

void expect_date(const Date& r, const Date& expected) {
  EXPECT_EQ(r.ierr, expected.ierr);
  EXPECT_EQ(r.idat, expected.idat);
  EXPECT_EQ(r.year, expected.year);
  EXPECT_EQ(r.month, expected.month);
  EXPECT_EQ(r.day, expected.day);
  EXPECT_EQ(r.ntag, expected.ntag);
}

// Day number by a second method: days of the proleptic Gregorian calendar from std::chrono,
// counted so that 1 January 1200 is day 1.
int64_t chrono_day_number(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  // For 1 January 2000 the difference is 292194 days, so the result is 292195, the value the
  // packed-date cases expect.
  const sys_days day{year{y} / month{m} / d}, start{year{1200} / January / 1};
  return (day - start).count() + 1;
}

TEST(Berdat, PackedDates) {
  struct Case {
    const char* name;
    int32_t idat, year, month, day, ntag;
  };
  const std::vector<Case> cases = {
      {"DDMMYY", 150385, 1985, 3, 15, 286790},
      {"DDMMYYYY", 15031985, 1985, 3, 15, 286790},
      {"year 30 is 2030", 10130, 2030, 1, 1, static_cast<int32_t>(chrono_day_number(2030, 1, 1))},
      {"year 31 is 1931", 10131, 1931, 1, 1, static_cast<int32_t>(chrono_day_number(1931, 1, 1))},
      {"year 00 is 2000", 10100, 2000, 1, 1, 292195},
      {"a leap day", 29022000, 2000, 2, 29, 292254},
      {"the first day", 1011200, 1200, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Date in;
    in.idat = c.idat;
    // Mode 1 must keep the packed date and write the parts and the day number, with ierr 0.
    expect_date(berdat(in, 1), {c.idat, c.year, c.month, c.day, c.ntag, 0});
  }
}

TEST(Berdat, InvalidDatesWriteTheirMarkers) {
  struct Case {
    const char* name;
    int32_t mode, idat, year, month, day;
    Date expected;  // with ierr 1
  };
  // Each mode marks an invalid date in its own way. Mode 1 writes 99 into year, month and day and
  // -99 into the day number. Mode 3 keeps the parts but writes 999999 as the packed date and -99
  // as the day number. Mode 4 writes only 999 into the day number.
  const std::vector<Case> cases = {
      {"mode 1, day 32", 1, 320185, 0, 0, 0, {320185, 99, 99, 99, -99, 1}},
      {"mode 1, month 0", 1, 1000000, 0, 0, 0, {1000000, 99, 99, 99, -99, 1}},
      {"mode 1, negative packed date", 1, -150385, 0, 0, 0, {-150385, 99, 99, 99, -99, 1}},
      {"mode 3, 29 February 1900", 3, 7, 1900, 2, 29, {999999, 1900, 2, 29, -99, 1}},
      {"mode 3, month 13", 3, 7, 1985, 13, 1, {999999, 1985, 13, 1, -99, 1}},
      {"mode 4, 30 February", 4, 7, 1985, 2, 30, {7, 1985, 2, 30, 999, 1}},
      {"mode 4, day 0", 4, 7, 1985, 2, 0, {7, 1985, 2, 0, 999, 1}},
      // A day number that a 32-bit integer cannot hold is refused like an invalid date.
      {"mode 3, the largest year", 3, 7, std::numeric_limits<int32_t>::max(), 1, 1,
       {999999, std::numeric_limits<int32_t>::max(), 1, 1, -99, 1}},
      {"mode 3, the smallest year", 3, 7, std::numeric_limits<int32_t>::min(), 1, 1,
       {999999, std::numeric_limits<int32_t>::min(), 1, 1, -99, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Date in;
    in.idat = c.idat;
    in.year = c.year;
    in.month = c.month;
    in.day = c.day;
    expect_date(berdat(in, c.mode), c.expected);
  }
}

TEST(Berdat, DayNumbersToDates) {
  struct Case {
    int32_t ntag, year, month, day, idat;
  };
  const std::vector<Case> cases = {
      {1, 1200, 1, 1, 10100},
      {3000000, 9413, 9, 20, 200913},
      {292195, 2000, 1, 1, 10100},
      {292254, 2000, 2, 29, 290200},
      {286790, 1985, 3, 15, 150385},
      // Before 1 January 1200 the count runs on: day 0 is the last day of 1199.
      {0, 1199, 12, 31, 311299},
      {-364, 1199, 1, 1, 10199},
      {-365, 1198, 12, 31, 311298},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ntag);
    Date in;
    in.ntag = c.ntag;
    // Mode 2 writes the parts and the packed date (always DDMMYY, so 1 January 2000 packs as
    // 10100) and keeps the day number.
    expect_date(berdat(in, 2), {c.idat, c.year, c.month, c.day, c.ntag, 0});
  }
  // The extremes of a 32-bit day number give dates without overflow; the largest comes back
  // (a negative year would be read as a two-digit one).
  for (int32_t n : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(n);
    Date in;
    in.ntag = n;
    const Date r = berdat(in, 2);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_GE(r.month, 1);
    EXPECT_LE(r.month, 12);
    EXPECT_GE(r.idat, 10100);
    EXPECT_LE(r.idat, 311299);
    if (n > 0) {
      const Date back = berdat(r, 3);
      EXPECT_EQ(back.ierr, 0);
      EXPECT_EQ(back.ntag, n);
    }
  }
}

TEST(Berdat, DayNumbersAgreeWithTheCalendar) {
  // Every day of the years around each kind of century, and a spread over the whole range.
  const std::vector<int> years = {1199, 1200, 1201, 1300, 1599, 1600, 1700, 1899, 1900, 1901, 1999, 2000, 2001,
                                  2100, 2400, 5001, 9413, 9999, 800, 101, 100};
  for (int y : years) {
    for (unsigned m = 1; m <= 12; ++m) {
      // The month's last day is taken from chrono, so leap years need no separate rule in the
      // test.
      const unsigned last = static_cast<unsigned>(std::chrono::year_month_day_last{
          std::chrono::year{y} / std::chrono::month{m} / std::chrono::last}.day());
      for (unsigned d = 1; d <= last; ++d) {
        Date in;
        in.year = y;
        in.month = static_cast<int32_t>(m);
        in.day = static_cast<int32_t>(d);
        const Date r = berdat(in, 3);
        ASSERT_EQ(r.ierr, 0) << y << "-" << m << "-" << d;
        ASSERT_EQ(r.ntag, chrono_day_number(y, m, d)) << y << "-" << m << "-" << d;
        EXPECT_EQ(r.year, y);  // not rewritten
        // The result of mode 3 goes back through mode 2, so the round trip must return the same
        // calendar date.
        const Date back = berdat(r, 2);
        ASSERT_EQ(back.year, y);
        ASSERT_EQ(back.month, static_cast<int32_t>(m));
        ASSERT_EQ(back.day, static_cast<int32_t>(d));
      }
    }
  }
}

TEST(Berdat, TwoDigitYearsAndDaysOfTheYear) {
  Date in;
  in.year = 30;
  in.month = 6;
  in.day = 1;
  Date r = berdat(in, 3);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.ntag, chrono_day_number(2030, 6, 1));
  EXPECT_EQ(r.idat, 10630);
  EXPECT_EQ(r.year, 30);  // left as given

  struct Case {
    int32_t year, month, day, ntag;
  };
  // These are days of the year in mode 4: year 0 counts as 2000 and is a leap year (29 February is
  // day 60), 99 counts as 1999 (365 days), and 1900 is not a leap year (31 + 28 + 1 = 60).
  for (const Case& c : std::vector<Case>{{0, 2, 29, 60}, {99, 12, 31, 365}, {2000, 12, 31, 366}, {1985, 3, 15, 74},
                                         {1900, 3, 1, 60}, {2024, 1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    Date d;
    d.year = c.year;
    d.month = c.month;
    d.day = c.day;
    r = berdat(d, 4);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.ntag, c.ntag);
    EXPECT_EQ(r.idat, -5);
    EXPECT_EQ(r.year, c.year);
  }
}

TEST(Berdat, OtherModesChangeNothing) {
  // Any mode outside 1 to 4 sets ierr to 0 and must leave every other marker as it was.
  for (int32_t mode : {0, 5, -1, 99}) {
    SCOPED_TRACE(mode);
    expect_date(berdat(Date{}, mode), {-5, -5, -5, -5, -5, 0});
  }
}

}  // namespace
