#include "platform/foundation/DateFormatting.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

std::string formatShortTime(Date date) {
    double seconds = std::floor(date.unixSeconds);
    // Out of the range a time_t and the calendar can hold: no time to show.
    if (!std::isfinite(seconds) || seconds < -6e13 || seconds > 6e13) return {};
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", hour, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

} // namespace platform
