/*
 * Tests turning version texts into integers, the device and application version queries, and the
 * pad and phone idiom checks. The digits of a version text are padded with zeros to four, so 3.1.3
 * gives 3130 and 10.0 gives 1000, while texts giving no digits or too many give 0 and a logged
 * warning. TearDown resets the current device because tests change its system version and idiom.
 */
#include "ClassesUIKit/QuibSystem.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Device.h"
#include "tests/support/TempSandbox.h"

namespace quib_system_test {

using namespace platform;

class QuibSystemTest : public ::testing::Test {
protected:
    void TearDown() override { Device::resetCurrentDevice(); }
};

// Both parsers give the same integer for every case and log nothing.
TEST_F(QuibSystemTest, VersionTextsBecomeFourDigitIntegers) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"4.0", 4000},
        {"3.2", 3200},
        {"3.1.3", 3130},
        {"3.1.2", 3120},
        {"5", 5000},
        {"4.3.3", 4330},
        {"4.3", 4300},
        {"1.2", 1200},
        {"10.0", 1000}, // three digits: one zero added
        {"4.2 BUILD 8C148", 4200},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(QuibSystem::systemVersionIntFromString(c.text), c.expected) << c.text;
        EXPECT_EQ(QuibSystem::applicationVersionIntFromString(c.text), c.expected) << c.text;
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
    // Padding digits loses the part boundaries, so 10.0, at 1000, sorts below 4.0, at 4000.
    EXPECT_LT(QuibSystem::systemVersionIntFromString("10.0"), QuibSystem::systemVersionIntFromString("4.0"));
}

TEST_F(QuibSystemTest, TextsOfNoOrTooManyDigitsGiveZeroWithAWarning) {
    for (const char* text : {"4.2.10", "", "1.2.3.4", "..."}) {
        LogCapture log;
        EXPECT_EQ(QuibSystem::systemVersionIntFromString(text), 0) << text;
        EXPECT_EQ(log.lines(), std::vector<std::string>{"QuibSystem:systemVersion warning unable to parse " +
                                                        std::string(text) + " correctly"});
    }
}

TEST_F(QuibSystemTest, TheDeviceVersionAndComparisons) {
    // The test device reports 4.3 until a test sets another; 4.3.1 is 4310, above 4300, so that
    // comparison is false.
    EXPECT_EQ(QuibSystem::systemVersionString(), "4.3");
    EXPECT_EQ(QuibSystem::systemVersionInt(), 4300);
    EXPECT_TRUE(QuibSystem::isSystemVersionGreaterEqualTo("4.0"));
    EXPECT_TRUE(QuibSystem::isSystemVersionGreaterEqualTo("4.3"));
    EXPECT_FALSE(QuibSystem::isSystemVersionGreaterEqualTo("4.3.1"));
    Device::currentDevice()->setSystemVersion("3.1.3");
    EXPECT_EQ(QuibSystem::systemVersionInt(), 3130);
}

// The version is read from CFBundleShortVersionString; without that key the result is 0 and a
// warning is logged.
TEST_F(QuibSystemTest, ApplicationVersionComesFromTheInfoDictionary) {
    fixtures::TempSandbox sandbox;
    Value info = Value::dictionary();
    info.set("CFBundleShortVersionString", "1.2");
    sandbox.setInfoDictionary(info);
    EXPECT_EQ(QuibSystem::applicationVersionInt(), 1200);

    sandbox.setInfoDictionary(Value::dictionary());
    LogCapture log;
    EXPECT_EQ(QuibSystem::applicationVersionInt(), 0);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Warning CFBundleShortVersionString not defined in Info.plist"});
}

// The device starts as a phone, and setting the pad idiom flips both answers.
TEST_F(QuibSystemTest, PadOrPhoneFollowsTheIdiom) {
    EXPECT_FALSE(QuibSystem::isIPad());
    EXPECT_TRUE(QuibSystem::isIPhone());
    Device::currentDevice()->setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
    EXPECT_TRUE(QuibSystem::isIPad());
    EXPECT_FALSE(QuibSystem::isIPhone());
}

} // namespace quib_system_test
