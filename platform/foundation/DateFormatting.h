// Dates as people read them, in the local time zone (the TZ setting).
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace platform {

// The short time of day of a message row: "9:05 AM", "12:30 PM" (hour without a leading zero).
std::string formatShortTime(Date date);

} // namespace platform
