/*
 * Turns a Date into short local-time text. Both formatters go through localTime, which floors the
 * seconds, rejects non-finite or huge values and converts with localtime_r; each returns an empty
 * string when that fails.
 */
#include "platform/foundation/DateFormatting.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

// Out of the range a time_t and the calendar can hold: false, no date to show.
bool localTime(Date date, std::tm& local) {
    double seconds = std::floor(date.unixSeconds);
    if (!std::isfinite(seconds) || seconds < -6e13 || seconds > 6e13) return false;
    std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &local) != nullptr;
}

} // namespace

std::string formatShortDateTime(Date date) {
    std::tm local{};
    if (!localTime(date, local)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%02d ", local.tm_mon + 1, local.tm_mday,
                  ((local.tm_year + 1900) % 100 + 100) % 100);
    return text + formatShortTime(date);
}

std::string formatShortTime(Date date) {
    std::tm local{};
    if (!localTime(date, local)) return {};
    // Hour 0 becomes 12 AM and hour 13 becomes 1 PM.
    int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", hour, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

} // namespace platform
