// How long ago a moment was, as "3 days", "1 hour" or "now": the first non-zero of years, months, weeks,
// days, hours, minutes and seconds between it and now (platform::Clock's wall time), counted on the
// Gregorian calendar in UTC. A moment in the future gives negative counts.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

std::string relativeDate(const platform::Date& date);
