#include "platform/base/date.hpp"
#include "platform/base/date_text.hpp"

#include <atomic>
#include <ctime>

#include "platform/base/settings.hpp"

namespace base {
namespace {

// Days from civil, after the well-known proleptic Gregorian algorithm; shifted so
// that 0001-01-01 is day 1 and 0 stays free for the empty date.
constexpr std::int32_t kShift = 719162;  // days from 0001-01-01 to 1970-01-01, less one

std::int32_t daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;  // days since 1970-01-01
}

void civilFromDays(std::int32_t z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int yy = static_cast<int>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yy + (m <= 2);
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthDays(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

std::atomic<std::int32_t> fixedToday{0};

} // namespace

Date Date::fromYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > monthDays(year, month))
        return {};
    return fromSerial(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kShift + 1);
}

Date Date::fromDtos(std::string_view t) {
    if (t.size() < 8) return {};
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (t[i] < '0' || t[i] > '9') return {};
        v[i] = t[i] - '0';
    }
    return fromYmd(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

Date Date::today() {
    if (std::int32_t f = fixedToday.load()) return fromSerial(f);
    std::time_t now = std::time(nullptr);
    // Asked at every write of a table: the calendar is read once a second.
    thread_local std::time_t seen = -1;
    thread_local Date day;
    if (now == seen) return day;
    std::tm tm{};
    localtime_r(&now, &tm);
    day = fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    seen = now;
    return day;
}

void Date::setToday(Date d) { fixedToday.store(d.serial_); }

int Date::year() const {
    if (empty()) return 0;
    int y, m, d;
    civilFromDays(serial_ - kShift - 1, y, m, d);
    return y;
}

int Date::month() const {
    if (empty()) return 0;
    int y, m, d;
    civilFromDays(serial_ - kShift - 1, y, m, d);
    return m;
}

int Date::day() const {
    if (empty()) return 0;
    int y, m, d;
    civilFromDays(serial_ - kShift - 1, y, m, d);
    return d;
}

int Date::dow() const {
    if (empty()) return 0;
    // 1970-01-01 was a Thursday (5 in the Sunday-first numbering).
    const std::int32_t z = serial_ - kShift - 1;
    const int w = static_cast<int>(((z % 7) + 7 + 4) % 7);  // 0 = Sunday
    return w + 1;
}

std::string Date::dtos() const {
    if (empty()) return std::string(8, ' ');
    int y, m, d;
    civilFromDays(serial_ - kShift - 1, y, m, d);
    std::string s(8, '0');
    s[0] = static_cast<char>('0' + y / 1000 % 10);
    s[1] = static_cast<char>('0' + y / 100 % 10);
    s[2] = static_cast<char>('0' + y / 10 % 10);
    s[3] = static_cast<char>('0' + y % 10);
    s[4] = static_cast<char>('0' + m / 10);
    s[5] = static_cast<char>('0' + m % 10);
    s[6] = static_cast<char>('0' + d / 10);
    s[7] = static_cast<char>('0' + d % 10);
    return s;
}

Date Date::operator+(long days) const {
    if (empty()) return {};
    long s = serial_ + days;
    if (s < 1) s = 1;
    return fromSerial(static_cast<std::int32_t>(s));
}

Date Date::endOfMonth() const {
    if (empty()) return {};
    int y, m, d;
    civilFromDays(serial_ - kShift - 1, y, m, d);
    return fromYmd(y, m, monthDays(y, m));
}

void appendDtoc(std::string& out, Date d) {
    const char sep = dateSeparator();
    if (d.empty()) {
        out.append("  ").push_back(sep);
        out.append("  ").push_back(sep);
        out.append("    ");
        return;
    }
    const std::string s = d.dtos();  // short: no allocation
    out.append(s, 6, 2).push_back(sep);
    out.append(s, 4, 2).push_back(sep);
    out.append(s, 0, 4);
}

std::string Dtoc(Date d) {
    std::string out;
    appendDtoc(out, d);
    return out;
}

Date Ctod(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int n = 0;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (!inNumber) {
                if (n == 3) return {};  // a fourth number: not a date
                inNumber = true;
                ++n;
            }
            if (++digits[n - 1] > 4) return {};
            parts[n - 1] = parts[n - 1] * 10 + (c - '0');
        } else {
            inNumber = false;
        }
    }
    if (n < 3) return {};
    int year = parts[2];
    if (digits[2] <= 2) {
        const int first = epochYear();
        year += first / 100 * 100;
        if (year < first) year += 100;
    }
    return Date::fromYmd(year, parts[1], parts[0]);
}

} // namespace base
