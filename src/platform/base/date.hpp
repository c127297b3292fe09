#pragma once
// Calendar dates as the tables and the forms know them: a day number with an
// empty value. Stored in DBF as "YYYYMMDD" (eight blanks when empty).
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

class Date {
public:
    // The empty date: compares less than every real date, shows as blanks.
    constexpr Date() = default;

    // A date from its parts. An impossible date (31 February, month 13, year 0)
    // gives the empty date, as CTOD does.
    static Date fromYmd(int year, int month, int day);

    // "YYYYMMDD" as DTOS writes it. Blanks, a short text or an impossible date
    // give the empty date.
    static Date fromDtos(std::string_view text);

    // Today's date from the clock of the process (see setToday for tests).
    static Date today();
    // Makes today() return a fixed date; an empty date gives the real clock back.
    static void setToday(Date d);

    bool empty() const { return serial_ == 0; }
    int year() const;
    int month() const;   // 1..12, 0 when empty
    int day() const;     // 1..31, 0 when empty
    // 1 = Sunday ... 7 = Saturday, as DOW numbers the days; 0 when empty.
    int dow() const;

    // "YYYYMMDD", or eight blanks for the empty date.
    std::string dtos() const;

    // Date arithmetic in days. Adding to the empty date leaves it empty.
    Date operator+(long days) const;
    Date operator-(long days) const { return *this + (-days); }
    // Days between two dates; an empty side counts as day 0.
    long operator-(Date other) const { return serial_ - other.serial_; }

    // The last day of this date's month.
    Date endOfMonth() const;

    // Days since an epoch far in the past; 0 is the empty date.
    std::int32_t serial() const { return serial_; }
    static Date fromSerial(std::int32_t s) { Date d; d.serial_ = s; return d; }

    friend auto operator<=>(Date, Date) = default;

private:
    std::int32_t serial_ = 0;
};

// DTOC: the date in the run-time date format ("dd-mm-yyyy" or "DD/MM/YYYY"); the
// empty date gives the format's separators with blanks ("  -  -    ").
std::string Dtoc(Date d);

// CTOD: reads day, month and year in that order, separated by any characters
// that are not digits ("1-2-2024", "01/02/24"). A year of one or two digits is
// read into the hundred years of the epoch (settings.hpp). A blank text, a
// missing part or an impossible date gives the empty date.
Date Ctod(std::string_view text);

} // namespace base
