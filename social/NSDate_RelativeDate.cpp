#include "social/NSDate_RelativeDate.h"

#include <cmath>
#include <ctime>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Strings.h"

namespace {

std::time_t addMonths(std::time_t t, int months) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    tm.tm_mon += months;
    return timegm(&tm);
}

} // namespace

std::string relativeDate(const platform::Date& date) {
    // Whole seconds between the two, as a calendar counts them (half a second is none).
    double now = platform::Clock::wallTime();
    auto to = static_cast<std::time_t>(std::floor(now));
    auto from = to - static_cast<std::time_t>(std::trunc(now - date.unixSeconds));
    int sign = 1;
    if (from > to) {
        std::swap(from, to);
        sign = -1;
    }
    // Whole years and months first, on the calendar; the rest in fixed units.
    int months = 0;
    std::tm a{}, b{};
    gmtime_r(&from, &a);
    gmtime_r(&to, &b);
    months = (b.tm_year - a.tm_year) * 12 + (b.tm_mon - a.tm_mon);
    while (months > 0 && addMonths(from, months) > to)
        --months;
    std::time_t rest = to - addMonths(from, months);
    long long values[] = {months / 12,         months % 12,      rest / 604800, rest % 604800 / 86400,
                          rest % 86400 / 3600, rest % 3600 / 60, rest % 60};
    static const char* units[] = {"year", "month", "week", "day", "hour", "minute", "second"};
    for (int i = 0; i < 7; ++i) {
        if (values[i] == 0) continue;
        long long value = sign * values[i];
        return platform::format("%lld %s%s", value, units[i], value >= 2 ? "s" : "");
    }
    return "now";
}
