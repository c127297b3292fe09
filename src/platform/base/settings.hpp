#pragma once
// The run-time settings of the process: the modes the start-up sets once and
// every part of the program relies on (how dates read and show, how computed
// numbers show, how a failed seek positions, whether deleted records show).
// Each is process-wide; the defaults are those of the ordinary installation.
// The text-equality mode of "=" lives with Value (setTextEquality in value.hpp).
#include <string_view>

namespace base {

// How DTOC writes and CTOD reads a date: day, month, four-digit year.
enum class DateFormat {
    DayMonthYearDash,   // "dd-mm-yyyy" (default)
    DayMonthYearSlash   // "DD/MM/YYYY"
};
DateFormat dateFormat();
void setDateFormat(DateFormat f);
// The separator between the parts of a date of the current format ('-' or '/').
char dateSeparator();

// Two-digit years are read into the hundred years that begin `years` before the
// current year (default 80: in 2025, "45" is 1945 and "44" is 2044).
int epochYearsBack();
void setEpochYearsBack(int years);
// The first year of that hundred, from today's date (Date::today()).
int epochYear();

// Where a seek that finds no exact key leaves the table.
enum class SeekMiss {
    EndOfFile,     // at the end of the table (default)
    NextGreater    // on the next greater key
};
SeekMiss seekMiss();
void setSeekMiss(SeekMiss m);

// Decimals shown for computed numbers formatted without a picture (default 4).
int computedDecimals();
void setComputedDecimals(int decimals);

// The separators a picture's "." and "," positions show (default '.' and ',').
// The "@E" picture function overrides them with ',' and '.'.
char decimalSeparator();
char thousandsSeparator();
void setNumberSeparators(char decimal, char thousands);

// Whether records marked deleted are hidden from every navigation (default true).
bool deletedHidden();
void setDeletedHidden(bool hidden);

// The currency sign of text prints: the euro, byte 213 of the table code page.
constexpr char kEuroSign = '\xD5';

// Sets every mode above (and the text equality) as the start-up does for a
// brand: the maker's own brand "Hexwand" gets "DD/MM/YYYY", prefix equality,
// seek to the next greater key, 2 computed decimals and the separators '.' and
// '\''; any other brand gets the defaults. The epoch and the deleted-records
// mode are the same for both (80 years back, hidden).
void applyBrandSettings(std::string_view brand);

} // namespace base
