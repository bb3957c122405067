#include "quelvor/record/ComtradeTrigger.h"

#include "common/NumberFormat.h"
#include "common/TextCodec.h"
#include "quelvor/record/TimeStamp.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quelvor::record {

namespace {

struct Moment
{
    long long seconds = 0; // from 1 January of year 1
    long long nanoseconds = 0;
};

// Digits only, at least one, at most nine.
std::optional<long long> digits(std::string_view text)
{
    const std::string s = common::trimBlanks(text);
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    long long v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<Moment> momentOf(std::string_view date, std::string_view time, bool dayFirst)
{
    // Date: three numbers between slashes.
    long long part[3];
    for (int i = 0; i < 3; ++i) {
        const size_t slash = date.find('/');
        const std::string_view field = i < 2 ? date.substr(0, slash) : date;
        if ((i < 2 && slash == std::string_view::npos) ||
            (i == 2 && date.find('/') != std::string_view::npos))
            return std::nullopt;
        const std::optional<long long> v = digits(field);
        if (!v)
            return std::nullopt;
        part[i] = *v;
        if (i < 2)
            date.remove_prefix(slash + 1);
    }
    const long long day = dayFirst ? part[0] : part[1];
    const long long month = dayFirst ? part[1] : part[0];
    // A two-digit year is a year of the 1991 form: both stamps follow the
    // rule the rest of the program reads them by, also across 2000.
    const std::string yearText = common::trimBlanks(date);
    const long long year = yearText.size() <= 2 ? fullYearOfTwoDigits(part[2]) : part[2];
    if (month > 12 || day > 31)
        return std::nullopt;
    const std::optional<long long> days =
        dayNumberOfDate(year, static_cast<int>(month), static_cast<int>(day));
    if (!days)
        return std::nullopt;

    // Time: hh:mm:ss with an optional fraction.
    const std::string timeText = common::trimBlanks(time);
    time = timeText;
    const size_t c1 = time.find(':');
    const size_t c2 = c1 == std::string_view::npos ? c1 : time.find(':', c1 + 1);
    if (c2 == std::string_view::npos)
        return std::nullopt;
    const std::string_view secondsText = time.substr(c2 + 1);
    const size_t point = secondsText.find('.');
    const std::optional<long long> h = digits(time.substr(0, c1));
    const std::optional<long long> m = digits(time.substr(c1 + 1, c2 - c1 - 1));
    const std::optional<long long> s = digits(secondsText.substr(0, point));
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60)
        return std::nullopt;
    long long nanoseconds = 0;
    if (point != std::string_view::npos) {
        std::string_view fraction = secondsText.substr(point + 1);
        if (fraction.size() > 9)
            fraction = fraction.substr(0, 9);
        if (!fraction.empty()) {
            const std::optional<long long> f = digits(fraction);
            if (!f)
                return std::nullopt;
            nanoseconds = *f;
            for (size_t i = fraction.size(); i < 9; ++i)
                nanoseconds *= 10;
        }
    }
    return Moment{*days * 86400 + *h * 3600 + *m * 60 + *s, nanoseconds};
}

} // namespace

std::optional<int> comtradeTriggerSample(const ComtradeConfig& config, double sampleRate)
{
    if (!(sampleRate > 0) || !std::isfinite(sampleRate))
        return std::nullopt;
    const bool dayFirst = config.laterForm();
    const std::optional<Moment> first =
        momentOf(config.FirstSampleDate, config.FirstSampleTime, dayFirst);
    const std::optional<Moment> trigger =
        momentOf(config.TriggerDate, config.TriggerTime, dayFirst);
    if (!first || !trigger)
        return std::nullopt;
    const long long seconds = trigger->seconds - first->seconds;
    // A day and more between the two is no record of one fault.
    if (seconds > 86400 || seconds < -86400)
        return std::nullopt;
    const double elapsed = static_cast<double>(seconds) +
                           static_cast<double>(trigger->nanoseconds - first->nanoseconds) * 1e-9;
    const double sample = 1 + common::roundHalfEven(elapsed * sampleRate);
    const double last = std::min<double>(config.LastSample, std::numeric_limits<int16_t>::max());
    // A trigger on the first sample is what writers put when they keep no
    // trigger time of their own: it tells nothing.
    if (!(sample > 1) || sample > last)
        return std::nullopt;
    return static_cast<int>(sample);
}

} // namespace quelvor::record
