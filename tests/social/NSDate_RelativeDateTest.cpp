/*
 * Checks relative-date wording against a manual clock fixed at one wall time, so each case is that
 * many seconds before it.
 */
#include "social/NSDate_RelativeDate.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

namespace ns_date_relative_date_test {

using namespace platform;

TEST(NSDate_RelativeDateTest, RelativeDatesOnTheManualClock) {
    ScopedManualClock clock;
    clock.setWallTime(1'700'000'000);
    struct Case {
        double ago;
        const char* text;
    } cases[] = {
        {3 * 86400, "3 days"}, {3600, "1 hour"},        {0, "now"},          {0.5, "now"}, {59, "59 seconds"},
        {8 * 86400, "1 week"}, {400 * 86400, "1 year"}, {-120, "-2 minute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Future dates give a negative count, so 120 seconds ahead reads "-2 minute", and anything
        // under one second reads "now".
        EXPECT_EQ(relativeDate(Date{1'700'000'000 - c.ago}), c.text);
    }
}

} // namespace ns_date_relative_date_test
