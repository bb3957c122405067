#include "quelvor/record/TimeStamp.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quelvor::record {

namespace {

constexpr const char* kSource = "Quelvor32";
constexpr long long kSecondsPerDay = 86400;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr size_t kDateTimeLength = 19; // "mm/dd/yyyy hh:nn:ss"
constexpr size_t kFractionDigits = 5;

[[noreturn]] void typeMismatch()
{
    throw common::RuntimeException(common::runtimeError(common::err::TypeMismatch, kSource));
}

[[noreturn]] void overflow()
{
    throw common::RuntimeException(common::runtimeError(common::err::Overflow, kSource));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLeapYear(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(long long year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January of year 1 to the given date.
long long daysFromDate(long long year, int month, int day)
{
    static constexpr int kDaysBeforeMonth[12] = {0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334};
    const long long y = year - 1;
    long long days = 365 * y + y / 4 - y / 100 + y / 400;
    days += kDaysBeforeMonth[month - 1];
    if (month > 2 && isLeapYear(year))
        ++days;
    return days + day - 1;
}

struct DateTime
{
    long long year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

DateTime dateTimeFromSeconds(long long total)
{
    DateTime t;
    long long days = total / kSecondsPerDay;
    long long rest = total % kSecondsPerDay;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    // 146097 days make 400 years; the estimate is off by at most one year.
    t.year = days * 400 / 146097 + 1;
    while (daysFromDate(t.year, 1, 1) > days)
        --t.year;
    while (daysFromDate(t.year + 1, 1, 1) <= days)
        ++t.year;
    days -= daysFromDate(t.year, 1, 1);
    t.month = 1;
    while (days >= daysInMonth(t.year, t.month)) {
        days -= daysInMonth(t.year, t.month);
        ++t.month;
    }
    t.day = static_cast<int>(days) + 1;
    return t;
}

// A two-digit field; the files of the ASCII records may pad with a blank.
int twoDigitField(std::string_view s, size_t at)
{
    const char tens = s[at] == ' ' ? '0' : s[at];
    const char units = s[at + 1];
    if (!isDigit(tens) || !isDigit(units))
        typeMismatch();
    return (tens - '0') * 10 + (units - '0');
}

// Seconds from the start of year 1 to the stamp's date and time.
long long readDateTime(std::string_view stamp)
{
    if (stamp.size() < kDateTimeLength)
        typeMismatch();
    const std::string_view s = stamp.substr(0, kDateTimeLength);
    if (s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        typeMismatch();
    int year = 0;
    for (size_t i = 6; i < 10; ++i) {
        if (!isDigit(s[i]))
            typeMismatch();
        year = year * 10 + (s[i] - '0');
    }
    const int month = twoDigitField(s, 0);
    const int day = twoDigitField(s, 3);
    const int hour = twoDigitField(s, 11);
    const int minute = twoDigitField(s, 14);
    const int second = twoDigitField(s, 17);
    if (year < kFirstYear || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        typeMismatch();
    return daysFromDate(year, month, day) * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
}

// The last five characters as the decimals of a second, read as a single.
float readFraction(std::string_view stamp)
{
    if (stamp.size() < kFractionDigits)
        typeMismatch();
    std::string text = "0.";
    for (const char c : stamp.substr(stamp.size() - kFractionDigits)) {
        if (!isDigit(c))
            typeMismatch();
        text += c;
    }
    float f = 0;
    std::from_chars(text.data(), text.data() + text.size(), f);
    return f;
}

} // namespace

long long fullYearOfTwoDigits(long long year)
{
    if (year < 0 || year > 99)
        return year;
    return year < 69 ? 2000 + year : 1900 + year;
}

std::optional<long long> dayNumberOfDate(long long year, int month, int day)
{
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    return daysFromDate(year, month, day);
}

std::string Add_Seconds_To_Time_Stamp(std::string_view stamp, float seconds)
{
    const long long start = readDateTime(stamp);
    const float t = readFraction(stamp) + seconds;
    // Far beyond the ten thousand years a stamp can span; keeps the whole
    // seconds inside a 64-bit count.
    if (!std::isfinite(t) || std::fabs(t) > 1e12f)
        overflow();

    // Whole seconds and the fraction that is left, both from the single sum:
    // backwards, the magnitude's whole seconds plus one when a fraction
    // remains, and one minus that fraction.
    long long whole = 0;
    float fraction = 0;
    if (t >= 0) {
        const float w = std::floor(t);
        whole = static_cast<long long>(w);
        fraction = t - w;
    } else {
        const float a = -t;
        const float w = std::floor(a);
        const float r = a - w;
        whole = -static_cast<long long>(w) - (r > 0 ? 1 : 0);
        fraction = r > 0 ? 1.0f - r : 0.0f;
    }

    std::string decimals = common::formatNumber(static_cast<double>(fraction) * 100000.0, "00000");
    if (decimals.size() > kFractionDigits) {
        // 0.999995 s or more rounds to a whole second: carry it, so the stamp
        // keeps its 25 characters and reads back as the same moment.
        ++whole;
        decimals = "00000";
    }

    const long long total = start + whole;
    if (total < 0 || total >= daysFromDate(kLastYear + 1, 1, 1) * kSecondsPerDay)
        overflow();
    const DateTime m = dateTimeFromSeconds(total);
    return common::zeroPadded(m.month, 2) + '/' + common::zeroPadded(m.day, 2) + '/' +
           common::zeroPadded(m.year, 4) + ' ' + common::zeroPadded(m.hour, 2) + ':' +
           common::zeroPadded(m.minute, 2) + ':' + common::zeroPadded(m.second, 2) + '.' + decimals;
}

std::string Swap_Day_Month(std::string_view text)
{
    auto part = [&](size_t from, size_t count) {
        return from < text.size() ? text.substr(from, count) : std::string_view{};
    };
    std::string result;
    result.reserve(text.size());
    result += part(3, 3);
    result += part(0, 3);
    result += part(6, std::string_view::npos);
    return result;
}

} // namespace quelvor::record
