#include "platform/base/settings.hpp"

#include <atomic>

#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"

namespace base {
namespace {

// Plain atomics: the modes are set at start-up and read from anywhere, the
// idle timer thread included.
std::atomic<DateFormat> dateFormatMode{DateFormat::DayMonthYearDash};
std::atomic<int> epochBack{80};
std::atomic<SeekMiss> seekMode{SeekMiss::EndOfFile};
std::atomic<int> decimals{4};
std::atomic<char> decimalSep{'.'};
std::atomic<char> thousandsSep{','};
std::atomic<bool> hideDeleted{true};

} // namespace

DateFormat dateFormat() { return dateFormatMode.load(); }
void setDateFormat(DateFormat f) { dateFormatMode.store(f); }
char dateSeparator() { return dateFormat() == DateFormat::DayMonthYearSlash ? '/' : '-'; }

int epochYearsBack() { return epochBack.load(); }
void setEpochYearsBack(int years) { epochBack.store(years); }
int epochYear() { return Date::today().year() - epochYearsBack(); }

SeekMiss seekMiss() { return seekMode.load(); }
void setSeekMiss(SeekMiss m) { seekMode.store(m); }

int computedDecimals() { return decimals.load(); }
void setComputedDecimals(int d) { decimals.store(d < 0 ? 0 : d); }

char decimalSeparator() { return decimalSep.load(); }
char thousandsSeparator() { return thousandsSep.load(); }
void setNumberSeparators(char decimal, char thousands) {
    decimalSep.store(decimal);
    thousandsSep.store(thousands);
}

bool deletedHidden() { return hideDeleted.load(); }
void setDeletedHidden(bool hidden) { hideDeleted.store(hidden); }

void applyBrandSettings(std::string_view brand) {
    const bool maker = Alltrim(brand) == "Hexwand";
    setDateFormat(maker ? DateFormat::DayMonthYearSlash : DateFormat::DayMonthYearDash);
    setTextEquality(maker ? TextEquality::Prefix : TextEquality::WholeText);
    setSeekMiss(maker ? SeekMiss::NextGreater : SeekMiss::EndOfFile);
    setComputedDecimals(maker ? 2 : 4);
    if (maker) setNumberSeparators('.', '\'');
    else setNumberSeparators('.', ',');
    setEpochYearsBack(80);
    setDeletedHidden(true);
}

} // namespace base
