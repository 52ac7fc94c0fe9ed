/*
 * Tests two prompt rules that work on a user-defaults store kept in a temporary sandbox. promptDue
 * decides whether a prompt is due from shown and declined flags, a deferral count and a launch
 * threshold; checkForUpdate sorts an update check into one outcome and logs why an update was not
 * offered. The run helper calls promptDue five times in a row and spells the answers as y and n,
 * so a case's expected string captures how the stored counters change from call to call.
 */
#include "ClassesUIKit/QuibPromptPolicy.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "tests/support/TempSandbox.h"

namespace quib_prompt_policy_test {

using platform::Ref;
using platform::UserDefaults;
using quib_prompts::PromptKeys;
using quib_prompts::UpdateCheck;

class QuibPromptPolicyTest : public testing::Test {
protected:
    fixtures::TempSandbox sandbox;
    Ref<UserDefaults> defaults = platform::make<UserDefaults>(sandbox.home() + "/prompts.plist");

    // Five checks in a row with a threshold of 3: which of them say yes.
    std::string run(const PromptKeys& keys, std::optional<std::int64_t> threshold) {
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += quib_prompts::promptDue(*defaults, keys, [&] { return threshold; }) ? 'y' : 'n';
        return out;
    }
};

// With its own count, every check adds a launch before comparing, so counts 1, 2, 3 make the third
// check the first yes; three stored deferrals each use up a check, moving the first yes to the
// fourth, while the shared style never spends its deferral.
TEST_F(QuibPromptPolicyTest, EachCountingAndDeferralStyleGivesItsOwnSequence) {
    const PromptKeys shared{"shown", "declined", "deferred"};
    const PromptKeys own{"shown", "declined", "deferred", "ownLaunches", true};
    struct Case {
        const char* name;
        PromptKeys keys;
        std::int64_t appLaunches;
        std::int64_t deferrals;
        std::optional<std::int64_t> threshold;
        const char* checks;
    } cases[] = {
        // The application's launches, counted elsewhere: the same answer every time.
        {"enough launches", shared, 3, 0, 3, "yyyyy"},
        {"too few launches", shared, 2, 0, 3, "nnnnn"},
        {"deferred stays deferred", shared, 9, 1, 3, "nnnnn"},
        {"no threshold configured", shared, 9, 0, std::nullopt, "nnnnn"},
        {"a threshold of 0", shared, 9, 0, 0, "nnnnn"},
        // Its own launches, one per check; each deferral spends a check, which still counts.
        {"own count", own, 0, 0, 3, "nnyyy"},
        {"own count deferred three times", own, 0, 3, 3, "nnnyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per case, so counters written in one case do not carry into the next.
        defaults = platform::make<UserDefaults>(sandbox.home() + "/" + c.name + ".plist");
        // appLaunchCount is the application-wide count the shared style reads; the own style keeps
        // its count under ownLaunches.
        defaults->setInteger(c.appLaunches, "appLaunchCount");
        defaults->setInteger(c.deferrals, "deferred");
        EXPECT_EQ(run(c.keys, c.threshold), std::string(c.checks));
    }
}

// Declined blocks even a threshold of 1 and leaves the own launch count at 0; shown then answers
// yes with no threshold while declined is still set, so shown takes precedence.
TEST_F(QuibPromptPolicyTest, ShownAndDeclinedWinOverEverything) {
    const PromptKeys own{"shown", "declined", "deferred", "ownLaunches", true};
    defaults->setBool(true, "declined");
    EXPECT_EQ(run(own, 1), "nnnnn");
    EXPECT_EQ(defaults->integerForKey("ownLaunches"), 0);
    defaults->setBool(true, "shown");
    EXPECT_EQ(run(own, std::nullopt), "yyyyy");
}

// With now at 1000, a remind-later date of 999 has passed but 1000 has not, so only the latter
// postpones; an opted-out version equal to the latest blocks, an older one does not, and a newer
// one falls through to Unknown.
TEST_F(QuibPromptPolicyTest, AnUpdateIsOfferedOnlyWhenNewerNotOptedOutAndNotPostponed) {
    const double now = 1000;
    struct Case {
        std::int64_t latest, current, opted;
        std::optional<double> remindLater;
        UpdateCheck check;
        const char* log;
    } cases[] = {
        {5, 4, 0, std::nullopt, UpdateCheck::Prompt, nullptr},
        {5, 4, 4, 999.0, UpdateCheck::Prompt, nullptr},
        {5, 5, 0, std::nullopt, UpdateCheck::UpToDate, "No software updates found"},
        {5, 4, 5, std::nullopt, UpdateCheck::OptedOut,
         "Software updates found, but user opted out of this particular update"},
        {5, 4, 0, 1000.0, UpdateCheck::RemindLater,
         "Software updates found, but user wanted to be reminded later"},
        {5, 4, 6, std::nullopt, UpdateCheck::Unknown,
         "Software updates found, but user not prompted for unknown reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latest << " over " << c.current << ", opted " << c.opted);
        defaults->setInteger(c.opted, "checkForUpdatesRemindedVersion");
        // No date is stored as an empty Value, so every case overwrites the previous case's date.
        defaults->setObject(c.remindLater ? platform::Value(platform::Date{*c.remindLater})
                                          : platform::Value(),
                            "checkForUpdatesRemindLaterDate");
        platform::LogCapture log;
        EXPECT_EQ(quib_prompts::checkForUpdate(*defaults, c.latest, c.current, now), c.check);
        // Prompt logs nothing; every other outcome logs exactly one line.
        EXPECT_EQ(log.lines(), c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    }
}

} // namespace quib_prompt_policy_test
