// Dates as people read them, in the local time zone (the TZ setting).
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace platform {

// The short time of day of a message row: "9:05 AM", "12:30 PM" (hour without a leading zero).
std::string formatShortTime(Date date);
// Short date and short time of the one locale here: "1/2/11 9:05 AM" (month/day/two-digit year).
std::string formatShortDateTime(Date date);

} // namespace platform
