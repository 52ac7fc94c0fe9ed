/*
 * Checks the short time and short date-and-time formats by formatting fixed instants. NaN and
 * values too large for a calendar time give an empty string. The fixture saves TZ, sets it to UTC
 * and calls tzset so local time equals UTC, then restores or unsets TZ and calls tzset again in
 * TearDown.
 */
#include "platform/foundation/DateFormatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace date_formatting_test {

using namespace platform;

// Runs the test in UTC and puts the zone back after.
class DateFormattingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Left empty when TZ was unset, so TearDown unsets it instead of setting an empty zone.
    std::optional<std::string> saved_;
};

TEST_F(DateFormattingTest, ShortTimeIsTwelveHourWithoutALeadingZero) {
    struct Case {
        double seconds;
        const char* text;
    };
    // A whole multiple of 86400 seconds, so the value falls on a UTC midnight.
    const double day = 86400 * 20000; // some day in 2024, midnight
    const Case cases[] = {
        {day, "12:00 AM"},
        {day + 9 * 3600 + 5 * 60, "9:05 AM"},
        {day + 12 * 3600 + 30 * 60, "12:30 PM"},
        {day + 13 * 3600 + 59.9 * 60, "1:59 PM"},
        {day + 23 * 3600 + 59 * 60, "11:59 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatShortTime(Date{c.seconds}), c.text);
    EXPECT_EQ(formatShortTime(Date{NAN}), "");
    // 1e300 seconds is beyond any calendar time the C library can represent.
    EXPECT_EQ(formatShortTime(Date{1e300}), "");
}

TEST_F(DateFormattingTest, ShortDateAndTimeIsMonthDayTwoDigitYear) {
    // 2011-01-02 09:05 UTC; 2009-12-31 23:59 UTC.
    EXPECT_EQ(formatShortDateTime(Date{1293959100}), "1/2/11 9:05 AM");
    EXPECT_EQ(formatShortDateTime(Date{1262303940}), "12/31/09 11:59 PM");
    EXPECT_EQ(formatShortDateTime(Date{NAN}), "");
}

} // namespace date_formatting_test
